#pragma once
// BmfontBinaryReader: BMFont's binary form, version 3: "BMF", the version
// byte, then blocks of a type byte (1 info, 2 common, 3 pages, 4 chars,
// 5 kerning pairs) and a 32-bit little-endian size. Chars are 20 bytes each,
// kerning pairs 10, page names NUL-terminated. Another version is refused;
// an unknown block, or one cut short by the end of the file, is read as far
// as it goes with a warning naming the file and byte.

#include "engine/render/BitmapFontDescription.h"

#include <string>
#include <string_view>

namespace grove {

class BmfontBinaryReader {
  public:
    // Whether bytes start as a binary BMFont ("BMF").
    static bool looksLikeBinary(std::string_view bytes);
    // Adds what the file says to out. False with error set ("FILE: ...") when
    // it is refused.
    static bool read(std::string_view bytes, const std::string& fileName,
                     BitmapFontDescription& out, std::string& error);
};

} // namespace grove
