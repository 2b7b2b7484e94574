#pragma once
// The drawing kit the picture registry is made of: the colours, the shared
// button, board and text pieces, and the cell items, boosters and backgrounds
// several screens use. Each screen's pictures live in a Pictures<Screen>.cpp
// file that registers its drawers (the functions declared at the end); a new
// dialog's art goes into a file of its own.

#include "tools/gen/DrawnWords.h"
#include "tools/gen/PangoText.h"
#include "tools/gen/Pictures.h"
#include "tools/gen/TextBox.h"

#include <algorithm>
#include <cmath>

namespace orchard_content::pictures {

inline constexpr double kPi = 3.14159265358979323846;

using Nums = std::vector<int>;
using Map = std::map<std::string, PictureDrawer>;
using Words = std::map<std::string, LocalisedDrawer>;

inline const Color kWhite = hex(0xFFFFFF);
inline const Color kInk = hex(0x5A2A0A);
inline const Color kGreen = hex(0x4CC23A);
inline const Color kBlue = hex(0x2F9BEA);
inline const Color kOrange = hex(0xFF9A1F);
inline const Color kRed = hex(0xE8463C);
inline const Color kPurple = hex(0x9B4DDB);
inline const Color kGrey = hex(0x9AA0A8);
inline const Color kGold = hex(0xFFC83A);
inline const Color kWood = hex(0xC9823C);

// An index past the end gives 0 instead of reading out of bounds, so num({7}, 1) is 0. A caller
// cannot tell a number that is absent from a real 0.
inline int num(const Nums& n, size_t i) {
    return i < n.size() ? n[i] : 0;
}

inline Image button(int w, int h, Color c, const std::string& caption, bool pressed,
                    double fs = 0) {
    Image img(w, h);
    glossyButton(img.cr(), w, h, c, caption, pressed, fs);
    return img;
}

// Round button with an icon drawn by `icon` at the centre.
inline Image roundButton(int size, Color c, bool pressed,
                         const std::function<void(cairo_t*, double, double, double)>& icon) {
    Image img(size, size);
    // The disc is 4 points smaller than the half size and sits 2 points high. For size 60 the
    // radius is 26 and the centre is at y 28, so it spans 2 to 54 and leaves 6 points below
    // against 2 above.
    double r = size / 2.0 - 4;
    glossyCircle(img.cr(), size / 2.0, size / 2.0 - 2, r, c, pressed);
    // The icon moves down by 2 points when pressed so that it appears to sink with the button.
    icon(img.cr(), size / 2.0, size / 2.0 - 2 + (pressed ? 2 : 0), r);
    return img;
}

inline Image word(int w, int h, const std::string& text, Color top, Color bottom, Color outline,
                  double fs = 0) {
    // A font size of 0 or less means it is derived from the height: 62 percent of it, so a
    // 50-point picture uses 31. The 8 points taken off the width keep the outline away from the
    // edges.
    Image img(w, h);
    drawTitle(img.cr(), text, w / 2.0, h / 2.0, fs > 0 ? fs : h * 0.62, w - 8, top, bottom,
              outline);
    return img;
}

inline Image plainText(int w, int h, const std::string& text, Color fill, Color outline,
                       double fs) {
    Image img(w, h);
    // The outline grows with the font, 2.4 points at size 20, so small and large text keep the
    // same look.
    drawTextFit(img.cr(), text, w / 2.0, h / 2.0, fs, w - 6, fill, outline, fs * 0.12);
    return img;
}

inline Image board(int w, int h, Color body, const std::string& title) {
    Image img(w, h);
    dialogBoard(img.cr(), w, h, body, darker(body, 0.5), title);
    return img;
}

// Multi-line text, centred: lines split at '\n' and wrapped to maxW. More lines than maxLines
// (0: as many as the picture's height holds) are an overflow, since what lies around the text
// was laid out for that many.
inline void textLines(cairo_t* cr, const std::string& text, double cx, double cy, double fs,
                      double maxW, Color fill, Color outline, size_t maxLines = 0) {
    const std::vector<std::string> lines = wrapLines(text, Font::Bold, fs, maxW);
    double lh = fs * 1.25;
    double y0 = cy - lh * (lines.size() - 1) / 2.0;
    cairo_surface_t* page = cairo_get_target(cr);
    double sx = 1, sy = 1;
    cairo_surface_get_device_scale(page, &sx, &sy);
    const double pageHeight = cairo_image_surface_get_height(page) / sy;
    const bool offPage = y0 - fs * 0.5 < 0 || y0 + lh * (lines.size() - 1) + fs * 0.5 > pageHeight;
    if (DrawnWords::checking() && (offPage || (maxLines > 0 && lines.size() > maxLines))) {
        std::string flat = text;
        std::replace(flat.begin(), flat.end(), '\n', '|');
        throw TextOverflow("\"" + flat + "\" takes " + std::to_string(lines.size()) + " lines of " +
                           std::to_string(std::lround(maxW)) + " px: more than " +
                           (offPage ? std::string("the picture holds")
                                    : "the " + std::to_string(maxLines) + " it has room for"));
    }
    for (size_t i = 0; i < lines.size(); ++i)
        drawTextFit(cr, lines[i], cx, y0 + i * lh, fs, maxW, fill, outline, fs * 0.1);
}

inline Image banner(int w, int h, const std::string& text, Color c) {
    Image img(w, h);
    cairo_t* cr = img.cr();
    double bh = h * 0.62, y = (h - bh) / 2;
    // ribbon tails
    for (int side = -1; side <= 1; side += 2) {
        // x0 is the outer end of the tail and x1 the inner one. The inner end, at 16 percent of
        // the width, lies beneath the ribbon body that starts at 10 percent and is painted later,
        // so the joint is hidden.
        double x0 = side < 0 ? 4 : w - 4, x1 = side < 0 ? w * 0.16 : w * 0.84;
        cairo_move_to(cr, x0, y + bh * 0.25);
        cairo_line_to(cr, x1, y + bh * 0.25);
        cairo_line_to(cr, x1, y + bh + h * 0.12);
        cairo_line_to(cr, x0, y + bh + h * 0.12);
        // The notch of the tail. The sign of side cancels against the minus, so the point moves
        // inwards on both sides: at width 400 the left one goes from 4 to 24 and the right one
        // from 396 to 376.
        cairo_line_to(cr, x0 + side * -w * 0.05, y + bh * 0.7);
        cairo_close_path(cr);
        setColor(cr, darker(c, 0.3));
        cairo_fill(cr);
    }
    panel(cr, w * 0.1, y, w * 0.8, bh, bh * 0.3, lighter(c, 0.25), darker(c, 0.1), darker(c, 0.5),
          3);
    drawTitle(cr, text, w / 2.0, y + bh / 2, bh * 0.62, w * 0.74, hex(0xFFFDE0), hex(0xFFD040),
              darker(c, 0.6));
    return img;
}

// inner and outer are fractions of the half size, and the colour stops are fractions of the way
// between them. With size 100, inner 0.5 and outer 1 the ring runs from radius 25 to 50 and is
// strongest between 36.25 and 40. An outer value above 1 would be cut off by the circle before it
// has faded out.
inline Image glowRing(int size, Color c, double inner, double outer) {
    Image img(size, size);
    cairo_t* cr = img.cr();
    double cx = size / 2.0, r = size / 2.0;
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cx, r * inner, cx, cx, r * outer);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.45, c.r, c.g, c.b, c.a);
    cairo_pattern_add_color_stop_rgba(g, 0.6, lighter(c, 0.6).r, lighter(c, 0.6).g,
                                      lighter(c, 0.6).b, c.a);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, cx, cx, r, 0, 2 * kPi);
    cairo_fill(cr);
    // The context holds its own reference to the pattern once it is the source, so the one from
    // the create call has to be released here or it leaks.
    cairo_pattern_destroy(g);
    return img;
}

