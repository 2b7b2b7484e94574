#include "tools/gen/Pictures.h"

#include <algorithm>
#include <cmath>

namespace orchard_content {

namespace {
constexpr double kPi = 3.14159265358979323846;

using Nums = std::vector<int>;
using Map = std::map<std::string, PictureDrawer>;

const Color kWhite = hex(0xFFFFFF);
const Color kInk = hex(0x5A2A0A);
const Color kGreen = hex(0x4CC23A);
const Color kBlue = hex(0x2F9BEA);
const Color kOrange = hex(0xFF9A1F);
const Color kRed = hex(0xE8463C);
const Color kPurple = hex(0x9B4DDB);
const Color kGrey = hex(0x9AA0A8);
const Color kGold = hex(0xFFC83A);
const Color kWood = hex(0xC9823C);

int num(const Nums& n, size_t i) {
    return i < n.size() ? n[i] : 0;
}

Image button(int w, int h, Color c, const std::string& caption, bool pressed, double fs = 0) {
    Image img(w, h);
    glossyButton(img.cr(), w, h, c, caption, pressed, fs);
    return img;
}

// Round button with an icon drawn by `icon` at the centre.
Image roundButton(int size, Color c, bool pressed,
                  const std::function<void(cairo_t*, double, double, double)>& icon) {
    Image img(size, size);
    double r = size / 2.0 - 4;
    glossyCircle(img.cr(), size / 2.0, size / 2.0 - 2, r, c, pressed);
    icon(img.cr(), size / 2.0, size / 2.0 - 2 + (pressed ? 2 : 0), r);
    return img;
}

Image word(int w, int h, const std::string& text, Color top, Color bottom, Color outline,
           double fs = 0) {
    Image img(w, h);
    drawTitle(img.cr(), text, w / 2.0, h / 2.0, fs > 0 ? fs : h * 0.62, w - 8, top, bottom,
              outline);
    return img;
}

Image plainText(int w, int h, const std::string& text, Color fill, Color outline, double fs) {
    Image img(w, h);
    drawTextFit(img.cr(), text, w / 2.0, h / 2.0, fs, w - 6, fill, outline, fs * 0.12);
    return img;
}

Image board(int w, int h, Color body, const std::string& title) {
    Image img(w, h);
    dialogBoard(img.cr(), w, h, body, darker(body, 0.5), title);
    return img;
}

// Multi-line text, centred: lines split at '\n' and wrapped to maxW.
void textLines(cairo_t* cr, const std::string& text, double cx, double cy, double fs, double maxW,
               Color fill, Color outline) {
    std::vector<std::string> lines;
    cairo_save(cr);
    cairo_set_font_face(cr, fontFace(Font::Bold));
    cairo_set_font_size(cr, fs);
    auto width = [&](const std::string& t) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, t.c_str(), &e);
        return e.x_advance;
    };
    size_t s = 0;
    while (true) {
        size_t e = text.find('\n', s);
        std::string para = text.substr(s, e == std::string::npos ? std::string::npos : e - s);
        std::string cur;
        size_t p = 0;
        while (p <= para.size()) {
            size_t q = para.find(' ', p);
            std::string w = para.substr(p, q == std::string::npos ? std::string::npos : q - p);
            std::string trial = cur.empty() ? w : cur + " " + w;
            if (!cur.empty() && width(trial) > maxW) {
                lines.push_back(cur);
                cur = w;
            } else {
                cur = trial;
            }
            if (q == std::string::npos) break;
            p = q + 1;
        }
        lines.push_back(cur);
        if (e == std::string::npos) break;
        s = e + 1;
    }
    cairo_restore(cr);
    double lh = fs * 1.25;
    double y0 = cy - lh * (lines.size() - 1) / 2.0;
    for (size_t i = 0; i < lines.size(); ++i)
        drawTextFit(cr, lines[i], cx, y0 + i * lh, fs, maxW, fill, outline, fs * 0.1);
}

