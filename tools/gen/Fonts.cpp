#include "tools/gen/Content.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

namespace orchard_content {

namespace {

struct FontStyle {
    double size;
    Color top, bottom, outline;
    // Visible width in pixels outside the letter shape; the glyph padding, stroke and advance all
    // derive from it.
    double outlineWidth;
    Font face = Font::Bold;
};

FontStyle styleFor(const std::string& name) {
    const Color white = hex(0xFFFFFF), cream = hex(0xFFF4C0), gold = hex(0xFFB020);
    static const std::map<std::string, FontStyle> styles = {
        // Narrow: the count sits between the fruit icon (x 40) and the goal (x 97), 31 points
        // apart, and two digits must fit without sliding under either.
        {"BatEnergy_Font_Num.fnt", {16, white, cream, hex(0x2A1460), 2.5, Font::Condensed}},
        {"Booster_Num_Font.fnt", {18, white, white, hex(0x7A1010), 2.5}},
        {"Game_Font_BerryTarget.fnt", {22, white, cream, hex(0x5A2A0A), 3}},
        {"Game_Font_LvNo.fnt", {22, white, cream, hex(0x8A4A00), 3}},
        {"Game_Font_Moves.fnt", {40, hex(0xFFFFFF), hex(0xFFE060), hex(0x0A3A70), 4}},
        {"Game_Font_Score.fnt", {22, hex(0xFFF8C0), gold, hex(0x1A0A40), 3}},
        {"Game_Font_ScoreForTarget.fnt", {26, white, cream, hex(0x5A2A0A), 3}},
        {"LuckyWheel_ProgressFont.fnt", {24, white, cream, hex(0x3A1A80), 3}},
        {"Select_Font_LevelBtnNum.fnt", {26, white, white, hex(0x1A4A10), 3}},
        {"Select_Font_LevelNum.fnt", {40, hex(0xFFF8C0), gold, hex(0x6A2A00), 4}},
        {"Select_Font_StageNo.fnt", {24, white, cream, hex(0x8A4A00), 3}},
        {"Select_Font_StarTotal.fnt", {18, white, cream, hex(0x1A0A40), 3}},
        {"Win_Font_ScoreNum.fnt", {34, hex(0xFFF8C0), gold, hex(0x6A2A00), 4}},
    };
    auto it = styles.find(name);
    if (it != styles.end()) return it->second;
    return {24, white, cream, hex(0x303030), 3};
}

// Sizes include the padding, and w == 0 marks a glyph without a picture. Bearings run from the pen
// position to the ink edge, so yBearing is negative for ink above the baseline.
struct Glyph {
    int code;
    int w, h;
    double xBearing, yBearing, advance;
    int x = 0, y = 0;
};

} // namespace

// Stops at the first file that cannot be written; fonts finished before that stay on disk.
bool writeFonts(const std::string& outDir, const std::vector<std::string>& fontNames,
                std::string* error) {
    for (const std::string& fnt : fontNames) {
        FontStyle st = styleFor(fnt);
        // Room on every side for the outline plus two spare pixels: an outline of 2.5 gives 3 + 2
        // = 5.
        int pad = (int)std::ceil(st.outlineWidth) + 2;
        // measure
        Image probe(8, 8);
        cairo_t* pc = probe.cr();
        cairo_set_font_face(pc, fontFace(st.face));
        cairo_set_font_size(pc, st.size);
        cairo_font_options_t* o = cairo_font_options_create();
        // With hinting off, extents stay fractional and unsnapped; rounding happens later, where
        // whole pixels are needed.
        cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
        cairo_set_font_options(pc, o);
        cairo_font_extents_t fe;
        cairo_font_extents(pc, &fe);
        std::vector<Glyph> glyphs;
        for (int c = 32; c <= 126; ++c) {
            char s[2] = {(char)c, 0};
            cairo_text_extents_t e;
            cairo_text_extents(pc, s, &e);
            Glyph g{c, 0, 0, e.x_bearing, e.y_bearing, e.x_advance};
            // The space keeps a zero size, so packing and drawing skip it, but it stays in the
            // list because its advance is still needed.
            if (c != 32) {
                g.w = (int)std::ceil(e.width) + 2 * pad;
                g.h = (int)std::ceil(e.height) + 2 * pad;
            }
            glyphs.push_back(g);
        }
        // pack on shelves
        const int pageW = 512;
        int x = 1, y = 1, shelf = 0;
        for (Glyph& g : glyphs) {
            if (g.w == 0) continue;
            // Wraps when the glyph and its one-pixel gap would cross the right edge: at x = 500 a
            // 20-wide glyph needs 521 > 512. The gaps keep neighbours from bleeding in when the
            // texture is filtered.
            if (x + g.w + 1 > pageW) {
                x = 1;
                y += shelf + 1;
                shelf = 0;
            }
            g.x = x;
            g.y = y;
            x += g.w + 1;
            shelf = std::max(shelf, g.h);
        }
        // Adds the bottom gap and rounds up to a multiple of 4: 150 becomes 152.
        int pageH = (y + shelf + 1 + 3) / 4 * 4;
        Image page(pageW, pageH);
        cairo_t* cr = page.cr();
        cairo_set_font_face(cr, fontFace(st.face));
        cairo_set_font_size(cr, st.size);
        cairo_set_font_options(cr, o);
        // Cairo copied the options into both contexts, so they can be released before drawing.
        cairo_font_options_destroy(o);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        for (const Glyph& g : glyphs) {
            if (g.w == 0) continue;
            char s[2] = {(char)g.code, 0};
            // Subtracting the bearings puts the ink's top left corner exactly pad pixels inside
            // the glyph's box; oy is the baseline.
            double ox = g.x + pad - g.xBearing, oy = g.y + pad - g.yBearing;
            cairo_move_to(cr, ox, oy);
            cairo_text_path(cr, s);
            setColor(cr, st.outline);
            // A stroke is centred on the path, so it is drawn twice as wide and the fill then
            // covers its inner half. The outline must therefore come first, with the path
            // preserved.
            cairo_set_line_width(cr, st.outlineWidth * 2);
            cairo_stroke_preserve(cr);
            // The gradient ends at the baseline; descenders below it keep the bottom colour.
            cairo_pattern_t* grad = cairo_pattern_create_linear(0, oy - fe.ascent * 0.75, 0, oy);
            cairo_pattern_add_color_stop_rgb(grad, 0, st.top.r, st.top.g, st.top.b);
            cairo_pattern_add_color_stop_rgb(grad, 1, st.bottom.r, st.bottom.g, st.bottom.b);
            cairo_set_source(cr, grad);
            cairo_fill(cr);
            cairo_pattern_destroy(grad);
        }
        std::string stem = std::filesystem::path(fnt).stem().string();
        std::string pngName = stem + ".png";
        if (!page.savePng(outDir + "/" + pngName, error)) return false;

        int base = (int)std::ceil(fe.ascent) + pad;
        int lineHeight = (int)std::ceil(fe.ascent + fe.descent) + 2 * pad;
        std::string t;
        t += "info face=\"DejaVu Sans Bold\" size=" + std::to_string((int)st.size) +
             " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 "
             "spacing=1,1 outline=" +
             std::to_string((int)std::ceil(st.outlineWidth)) + "\n";
        t += "common lineHeight=" + std::to_string(lineHeight) + " base=" + std::to_string(base) +
             " scaleW=" + std::to_string(pageW) + " scaleH=" + std::to_string(pageH) +
             " pages=1 packed=0\n";
        t += "page id=0 file=\"" + pngName + "\"\n";
        t += "chars count=" + std::to_string(glyphs.size()) + "\n";
        for (const Glyph& g : glyphs) {
            // Moves the box back by the padding, so the ink rather than the box edge lines up with
            // the pen.
            int xoff = g.w ? (int)std::floor(g.xBearing) - pad + 1 : 0;
            // The pad inside base cancels the one subtracted here: ascent 22.3, pad 5 and yBearing
            // -17.5 give 28 - 18 - 5 + 1 = 6.
            int yoff = g.w ? base + (int)std::floor(g.yBearing) - pad + 1 : 0;
            // Half the outline width is added to loosen outlined letters: 14.2 with an outline of
            // 3 becomes 15.7, rounded to 16.
            int adv = (int)std::lround(g.advance + st.outlineWidth * 0.5);
            t += "char id=" + std::to_string(g.code) + " x=" + std::to_string(g.x) +
                 " y=" + std::to_string(g.y) + " width=" + std::to_string(g.w) +
                 " height=" + std::to_string(g.h) + " xoffset=" + std::to_string(xoff) +
                 " yoffset=" + std::to_string(yoff) + " xadvance=" + std::to_string(adv) +
                 " page=0 chnl=15\n";
        }
        t += "kernings count=0\n";
        if (!writeTextFile(outDir + "/" + fnt, t, error)) return false;
    }
    return true;
}

} // namespace orchard_content
