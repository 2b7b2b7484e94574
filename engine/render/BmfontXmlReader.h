#pragma once
// BmfontXmlReader: BMFont's XML form, `<font>` holding `<info>`, `<common>`,
// `<pages><page/></pages>`, `<chars><char/></chars>` and
// `<kernings><kerning/></kernings>`, each field an attribute of the text
// form's name. An unknown element or attribute is skipped with a warning
// naming the file and line; a file that is not well-formed XML, or whose
// root is not `<font>`, is refused.

#include "engine/render/BitmapFontDescription.h"

#include <string>
#include <string_view>

namespace grove {

class BmfontXmlReader {
  public:
    // Whether bytes look like XML (a '<' first, after a byte-order mark and
    // blanks), so the XML reader is the one to read them.
    static bool looksLikeXml(std::string_view bytes);
    // Adds what the file says to out. False with error set ("FILE:LINE: ...")
    // when it is refused.
    static bool read(std::string_view bytes, const std::string& fileName,
                     BitmapFontDescription& out, std::string& error);
};

} // namespace grove