inline Image lineSegment(int kindOfLine, bool red) {
    // A light core in a dark outline over a soft dark halo: the light reads on dark floors and
    // fruits, the dark on light ones, so a segment is seen at a glance in the gap between two
    // fruits whatever their colour and the floor's (and in grayscale).
    Color core = red ? hex(0xFF7A60) : hex(0xFFF6B8);
    Color edge = red ? hex(0x4A0000) : hex(0x3A1800);
    int w = 66, h = 66;
    if (kindOfLine == 1) w = 22;
    if (kindOfLine == 2) h = 22;
    Image img(w, h);
    cairo_t* cr = img.cr();
    double x0, y0, x1, y1;
    if (kindOfLine == 1) {
        x0 = x1 = w / 2.0;
        y0 = 9;
        y1 = h - 9;
    } else if (kindOfLine == 2) {
        y0 = y1 = h / 2.0;
        x0 = 9;
        x1 = w - 9;
    } else if (kindOfLine == 3) { // rising to the right on screen (y up)
        x0 = 10, y0 = h - 10, x1 = w - 10, y1 = 10;
    } else {
        x0 = 10, y0 = 10, x1 = w - 10, y1 = h - 10;
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const double widths[] = {22, 18, 11, 4};
    for (int pass = 0; pass < 4; ++pass) {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        Color c = pass == 0   ? Color{0, 0, 0, 0.35}
                  : pass == 1 ? edge
                  : pass == 2 ? core
                              : Color{1, 1, 1, 0.9};
        setColor(cr, c);
        cairo_set_line_width(cr, widths[pass]);
        cairo_stroke(cr);
    }
    return img;
}

// Cell items are drawn inside a 47-point square of their 58-point frame, whatever their shape:
// the gap left between neighbours is where the chain line shows.
inline constexpr double kCellItemBox = 47.0;

// Draws `draw` (which works in a 58-point frame) so that its visible extent fits the cell box.
template <typename Draw> Image cellItem(Draw draw) {
    // The scratch picture has 20 spare points on each side, so a drawing that runs over its
    // 58-point frame is still measured whole. Anything beyond that margin would be missed. Since
    // draw runs once here and once for the result, it has to paint the same thing both times.
    const int pad = 20, scratchSize = 58 + 2 * pad;
    Image scratch(scratchSize, scratchSize);
    cairo_translate(scratch.cr(), pad, pad);
    draw(scratch.cr());
    // Cairo may hold back drawing, so the surface has to be flushed before its pixels are read
    // directly.
    cairo_surface_flush(scratch.surface());
    const unsigned char* data = cairo_image_surface_get_data(scratch.surface());
    const int stride = cairo_image_surface_get_stride(scratch.surface());
    // The extent is found in pixels, then taken back to units: a 2x picture fits its box the
    // same way (to within a pixel of its own).
    const int px = scratchSize * scratch.scale();
    // The extent starts inside out, with the minimum past the end and the maximum at -1, so the
    // first visible pixel sets all four values and a maximum of -1 afterwards means nothing was
    // drawn.
    int x0 = px, y0 = px, x1 = -1, y1 = -1;
    // Alpha of 8 or less out of 255 does not count, so the faint outer edge of a glow does not
    // make the item look larger and shrink it needlessly.
    for (int y = 0; y < px; ++y)
        for (int x = 0; x < px; ++x)
            if (data[y * stride + x * 4 + 3] > 8) { // ARGB32 in native order: alpha is byte 3
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    Image img(58, 58);
    // With no visible pixel there is no extent to scale or centre, so the cell stays transparent.
    if (x1 < 0) return img;
    // Back to units: the 1x scan's integer extent, whatever the scale.
    const double unit = 1.0 / scratch.scale();
    // Truncating both ends gives whole units. At scale 2, pixels 20 to 89 become units 10 to 44,
    // and the + 1 below makes that a width of 35.
    x0 = static_cast<int>(x0 * unit), y0 = static_cast<int>(y0 * unit);
    x1 = static_cast<int>(x1 * unit), y1 = static_cast<int>(y1 * unit);
    const double bw = x1 - x0 + 1, bh = y1 - y0 + 1;
    // Shrinks but does not enlarge: an item 54 wide is scaled by about 0.87 to 47, while one of 40
    // keeps its size. One factor serves both axes, so the proportions hold. 47 out of 58 leaves 11
    // points between neighbours.
    const double k = std::min(1.0, kCellItemBox / std::max(bw, bh));
    cairo_t* cr = img.cr();
    cairo_translate(cr, 29, 29);
    cairo_scale(cr, k, k);
    // Moves the middle of the measured extent to the origin, which the earlier translation put at
    // the centre of the cell. The extent was measured with the margin included, so pad comes off
    // again: 22 to 75 gives 49 - 20 = 29, already central. The order of the three transforms
    // matters, as the scaling has to act around that middle.
    cairo_translate(cr, -((x0 + x1 + 1) / 2.0 - pad), -((y0 + y1 + 1) / 2.0 - pad));
    draw(cr);
    return img;
}

// A thin bright rim that hugs a chained fruit; it stays inside the cell so the line between two
// chained neighbours is left uncovered.
inline Image rimGlow(int size, Color c) {
    Image img(size, size);
    cairo_t* cr = img.cr();
    double cx = size / 2.0;
    // These radii are fixed in points and do not follow size. In a 58-point cell the rim ends 3.5
    // points from the edge, which leaves 7 between neighbours; a size under 51 would crop it.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cx, 18, cx, cx, 25.5);
    cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.45, c.r, c.g, c.b, 0.8);
    cairo_pattern_add_color_stop_rgba(g, 0.62, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 0.8, c.r, c.g, c.b, 0.75);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, cx, cx, 25.5, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    return img;
}

inline Image fruitPic(int kind) {
    return cellItem([kind](cairo_t* cr) { drawFruit(cr, kind, 29, 29, 54); });
}

// The bomb of a kind in two layers: the shell with a band in the kind's colour and a pale badge,
// then the kind's fruit on the badge (the badge lets even a dark fruit stand out in grayscale).
inline void bombShellLayer(cairo_t* cr, int kind) {
    Color c = fruitColor(kind);
    drawBombShell(cr, 25, 34, 20);
    // a band in the fruit's colour ties the bomb to its kind
    cairo_save(cr);
    cairo_arc(cr, 25, 34, 20, 0, 2 * kPi);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 34 - 6, 58, 12);
    setColor(cr, Color{c.r, c.g, c.b, 0.85});
    cairo_fill(cr);
    cairo_restore(cr);
    radialGlow(cr, 25, 34, 13, hex(0x000000, 0.45));
    cairo_arc(cr, 44, 45, 12.5, 0, 2 * kPi);
    setColor(cr, hex(0xFFF8E6));
    cairo_fill_preserve(cr);
    setColor(cr, hex(0x2A2020));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}
