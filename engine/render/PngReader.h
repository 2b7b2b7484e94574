#pragma once
// PngReader: decodes a PNG held in memory straight into pixels someone else
// owns (a device texture's own memory), row by row, so a large sheet never
// exists twice while it is uploaded. The pixels come out as the texture
// loader's do: 8-bit straight-alpha RGBA, 16-bit channels cut to their high
// byte, palettes and grey expanded, no gamma applied. A PNG with a
// transparent colour (tRNS) is left to the loader, which has rules of its own
// for it.

#include <cstdint>
#include <string>
#include <string_view>

namespace grove {

class PngReader {
  public:
    // Decodes bytes (a whole PNG file) into rgba: height rows of width * 4
    // bytes, pitchBytes apart. False, with what is wrong in error, when the
    // bytes are not a PNG of exactly width x height, have a transparent
    // colour or are broken; rgba may then hold part of the picture.
    static bool decodeInto(std::string_view bytes, int width, int height, uint8_t* rgba,
                           int pitchBytes, std::string& error);
};

} // namespace grove
