#pragma once
// BmfontTextReader: BMFont's text form, lines of `tag key=value ...`.
//
// Read as the common exporters write it: quoted values may hold blanks and
// quotes (`letter="""` is the double-quote glyph); an unquoted text value
// may run over blanks up to the next key=value (`face=Press Start 2P`). An
// unknown line or field, or a word that is not key=value, is skipped with a
// warning naming the file and line.

#include "engine/render/BitmapFontDescription.h"

#include <string>
#include <string_view>

namespace grove {

class BmfontTextReader {
  public:
    // Adds every usable line of text to out; fileName names it in warnings.
    static void read(std::string_view text, const std::string& fileName,
                     BitmapFontDescription& out);
};

} // namespace grove
