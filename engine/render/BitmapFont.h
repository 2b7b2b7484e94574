#pragma once
// BitmapFont: a BMFont font with its pictures ("pages"), which are named
// relative to the font file's folder. Fonts are loaded once by content name
// and kept for the process.
//
// BMFont writes three forms, all usually named ".fnt"; each has its reader
// (BmfontTextReader, BmfontXmlReader, BmfontBinaryReader, picked by the
// file's first bytes), and all are judged here by the same rules. Glyphs may
// sit on several pages. An entry that is malformed or out of range is skipped
// with a warning naming the file and place; a glyph whose rectangle reaches
// past its page is cut to the page, the glyphs of each page named in one
// warning; only a font with no usable "common" or "page" is refused.

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/BitmapFontDescription.h"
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
        Rect rectPx;        // in its page, from the page's top left; cut to the page
        float xOffset = 0;  // from the pen to the glyph's left edge
        float yOffset = 0;  // from the line's top down to the glyph's top edge
        float xAdvance = 0; // pen movement after the glyph
        int page = 0;
    };

    // The font of that content name, loaded on first use; nullptr when it is
    // missing or malformed (logged once, naming the file and line).
    static BitmapFont* get(const std::string& fntName);
    // Reads a font file's bytes in whichever of the three forms they are;
    // pages are loaded through the TextureCache (content names beside
    // fileName). Skipped entries are logged as warnings; nullptr with `error`
    // set ("FILE: ...") when the font is refused.
    static RefPtr<BitmapFont> parse(std::string_view bytes, const std::string& fileName,
                                    std::string& error);
    // The font a reader's description gives, by the rules above.
    static RefPtr<BitmapFont> fromDescription(const BitmapFontDescription& description,
                                              const std::string& fileName, std::string& error);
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
    // Cuts each glyph to its page's picture, with one warning per page;
    // pageFiles names the pages for it.
    void cutGlyphsToPages(const std::string& fileName, const std::vector<std::string>& pageFiles);

    float lineHeight_ = 0;
    float base_ = 0;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    std::unordered_map<uint64_t, float> kerning_;
    std::vector<RefPtr<Texture>> pages_;
};

} // namespace grove
