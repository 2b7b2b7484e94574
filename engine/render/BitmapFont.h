#pragma once
// BitmapFont: a font in the BMFont text format (".fnt": "info", "common",
// "page", "char" and "kerning" lines of key=value pairs) with its PNG pages,
// which are named relative to the .fnt file's folder. Fonts are loaded once by
// content name and kept for the process.
//
// Read as the common exporters write it: quoted values may hold blanks and
// quotes (`letter="""` is the double-quote glyph), glyphs may sit on several
// pages (`page id=1 ...`, `char ... page=1`). An unknown or malformed field,
// or a line that lacks what it needs, is skipped with a warning naming the
// file and line; only a font with no usable "common" or "page" line is
// refused.

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace grove {

class BitmapFont : public Ref {
  public:
    struct Glyph {
        Rect rectPx;        // in its page, from the page's top left
        float xOffset = 0;  // from the pen to the glyph's left edge
        float yOffset = 0;  // from the line's top down to the glyph's top edge
        float xAdvance = 0; // pen movement after the glyph
        int page = 0;
    };

    // The font of that content name, loaded on first use; nullptr when it is
    // missing or malformed (logged once, naming the file and line).
    static BitmapFont* get(const std::string& fntName);
    // Parses .fnt text; pages are loaded through the TextureCache (content
    // names beside fileName). Skipped fields and lines are logged as
    // warnings; nullptr with `error` set ("FILE: ...") when the font is
    // refused.
    static RefPtr<BitmapFont> parse(std::string_view text, const std::string& fileName,
                                    std::string& error);
    static void clearCache();
    // How often parse has run in this process (checks that input reached it).
    static unsigned long parses();

    float getLineHeight() const { return lineHeight_; }
    float getBase() const { return base_; }
    const Glyph* findGlyph(uint32_t codepoint) const;
    float getKerning(uint32_t first, uint32_t second) const;
    // Page texture; nullptr when that page's picture is missing.
    Texture* getPage(int page) const;
    int getPageCount() const { return static_cast<int>(pages_.size()); }

  private:
    BitmapFont() = default;

    float lineHeight_ = 0;
    float base_ = 0;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    std::unordered_map<uint64_t, float> kerning_;
    std::vector<RefPtr<Texture>> pages_;
};

} // namespace grove