Image banner(int w, int h, const std::string& text, Color c) {
    Image img(w, h);
    cairo_t* cr = img.cr();
    double bh = h * 0.62, y = (h - bh) / 2;
    // ribbon tails
    for (int side = -1; side <= 1; side += 2) {
        double x0 = side < 0 ? 4 : w - 4, x1 = side < 0 ? w * 0.16 : w * 0.84;
        cairo_move_to(cr, x0, y + bh * 0.25);
        cairo_line_to(cr, x1, y + bh * 0.25);
        cairo_line_to(cr, x1, y + bh + h * 0.12);
        cairo_line_to(cr, x0, y + bh + h * 0.12);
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

void languageTag(Image& img, int language) {
    cairo_t* cr = img.cr();
    double s = std::max(14.0, std::min(img.width(), img.height()) * 0.16);
    s = std::min(s, 26.0);
    double x = img.width() - s * 1.6 - 2, y = 2;
    panel(cr, x, y, s * 1.6, s, s * 0.3, hex(0x5AA0FF), hex(0x2A60C0), hex(0x123060), 1.5, false);
    drawText(cr, "L" + std::to_string(language), x + s * 0.8, y + s / 2, s * 0.62, kWhite,
             hex(0x123060), 1.2);
}

Image glowRing(int size, Color c, double inner, double outer) {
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
    cairo_pattern_destroy(g);
    return img;
}

Image lineSegment(int kindOfLine, bool red) {
    // Bright and thick with a dark rim, so a segment reads clearly in the gap between two
    // fruits and against both light and dark tiles.
    Color core = red ? hex(0xFF6A50) : hex(0xFFF3A0);
    Color edge = red ? hex(0x8A0A0A) : hex(0xB05A00);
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
    const double widths[] = {20, 16, 11, 4};
    for (int pass = 0; pass < 4; ++pass) {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        Color c = pass == 0   ? Color{core.r, core.g, core.b, 0.45}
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
constexpr double kCellItemBox = 47.0;

// Draws `draw` (which works in a 58-point frame) so that its visible extent fits the cell box.
template <typename Draw> Image cellItem(Draw draw) {
    const int pad = 20, scratchSize = 58 + 2 * pad;
    Image scratch(scratchSize, scratchSize);
    cairo_translate(scratch.cr(), pad, pad);
    draw(scratch.cr());
    cairo_surface_flush(scratch.surface());
    const unsigned char* data = cairo_image_surface_get_data(scratch.surface());
    const int stride = cairo_image_surface_get_stride(scratch.surface());
    int x0 = scratchSize, y0 = scratchSize, x1 = -1, y1 = -1;
    for (int y = 0; y < scratchSize; ++y)
        for (int x = 0; x < scratchSize; ++x)
            if (data[y * stride + x * 4 + 3] > 8) { // ARGB32 in native order: alpha is byte 3
                x0 = std::min(x0, x), y0 = std::min(y0, y);
                x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    Image img(58, 58);
    if (x1 < 0) return img;
    const double bw = x1 - x0 + 1, bh = y1 - y0 + 1;
    const double k = std::min(1.0, kCellItemBox / std::max(bw, bh));
    cairo_t* cr = img.cr();
    cairo_translate(cr, 29, 29);
    cairo_scale(cr, k, k);
    cairo_translate(cr, -((x0 + x1 + 1) / 2.0 - pad), -((y0 + y1 + 1) / 2.0 - pad));
    draw(cr);
    return img;
}

// A thin bright rim that hugs a chained fruit; it stays inside the cell so the line between two
// chained neighbours is left uncovered.
Image rimGlow(int size, Color c) {
    Image img(size, size);
    cairo_t* cr = img.cr();
    double cx = size / 2.0;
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

Image fruitPic(int kind) {
    return cellItem([kind](cairo_t* cr) { drawFruit(cr, kind, 29, 29, 54); });
}

Image bombPic(int kind) {
    return cellItem([kind](cairo_t* cr) {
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
        drawFruit(cr, kind, 45, 46, 22);
    });
}

Image beePic(int kind) {
    return cellItem([kind](cairo_t* cr) {
        radialGlow(cr, 29, 29, 29, hex(0xFFE060, 0.6));
        drawFruit(cr, kind, 29, 31, 48);
        drawBee(cr, 41, 16, 32);
    });
}

Image numberPic(const std::string& text, int w, int h, Color fill, Color outline) {
    Image img(w, h);
    drawTextFit(img.cr(), text, w / 2.0, h / 2.0, h * 0.95, w - 2, fill, outline, h * 0.13);
    return img;
}

Image blockPic(bool stone, int layers) {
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

Image icePic(bool doubleLayer) {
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
            double x = 29 + 10 * std::cos(a), y = 29 + 10 * std::sin(a);
            cairo_move_to(cr, x + 4 * std::cos(a + 2.2), y + 4 * std::sin(a + 2.2));
            cairo_line_to(cr, x, y);
            cairo_line_to(cr, x + 4 * std::cos(a - 2.2), y + 4 * std::sin(a - 2.2));
        }
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    }
    return img;
}

Image tile(bool dark) {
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
    cairo_rectangle(cr, 0.5, 0.5, 57, 57);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.08);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    return img;
}

// Border pieces are centred on their tile by the board, so each is tile-sized (plus a
// 2-point overhang) with its line along one side.
Image edgePiece(int side) {
    Image img(62, 62);
    cairo_t* cr = img.cr();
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

Image toggleOff(int size) {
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

Image background(int variant) {
    Image img(480, 800);
    cairo_t* cr = img.cr();
    const unsigned skies[][2] = {
        {0x7FD0FF, 0xD8F6FF}, {0xFFB07A, 0xFFE9C0}, {0x8A7AF0, 0xF0C8FF}, {0x5AC8A8, 0xE0FFE8}};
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
            setColor(cr, fruitColor(1 + (t + f + variant) % 6));
            cairo_fill(cr);
        }
    }
    // clouds
    for (int c = 0; c < 3; ++c) {
        double x = 60 + c * 150, y = 80 + (c % 2) * 70;
        for (int k = 0; k < 4; ++k) {
            cairo_arc(cr, x + k * 22, y - (k % 2) * 10, 20, 0, 2 * kPi);
        }
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
        cairo_fill(cr);
    }
    return img;
}

Image framesOf(int size, int frame, int frames, Color a, Color b, bool star) {
    Image img(size, size);
    cairo_t* cr = img.cr();
    double t = frame / double(frames - 1);
    double c = size / 2.0;
    double alpha = t < 0.25 ? 1.0 : 1.0 - (t - 0.25) / 0.75;
    Color col = mix(a, b, t);
    col.a = alpha;
    radialGlow(cr, c, c, c * (0.3 + 0.7 * t), col);
    int n = star ? 8 : 10;
    for (int i = 0; i < n; ++i) {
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
    if (t < 0.5) {
        starPath(cr, c, c, c * (0.4 + t), c * 0.15, 6, t);
        setColor(cr, Color{1, 1, 0.85, 1 - t * 2});
        cairo_fill(cr);
    }
    return img;
}

Image hand(int w, int h) {
    Image img(w, h);
    cairo_t* cr = img.cr();
    cairo_save(cr);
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

Image fingerWords(const std::string& text, const std::vector<std::pair<int, int>>& cells) {
    Image img(480, 800);
    cairo_t* cr = img.cr();
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    cairo_paint(cr);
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
    // speech card over the status panel, clear of the board's top row
    panel(cr, 30, 8, 420, 140, 28, hex(0xFFFBEA), hex(0xF6E2B8), hex(0x8A5A20), 4);
    drawFruit(cr, 2, 80, 78, 64);
    textLines(cr, text, 270, 78, 21, 300, kInk, hex(0xFFFFFF, 0.0));
    return img;
}

Image routePicture(const std::vector<std::pair<int, int>>& pts, int page) {
    Image img(480, 800);
    cairo_t* cr = img.cr();
    std::vector<std::pair<double, double>> p;
    if (pts.size() >= 2) {
        for (auto& [x, y] : pts)
            p.emplace_back(x, 800 - y);
    } else { // a winding route of 20 stops
        for (int i = 0; i < 20; ++i) {
            int row = i / 4, col = i % 4;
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
            cairo_curve_to(cr, p[i - 1].first, my, mx, p[i].second, p[i].first, p[i].second);
        }
        if (pass == 0) {
            setColor(cr, hex(0x8A5A2A, 0.7));
            cairo_set_line_width(cr, 26);
        } else {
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
        cairo_curve_to(cr, p[i - 1].first, my, mx, p[i].second, p[i].first, p[i].second);
    }
    setColor(cr, hex(0xD0A060));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    return img;
}

void addCoinPile(cairo_t* cr, double cx, double cy, double s) {
    for (int i = 0; i < 7; ++i) {
        double x = cx + (i % 4 - 1.5) * s * 0.22 + (i / 4) * s * 0.1,
               y = cy + s * 0.15 - (i / 4) * s * 0.18;
        drawCoin(cr, x, y, s * 0.16);
    }
    drawCoin(cr, cx, cy - s * 0.2, s * 0.2);
}

// discR 0 fills the picture. The booster bar's buttons use a smaller disc (centred a little
// low) so that, placed at y 90, they stay below the bottom cells of a nine-row board.
Image boosterIcon(int type, int size, bool disabled, double discR = 0) {
    Image img(size, size);
    cairo_t* cr = img.cr();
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
        cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
        cairo_set_source_rgba(cr, 0.4, 0.4, 0.45, 0.55);
        cairo_fill(cr);
        drawLock(cr, cx + r * 0.5, cy + r * 0.55, r * 0.85);
    }
    return img;
}

const char* kBoosterName[] = {"", "Lollipop", "Rainbow Bomb", "Reorder"};
const int kBoosterPrice[] = {60, 60, 110, 80};
const int kContinuePrice[] = {0, 40, 80, 150, 220, 300};

Image boosterBig(int type) {
    Image img(160, 160);
    cairo_t* cr = img.cr();
    radialGlow(cr, 80, 80, 78, hex(0xFFF2A0, 0.7));
    if (type == 1) drawLollipop(cr, 80, 80, 130);
    if (type == 2) drawRainbowBomb(cr, 80, 84, 130);
    if (type == 3) {
        glossyCircle(cr, 80, 80, 58, hex(0x3AC0A0), false);
        drawReorder(cr, 80, 80, 110, kWhite);
    }
    return img;
}

Image countBadge(const std::string& text, int w, int h, Color c) {
    Image img(w, h);
    cairo_t* cr = img.cr();
    panel(cr, 2, 2, w - 4, h - 4, (h - 4) / 2.0, lighter(c, 0.2), darker(c, 0.1), darker(c, 0.5), 2,
          false);
    drawTextFit(cr, text, w / 2.0, h / 2.0, h * 0.6, w - 10, kWhite, darker(c, 0.6), 2);
    return img;
}

Image coinAmount(int n, int w, int h) {
    Image img(w, h);
    cairo_t* cr = img.cr();
    drawCoin(cr, h * 0.5, h * 0.5, h * 0.38);
    drawTextFit(cr, std::to_string(n), (w + h) / 2.0, h / 2.0, h * 0.62, w - h - 4, kWhite, kInk,
                3);
    return img;
}

Image wheel() {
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
            drawText(cr, labels[i], 0, -r * 0.7, 16, kWhite, kInk, 2.5);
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

void registerBoard(Map& m) {
    m["Fruit%d.png"] = [](const Nums& n) { return fruitPic(num(n, 0)); };
    m["Bomb%d.png"] = [](const Nums& n) { return bombPic(num(n, 0)); };
    m["Bee_%d.png"] = [](const Nums& n) { return beePic(num(n, 0)); };
    m["Bomb_Num_%d.png"] = [](const Nums& n) {
        return numberPic(std::to_string(num(n, 0)), 36, 26, num(n, 0) <= 3 ? hex(0xFFE040) : kWhite,
                         hex(0xA01010));
    };
    m["Bomb_Num_RedCircle.png"] = [](const Nums&) {
        return glowRing(44, hex(0xFF2020, 0.9), 0, 1);
    };
    m["Light%d.png"] = [](const Nums& n) {
        return rimGlow(70, lighter(fruitColor(num(n, 0)), 0.3));
    };
    m["Red_HLight%d.png"] = [](const Nums& n) {
        return rimGlow(74, mix(fruitColor(num(n, 0)), hex(0xFF1010), 0.7));
    };
    m["HLight%d.png"] = [](const Nums& n) {
        Image img = glowRing(64, lighter(fruitColor(num(n, 0)), 0.5), 0.6, 1);
        for (int i = 0; i < 4; ++i) {
            double a = i * kPi / 2 + kPi / 4;
            starPath(img.cr(), 32 + 24 * std::cos(a), 32 + 24 * std::sin(a), 6, 2, 4);
            setColor(img.cr(), kWhite);
            cairo_fill(img.cr());
        }
        return img;
    };
    m["HLight_Bomb.png"] = [](const Nums&) { return rimGlow(70, hex(0xFFB030)); };
    m["Red_HLight_Bomb.png"] = [](const Nums&) { return rimGlow(74, hex(0xFF2A10)); };
    m["Bee_Light_Small.png"] = [](const Nums&) { return rimGlow(70, hex(0xFFE040)); };
    m["Bee_Light_Red.png"] = [](const Nums&) { return rimGlow(74, hex(0xFF5A20)); };
    m["Select_Light.png"] = [](const Nums&) {
        Image img(80, 80);
        radialGlow(img.cr(), 40, 40, 40, hex(0xFFFFE0, 0.95));
        return img;
    };
    m["Red_Circle.png"] = [](const Nums&) {
        Image img(160, 160);
        cairo_t* cr = img.cr();
        radialGlow(cr, 80, 80, 80, hex(0xFF2020, 0.45));
        cairo_arc(cr, 80, 80, 72, 0, 2 * kPi);
        setColor(cr, hex(0xFF4030, 0.9));
        cairo_set_line_width(cr, 5);
        double dash[] = {14, 8};
        cairo_set_dash(cr, dash, 2, 0);
        cairo_stroke(cr);
        return img;
    };
    m["Red_Rotate.png"] = [](const Nums&) {
        Image img(90, 90);
        cairo_t* cr = img.cr();
        for (int i = 0; i < 4; ++i) {
            cairo_save(cr);
            cairo_translate(cr, 45, 45);
            cairo_rotate(cr, i * kPi / 2);
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, 10, -20, 30, -30, 42, -10);
            cairo_curve_to(cr, 30, -14, 16, -8, 0, 0);
            setColor(cr, hex(0xFF3A2A, 0.9));
            cairo_fill(cr);
            cairo_restore(cr);
        }
        radialGlow(cr, 45, 45, 16, hex(0xFFE0A0));
        return img;
    };
    for (int i = 1; i <= 4; ++i) {
        m["OG_Line_" + std::to_string(i) + ".png"] = [i](const Nums&) {
            return lineSegment(i, false);
        };
        m["OG_Red_Line_" + std::to_string(i) + ".png"] = [i](const Nums&) {
            return lineSegment(i, true);
        };
    }
    auto stripe = [](bool vertical) {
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
        for (int side = 0; side < 2; ++side) {
            double x = side ? 90 : 2, d = side ? -1 : 1;
            cairo_move_to(cr, x, 17);
            cairo_line_to(cr, x + d * 16, 3);
            cairo_line_to(cr, x + d * 16, 31);
            cairo_close_path(cr);
            setColor(cr, hex(0xFFFFFF));
            cairo_fill_preserve(cr);
            setColor(cr, hex(0xFF9A1F));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        }
        return img;
    };
    m["OG_GameEffect_Horizontal.png"] = [stripe](const Nums&) { return stripe(false); };
    m["OG_GameEffect_Vertical.png"] = [stripe](const Nums&) { return stripe(true); };
    m["OG_GameEffect_LightCircle.png"] = [](const Nums&) {
        Image img(76, 76);
        sunRays(img.cr(), 38, 38, 38, 10, hex(0xFFF0A0, 0.9));
        return img;
    };
    m["OG_GameEffect_LightCircle1.png"] = [](const Nums&) {
        Image img(52, 52);
        sunRays(img.cr(), 26, 26, 26, 6, hex(0xFFFFFF, 0.8));
        radialGlow(img.cr(), 26, 26, 14, hex(0xFFFFE0, 0.7));
        return img;
    };
    m["Ring1.png"] = [](const Nums&) {
        Image img = glowRing(80, hex(0xFFF6C0), 0.7, 1);
        cairo_arc(img.cr(), 40, 40, 33, 0, 2 * kPi);
        setColor(img.cr(), hex(0xFFFFFF, 0.9));
        cairo_set_line_width(img.cr(), 3);
        cairo_stroke(img.cr());
        return img;
    };
    m["Game_Fairy.png"] = [](const Nums&) {
        Image img(50, 50);
        cairo_t* cr = img.cr();
        drawFairy(cr);
        starPath(cr, 38, 10, 6, 2.5, 5);
        setColor(cr, hex(0xFFE040));
        cairo_fill(cr);
        return img;
    };
    m["Game_ScoreAdd-%d.png"] = [](const Nums& n) {
        return numberPic(std::to_string(num(n, 0)), 48, 28, hex(0xFFF2A0), hex(0xB05A00));
    };
    m["4.png"] = [](const Nums&) {
        Image img(80, 80);
        cairo_t* cr = img.cr();
        starPath(cr, 40, 40, 38, 18, 10);
        setColor(cr, hex(0xFF7A20, 0.9));
        cairo_fill(cr);
        starPath(cr, 40, 40, 26, 12, 8, 0.3);
        setColor(cr, hex(0xFFE040));
        cairo_fill(cr);
        radialGlow(cr, 40, 40, 16, hex(0xFFFFFF));
        return img;
    };
    m["BombFrame1.png"] = [](const Nums&) {
        Image img(32, 32);
        radialGlow(img.cr(), 16, 16, 16, hex(0xFFE060));
        starPath(img.cr(), 16, 16, 10, 4, 4);
        setColor(img.cr(), kWhite);
        cairo_fill(img.cr());
        return img;
    };
    m["InvisibleGrid.png"] = [](const Nums&) {
        Image img(58, 58);
        roundRectPath(img.cr(), 3, 3, 52, 52, 10);
        setColor(img.cr(), hex(0xFFC040, 0.35));
        cairo_fill(img.cr());
        return img;
    };
    m["OG_DarkCube.png"] = [](const Nums&) {
        Image img(58, 58);
        roundRectPath(img.cr(), 1, 1, 56, 56, 6);
        setColor(img.cr(), hex(0x000020, 0.45));
        cairo_fill(img.cr());
        return img;
    };
    m["Game_Circle.png"] = [](const Nums&) {
        Image img(64, 64);
        radialGlow(img.cr(), 32, 32, 32, hex(0xFFFFFF));
        return img;
    };
    m["FireKnife.png"] = [](const Nums&) {
        Image img(120, 120);
        cairo_t* cr = img.cr();
        radialGlow(cr, 60, 60, 60, hex(0xFF8020, 0.6));
        starPath(cr, 60, 60, 54, 36, 12);
        setColor(cr, hex(0xFFB030));
        cairo_fill_preserve(cr);
        setColor(cr, hex(0xB03A00));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_arc(cr, 60, 60, 30, 0, 2 * kPi);
        setColor(cr, hex(0xD8DCE4));
        cairo_fill_preserve(cr);
        setColor(cr, hex(0x707480));
        cairo_stroke(cr);
        cairo_arc(cr, 60, 60, 8, 0, 2 * kPi);
        setColor(cr, hex(0x505460));
        cairo_fill(cr);
        return img;
    };
    m["FlyEnergy2.png"] = [](const Nums&) {
        Image img(32, 64);
        cairo_t* cr = img.cr();
        radialGlow(cr, 16, 56, 14, hex(0xFF8020));
        cairo_move_to(cr, 16, 2);
        cairo_curve_to(cr, 28, 14, 26, 40, 24, 48);
        cairo_line_to(cr, 8, 48);
        cairo_curve_to(cr, 6, 40, 4, 14, 16, 2);
        setColor(cr, hex(0xF0F2F8));
        cairo_fill_preserve(cr);
        setColor(cr, hex(0x5060A0));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_arc(cr, 16, 22, 5, 0, 2 * kPi);
        setColor(cr, hex(0x3A8BF0));
        cairo_fill(cr);
        return img;
    };
    m["Explosion_%d.png"] = [](const Nums& n) {
        return framesOf(100, num(n, 0), 13, hex(0xFFE040), hex(0xB02000), false);
    };
    m["Birth_%d.png"] = [](const Nums& n) {
        return framesOf(80, num(n, 0), 13, hex(0xFFFFFF), hex(0xFFD040), true);
    };
    m["Star_Hit_%d.png"] = [](const Nums& n) {
        return framesOf(110, num(n, 0), 13, hex(0xFFF8C0), hex(0xFFA020), true);
    };
    m["Lock.png"] = [](const Nums&) {
        Image img(58, 58);
        cairo_t* cr = img.cr();
        cairo_set_line_width(cr, 4);
        for (int k = 0; k < 2; ++k) {
            for (int i = 0; i < 6; ++i) {
                double t = i / 5.0;
                double x = 6 + t * 46, y = k ? 52 - t * 46 : 6 + t * 46;
                cairo_save(cr);
                cairo_translate(cr, x, y);
                cairo_rotate(cr, k ? -kPi / 4 : kPi / 4);
                cairo_scale(cr, 5, 3);
                cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
                cairo_restore(cr);
                setColor(cr, hex(0x9AA0B0));
                cairo_set_line_width(cr, 2.5);
                cairo_stroke(cr);
            }
        }
        drawLock(cr, 29, 33, 30);
        return img;
    };
    m["WaiPiece.png"] = [](const Nums&) {
        Image img(58, 58);
        cairo_t* cr = img.cr();
        // A loose cane weave: wide gaps, so the fruit under it can still be told and chained.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        roundRectPath(cr, 3, 3, 52, 52, 10);
        cairo_clip(cr);
        for (int i = -1; i <= 1; ++i) {
            double d = i * 22;
            cairo_move_to(cr, 4 + d, 4);
            cairo_line_to(cr, 54 + d, 54);
            cairo_move_to(cr, 54 + d, 4);
            cairo_line_to(cr, 4 + d, 54);
        }
        setColor(cr, hex(0x6A3A10));
        cairo_set_line_width(cr, 6.5);
        cairo_stroke_preserve(cr);
        setColor(cr, hex(0xF0C060));
        cairo_set_line_width(cr, 3.5);
        cairo_stroke(cr);
        cairo_reset_clip(cr);
        roundRectPath(cr, 3, 3, 52, 52, 10);
        setColor(cr, hex(0x6A3A10));
        cairo_set_line_width(cr, 4.5);
        cairo_stroke_preserve(cr);
        setColor(cr, hex(0xF0C060));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        return img;
    };
    for (int l = 1; l <= 3; ++l) {
        m["obstacleDrop" + std::to_string(l) + ".png"] = [l](const Nums&) {
            return blockPic(false, l);
        };
        m["obstale" + std::to_string(l) + ".png"] = [l](const Nums&) { return blockPic(true, l); };
    }
    m["ice_cube.png"] = [](const Nums&) { return icePic(false); };
    m["ice_cube_double.png"] = [](const Nums&) { return icePic(true); };
    m["Ground24.png"] = [](const Nums&) {
        Image img(58, 58);
        cairo_t* cr = img.cr();
        panel(cr, 1, 1, 56, 56, 6, hex(0xA8743E), hex(0x7A4E24), hex(0x4A2A10), 2, false);
        for (int i = 0; i < 9; ++i) {
            cairo_arc(cr, 8 + (i * 23) % 44, 10 + (i * 17) % 40, 2.5, 0, 2 * kPi);
            setColor(cr, hex(0x5A3A1A));
            cairo_fill(cr);
        }
        // The buried monster's horns poke out at the corners the fruit above leaves free, so a
        // ground cell under ice is told apart from plain ice.
        for (int side = -1; side <= 1; side += 2) {
            double x = 29 + side * 19;
            cairo_move_to(cr, x - 8, 22);
            cairo_line_to(cr, x + side * 5, 3);
            cairo_line_to(cr, x + 8, 22);
            cairo_close_path(cr);
            setColor(cr, hex(0x1A6AE0));
            cairo_fill_preserve(cr);
            setColor(cr, hex(0x06245A));
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
        }
        return img;
    };
    m["Game_Portal.png"] = [](const Nums&) {
        Image img(56, 28);
        cairo_t* cr = img.cr();
        cairo_save(cr);
        cairo_translate(cr, 28, 14);
        cairo_scale(cr, 26, 11);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        cairo_pattern_t* g = cairo_pattern_create_radial(28, 14, 2, 28, 14, 26);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.2, 0.05, 0.4);
        cairo_pattern_add_color_stop_rgb(g, 0.7, 0.6, 0.3, 1.0);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.9, 0.8, 1.0);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_move_to(cr, 20, 8);
        cairo_line_to(cr, 36, 8);
        cairo_line_to(cr, 28, 20);
        cairo_close_path(cr);
        setColor(cr, hex(0xFFFFFF));
        cairo_fill(cr);
        return img;
    };
    m["og_cube1.png"] = [](const Nums&) { return tile(false); };
    m["og_cube2.png"] = [](const Nums&) { return tile(true); };
    for (int s = 1; s <= 4; ++s)
        m["og_cube_line" + std::to_string(s) + ".png"] = [s](const Nums&) { return edgePiece(s); };
    m["og_cube_shadow.png"] = [](const Nums&) {
        Image img(58, 58);
        roundRectPath(img.cr(), 0, 0, 58, 58, 4);
        setColor(img.cr(), hex(0x000018, 0.3));
        cairo_fill(img.cr());
        return img;
    };
    m["Diffuse.png"] = [](const Nums&) {
        Image img(56, 56);
        drawMonster(img.cr(), 28, 28, 45, hex(0xFFB020), false);
        return img;
    };
    m["Game_Key_Gold.png"] = [](const Nums&) {
        Image img(56, 56);
        radialGlow(img.cr(), 28, 28, 28, hex(0xFFF0A0, 0.6));
        drawKey(img.cr(), 28, 28, 52);
        return img;
    };
    m["Target_Stick.png"] = [](const Nums&) {
        Image img(56, 56);
        drawMonster(img.cr(), 28, 28, 45, hex(0x3A8BF0), true);
        return img;
    };
    // The meter sits on the energy board of the status panel: a gold frame around it and a
    // translucent honey fill that rises from the bottom as energy is collected.
    m["EnergyCircle0.png"] = [](const Nums&) {
        Image img(126, 54);
        roundRectPath(img.cr(), 2, 2, 122, 50, 24);
        setColor(img.cr(), hex(0xFFD040));
        cairo_set_line_width(img.cr(), 3);
        cairo_stroke(img.cr());
        return img;
    };
    m["EnergyCircle.png"] = [](const Nums&) {
        Image img(116, 46);
        cairo_t* cr = img.cr();
        roundRectPath(cr, 0, 0, 116, 46, 22);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 46);
        cairo_pattern_add_color_stop_rgba(g, 0, 1.0, 0.95, 0.4, 0.55);
        cairo_pattern_add_color_stop_rgba(g, 1, 1.0, 0.6, 0.0, 0.55);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        return img;
    };
}

void registerPanel(Map& m) {
    // 210 tall so that the energy meter, a child at (80, 110), sits on the energy board at y 700;
    // the panel itself stops at y 647, above the top cells of a nine-row board (their tiles
    // reach y 643), and the rest of the picture is clear.
    m["OG_Game_Board.png"] = [](const Nums&) {
        Image img(480, 210);
        cairo_t* cr = img.cr();
        panel(cr, -20, -30, 520, 180, 36, hex(0x8A5AE0), hex(0x5A32A8), hex(0x2A1460), 5, false);
        // level tab, score slot, moves badge (labels are drawn over them by the game)
        panel(cr, 170, 4, 140, 30, 14, hex(0xFFD86A), hex(0xF0A020), hex(0x8A4A00), 2, false);
        drawText(cr, "LEVEL", 208, 19, 16, kWhite, hex(0x8A4A00), 2);
        panel(cr, 170, 96, 230, 34, 16, hex(0x2A1460, 0.8), hex(0x3A2080, 0.8), hex(0x1A0A40), 2,
              false);
        drawText(cr, "SCORE", 206, 113, 14, hex(0xFFE890), hex(0x1A0A40), 2);
        glossyCircle(cr, 409, 72, 44, hex(0x3AB8F0), false);
        drawText(cr, "MOVES", 409, 38, 13, kWhite, hex(0x0A3A70), 2);
        // score bar track
        panel(cr, 52, 123, 376, 20, 10, hex(0x1A0A40), hex(0x2A1460), hex(0xFFFFFF, 0.8), 2.5,
              false);
        return img;
    };
    m["OG_Progress_ProgressColor.png"] = [](const Nums&) {
        Image img(366, 16);
        cairo_t* cr = img.cr();
        roundRectPath(cr, 0, 0, 366, 16, 8);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 366, 0);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.3, 0.85, 0.25);
        cairo_pattern_add_color_stop_rgb(g, 0.6, 1.0, 0.85, 0.2);
        cairo_pattern_add_color_stop_rgb(g, 1, 1.0, 0.5, 0.2);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        roundRectPath(cr, 4, 2, 358, 5, 2.5);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
        cairo_fill(cr);
        return img;
    };
    m["OG_Progress_EmptyStar.png"] = [](const Nums&) {
        Image img(34, 34);
        drawStar(img.cr(), 17, 17, 15, hex(0xC8C8D0), hex(0x8A8A98), hex(0x404050));
        return img;
    };
    m["OG_Progress_FullStar.png"] = [](const Nums&) {
        Image img(34, 34);
        drawStar(img.cr(), 17, 17, 15, hex(0xFFF080), hex(0xFFA800), hex(0x8A4A00));
        return img;
    };
    m["OG_StarLight.png"] = [](const Nums&) {
        Image img(60, 60);
        sunRays(img.cr(), 30, 30, 30, 8, hex(0xFFF4A0));
        radialGlow(img.cr(), 30, 30, 18, hex(0xFFFFFF));
        return img;
    };
    m["BatEnergy_Board.png"] = [](const Nums&) {
        Image img(120, 48);
        panel(img.cr(), 4, 4, 112, 40, 20, hex(0x2A1460, 0.85), hex(0x402090, 0.85), hex(0xFFE080),
              2.5, false);
        return img;
    };
    // Centred at y 80 it reaches the bottom of the screen; the bar's top edge stays at y 117,
    // below the bottom cells of a nine-row board (their tiles end at y 121).
    m["Booster_Background.png"] = [](const Nums&) {
        Image img(480, 160);
        cairo_t* cr = img.cr();
        panel(cr, -20, 43, 520, 150, 36, hex(0x8A5AE0), hex(0x4A2890), hex(0x2A1460), 5, false);
        return img;
    };
    m["OG_Game_StopBtn_1.png"] = [](const Nums&) {
        return roundButton(64, hex(0xFFB030), false,
                           [](cairo_t* cr, double cx, double cy, double r) {
                               roundRectPath(cr, cx - r * 0.35, cy - r * 0.4, r * 0.25, r * 0.8, 3);
                               roundRectPath(cr, cx + r * 0.1, cy - r * 0.4, r * 0.25, r * 0.8, 3);
                               setColor(cr, kWhite);
                               cairo_fill(cr);
                           });
    };
    m["OG_Game_StopBtn_2.png"] = [](const Nums&) {
        return roundButton(64, hex(0xFFB030), true,
                           [](cairo_t* cr, double cx, double cy, double r) {
                               roundRectPath(cr, cx - r * 0.35, cy - r * 0.4, r * 0.25, r * 0.8, 3);
                               roundRectPath(cr, cx + r * 0.1, cy - r * 0.4, r * 0.25, r * 0.8, 3);
                               setColor(cr, kWhite);
                               cairo_fill(cr);
                           });
    };
    m["OG_Game_Tick.png"] = [](const Nums&) {
        Image img(40, 40);
        cairo_t* cr = img.cr();
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_move_to(cr, 7, 21);
        cairo_line_to(cr, 16, 31);
        cairo_line_to(cr, 33, 9);
        setColor(cr, hex(0x1A6A10));
        cairo_set_line_width(cr, 10);
        cairo_stroke_preserve(cr);
        setColor(cr, hex(0x6AE04A));
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
        return img;
    };
    const char* boosterFiles[] = {"", "lollipop", "Rainbow", "Reorder"};
    for (int t = 1; t <= 3; ++t) {
        std::string b = std::string("Booster_") + boosterFiles[t];
        m[b + "_1.png"] = [t](const Nums&) { return boosterIcon(t, 90, false, 30); };
        m[b + "_0.png"] = [t](const Nums&) { return boosterIcon(t, 90, true, 30); };
        m[b + "_shade.png"] = [](const Nums&) {
            Image img(100, 100);
            radialGlow(img.cr(), 50, 50, 50, hex(0xFFFFFF));
            return img;
        };
    }
    m["Booster_ClickLight.png"] = [](const Nums&) { return glowRing(84, hex(0xFFF080), 0.65, 1); };
    auto desc = [](const std::string& text, int type) {
        Image img(400, 110);
        cairo_t* cr = img.cr();
        panel(cr, 6, 6, 388, 98, 26, hex(0xFFFBEA), hex(0xF6E2B8), hex(0x8A5A20), 3);
        Image icon = boosterIcon(type, 80, false);
        cairo_set_source_surface(cr, icon.surface(), 16, 15);
        cairo_paint(cr);
        textLines(cr, text, 240, 55, 21, 280, kInk, hex(0xFFFFFF, 0));
        return img;
    };
    m["Booster_Desc_Lollipop.png"] = [desc](const Nums&) {
        return desc("Lollipop\nTap a fruit to smash it!", 1);
    };
    m["Booster_Desc_Rainbow.png"] = [desc](const Nums&) {
        return desc("Rainbow Bomb\nTap to blast an area!", 2);
    };
    m["Booster_Desc_Reorder.png"] = [desc](const Nums&) {
        return desc("Reorder\nTap to shuffle the fruits!", 3);
    };
    // Badges are button-sized so that centring them on the button puts the disc bottom right.
    m["Booster_Num_Board.png"] = [](const Nums&) {
        Image img(90, 90);
        glossyCircle(img.cr(), 68, 64, 14, hex(0xE8463C), false);
        return img;
    };
    m["Booster_Num_%d.png"] = [](const Nums&) {
        Image img(90, 90);
        glossyCircle(img.cr(), 68, 64, 14, kGreen, false);
        drawText(img.cr(), "+", 68, 63, 24, kWhite, hex(0x1A5A10), 2);
        return img;
    };
    m["ThreeMoveLeft.png"] = [](const Nums&) {
        return banner(300, 80, "5 Moves Left!", hex(0xFF7A30));
    };
    m["outofmove.png"] = [](const Nums&) {
        return banner(440, 130, "Out of Moves!", hex(0xD8404A));
    };
    m["OG_Game_BlastTime.png"] = [](const Nums&) {
        return banner(440, 130, "Bonus Time!", hex(0x3AB84A));
    };
    m["levelComplete.png"] = [](const Nums&) {
        return banner(440, 130, "Level Complete!", hex(0x3A8BF0));
    };
    m["ReOrderFruits.png"] = [](const Nums&) {
        Image img(200, 200);
        radialGlow(img.cr(), 100, 100, 100, hex(0xFFFFFF, 0.5));
        drawReorder(img.cr(), 100, 100, 170, hex(0x3AC0A0));
        return img;
    };
    m["ReOrderFruitsTxt.png"] = [](const Nums&) {
        return word(380, 80, "Shuffling!", hex(0xFFFFFF), hex(0xA8F0FF), hex(0x0A4A80));
    };
    m["Tutorial_Txt.png"] = [](const Nums&) {
        return word(320, 50, "Tap to continue", hex(0xFFFFFF), hex(0xFFF0A0), hex(0x5A3A10));
    };
    m["RC_Tutorial_Finger.png"] = [](const Nums&) { return hand(70, 90); };
}

void registerDialogs(Map& m) {
    m["OG_Win_Black.png"] = [](const Nums&) {
        Image img(480, 800);
        setColor(img.cr(), hex(0x000000));
        cairo_paint(img.cr());
        return img;
    };
    m["Gift_blankArea.png"] = [](const Nums&) {
        Image img(200, 150);
        setColor(img.cr(), hex(0xFFFFFF, 0.004));
        cairo_paint(img.cr());
        return img;
    };
    m["OG_CloseBtn_1.png"] = [](const Nums&) {
        return roundButton(60, kRed, false, [](cairo_t* cr, double cx, double cy, double r) {
            drawCross(cr, cx, cy, r * 0.8, kWhite, r * 0.28);
        });
    };
    m["OG_CloseBtn_2.png"] = [](const Nums&) {
        return roundButton(60, kRed, true, [](cairo_t* cr, double cx, double cy, double r) {
            drawCross(cr, cx, cy, r * 0.8, kWhite, r * 0.28);
        });
    };
    // result screen
    m["OG_Win_Board.png"] = [](const Nums&) {
        Image img = board(440, 560, kWood, "");
        cairo_t* cr = img.cr();
        panel(cr, 120, 40, 200, 44, 20, hex(0xFFD86A), hex(0xF0A020), hex(0x8A4A00), 2, false);
        drawText(cr, "LEVEL", 180, 62, 20, kWhite, hex(0x8A4A00), 2.5);
        return img;
    };
    m["OG_Win_WinStar.png"] = [](const Nums&) {
        Image img(100, 100);
        drawStar(img.cr(), 50, 50, 46, hex(0xFFF080), hex(0xFFA800), hex(0x8A4A00));
        return img;
    };
    m["OG_Fail_FailStar.png"] = [](const Nums&) {
        Image img(100, 100);
        drawStar(img.cr(), 50, 50, 46, hex(0xD0D0D8), hex(0x8A8A98), hex(0x404050));
        return img;
    };
    m["OG_Win_AwesomeTxt.png"] = [](const Nums&) {
        return word(300, 70, "Awesome!", hex(0xFFF080), hex(0xFF9A00), hex(0x8A2A00));
    };
    m["OG_Win_GreatTxt.png"] = [](const Nums&) {
        return word(260, 70, "Great!", hex(0xFFF080), hex(0xFF9A00), hex(0x8A2A00));
    };
    m["OG_Win_NotBadTxt.png"] = [](const Nums&) {
        return word(280, 70, "Not Bad!", hex(0xFFF080), hex(0xFF9A00), hex(0x8A2A00));
    };
    m["OG_Fail_TryAgainTxt.png"] = [](const Nums&) {
        return word(300, 70, "Try Again", hex(0xD8F0FF), hex(0x6AA8E0), hex(0x10306A));
    };
    m["OG_Win_ScoreTxt.png"] = [](const Nums&) {
        return plainText(120, 40, "Score:", kInk, hex(0xFFFFFF), 28);
    };
    m["OG_Win_HighScoreTxt.png"] = [](const Nums&) {
        return plainText(120, 40, "Best:", kInk, hex(0xFFFFFF), 28);
    };
    m["Select_BreakRecordTxt.png"] = [](const Nums&) {
        return plainText(170, 36, "Best score:", kInk, hex(0xFFFFFF), 24);
    };
    m["OG_Win_NextBtn_1.png"] = [](const Nums&) { return button(160, 70, kGreen, "Next", false); };
    m["OG_Win_NextBtn_2.png"] = [](const Nums&) { return button(160, 70, kGreen, "Next", true); };
    m["OG_Win_ReplayBtn_1.png"] = [](const Nums&) {
        return button(160, 70, kOrange, "Replay", false);
    };
    m["OG_Win_ReplayBtn_2.png"] = [](const Nums&) {
        return button(160, 70, kOrange, "Replay", true);
    };
    m["OG_Win_Google_Board.png"] = [](const Nums&) {
        Image img(460, 110);
        panel(img.cr(), 6, 6, 448, 96, 30, hex(0x6A4AC8), hex(0x40288A), hex(0x20104A), 3);
        return img;
    };
    m["OG_Win_Google.png"] = [](const Nums&) {
        return plainText(240, 60, "Share your score!", kWhite, hex(0x20104A), 24);
    };
    m["OG_Win_Google2.png"] = [](const Nums&) {
        return plainText(240, 60, "See the leaderboard!", kWhite, hex(0x20104A), 24);
    };
    m["OG_Main_GoogleBtn_1.png"] = [](const Nums&) {
        return roundButton(76, kGreen, false, [](cairo_t* cr, double cx, double cy, double r) {
            for (int i = 0; i < 3; ++i) {
                double h = r * (0.4 + 0.25 * (i == 1 ? 2 : i == 0 ? 1 : 0));
                roundRectPath(cr, cx - r * 0.55 + i * r * 0.38, cy + r * 0.45 - h, r * 0.32, h, 3);
            }
            setColor(cr, kWhite);
            cairo_fill(cr);
        });
    };
    auto crown = [](cairo_t* cr, double cx, double cy, double r) {
        cairo_move_to(cr, cx - r * 0.6, cy + r * 0.35);
        cairo_line_to(cr, cx - r * 0.65, cy - r * 0.35);
        cairo_line_to(cr, cx - r * 0.3, cy);
        cairo_line_to(cr, cx, cy - r * 0.5);
        cairo_line_to(cr, cx + r * 0.3, cy);
        cairo_line_to(cr, cx + r * 0.65, cy - r * 0.35);
        cairo_line_to(cr, cx + r * 0.6, cy + r * 0.35);
        cairo_close_path(cr);
        setColor(cr, hex(0xFFE040));
        cairo_fill_preserve(cr);
        setColor(cr, hex(0x8A5A00));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
    };
    m["OG_Main_CrownBtn_1.png"] = [crown](const Nums&) {
        return roundButton(76, kPurple, false, crown);
    };
    m["End_GetFreeCoin_Board.png"] = [](const Nums&) {
        Image img(260, 70);
        cairo_t* cr = img.cr();
        drawCoin(cr, 34, 35, 22);
        textLines(cr, "Watch a video\nfor free coins!", 150, 35, 21, 200, kWhite, hex(0x20104A));
        return img;
    };
    auto freeBtn = [](bool pressed, bool grey) {
        Image img(140, 66);
        glossyButton(img.cr(), 140, 66, grey ? kGrey : kOrange, "", pressed);
        drawVideoIcon(img.cr(), 36, 30 + (pressed ? 3 : 0), 34, kWhite);
        drawText(img.cr(), "Free", 90, 30 + (pressed ? 3 : 0), 24, kWhite,
                 darker(grey ? kGrey : kOrange, 0.6), 3);
        return img;
    };
    m["End_GetFreeCoin_FreeBtn_0.png"] = [freeBtn](const Nums&) { return freeBtn(false, false); };
    m["End_GetFreeCoin_FreeBtn_1.png"] = [freeBtn](const Nums&) { return freeBtn(true, false); };
    m["End_GetFreeCoin_FreeBtn_Grey.png"] = [freeBtn](const Nums&) { return freeBtn(false, true); };
    m["OG_Fail_Tip%d.png"] = [](const Nums& n) {
        const char* tips[] = {"",
                              "Long chains score\nmore points!",
                              "Chains of 9 or more\nbring the red cutter!",
                              "Fairies turn fruits\ninto line blasters!",
                              "Burst fruits next to\nblocks to break them.",
                              "Watch the bomb\ncountdowns!",
                              "Boosters help with\nhard levels.",
                              "Plan your moves:\nthey are limited!"};
        int i = std::max(1, std::min(7, num(n, 0)));
        Image img(380, 130);
        cairo_t* cr = img.cr();
        panel(cr, 6, 6, 368, 118, 24, hex(0xFFFBEA), hex(0xF6E2B8), hex(0x8A5A20), 3);
        drawFruit(cr, 1 + (i % 6), 52, 65, 60);
        textLines(cr, tips[i], 215, 65, 23, 270, kInk, hex(0xFFFFFF, 0));
        return img;
    };
    m["starshin.png"] = [](const Nums&) {
        Image img(60, 60);
        radialGlow(img.cr(), 30, 30, 30, hex(0xFFFFFF));
        starPath(img.cr(), 30, 30, 28, 5, 4);
        setColor(img.cr(), hex(0xFFFFF0));
        cairo_fill(img.cr());
        return img;
    };
    // level intro
    m["OG_Select_Board.png"] = [](const Nums&) {
        Image img = board(440, 540, kWood, "");
        cairo_t* cr = img.cr();
        panel(cr, 110, 36, 220, 50, 22, hex(0xFFD86A), hex(0xF0A020), hex(0x8A4A00), 2, false);
        drawText(cr, "LEVEL", 176, 61, 24, kWhite, hex(0x8A4A00), 3);
        return img;
    };
    m["OG_Select_GiftBtn_1.png"] = [](const Nums&) {
        return button(200, 76, kPurple, "Open Gift", false);
    };
    m["OG_Select_GiftBtn_2.png"] = [](const Nums&) {
        return button(200, 76, kPurple, "Open Gift", true);
    };
    m["OG_Select_PlayBtn_1.png"] = [](const Nums&) {
        return button(200, 76, kGreen, "Play", false);
    };
    m["OG_Select_PlayBtn_2.png"] = [](const Nums&) {
        return button(200, 76, kGreen, "Play", true);
    };
    m["Gift_light.png"] = [](const Nums&) {
        Image img(200, 200);
        sunRays(img.cr(), 100, 100, 100, 12, hex(0xFFF4A0, 0.9));
        return img;
    };
    m["reward%d.png"] = [](const Nums& n) {
        Image img(90, 90);
        cairo_t* cr = img.cr();
        int g = num(n, 0);
        if (g == 0) {
            glossyCircle(cr, 45, 45, 38, kBlue, false);
            drawText(cr, "+3", 45, 38, 30, kWhite, hex(0x0A3A70), 3);
            drawText(cr, "moves", 45, 64, 14, kWhite, hex(0x0A3A70), 2);
        } else {
            // a double arrow behind the fruit shows the direction of its blast
            cairo_save(cr);
            if (g == 2) {
                cairo_translate(cr, 45, 45);
                cairo_rotate(cr, kPi / 2);
                cairo_translate(cr, -45, -45);
            }
            cairo_rectangle(cr, 14, 39, 62, 12);
            for (int side = 0; side < 2; ++side) {
                double x = side ? 88 : 2, d = side ? -1 : 1;
                cairo_move_to(cr, x, 45);
                cairo_line_to(cr, x + d * 16, 31);
                cairo_line_to(cr, x + d * 16, 59);
                cairo_close_path(cr);
            }
            setColor(cr, hex(0xFFFFFF));
            cairo_fill_preserve(cr);
            setColor(cr, hex(0xFF9A1F));
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            cairo_restore(cr);
            drawFruit(cr, g == 1 ? 5 : 2, 45, 45, 58);
        }
        return img;
    };
    m["Game_TargetPanel.png"] = [](const Nums&) {
        Image img = board(420, 280, hex(0x7A5AD8), "Targets");
        return img;
    };
    // pause
    // Tall enough that the row of buttons at y 390 lies inside the paper card.
    m["OG_Stop_Board.png"] = [](const Nums&) { return board(460, 260, kWood, "Paused"); };
    auto pauseBtn = [](Color c, bool pressed, int icon) {
        // 84 across: the outer buttons (x 80 and 410) stay inside the pause board's paper card.
        return roundButton(84, c, pressed, [icon](cairo_t* cr, double cx, double cy, double r) {
            if (icon == 0) { // map
                cairo_move_to(cr, cx - r * 0.5, cy - r * 0.3);
                cairo_line_to(cr, cx - r * 0.15, cy - r * 0.45);
                cairo_line_to(cr, cx + r * 0.15, cy - r * 0.3);
                cairo_line_to(cr, cx + r * 0.5, cy - r * 0.45);
                cairo_line_to(cr, cx + r * 0.5, cy + r * 0.35);
                cairo_line_to(cr, cx + r * 0.15, cy + r * 0.5);
                cairo_line_to(cr, cx - r * 0.15, cy + r * 0.35);
                cairo_line_to(cr, cx - r * 0.5, cy + r * 0.5);
                cairo_close_path(cr);
                setColor(cr, kWhite);
                cairo_fill(cr);
            } else if (icon == 1) {
                drawReorder(cr, cx, cy, r * 1.3, kWhite);
            } else if (icon == 2) {
                drawNote(cr, cx, cy, r * 1.0, kWhite);
            } else {
                drawSpeaker(cr, cx, cy, r * 1.1, kWhite);
            }
        });
    };
    m["PauseMenu.png"] = [pauseBtn](const Nums&) { return pauseBtn(kBlue, false, 0); };
    m["PauseMenu2.png"] = [pauseBtn](const Nums&) { return pauseBtn(kBlue, true, 0); };
    m["PauseReplay1.png"] = [pauseBtn](const Nums&) { return pauseBtn(kGreen, false, 1); };
    m["PauseReplay2.png"] = [pauseBtn](const Nums&) { return pauseBtn(kGreen, true, 1); };
    m["PauseMusic.png"] = [pauseBtn](const Nums&) { return pauseBtn(kPurple, false, 2); };
    m["PauseSound.png"] = [pauseBtn](const Nums&) { return pauseBtn(kOrange, false, 3); };
    m["PauseMusicSilent.png"] = [](const Nums&) { return toggleOff(84); };
    m["PauseSilent.png"] = [](const Nums&) { return toggleOff(84); };
    // continue offers
    m["OG_VideoAd_Board.png"] = [](const Nums&) { return board(440, 330, kWood, ""); };
    m["Continue_Board.png"] = [](const Nums&) { return board(460, 380, kWood, ""); };
    m["Continue_Title1.png"] = [](const Nums&) {
        return word(340, 64, "Out of Moves!", hex(0xFFF080), hex(0xFF9A00), hex(0x8A2A00));
    };
    m["Continue_Title2.png"] = [](const Nums&) {
        return word(340, 64, "Bomb Exploded!", hex(0xFFD0C0), hex(0xFF5A30), hex(0x7A1000));
    };
    m["Continue_Title3.png"] = [](const Nums&) {
        return word(340, 64, "Honey is Gone!", hex(0xFFF0A0), hex(0xFFB020), hex(0x7A4A00));
    };
    m["OG_VideoAd_MoveTxt.png"] = [](const Nums&) {
        // text at x 190 and the watch button at x 320 share the board's row
        Image img(110, 100);
        cairo_t* cr = img.cr();
        drawText(cr, "+3", 55, 40, 44, hex(0xFFE040), kInk, 4);
        drawTextFit(cr, "Moves", 55, 80, 26, 104, kWhite, kInk, 3);
        return img;
    };
    m["OG_VideoAd_VenomTxt.png"] = [](const Nums&) {
        Image img(110, 100);
        cairo_t* cr = img.cr();
        drawMonster(cr, 55, 38, 62, hex(0xFFB020), false);
        drawTextFit(cr, "+1 Honey", 55, 84, 22, 104, kWhite, kInk, 3);
        return img;
    };
    m["Revive_Bomb.png"] = [](const Nums&) {
        Image img(140, 120);
        cairo_t* cr = img.cr();
        drawBombShell(cr, 60, 66, 40);
        drawText(cr, "5", 60, 66, 36, kWhite, hex(0xA01010), 4);
        drawText(cr, "+", 118, 30, 40, hex(0x6AE04A), hex(0x1A5A10), 4);
        return img;
    };
    auto watch = [](bool pressed) {
        Image img(150, 72);
        glossyButton(img.cr(), 150, 72, kGreen, "", pressed);
        drawVideoIcon(img.cr(), 36, 33 + (pressed ? 3 : 0), 34, kWhite);
        drawTextFit(img.cr(), "Watch", 96, 33 + (pressed ? 3 : 0), 24, 86, kWhite, hex(0x1A5A10),
                    3);
        return img;
    };
    m["OG_VideoAd_WatchBtn_1.png"] = [watch](const Nums&) { return watch(false); };
    m["OG_VideoAd_WatchBtn_2.png"] = [watch](const Nums&) { return watch(true); };
    auto contBtn = [](bool pressed) {
        Image img(300, 84);
        glossyButton(img.cr(), 300, 84, kGreen, "", pressed);
        drawText(img.cr(), "Continue", 105, 39 + (pressed ? 3 : 0), 30, kWhite, hex(0x1A5A10), 3);
        return img;
    };
    m["Continue_BuyBtn_0.png"] = [contBtn](const Nums&) { return contBtn(false); };
    m["Continue_BuyBtn_1.png"] = [contBtn](const Nums&) { return contBtn(true); };
    m["Continue_BuyNum_%d.png"] = [](const Nums& n) {
        int t = std::max(1, std::min(5, num(n, 0)));
        return coinAmount(kContinuePrice[t], 92, 40);
    };
    // rating, free coins, booster store, special offer
    m["RANK_Board.png"] = [](const Nums&) {
        Image img = board(420, 320, kWood, "Rate Us");
        cairo_t* cr = img.cr();
        textLines(cr, "Enjoying Orchard Glow?\nGive us five stars!", 210, 125, 23, 330, kInk,
                  hex(0xFFFFFF, 0));
        for (int i = 0; i < 5; ++i)
            drawStar(cr, 110 + i * 50, 185, 20, hex(0xFFF080), hex(0xFFA800), hex(0x8A4A00));
        return img;
    };
    m["RANK_Button_1.png"] = [](const Nums&) { return button(190, 70, kGreen, "Rate", false); };
    m["RANK_Button_2.png"] = [](const Nums&) { return button(190, 70, kGreen, "Rate", true); };
    m["Bonus_Board.png"] = [](const Nums&) {
        Image img = board(420, 420, kWood, "Free Coins");
        cairo_t* cr = img.cr();
        // the play button sits 110 above the bottom edge
        addCoinPile(cr, 210, 150, 130);
        textLines(cr, "Watch a video\nto get free coins!", 210, 240, 22, 320, kInk,
                  hex(0xFFFFFF, 0));
        return img;
    };
    m["Bonus_Play_1.png"] = [watch](const Nums&) { return watch(false); };
    m["Bonus_Play_2.png"] = [watch](const Nums&) { return watch(true); };
    m["Bonus_Buffering.png"] = [](const Nums&) {
        return button(170, 76, kGrey, "Loading...", false, 22);
    };
    m["Booster_StoreBoard.png"] = [](const Nums&) { return board(420, 440, kWood, ""); };
    m["Booster_StoreBoard_%d.png"] = [](const Nums& n) {
        int t = std::max(1, std::min(3, num(n, 0)));
        Image img(300, 240);
        cairo_t* cr = img.cr();
        Image big = boosterBig(t);
        cairo_set_source_surface(cr, big.surface(), 70, 10);
        cairo_paint(cr);
        drawText(cr, "x3", 235, 130, 40, hex(0xFFE040), kInk, 4);
        drawTextFit(cr, kBoosterName[t], 150, 200, 28, 280, kInk, hex(0xFFFFFF), 2);
        return img;
    };
    auto buy = [](int t, bool pressed) {
        Image img(220, 80);
        glossyButton(img.cr(), 220, 80, kGreen, "", pressed);
        double y = 37 + (pressed ? 3 : 0);
        drawText(img.cr(), "Buy", 70, y, 28, kWhite, hex(0x1A5A10), 3);
        drawCoin(img.cr(), 128, y, 16);
        drawText(img.cr(), std::to_string(kBoosterPrice[t]), 172, y, 26, kWhite, hex(0x1A5A10), 3);
        return img;
    };
    m["Booster_BuyButton_%d.png"] = [buy](const Nums& n) {
        return buy(std::max(1, std::min(3, num(n, 0))), false);
    };
    m["Booster_BuyButtonPress_%d.png"] = [buy](const Nums& n) {
        return buy(std::max(1, std::min(3, num(n, 0))), true);
    };
    m["SuperDeal_Board.png"] = [](const Nums&) {
        Image img = board(440, 620, hex(0xD04A7A), "Super Deal");
        cairo_t* cr = img.cr();
        textLines(cr, "1300 coins\n+ 3 of every booster", 220, 420, 26, 340, kInk,
                  hex(0xFFFFFF, 0));
        panel(cr, 120, 500, 200, 60, 28, hex(0x6AE04A), hex(0x2A9A20), hex(0x1A5A10), 3);
        drawText(cr, "Only $1.99", 220, 530, 26, kWhite, hex(0x1A5A10), 3);
        return img;
    };
    m["Result_error.png"] = [](const Nums&) {
        Image img(320, 90);
        panel(img.cr(), 6, 6, 308, 78, 24, hex(0xFF7A6A), hex(0xC8302A), hex(0x6A1010), 3);
        textLines(img.cr(), "Something went wrong.\nPlease try again.", 160, 45, 20, 280, kWhite,
                  hex(0x6A1010));
        return img;
    };
    // coin shop
    m["CoinShop_Board.png"] = [](const Nums&) { return board(480, 660, kWood, "Coin Shop"); };
    auto shopCard = [](int item, bool pressed, bool grey) {
        Image img(156, 180);
        cairo_t* cr = img.cr();
        double dy = pressed ? 3 : 0;
        Color c = grey ? kGrey : item == 1 ? kOrange : kBlue;
        panel(cr, 6, 6 + dy, 144, 164, 22, lighter(c, 0.35), darker(c, 0.1), darker(c, 0.5), 3);
        const char* amount[] = {"", "Free", "100", "600", "1300"};
        const char* price[] = {"", "Video", "$0.99", "$4.99", "$9.99"};
        if (item == 1) {
            drawVideoIcon(cr, 78, 62 + dy, 60, kWhite);
        } else {
            addCoinPile(cr, 78, 64 + dy, 70 + item * 10);
        }
        drawText(cr, amount[item], 78, 118 + dy, 26, kWhite, darker(c, 0.6), 3);
        panel(cr, 24, 134 + dy, 108, 30, 14, hex(0x6AE04A), hex(0x2A9A20), hex(0x1A5A10), 2, false);
        drawText(cr, price[item], 78, 149 + dy, 18, kWhite, hex(0x1A5A10), 2);
        return img;
    };
    for (int i = 1; i <= 4; ++i) {
        std::string b = "CoinShop_Btn" + std::to_string(i);
        m[b + "_0.png"] = [shopCard, i](const Nums&) { return shopCard(i, false, false); };
        m[b + "_1.png"] = [shopCard, i](const Nums&) { return shopCard(i, true, false); };
    }
    m["CoinShop_BtnGrey.png"] = [shopCard](const Nums&) { return shopCard(1, false, true); };
    // lucky wheel and doubling
    // The wheel (half height - 10) and the ring (y 247) share a centre. The close button sits on
    // the board's right edge, so 420 wide keeps it on the screen.
    m["LuckyWheel_board.png"] = [](const Nums&) { return board(420, 514, hex(0x7A5AD8), ""); };
    m["LuckyWheel_Circle.png"] = [](const Nums&) { return wheel(); };
    m["LuckyWheel_pointer.png"] = [](const Nums&) {
        Image img(90, 130);
        cairo_t* cr = img.cr();
        cairo_move_to(cr, 45, 4);
        cairo_line_to(cr, 62, 52);
        cairo_line_to(cr, 28, 52);
        cairo_close_path(cr);
        setColor(cr, hex(0xE8463C));
        cairo_fill_preserve(cr);
        setColor(cr, hex(0x6A1010));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        glossyCircle(cr, 45, 65, 30, kGold, false);
        drawText(cr, "SPIN", 45, 65, 16, kWhite, hex(0x8A4A00), 2);
        return img;
    };
    m["LuckyWheel_Progress.png"] = [](const Nums&) {
        Image img(364, 364); // inside the board's inner card
        cairo_arc(img.cr(), 182, 182, 174, 0, 2 * kPi);
        setColor(img.cr(), hex(0xFFE040));
        cairo_set_line_width(img.cr(), 12);
        cairo_stroke(img.cr());
        return img;
    };
    m["LuckyWheel_Gift_Before.png"] = [](const Nums&) {
        Image img(90, 80);
        drawTreasure(img.cr(), 45, 42, 80, false);
        cairo_rectangle(img.cr(), 0, 0, 90, 80);
        cairo_set_source_rgba(img.cr(), 0.5, 0.5, 0.5, 0.0);
        cairo_fill(img.cr());
        return img;
    };
    m["LuckyWheel_Gift_After.png"] = [](const Nums&) {
        Image img(90, 80);
        drawTreasure(img.cr(), 45, 42, 80, true);
        return img;
    };
    auto spin = [](const std::string& caption, Color c, bool pressed, bool video, bool coin) {
        Image img(220, 80);
        glossyButton(img.cr(), 220, 80, c, "", pressed);
        double y = 37 + (pressed ? 3 : 0);
        double x = 110;
        double maxW = 190;
        if (video) {
            drawVideoIcon(img.cr(), 42, y, 36, kWhite);
            x = 130;
            maxW = 130;
        }
        if (coin) {
            drawCoin(img.cr(), 150, y, 15);
            x = 90;
        }
        drawTextFit(img.cr(), caption, x, y, 26, maxW, kWhite, darker(c, 0.6), 3);
        if (coin) drawText(img.cr(), "50", 183, y, 24, kWhite, darker(c, 0.6), 3);
        return img;
    };
    m["LuckyWheel_VideoBtn_0.png"] = [spin](const Nums&) {
        return spin("Free Spin", kGreen, false, true, false);
    };
    m["LuckyWheel_VideoBtn_1.png"] = [spin](const Nums&) {
        return spin("Free Spin", kGreen, true, true, false);
    };
    m["LuckyWheel_BuyBtn_0.png"] = [spin](const Nums&) {
        return spin("Spin", kOrange, false, false, true);
    };
    m["LuckyWheel_BuyBtn_1.png"] = [spin](const Nums&) {
        return spin("Spin", kOrange, true, false, true);
    };
    m["LuckyWheel_WaitBtn_0.png"] = [spin](const Nums&) {
        return spin("Spinning...", kGrey, false, false, false);
    };
    m["LuckyBonus_Board.png"] = [](const Nums&) {
        return board(420, 460, hex(0x7A5AD8), ""); // the prize light fills the top
    };
    m["LuckyBonus_Light.png"] = [](const Nums&) {
        Image img(260, 260);
        sunRays(img.cr(), 130, 130, 130, 14, hex(0xFFF080, 0.9));
        return img;
    };
    // the game puts the amount badge on the left part of both buttons
    auto take = [](bool pressed) {
        Image img(240, 70);
        glossyButton(img.cr(), 240, 70, kOrange, "", pressed);
        drawText(img.cr(), "Take", 188, 32 + (pressed ? 3 : 0), 24, kWhite, darker(kOrange, 0.6),
                 3);
        return img;
    };
    m["LuckyBonus_GotBtn_0.png"] = [take](const Nums&) { return take(false); };
    m["LuckyBonus_GotBtn_1.png"] = [take](const Nums&) { return take(true); };
    auto dbl = [](int state) {
        Image img(260, 76);
        Color c = state == 2 ? kGrey : kGreen;
        glossyButton(img.cr(), 260, 76, c, "", state == 1);
        drawVideoIcon(img.cr(), 215, 35 + (state == 1 ? 3 : 0), 40, kWhite);
        return img;
    };
    m["LuckyBonus_VideoBtn_0.png"] = [dbl](const Nums&) { return dbl(0); };
    m["LuckyBonus_VideoBtn_1.png"] = [dbl](const Nums&) { return dbl(1); };
    m["LuckyBonus_VideoBtn_2.png"] = [dbl](const Nums&) { return dbl(2); };
    m["LuckyBonus_X2.png"] = [](const Nums&) {
        return numberPic("x2", 46, 32, hex(0xFFE040), kInk);
    };
    m["LuckyBonus_BtnCoin_%d.png"] = [](const Nums& n) { return coinAmount(num(n, 0), 100, 40); };
    auto smallBooster = [](int t) {
        Image img(100, 40);
        Image icon = boosterIcon(t, 40, false);
        cairo_set_source_surface(img.cr(), icon.surface(), 4, 0);
        cairo_paint(img.cr());
        drawText(img.cr(), "1", 68, 20, 26, kWhite, kInk, 3);
        return img;
    };
    m["LuckyBonus_BtnHammer_1.png"] = [smallBooster](const Nums&) { return smallBooster(1); };
    m["LuckyBonus_BtnBlade_1.png"] = [smallBooster](const Nums&) { return smallBooster(2); };
    m["LuckyBonus_BtnRearrange_1.png"] = [smallBooster](const Nums&) { return smallBooster(3); };
    m["Reward_Coins.png"] = [](const Nums&) {
        Image img(160, 140);
        addCoinPile(img.cr(), 80, 70, 150);
        return img;
    };
    m["Reward_Coins_%d.png"] = [](const Nums& n) {
        return numberPic("x" + std::to_string(num(n, 0)), 110, 44, hex(0xFFE040), kInk);
    };
    m["Reward_Hammer_1.png"] = [](const Nums&) {
        return numberPic("x1", 70, 44, hex(0xFFE040), kInk);
    };
    m["Reward_Blade_1.png"] = [](const Nums&) {
        return numberPic("x1", 70, 44, hex(0xFFE040), kInk);
    };
    m["Reward_Rearrange_1.png"] = [](const Nums&) {
        return numberPic("x1", 70, 44, hex(0xFFE040), kInk);
    };
    m["Reward_Booster_Hammer.png"] = [](const Nums&) { return boosterBig(1); };
    m["Reward_Booster_RainbowBomb.png"] = [](const Nums&) { return boosterBig(2); };
    m["Reward_Booster_Rearrange.png"] = [](const Nums&) { return boosterBig(3); };
    m["Reward_Booster_%d.png"] = [](const Nums& n) {
        return countBadge("x" + std::to_string(num(n, 0)), 64, 40, hex(0xE8463C));
    };
    m["Light.png"] = [](const Nums&) {
        Image img(220, 220);
        sunRays(img.cr(), 110, 110, 110, 12, hex(0xFFF4A0, 0.9));
        return img;
    };
}

void registerMeta(Map& m) {
    m["Load_logo.png"] = [](const Nums&) {
        Image img = background(0);
        cairo_t* cr = img.cr();
        cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
        cairo_paint(cr);
        drawTitle(cr, "Orchard", 240, 330, 92, 440, hex(0xFFF080), hex(0xFF8A00), hex(0x7A2A00));
        drawTitle(cr, "Glow", 240, 430, 100, 440, hex(0xC8FF80), hex(0x3AB83A), hex(0x14501A));
        for (int k = 1; k <= 6; ++k)
            drawFruit(cr, k, 240 + (k - 3.5) * 66, 545 - (k == 1 || k == 6 ? 0 : 8), 58);
        drawText(cr, "Loading...", 240, 700, 26, kWhite, kInk, 3);
        return img;
    };
    m["OG_Main_Bg.png"] = [](const Nums&) { return background(1); };
    m["OG_Logo.png"] = [](const Nums&) {
        Image img(420, 220);
        cairo_t* cr = img.cr();
        radialGlow(cr, 210, 110, 200, hex(0xFFFFFF, 0.5));
        drawTitle(cr, "Orchard", 210, 75, 80, 400, hex(0xFFF080), hex(0xFF8A00), hex(0x7A2A00));
        drawTitle(cr, "Glow", 210, 160, 86, 400, hex(0xC8FF80), hex(0x3AB83A), hex(0x14501A));
        drawFruit(cr, 1, 50, 170, 56);
        drawFruit(cr, 5, 370, 170, 56);
        return img;
    };
    m["OG_Main_PlayBtn_1.png"] = [](const Nums&) {
        return button(240, 100, kGreen, "PLAY", false, 46);
    };
    m["OG_Main_PlayBtn_2.png"] = [](const Nums&) {
        return button(240, 100, kGreen, "PLAY", true, 46);
    };
    auto icon = [](Color c, int which) {
        return roundButton(76, c, false, [which](cairo_t* cr, double cx, double cy, double r) {
            if (which == 0) drawNote(cr, cx, cy, r * 1.0, kWhite);
            if (which == 1) drawSpeaker(cr, cx, cy, r * 1.1, kWhite);
        });
    };
    m["OG_Main_MusicBtn_1.png"] = [icon](const Nums&) { return icon(kPurple, 0); };
    m["OG_Main_SoundBtn_1.png"] = [icon](const Nums&) { return icon(kOrange, 1); };
    m["OG_Main_MusicBtnClose_1.png"] = [](const Nums&) { return toggleOff(76); };
    m["OG_Main_SoundBtnClose_1.png"] = [](const Nums&) { return toggleOff(76); };
    auto heart = [](bool pressed) {
        return roundButton(76, hex(0xFF5A8A), pressed,
                           [](cairo_t* cr, double cx, double cy, double r) {
                               cairo_move_to(cr, cx, cy + r * 0.45);
                               cairo_curve_to(cr, cx - r * 0.9, cy - r * 0.1, cx - r * 0.4,
                                              cy - r * 0.75, cx, cy - r * 0.25);
                               cairo_curve_to(cr, cx + r * 0.4, cy - r * 0.75, cx + r * 0.9,
                                              cy - r * 0.1, cx, cy + r * 0.45);
                               setColor(cr, kWhite);
                               cairo_fill(cr);
                           });
    };
    m["Main_Like_1.png"] = [heart](const Nums&) { return heart(false); };
    m["Main_Like_2.png"] = [heart](const Nums&) { return heart(true); };
    auto share = [](bool pressed) {
        return roundButton(64, kBlue, pressed, [](cairo_t* cr, double cx, double cy, double r) {
            double p[][2] = {{0.35, -0.4}, {-0.35, 0}, {0.35, 0.4}};
            cairo_move_to(cr, cx + p[0][0] * r, cy + p[0][1] * r);
            cairo_line_to(cr, cx + p[1][0] * r, cy + p[1][1] * r);
            cairo_line_to(cr, cx + p[2][0] * r, cy + p[2][1] * r);
            setColor(cr, kWhite);
            cairo_set_line_width(cr, r * 0.12);
            cairo_stroke(cr);
            for (auto& q : p) {
                cairo_arc(cr, cx + q[0] * r, cy + q[1] * r, r * 0.18, 0, 2 * kPi);
                cairo_fill(cr);
            }
        });
    };
    m["fx.png"] = [share](const Nums&) { return share(false); };
    m["fx01.png"] = [share](const Nums&) { return share(true); };
    m["ad_icon.png"] = [](const Nums&) {
        Image img(140, 140);
        cairo_t* cr = img.cr();
        panel(cr, 6, 6, 128, 128, 30, hex(0xFFD86A), hex(0xF08A20), hex(0x8A4A00), 4);
        drawFruit(cr, 3, 50, 55, 60);
        drawFruit(cr, 4, 92, 70, 60);
        drawText(cr, "More Games", 70, 114, 18, kWhite, hex(0x8A4A00), 2.5);
        return img;
    };
    // level map
    m["play_bg%d.png"] = [](const Nums& n) { return background(num(n, 0) + 1); };
    m["level_mode%d_Board.png"] = [](const Nums&) {
        Image img(460, 560);
        cairo_t* cr = img.cr();
        panel(cr, 6, 6, 448, 548, 40, hex(0xFFFFFF, 0.35), hex(0xFFFFFF, 0.2), hex(0xFFFFFF, 0.7),
              4, false);
        return img;
    };
    m["StageNo.png"] = [](const Nums&) {
        Image img(170, 52);
        cairo_t* cr = img.cr();
        panel(cr, 4, 4, 162, 44, 22, hex(0xFFD86A), hex(0xF0A020), hex(0x8A4A00), 3, false);
        drawText(cr, "Stage", 48, 26, 22, kWhite, hex(0x8A4A00), 3);
        return img;
    };
    m["mode_Topboard.png"] = [](const Nums&) {
        Image img(480, 64);
        cairo_t* cr = img.cr();
        panel(cr, -20, -30, 520, 90, 30, hex(0x8A5AE0), hex(0x5A32A8), hex(0x2A1460), 4);
        return img;
    };
    m["SceneTitle%d.png"] = [](const Nums& n) {
        const char* titles[] = {"Apple Valley", "Orange Grove", "Grape Hills", "Berry Woods"};
        int g = std::max(0, std::min(3, num(n, 0)));
        Image img(216, 56);
        drawTitle(img.cr(), titles[g], 108, 28, 32, 208, hex(0xFFFFFF), hex(0xFFE890),
                  hex(0x2A1460));
        return img;
    };
    auto arrow = [](bool right) {
        return roundButton(52, kOrange, false,
                           [right](cairo_t* cr, double cx, double cy, double r) {
                               double d = right ? 1 : -1;
                               cairo_move_to(cr, cx + d * r * 0.5, cy);
                               cairo_line_to(cr, cx - d * r * 0.3, cy - r * 0.5);
                               cairo_line_to(cr, cx - d * r * 0.3, cy + r * 0.5);
                               cairo_close_path(cr);
                               setColor(cr, kWhite);
                               cairo_fill(cr);
                           });
    };
    m["SceneTitle_LeftBtn.png"] = [arrow](const Nums&) { return arrow(false); };
    m["SceneTitle_RightBtn.png"] = [arrow](const Nums&) { return arrow(true); };
    auto back = [](bool pressed) {
        return roundButton(64, kBlue, pressed, [](cairo_t* cr, double cx, double cy, double r) {
            cairo_move_to(cr, cx - r * 0.55, cy);
            cairo_line_to(cr, cx, cy - r * 0.5);
            cairo_line_to(cr, cx, cy - r * 0.2);
            cairo_line_to(cr, cx + r * 0.5, cy - r * 0.2);
            cairo_line_to(cr, cx + r * 0.5, cy + r * 0.2);
            cairo_line_to(cr, cx, cy + r * 0.2);
            cairo_line_to(cr, cx, cy + r * 0.5);
            cairo_close_path(cr);
            setColor(cr, kWhite);
            cairo_fill(cr);
        });
    };
    m["OG_Level_BackBtn_1.png"] = [back](const Nums&) { return back(false); };
    m["OG_Level_BackBtn_2.png"] = [back](const Nums&) { return back(true); };
    auto levelBtn = [](Color c, bool pressed, bool locked) {
        Image img(70, 70);
        glossyCircle(img.cr(), 35, 33, 30, c, pressed);
        if (locked) drawLock(img.cr(), 52, 50, 26);
        return img;
    };
    m["OG_Level_LevelLock.png"] = [levelBtn](const Nums&) { return levelBtn(kGrey, false, true); };
    m["OG_Level_LevelUnlock_1.png"] = [levelBtn](const Nums&) {
        return levelBtn(kGreen, false, false);
    };
    m["OG_Level_LevelUnlock_2.png"] = [levelBtn](const Nums&) {
        return levelBtn(kGreen, true, false);
    };
    m["OG_Level_LevelPurple_1.png"] = [levelBtn](const Nums&) {
        return levelBtn(kPurple, false, false);
    };
    m["OG_Level_LevelPurple_2.png"] = [levelBtn](const Nums&) {
        return levelBtn(kPurple, true, false);
    };
    m["level_scene_Star%d.png"] = [](const Nums& n) {
        int s = std::max(1, std::min(3, num(n, 0)));
        Image img(72, 28);
        for (int i = 0; i < 3; ++i) {
            bool on = i < s;
            drawStar(img.cr(), 14 + i * 22, 14 - (i == 1 ? 2 : 0), 12,
                     on ? hex(0xFFF080) : hex(0xC8C8D0), on ? hex(0xFFA800) : hex(0x8A8A98),
                     on ? hex(0x8A4A00) : hex(0x404050));
        }
        return img;
    };
    m["light1.png"] = [](const Nums&) {
        Image img(80, 80);
        radialGlow(img.cr(), 40, 40, 40, hex(0xFFF4A0));
        return img;
    };
    m["level_scene_LevelGuide.png"] = [](const Nums&) {
        Image img(52, 64);
        cairo_t* cr = img.cr();
        cairo_arc(cr, 26, 24, 20, kPi * 0.85, kPi * 0.15);
        cairo_line_to(cr, 26, 60);
        cairo_close_path(cr);
        setColor(cr, hex(0xE8463C));
        cairo_fill_preserve(cr);
        setColor(cr, hex(0x6A1010));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        drawStar(cr, 26, 24, 11, hex(0xFFF080), hex(0xFFA800), hex(0x8A4A00));
        return img;
    };
    // Wide enough for "/1200", centred 60 points right of the picture's centre.
    m["level_scene_StarBg.png"] = [](const Nums&) {
        Image img(184, 44);
        cairo_t* cr = img.cr();
        panel(cr, 4, 4, 176, 36, 18, hex(0x2A1460, 0.85), hex(0x402090, 0.85), hex(0xFFE080), 2.5,
              false);
        drawStar(cr, 20, 22, 16, hex(0xFFF080), hex(0xFFA800), hex(0x8A4A00));
        return img;
    };
    m["Select_TotalCoins.png"] = [](const Nums&) {
        Image img(140, 44);
        cairo_t* cr = img.cr();
        panel(cr, 4, 4, 132, 36, 18, hex(0x2A1460, 0.85), hex(0x402090, 0.85), hex(0xFFE080), 2.5,
              false);
        drawCoin(cr, 22, 22, 17);
        return img;
    };
    m["level_ChooseDot1.png"] = [](const Nums&) {
        Image img(24, 24);
        glossyCircle(img.cr(), 12, 11, 9, hex(0xFFFFFF, 0.8), false);
        return img;
    };
    m["level_ChooseDot2.png"] = [](const Nums&) {
        Image img(24, 24);
        glossyCircle(img.cr(), 12, 11, 10, kGold, false);
        return img;
    };
    // The map's side buttons (x 40 and 440) and the group arrows (x 100 and 380) sit close
    // together, so both are sized to leave a gap between them.
    auto coinsBtn = [](bool pressed) {
        return roundButton(64, kOrange, pressed, [](cairo_t* cr, double cx, double cy, double r) {
            drawCoin(cr, cx - r * 0.15, cy + r * 0.05, r * 0.45);
            drawVideoIcon(cr, cx + r * 0.35, cy - r * 0.4, r * 0.5, kWhite);
        });
    };
    m["Bonus_Btn_1.png"] = [coinsBtn](const Nums&) { return coinsBtn(false); };
    m["Bonus_Btn_2.png"] = [coinsBtn](const Nums&) { return coinsBtn(true); };
    // The shop button lies over the whole purse (the map puts it at the purse's place), so it is
    // clear but for a "+" at the purse's right end; the coin count stays readable under it.
    auto plus = [](bool pressed) {
        Image img(140, 44);
        cairo_t* cr = img.cr();
        if (pressed) {
            roundRectPath(cr, 4, 4, 132, 36, 18);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
            cairo_fill(cr);
        }
        glossyCircle(cr, 122, 21, 15, kGreen, pressed);
        drawText(cr, "+", 122, pressed ? 23 : 21, 26, kWhite, hex(0x1A5A10), 2);
        return img;
    };
    m["CoinShop_Open_0.png"] = [plus](const Nums&) { return plus(false); };
    m["CoinShop_Open_1.png"] = [plus](const Nums&) { return plus(true); };
    auto deal = [](bool pressed) {
        return roundButton(
            64, hex(0xD04A7A), pressed, [](cairo_t* cr, double cx, double cy, double r) {
                drawGiftBox(cr, cx, cy - r * 0.1, r * 1.3, false);
                drawText(cr, "SALE", cx, cy + r * 0.55, r * 0.42, kWhite, hex(0x6A1030), 2);
            });
    };
    m["SuperDeal_Btn_1.png"] = [deal](const Nums&) { return deal(false); };
    m["SuperDeal_Btn_2.png"] = [deal](const Nums&) { return deal(true); };
    auto wheelBtn = [](bool pressed) {
        return roundButton(64, kPurple, pressed, [](cairo_t* cr, double cx, double cy, double r) {
            for (int i = 0; i < 8; ++i) {
                cairo_move_to(cr, cx, cy);
                cairo_arc(cr, cx, cy, r * 0.7, i * kPi / 4, (i + 1) * kPi / 4);
                cairo_close_path(cr);
                setColor(cr, hex(i % 2 ? 0xFFE040 : 0xFF6F61));
                cairo_fill(cr);
            }
            cairo_arc(cr, cx, cy, r * 0.2, 0, 2 * kPi);
            setColor(cr, kWhite);
            cairo_fill(cr);
        });
    };
    m["LuckyWheel_Btn_1.png"] = [wheelBtn](const Nums&) { return wheelBtn(false); };
    m["LuckyWheel_Btn_2.png"] = [wheelBtn](const Nums&) { return wheelBtn(true); };
}

Map& registry(const PictureContext& ctx) {
    static Map m;
    static bool filled = false;
    if (!filled) {
        registerBoard(m);
        registerPanel(m);
        registerDialogs(m);
        registerMeta(m);
        filled = true;
    }
    // pictures drawn from authored content are looked up fresh
    m["level_mode%d_Route%d.png"] = [&ctx](const Nums& n) {
        int page = num(n, 1) - 1;
        std::vector<std::pair<int, int>> pts;
        if (page >= 0 && page < (int)ctx.mapPages.size()) pts = ctx.mapPages[page];
        return routePicture(pts, page);
    };
    m["Tutorial_Black_%d_%d.png"] = [&ctx](const Nums& n) {
        auto it = ctx.tutorialText.find({num(n, 0), num(n, 1)});
        std::string text = it != ctx.tutorialText.end()
                               ? it->second
                               : "Drag your finger across\n3 or more matching fruits!";
        auto cells = ctx.tutorialCells.find({num(n, 0), num(n, 1)});
        return fingerWords(text, cells != ctx.tutorialCells.end()
                                     ? cells->second
                                     : std::vector<std::pair<int, int>>{});
    };
    return m;
}

} // namespace