inline void bombFruitLayer(cairo_t* cr, int kind) {
    // The orange is drawn small among the fruits; on the badge it is as big as the others.
    if (kind == 2)
        drawFruit(cr, kind, 44, 42, 27);
    else
        drawFruit(cr, kind, 44, 45, 20);
}

inline Image bombPic(int kind) {
    return cellItem([kind](cairo_t* cr) {
        bombShellLayer(cr, kind);
        bombFruitLayer(cr, kind);
    });
}

// A fruit with a bee on it, in two layers: the glowing fruit, then the bee at its upper right.
inline void beeFruitLayer(cairo_t* cr, int kind) {
    radialGlow(cr, 29, 29, 29, hex(0xFFE060, 0.6));
    drawFruit(cr, kind, 29, 31, 48);
}
inline void beeLayer(cairo_t* cr) {
    drawBee(cr, 41, 16, 32);
}

inline Image beePic(int kind) {
    return cellItem([kind](cairo_t* cr) {
        beeFruitLayer(cr, kind);
        beeLayer(cr);
    });
}

// The mark of a line fruit, drawn behind it on the board: a bright bar with an arrowhead at each
// end, rimmed dark so it reads beside every fruit and on every floor, in colour or not.
inline Image lineMarkPic(bool vertical) {
    Image img(vertical ? 34 : 92, vertical ? 92 : 34);
    cairo_t* cr = img.cr();
    if (vertical) {
        cairo_translate(cr, 34, 0);
        cairo_rotate(cr, kPi / 2);
    }
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 34);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 0.95, 0.6, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_rectangle(cr, 10, 6, 72, 22);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int side = 0; side < 2; ++side) {
        double x = side ? 89 : 3, d = side ? -1 : 1;
        cairo_move_to(cr, x, 17);
        cairo_line_to(cr, x + d * 16, 4);
        cairo_line_to(cr, x + d * 16, 30);
        cairo_close_path(cr);
        setColor(cr, hex(0xFFFFFF));
        cairo_fill_preserve(cr);
        setColor(cr, hex(0x3A1A00));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    return img;
}

