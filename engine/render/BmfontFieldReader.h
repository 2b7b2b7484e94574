#pragma once
// BmfontFieldReader: the part BMFont's text and XML forms share. Both write
// the same tags ("info", "common", "page", "chars", "char", "kernings",
// "kerning") with the same key=value fields, as a line or as an element with
// attributes; this reads one such tag into a BitmapFontDescription. Which
// values are in range is BitmapFont's to judge, the same for every form.

#include "engine/render/BitmapFontDescription.h"

#include <string>
#include <vector>

namespace grove {

class BmfontFieldReader {
  public:
    struct Field {
        std::string key;
        std::string value;
    };

    // Whether tag is one of BMFont's.
    static bool isKnownTag(const std::string& tag);
    // Whether the value of tag's key is text rather than a number ("face",
    // "file", "letter", every "info" value): text may hold blanks.
    static bool isTextField(const std::string& tag, const std::string& key);
    // Adds what a known tag's fields say to out. An unknown field, a number
    // that is not an integer, or a tag that lacks what it needs is logged as
    // "font WHERE: ..." and skipped; the rest is kept.
    static void add(const std::string& tag, const std::vector<Field>& fields,
                    const std::string& where, BitmapFontDescription& out);
};

} // namespace grove