std::optional<PictureDrawer> findPictureDrawer(const std::string& pattern,
                                               const PictureContext& context) {
    Map& m = registry(context);
    if (pattern.rfind("L%d_", 0) == 0) {
        auto base = m.find(pattern.substr(4));
        if (base == m.end()) return std::nullopt;
        PictureDrawer inner = base->second;
        return [inner](const Nums& n) {
            Nums rest(n.begin() + (n.empty() ? 0 : 1), n.end());
            Image img = inner(rest);
            languageTag(img, n.empty() ? 0 : n[0]);
            return img;
        };
    }
    auto it = m.find(pattern);
    if (it == m.end()) return std::nullopt;
    return it->second;
}

std::vector<std::pair<std::string, Image>> particleTextures() {
    std::vector<std::pair<std::string, Image>> out;
    {
        Image img(32, 32);
        radialGlow(img.cr(), 16, 16, 16, hex(0xFFFFFF));
        out.emplace_back("Particles/glow.png", std::move(img));
    }
    {
        Image img(32, 32);
        starPath(img.cr(), 16, 16, 15, 5, 4);
        setColor(img.cr(), hex(0xFFFFFF));
        cairo_fill(img.cr());
        radialGlow(img.cr(), 16, 16, 8, hex(0xFFFFFF));
        out.emplace_back("Particles/star.png", std::move(img));
    }
    {
        Image img(24, 32);
        cairo_t* cr = img.cr();
        cairo_move_to(cr, 12, 2);
        cairo_curve_to(cr, 22, 16, 22, 30, 12, 30);
        cairo_curve_to(cr, 2, 30, 2, 16, 12, 2);
        setColor(cr, hex(0xFFFFFF));
        cairo_fill(cr);
        out.emplace_back("Particles/drop.png", std::move(img));
    }
    {
        Image img(28, 28);
        cairo_t* cr = img.cr();
        cairo_move_to(cr, 4, 8);
        cairo_line_to(cr, 20, 2);
        cairo_line_to(cr, 26, 18);
        cairo_line_to(cr, 10, 26);
        cairo_close_path(cr);
        setColor(cr, hex(0xFFFFFF));
        cairo_fill(cr);
        out.emplace_back("Particles/shard.png", std::move(img));
    }
    return out;
}

} // namespace orchard_content