inline Image numberPic(const std::string& text, int w, int h, Color fill, Color outline) {
    Image img(w, h);
    drawTextFit(img.cr(), text, w / 2.0, h / 2.0, h * 0.95, w - 2, fill, outline, h * 0.13);
    return img;
}

// layers is meant to be 1 to 3: any value other than 1 or 2 takes the darkest colour, but the pips
// at the end follow the number itself. The colours for 1 and 3 are also the end points of the
// piece colours in emitterFor, so change both together if flying pieces are to match the block.
inline Image blockPic(bool stone, int layers) {
    Image img(58, 58);
    cairo_t* cr = img.cr();
    Color base = stone ? (layers == 1   ? hex(0xB8BEC8)
                          : layers == 2 ? hex(0x8A92A0)
                                        : hex(0x5A6274))
                       : (layers == 1   ? hex(0xE0A860)
                          : layers == 2 ? hex(0xB8783A)
                                        : hex(0x8A5024));
    panel(cr, 3, 3, 52, 52, stone ? 12 : 8, lighter(base, 0.25), darker(base, 0.2),
          darker(base, 0.6), 2.5, false);
    if (stone) {
        // cobbles
        const double cob[][3] = {{17, 18, 9}, {38, 16, 10}, {20, 38, 10}, {40, 38, 9}};
        for (auto& c : cob) {
            // The squashed scale applies while the path is built and is undone before stroking.
            // The path keeps its oval shape, and the 1.5-point outline stays equally thick all
            // round instead of being scaled along with it.
            cairo_save(cr);
            cairo_translate(cr, c[0], c[1]);
            cairo_scale(cr, c[2], c[2] * 0.8);
            cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
            cairo_restore(cr);
            setColor(cr, lighter(base, 0.18));
            cairo_fill_preserve(cr);
            setColor(cr, darker(base, 0.35));
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
        if (layers >= 2) { // crack marks show the extra hardness
            cairo_move_to(cr, 8, 30);
            cairo_line_to(cr, 20, 27);
            cairo_line_to(cr, 26, 33);
            setColor(cr, darker(base, 0.6));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
    } else {
        // planks
        for (int i = 1; i < 3; ++i) {
            // The two seams split the 52-point face in thirds, at about y 20.3 and 37.7.
            cairo_move_to(cr, 5, 3 + i * 52 / 3.0);
            cairo_line_to(cr, 53, 3 + i * 52 / 3.0);
        }
        setColor(cr, darker(base, 0.45));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        if (layers >= 2) {
            cairo_move_to(cr, 8, 8);
            cairo_line_to(cr, 50, 50);
            cairo_move_to(cr, 50, 8);
            cairo_line_to(cr, 8, 50);
            setColor(cr, darker(base, 0.3));
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
        }
        if (layers >= 3) {
            for (int k = 0; k < 4; ++k) {
                // The low bit of k picks the column and the high bit the row, so the four values
                // put one bolt in each corner, on top of the cross braces.
                double x = k % 2 ? 46 : 12, y = k / 2 ? 46 : 12;
                cairo_arc(cr, x, y, 4, 0, 2 * kPi);
                setColor(cr, hex(0xD8DCE4));
                cairo_fill_preserve(cr);
                setColor(cr, hex(0x50545C));
                cairo_set_line_width(cr, 1);
                cairo_stroke(cr);
            }
        }
    }
    // layer pips
    for (int i = 0; i < layers; ++i) {
        // Pips are 14 apart and centred on 29 for whatever count: three sit at 15, 29 and 43, two
        // at 22 and 36. With no layers the loop draws none.
        double x = 29 - (layers - 1) * 7 + i * 14;
        cairo_arc(cr, x, 47, 4.5, 0, 2 * kPi);
        setColor(cr, kWhite);
        cairo_fill_preserve(cr);
        setColor(cr, darker(base, 0.6));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    return img;
}

inline Image icePic(bool doubleLayer) {
    Image img(58, 58);
    cairo_t* cr = img.cr();
    if (!doubleLayer) {
        panel(cr, 2, 2, 54, 54, 9, hex(0xD8F4FF, 0.65), hex(0x7CC8F0, 0.6), hex(0x3A8AC0, 0.9), 2,
              false);
        cairo_move_to(cr, 10, 20);
        cairo_line_to(cr, 22, 8);
        cairo_move_to(cr, 10, 32);
        cairo_line_to(cr, 34, 8);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    } else {
        // frosted top layer with a snowflake
        panel(cr, 2, 2, 54, 54, 9, hex(0xFFFFFF, 0.55), hex(0xB8E4FF, 0.55), hex(0xFFFFFF, 0.95), 4,
              false);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Three full lines through the centre, 60 degrees apart, make the six arms.
        for (int i = 0; i < 3; ++i) {
            double a = i * kPi / 3;
            cairo_move_to(cr, 29 - 14 * std::cos(a), 29 - 14 * std::sin(a));
            cairo_line_to(cr, 29 + 14 * std::cos(a), 29 + 14 * std::sin(a));
        }
        cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
        for (int i = 0; i < 6; ++i) {
            double a = i * kPi / 3;
            // Each barb has its corner 10 points out on a 14-point arm. An offset of 2.2 radians,
            // about 126 degrees from the arm's direction, turns both its strokes back towards the
            // centre.
            double x = 29 + 10 * std::cos(a), y = 29 + 10 * std::sin(a);
            cairo_move_to(cr, x + 4 * std::cos(a + 2.2), y + 4 * std::sin(a + 2.2));
            cairo_line_to(cr, x, y);
            cairo_line_to(cr, x + 4 * std::cos(a - 2.2), y + 4 * std::sin(a - 2.2));
        }
        // Just the width changes; the white source and the round caps carry over from the arms.
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    return img;
}

inline Image tile(bool dark) {
    Image img(58, 58);
    cairo_t* cr = img.cr();
    Color c = dark ? hex(0x2E5A8A, 0.86) : hex(0x4A7CB0, 0.86);
    cairo_rectangle(cr, 0, 0, 58, 58);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 58);
    cairo_pattern_add_color_stop_rgba(g, 0, lighter(c, 0.1).r, lighter(c, 0.1).g, lighter(c, 0.1).b,
                                      c.a);
    cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, c.a);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // A 1-point line is centred on its path, so the half-point inset makes it cover exactly the
    // outermost point of the tile instead of being half cut off.
    cairo_rectangle(cr, 0.5, 0.5, 57, 57);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    return img;
}

// Border pieces are centred on their tile by the board, so each is tile-sized (plus a
// 2-point overhang) with its line along one side.
inline Image edgePiece(int side) {
    Image img(62, 62);
    cairo_t* cr = img.cr();
    // Starts as the full square and is narrowed to a 5-point strip: 1 is the top, 2 the bottom, 3
    // the left and 4 the right. Another value would leave the whole square filled.
    double x = 0, y = 0, w = 62, h = 62;
    if (side == 1) h = 5;
    if (side == 2) y = 57, h = 5;
    if (side == 3) w = 5;
    if (side == 4) x = 57, w = 5;
    roundRectPath(cr, x, y, w, h, 2.5);
    setColor(cr, hex(0xEAF6FF, 0.95));
    cairo_fill(cr);
    return img;
}

// The same diagonal is stroked twice, the wider white one first, so the red one keeps a white
// edge. At size 50 the widths are 8 and 5, leaving 1.5 points on each side.
inline Image toggleOff(int size) {
    Image img(size, size);
    cairo_t* cr = img.cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, size * 0.2, size * 0.8);
    cairo_line_to(cr, size * 0.8, size * 0.2);
    setColor(cr, kWhite);
    cairo_set_line_width(cr, size * 0.16);
    cairo_stroke(cr);
    cairo_move_to(cr, size * 0.2, size * 0.8);
    cairo_line_to(cr, size * 0.8, size * 0.2);
    setColor(cr, hex(0xE02828));
    cairo_set_line_width(cr, size * 0.1);
    cairo_stroke(cr);
    return img;
}

inline Image background(int variant) {
    Image img(480, 800);
    cairo_t* cr = img.cr();
    const unsigned skies[][2] = {
        {0x7FD0FF, 0xD8F6FF}, {0xFFB07A, 0xFFE9C0}, {0x8A7AF0, 0xF0C8FF}, {0x5AC8A8, 0xE0FFE8}};
    // Variants repeat after four. The value must not be negative, because the remainder would be
    // negative too and index before the array.
    auto& s = skies[variant % 4];
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 800);
    Color a = hex(s[0]), b = hex(s[1]);
    cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    sunRays(cr, 380, 120, 420, 14, hex(0xFFFFFF, 0.22));
    radialGlow(cr, 380, 120, 70, hex(0xFFF8C0, 0.9));
    // rolling hills
    const unsigned hills[] = {0x8ED45A, 0x6CBF42, 0x4FA332};
    for (int i = 0; i < 3; ++i) {
        // Hills are painted from back to front, each base 90 points lower than the last. The
        // variant and the hill number shift the sine, so the ridges do not line up; they swing 40
        // points either way, between 480 and 560 for the first.
        double base = 520 + i * 90;
        cairo_move_to(cr, 0, base);
        for (int x = 0; x <= 480; x += 20)
            cairo_line_to(cr, x, base - 40 * std::sin((x + variant * 70 + i * 130) / 90.0));
        cairo_line_to(cr, 480, 800);
        cairo_line_to(cr, 0, 800);
        cairo_close_path(cr);
        setColor(cr, hex(hills[i]));
        cairo_fill(cr);
    }
    // orchard trees with fruit
    for (int t = 0; t < 6; ++t) {
        double x = 40 + t * 82 + (t % 2) * 10, y = 560 + (t % 3) * 50;
        cairo_rectangle(cr, x - 6, y, 12, 40);
        setColor(cr, hex(0x8A5A30));
        cairo_fill(cr);
        cairo_arc(cr, x, y - 10, 34, 0, 2 * kPi);
        setColor(cr, hex(0x3E9A2E));
        cairo_fill(cr);
        cairo_arc(cr, x - 8, y - 20, 20, 0, 2 * kPi);
        setColor(cr, hex(0x58B83E));
        cairo_fill(cr);
        for (int f = 0; f < 4; ++f) {
            cairo_arc(cr, x - 18 + f * 12, y - 8 + (f % 2) * 10 - 10, 5, 0, 2 * kPi);
            // Keeps the fruit kind within 1 to 6 for variants from 0 up, and varies it from tree
            // to tree.
            setColor(cr, fruitColor(1 + (t + f + variant) % 6));
            cairo_fill(cr);
        }
    }
    // clouds
    for (int c = 0; c < 3; ++c) {
        double x = 60 + c * 150, y = 80 + (c % 2) * 70;
        for (int k = 0; k < 4; ++k) {
            // The four circles of a cloud share one path and are filled once. Filled one by one,
            // the translucent white would add up where they overlap and show the seams.
            cairo_arc(cr, x + k * 22, y - (k % 2) * 10, 20, 0, 2 * kPi);
        }
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
        cairo_fill(cr);
    }
    return img;
}

