// Bitmap fonts in any of BMFont's three forms (text, XML, binary; the reader is
// picked by the first bytes): loaded by name as labels load them, then text laid out and
// drawn with the glyphs and kerning the font gave.

#include "tools/fuzz/FuzzSupport.h"
#include "tools/fuzz/FuzzTargets.h"

#include "engine/render/BitmapFont.h"
#include "engine/render/Label.h"

int fuzzOneFont(const uint8_t* data, size_t size) {
    fuzzsupport::InputScope scope;
    fuzzsupport::Canvas canvas;
    grove::BitmapFont::clearCache();
    fuzzsupport::writeInput("fuzz-font.fnt", data, size);
    if (grove::BitmapFont* font = grove::BitmapFont::get("fuzz-font.fnt")) {
        for (uint32_t c = 0; c < 256; ++c) {
            (void)font->findGlyph(c);
            (void)font->getKerning(c, c + 1);
        }
        (void)font->getPage(-1);
        (void)font->getPage(font->getPageCount());
    }
    auto label = grove::Label::createWithBMFont("fuzz-font.fnt", "Level 12\n\"x\" 0123456789 é");
    (void)label->getContentSize();
    canvas.draw(*label);
    grove::BitmapFont::clearCache();
    return 0;
}
