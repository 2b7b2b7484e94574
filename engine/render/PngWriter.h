#pragma once
// PngWriter: writes an Image as an 8-bit RGBA PNG. Shots are taken often
// (tests, tools, the harness), so it compresses for speed: zlib's fastest
// level and the "up" row filter, which keeps flat art small at almost no
// cost. Any PNG reader reads the files.

#include "engine/render/Renderer.h"

#include <string>

namespace grove {

class PngWriter {
  public:
    // zlib level: 1 fastest .. 9 smallest.
    static constexpr int kFastLevel = 1;

    // False, with what failed and where in error, when the file cannot be
    // written or the image is empty or inconsistent; no partial file is left.
    static bool write(const std::string& path, const Image& image, std::string& error,
                      int zlibLevel = kFastLevel);
};

} // namespace grove