inline Image framesOf(int size, int frame, int frames, Color a, Color b, bool star) {
    Image img(size, size);
    cairo_t* cr = img.cr();
    // Progress through the animation, 0 on the first frame and 1 on the last. frames has to be at
    // least 2, as one frame would divide zero by zero.
    double t = frame / double(frames - 1);
    double c = size / 2.0;
    // Full strength for the first quarter, then a straight fade: t of 0.5 gives about 0.67, and
    // the last frame reaches 0.
    double alpha = t < 0.25 ? 1.0 : 1.0 - (t - 0.25) / 0.75;
    Color col = mix(a, b, t);
    col.a = alpha;
    radialGlow(cr, c, c, c * (0.3 + 0.7 * t), col);
    int n = star ? 8 : 10;
    for (int i = 0; i < n; ++i) {
        // The particles are spread evenly round the circle and turn together by 0.8 radians over
        // the whole sequence, while their distance grows from 15 to 85 percent of the half size.
        double ang = i * 2 * kPi / n + t * 0.8;
        double d = c * (0.15 + 0.7 * t);
        double x = c + d * std::cos(ang), y = c + d * std::sin(ang);
        if (star) {
            starPath(cr, x, y, c * 0.16 * (1 - t * 0.6), c * 0.06, 4, ang);
            Color sc = lighter(col, 0.5);
            setColor(cr, sc);
            cairo_fill(cr);
        } else {
            cairo_arc(cr, x, y, c * 0.1 * (1 - t * 0.7) + 1, 0, 2 * kPi);
            setColor(cr, Color{col.r, col.g * 0.8, col.b * 0.5, alpha});
            cairo_fill(cr);
        }
    }
    // The central flash lives in the first half. Its alpha is 1 - 2t, which reaches 0 just as the
    // condition ends, so it does not pop out of view.
    if (t < 0.5) {
        starPath(cr, c, c, c * (0.4 + t), c * 0.15, 6, t);
        setColor(cr, Color{1, 1, 0.85, 1 - t * 2});
        cairo_fill(cr);
    }
    return img;
}

