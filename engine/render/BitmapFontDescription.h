#pragma once
// BitmapFontDescription: what a BMFont file says, as one of its readers
// (text, XML, binary) found it, before BitmapFont checks and uses it. Values
// are kept as written (wide integers, unchecked ranges) so that every form is
// judged by the same rules in one place; each entry keeps where it was
// written ("FILE:LINE", or "FILE: byte N" in a binary file) for the warnings.

#include <string>
#include <vector>

namespace grove {

struct BitmapFontDescription {
    struct Common {
        long lineHeight = 0;
        long base = 0;
        std::string where;
    };
    struct Page {
        long id = 0;
        std::string file; // relative to the font file's folder
        std::string where;
    };
    struct Char {
        long id = 0;
        long x = 0, y = 0, width = 0, height = 0; // in its page, pixels from the top left
        long xOffset = 0, yOffset = 0, xAdvance = 0;
        long page = 0;
        std::string where;
    };
    struct Kerning {
        long first = 0, second = 0, amount = 0;
    };

    // Every "common" the file gives; the last one counts.
    std::vector<Common> commons;
    std::vector<Page> pages;
    std::vector<Char> chars;
    std::vector<Kerning> kernings;
};

} // namespace grove
