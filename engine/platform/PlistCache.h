#pragma once
// PlistCache: property-list files parsed once per run. The level file and
// the map positions are read every time a level or the map opens; parsing
// the level file again each time cost far more than the lookup. Entries are
// keyed by path and kept for the process. A file that people edit while the
// game runs (a level designer's --levels file) is checked with one stat per
// call and read again when it changed on disk. Main thread only.

#include "engine/platform/Plist.h"

#include <memory>
#include <string>

namespace grove {

class PlistCache {
  public:
    // The parsed file (ok == false with the reader's error when it cannot be
    // read or parsed; a failure is cached like a success). Reads the file
    // again when its size, modification time or inode differ from when it was
    // parsed, or when it appeared or vanished. The result stays valid for as
    // long as the caller holds it, even if the entry is replaced.
    static std::shared_ptr<const PlistLoad> load(const std::string& path);
    // Forgets every entry (tests that rewrite files in place).
    static void clear();
    // How many times a file has been parsed so far (benchmarks, tests).
    static unsigned long parses();
};

} // namespace grove