inline Image hand(int w, int h) {
    Image img(w, h);
    cairo_t* cr = img.cr();
    cairo_save(cr);
    // The origin moves to the fingertip before the rotation, so the hand tilts about its tip and
    // the tip stays at 30 percent of the width and 10 percent of the height. The glow at the end
    // is placed at that same point after the restore. The finger and fist have fixed sizes and do
    // not grow with w and h.
    cairo_translate(cr, w * 0.3, h * 0.1);
    cairo_rotate(cr, -0.35);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // index finger pointing up, fist below
    roundRectPath(cr, -7, 0, 16, 46, 8);
    roundRectPath(cr, -10, 32, 40, 40, 12);
    setColor(cr, hex(0xFFE0C4));
    cairo_fill_preserve(cr);
    setColor(cr, hex(0x8A5030));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    for (int k = 0; k < 2; ++k) {
        cairo_move_to(cr, 10 + k * 8, 40);
        cairo_line_to(cr, 10 + k * 8, 54);
    }
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
    radialGlow(cr, w * 0.3, h * 0.1, 10, hex(0xFFFFFF, 0.8));
    return img;
}

// Where a tutorial picture's card goes: over the status panel, or, for the tips whose arrow
// points at a counter of the panel, below it.
enum class TipCard { OverPanel, BelowPanel };

