#pragma once
// IncludeCheck: proves that the game's includes run only down its layers.
// Every source and header in a layer folder is read; each #include is
// resolved the way the compiler would find it (a quoted name relative to the
// including file first, then at the include roots; an angled name at the
// roots only), through "..", symbolic links and all, and the file found is
// mapped to its layer by its top folder. An include is allowed when it stays
// in the including file's own folder or reaches a layer strictly below; one
// that climbs, goes sideways (board and meta are side by side) or reaches a
// file outside the layers is reported. So are SDL headers outside engine/.
// Names found at no root (the standard library, other packages) are not
// the tree's and pass.
//
// Pure function of the tree on disk: no state, safe from any thread.

#include <filesystem>
#include <string>
#include <vector>

namespace includecheck {

// A layer: its top folder and its height; a folder may include folders of
// lower height only (equal heights are side by side).
struct Layer {
    std::string folder;
    int height = 0;
};

// The game's layers, bottom to top: engine <- record <- services <- common
// <- level <- board, meta <- app.
const std::vector<Layer>& gameLayers();

struct Violation {
    std::string file;    // the including file, relative to the root
    int line = 0;        // 1-based
    std::string include; // the name as written
    std::string why;     // e.g. "level/ includes board/ (a layer above)"
};

// Checks every file under the layers' folders of root. includeRoots are
// searched in order after the including file's folder (root itself when
// empty). Violations come in file order, then line order.
std::vector<Violation> check(const std::filesystem::path& root,
                             const std::vector<Layer>& layers = gameLayers(),
                             std::vector<std::filesystem::path> includeRoots = {});

// "file:line: #include \"name\": why", one line.
std::string describe(const Violation& v);

} // namespace includecheck