// A tip's picture: the screen dimmed except the tip's cells, and a card with its words. A card
// below the panel leaves the whole panel (design y 647 up) undimmed, so the counter the arrow
// points at is seen as it is, with the arrow beside the card's words.
inline Image fingerWords(const std::string& text, const std::vector<std::pair<int, int>>& cells,
                         TipCard card = TipCard::OverPanel) {
    Image img(480, 800);
    cairo_t* cr = img.cr();
    const double panelBottom = 153; // design y 647
    if (card == TipCard::BelowPanel)
        cairo_rectangle(cr, 0, panelBottom, 480, 800 - panelBottom);
    else
        cairo_rectangle(cr, 0, 0, 480, 800);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_fill(cr);
    // the cells of the tip shine through the dimming
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
    for (auto [x, y] : cells) {
        roundRectPath(cr, x - 30, 800 - y - 30, 60, 60, 12);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    for (auto [x, y] : cells) {
        roundRectPath(cr, x - 30, 800 - y - 30, 60, 60, 12);
        setColor(cr, hex(0xFFE860, 0.9));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // speech card over the status panel, clear of the board's top row, or just below the panel
    const double top = card == TipCard::BelowPanel ? panelBottom + 12 : 8;
    panel(cr, 30, top, 420, 140, 28, hex(0xFFFBEA), hex(0xF6E2B8), hex(0x8A5A20), 4);
    drawFruit(cr, 2, 80, top + 70, 64);
    drawTextBox(cr, text, {.cx = 281, .cy = top + 70, .width = 314, .height = 124, .fontSize = 19},
                kInk, hex(0xFFFFFF, 0.0));
    return img;
}

inline Image routePicture(const std::vector<std::pair<int, int>>& pts, int page) {
    Image img(480, 800);
    cairo_t* cr = img.cr();
    std::vector<std::pair<double, double>> p;
    // A route needs at least two points. With fewer the built-in one is used, so p holds two or
    // more entries and reading p[0] below is valid.
    if (pts.size() >= 2) {
        for (auto& [x, y] : pts)
            p.emplace_back(x, 800 - y);
    } else { // a winding route of 20 stops
        for (int i = 0; i < 20; ++i) {
            int row = i / 4, col = i % 4;
            // Odd rows run right to left, so each row starts beneath or above the stop where the
            // last one ended: the first goes from 90 to 390, the second from 390 back to 90.
            double x = row % 2 ? 390 - col * 100 : 90 + col * 100;
            p.emplace_back(x, 640 - row * 110 + page % 2 * 0);
        }
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(cr, p[0].first, p[0].second);
        for (size_t i = 1; i < p.size(); ++i) {
            double mx = (p[i - 1].first + p[i].first) / 2, my = (p[i - 1].second + p[i].second) / 2;
            // The first control point lies straight above or below the old stop and the second
            // level with the new one, so the road leaves vertically and arrives horizontally. From
            // (0, 0) to (100, 100) they are (0, 50) and (50, 100).
            cairo_curve_to(cr, p[i - 1].first, my, mx, p[i].second, p[i].first, p[i].second);
        }
        if (pass == 0) {
            setColor(cr, hex(0x8A5A2A, 0.7));
            cairo_set_line_width(cr, 26);
        } else {
            // The lighter 18-point road on the 26-point brown one leaves a 4-point border on each
            // side.
            setColor(cr, hex(0xF8E2A8));
            cairo_set_line_width(cr, 18);
        }
        cairo_stroke(cr);
    }
    // dashes on the route
    double dash[] = {6, 12};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_move_to(cr, p[0].first, p[0].second);
    for (size_t i = 1; i < p.size(); ++i) {
        double mx = (p[i - 1].first + p[i].first) / 2, my = (p[i - 1].second + p[i].second) / 2;
        // Has to stay the same curve as the road's above, or the dashes would wander off it.
        cairo_curve_to(cr, p[i - 1].first, my, mx, p[i].second, p[i].first, p[i].second);
    }
    setColor(cr, hex(0xD0A060));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    return img;
}

inline void addCoinPile(cairo_t* cr, double cx, double cy, double s) {
    for (int i = 0; i < 7; ++i) {
        // Dividing by 4 gives the row: four coins below, three above. The 0.1 shift brings the
        // shorter row back to about the middle, with offsets from -0.23 to 0.21 of s. The larger
        // coin is drawn last and lies on top.
        double x = cx + (i % 4 - 1.5) * s * 0.22 + (i / 4) * s * 0.1,
               y = cy + s * 0.15 - (i / 4) * s * 0.18;
        drawCoin(cr, x, y, s * 0.16);
    }
    drawCoin(cr, cx, cy - s * 0.2, s * 0.2);
}

// discR 0 fills the picture. The booster bar's buttons use a smaller disc (centred a little
// low) so that, placed at y 90, they stay below the bottom cells of a nine-row board.
inline Image boosterIcon(int type, int size, bool disabled, double discR = 0) {
    Image img(size, size);
    cairo_t* cr = img.cr();
    // Types 1 and 2 have their own colours and the rest share the third, but a symbol is drawn
    // just for 1 to 3, so another type gives a bare disc.
    Color c = type == 1 ? hex(0xFF7FBF) : type == 2 ? hex(0x7A6AF0) : hex(0x3AC0A0);
    if (disabled) c = kGrey;
    double cx = size / 2.0, cy = discR > 0 ? size / 2.0 + 2 : size / 2.0 - 2;
    double r = discR > 0 ? discR : size / 2.0 - 5;
    glossyCircle(cr, cx, cy, r, c, false);
    double s = r * 1.62;
    if (type == 1) drawLollipop(cr, cx, cy + 2, s);
    if (type == 2) drawRainbowBomb(cr, cx, cy + 2, s);
    if (type == 3) drawReorder(cr, cx, cy, s, hex(0xFFFFFF));
    if (disabled) {
        // The grey veil goes over disc and symbol together, and the lock comes after it so that it
        // is not dimmed itself.
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        cairo_set_source_rgba(cr, 0.4, 0.4, 0.45, 0.55);
        cairo_fill(cr);
        drawLock(cr, cx + r * 0.5, cy + r * 0.55, r * 0.85);
    }
    return img;
}

// Indexed by booster type, with entry 0 as a filler so that types 1 to 3 need no offset. Names and
// prices have to keep the same order, and nothing here checks the index.
inline const char* const kBoosterName[] = {"", "Lollipop", "Rainbow Bomb", "Reorder"};
inline const int kBoosterPrice[] = {60, 60, 110, 80};
inline const int kContinuePrice[] = {0, 40, 80, 150, 220, 300};

inline Image boosterBig(int type) {
    Image img(160, 160);
    cairo_t* cr = img.cr();
    radialGlow(cr, 80, 80, 78, hex(0xFFF2A0, 0.7));
    if (type == 1) drawLollipop(cr, 80, 80, 130);
    if (type == 2) drawRainbowBomb(cr, 80, 84, 130);
    if (type == 3) {
        // The disc gives the white symbol a dark enough ground; the other two are drawn straight
        // on the glow.
        glossyCircle(cr, 80, 80, 58, hex(0x3AC0A0), false);
        drawReorder(cr, 80, 80, 110, kWhite);
    }
    return img;
}

inline Image countBadge(const std::string& text, int w, int h, Color c) {
    Image img(w, h);
    cairo_t* cr = img.cr();
    // A corner radius of half the inner height gives a pill, or a circle when w equals h.
    panel(cr, 2, 2, w - 4, h - 4, (h - 4) / 2.0, lighter(c, 0.2), darker(c, 0.1), darker(c, 0.5), 2,
          false);
    drawTextFit(cr, text, w / 2.0, h / 2.0, h * 0.6, w - 10, kWhite, darker(c, 0.6), 2);
    return img;
}

inline Image coinAmount(int n, int w, int h) {
    Image img(w, h);
    cairo_t* cr = img.cr();
    drawCoin(cr, h * 0.5, h * 0.5, h * 0.38);
    // The coin takes the square of side h on the left, and the number is centred in what remains.
    // For 100 by 30 its middle is at x 65 with 66 points to fit in, so w has to exceed h by more
    // than 4.
    drawTextFit(cr, std::to_string(n), (w + h) / 2.0, h / 2.0, h * 0.62, w - h - 4, kWhite, kInk,
                3);
    return img;
}

inline Image wheel(const Translate& tr) {
    Image img(340, 340);
    cairo_t* cr = img.cr();
    double c = 170, r = 160;
    // prizes by sector, clockwise from the top
    const char* labels[] = {"Bomb", "20",    "30", "Shuffle", "40",
                            "2",    "Candy", "10", "Candy",   "100"};
    const unsigned cols[] = {0xFF6F61, 0xFFD23A, 0x6FD05A, 0x4FB0F0, 0xC07AF0,
                             0xFF9A3A, 0xFF7FBF, 0x5AD0C0, 0xFFE87A, 0xF05A7A};
    cairo_arc(cr, c, c + 4, r + 6, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    for (int i = 0; i < 10; ++i) {
        double mid = -kPi / 2 - (18 + 36 * i) * kPi / 180;
        double a0 = mid - kPi / 10, a1 = mid + kPi / 10;
        cairo_move_to(cr, c, c);
        cairo_arc(cr, c, c, r, a0, a1);
        cairo_close_path(cr);
        setColor(cr, hex(cols[i]));
        cairo_fill_preserve(cr);
        setColor(cr, kWhite);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_translate(cr, c, c);
        cairo_rotate(cr, (a0 + a1) / 2 + kPi / 2);
        bool coins = labels[i][0] >= '0' && labels[i][0] <= '9';
        if (coins) {
            drawCoin(cr, 0, -r * 0.5, 14);
            drawText(cr, labels[i], 0, -r * 0.76, 22, kWhite, kInk, 3);
        } else {
            drawTextFit(cr, tr(labels[i]), 0, -r * 0.7, 16, 80, kWhite, kInk, 2.5);
            if (i == 0) drawRainbowBomb(cr, 0, -r * 0.45, 36);
            if (i == 3) drawReorder(cr, 0, -r * 0.45, 32, kWhite);
            if (i == 6 || i == 8) drawLollipop(cr, 0, -r * 0.45, 36);
        }
        cairo_restore(cr);
    }
    cairo_arc(cr, c, c, r, 0, 2 * kPi);
    setColor(cr, hex(0xC0504A));
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    for (int i = 0; i < 20; ++i) {
        double a = i * kPi / 10;
        cairo_arc(cr, c + r * std::cos(a), c + r * std::sin(a), 4, 0, 2 * kPi);
        setColor(cr, hex(0xFFF2A0));
        cairo_fill(cr);
    }
    return img;
}

// The green "Watch" video button of the continue offer and the free-coins offer.
inline Image watchButton(bool pressed, const Translate& tr) {
    Image img(150, 72);
    glossyButton(img.cr(), 150, 72, kGreen, "", pressed);
    drawVideoIcon(img.cr(), 36, 33 + (pressed ? 3 : 0), 34, kWhite);
    drawTextFit(img.cr(), tr("Watch"), 96, 33 + (pressed ? 3 : 0), 24, 86, kWhite, hex(0x1A5A10),
                3);
    return img;
}

// Each registers the drawers of one screen's pictures by name pattern: those with words in
// `w` (drawn once per language), the others in `m`.
void registerBoardPictures(Map& m);
void registerStatusPanelPictures(Map& m, Words& w);
void registerDialogFramePictures(Map& m);
void registerResultPictures(Map& m, Words& w);
void registerIntroPictures(Map& m, Words& w);
void registerPausePictures(Map& m, Words& w);
void registerContinuePictures(Map& m, Words& w);
void registerOfferPictures(Map& m, Words& w);
void registerShopPictures(Map& m, Words& w);
void registerWheelPictures(Map& m, Words& w);
void registerMenuPictures(Map& m, Words& w);
void registerMapPictures(Map& m, Words& w);
void registerVolumePictures(Map& m);
void registerDesktopPictures(Map& m);
// Pictures with words registered in a function of their own.
void registerIntroWords(Words& w);
void registerPauseWords(Words& w);
void registerQuitConfirmWords(Words& w);
void registerDesktopWords(Words& w);

} // namespace orchard_content::pictures
