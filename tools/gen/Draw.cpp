#include "tools/gen/Draw.h"

#include "tools/gen/DrawnWords.h"
#include "tools/gen/PangoText.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

namespace orchard_content {

namespace {
constexpr double kPi = 3.14159265358979323846;
// The fonts must be installed here; fontFace ends the program when one of its files cannot be
// loaded.
const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";
} // namespace

// Splits 0xRRGGBB into channels from 0 to 1, so 0xFF8000 gives 1.0, about 0.502 and 0. Alpha comes
// from its own argument, and bits above the low 24 are ignored.
Color hex(unsigned rgb, double alpha) {
    return {((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, alpha};
}
// Linear blend of all four channels: t = 0 gives a and t = 1 gives b. Nothing is clamped, so t
// should stay between 0 and 1.
Color mix(Color a, Color b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
// The white it blends towards carries c's own alpha, so transparency is unchanged. A channel of
// 0.5 with t = 0.25 becomes 0.625.
Color lighter(Color c, double t) {
    return mix(c, {1, 1, 1, c.a}, t);
}
Color darker(Color c, double t) {
    return mix(c, {0, 0, 0, c.a}, t);
}

namespace {
// Per thread, so one thread can draw at scale 2 while another stays at 1. A new thread starts at 1
// whatever its creator had set.
thread_local int tDrawScale = 1;
}

// Any value other than 2 falls back to 1. The setting is read when an Image is built, so images
// that already exist keep their scale.
void setDrawScale(int scale) {
    tDrawScale = scale == 2 ? 2 : 1;
}

int drawScale() {
    return tDrawScale;
}

// At scale 2 a 100 by 50 image gets 200 by 100 pixels. The device scale then maps one drawing unit
// to two pixels, so callers keep using 100 by 50 coordinates. It must be set before drawing
// starts.
Image::Image(int width, int height) : width_(width), height_(height), scale_(tDrawScale) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * scale_, height * scale_);
    cairo_surface_set_device_scale(surface_, scale_, scale_);
    cr_ = cairo_create(surface_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GRAY);
}
// Both pointers are null in an image that has been moved from, hence the checks.
Image::~Image() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}
// Takes over the surface and context and nulls them in the source, so that each is destroyed once.
Image::Image(Image&& o) noexcept
    : surface_(o.surface_), cr_(o.cr_), width_(o.width_), height_(o.height_), scale_(o.scale_) {
    o.surface_ = nullptr;
    o.cr_ = nullptr;
}
// Swapping hands this image's old surface to o, whose destructor releases it later. Assigning an
// image to itself leaves it unchanged.
Image& Image::operator=(Image&& o) noexcept {
    std::swap(surface_, o.surface_);
    std::swap(cr_, o.cr_);
    std::swap(width_, o.width_);
    std::swap(height_, o.height_);
    std::swap(scale_, o.scale_);
    return *this;
}
// Writes the real pixels, so an image built at scale 2 gives a file twice its nominal width and
// height. On failure the message holds the path and cairo's reason; error may be null.
bool Image::savePng(const std::string& path, std::string* error) const {
    cairo_surface_flush(surface_);
    cairo_status_t st = cairo_surface_write_to_png(surface_, path.c_str());
    if (st != CAIRO_STATUS_SUCCESS) {
        if (error) *error = path + ": " + cairo_status_to_string(st);
        return false;
    }
    return true;
}

void setColor(cairo_t* cr, Color c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// The radius is limited to half the shorter side so the corner arcs cannot overlap: w = 100, h =
// 40, r = 34 uses r = 20 and gives a pill shape.
void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    // cairo_arc draws a line from the current point if there is one; starting a new sub-path keeps
    // this outline apart from whatever the path already holds.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// Places points * 2 vertices, alternating between the outer radius ro and the inner radius ri.
// With rot = 0 the first tip points straight up, and five points put the vertices 36 degrees
// apart.
void starPath(cairo_t* cr, double cx, double cy, double ro, double ri, int points, double rot) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double a = -kPi / 2 + rot + i * kPi / points;
        double r = (i % 2 == 0) ? ro : ri;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// Imitates blur by stacking translucent rounded rectangles from the largest to the smallest. The
// middle lies under every layer and the rim under one, so the darkness fades outwards. The whole
// stack is shifted down by 0.6 of the spread.
void softShadow(cairo_t* cr, double x, double y, double w, double h, double r, double spread,
                double alpha) {
    int steps = std::max(1, (int)spread);
    for (int i = steps; i >= 1; --i) {
        double g = i;
        roundRectPath(cr, x - g / 2, y - g / 2 + spread * 0.6, w + g, h + g, r + g / 2);
        // Each layer takes a share of the darkness. With spread 8 and alpha 0.35 a layer has alpha
        // 0.07, and eight of them build up to about 0.44 in the middle.
        cairo_set_source_rgba(cr, 0, 0, 0, alpha / steps * 1.6);
        cairo_fill(cr);
    }
}

// The shared base for boards, buttons and boxes: optional shadow, vertical gradient, outline, then
// a pale inner line. The inner line sits ow + 1 inside the edge, so w and h should exceed 2 * ow +
// 2. The context is not saved, so callers must set their own colour and line width afterwards.
void panel(cairo_t* cr, double x, double y, double w, double h, double r, Color top, Color bottom,
           Color outline, double ow, bool shadow) {
    // The spread follows the height but stops at 8: a height of 40 gives 4.8, and 100 gives 8
    // rather than 12.
    if (shadow) softShadow(cr, x, y, w, h, r, std::min(8.0, h * 0.12), 0.35);
    roundRectPath(cr, x, y, w, h, r);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the gradient, so ours can be dropped while it is
    // still the source.
    cairo_pattern_destroy(g);
    if (ow > 0) {
        setColor(cr, outline);
        cairo_set_line_width(cr, ow);
        cairo_stroke(cr);
    } else {
        // Without an outline the preserved path has to be thrown away, or the rim stroke below
        // would trace the panel's edge as well.
        cairo_new_path(cr);
    }
    // rim light along the top inside edge
    roundRectPath(cr, x + ow + 1, y + ow + 1, w - 2 * ow - 2, h - 2 * ow - 2,
                  std::max(1.0, r - ow - 1));
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_set_line_width(cr, std::max(1.0, ow * 0.5));
    cairo_stroke(cr);
}

void dialogBoard(cairo_t* cr, double w, double h, Color body, Color rim, const std::string& title) {
    double m = 10;
    double top = title.empty() ? m : m + 26;
    panel(cr, m, top, w - 2 * m, h - top - m, 34, lighter(body, 0.25), darker(body, 0.1), rim, 6);
    // inner paper area
    double ix = m + 22, iy = top + (title.empty() ? 24 : 44), iw = w - 2 * m - 44,
           ih = h - iy - m - 22;
    roundRectPath(cr, ix, iy, iw, ih, 22);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, iy, 0, iy + ih);
    Color p1 = hex(0xFFF8E6), p2 = hex(0xF6E2B8);
    cairo_pattern_add_color_stop_rgb(g, 0, p1.r, p1.g, p1.b);
    cairo_pattern_add_color_stop_rgb(g, 1, p2.r, p2.g, p2.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColor(cr, darker(body, 0.3));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // dotted stitching
    cairo_save(cr);
    double dash[] = {6, 6};
    cairo_set_dash(cr, dash, 2, 0);
    roundRectPath(cr, m + 9, top + 9, w - 2 * m - 18, h - top - m - 18, 26);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
    if (!title.empty()) {
        // The ribbon grows with the title's letters (code points, not bytes).
        const double letters = static_cast<double>(
            std::count_if(title.begin(), title.end(), [](char c) { return (c & 0xC0) != 0x80; }));
        double rw = std::min(w * 0.7, 60 + letters * 20.0), rh = 52;
        double rx = (w - rw) / 2, ry = 2;
        Color ribbon = hex(0xE8463C);
        panel(cr, rx, ry, rw, rh, 20, lighter(ribbon, 0.2), darker(ribbon, 0.15),
              darker(ribbon, 0.45), 3);
        drawTextFit(cr, title, w / 2, ry + rh / 2 + 1, 30, rw - 24, hex(0xFFFFFF),
                    darker(ribbon, 0.55), 4);
    }
}

// Layers a dark lip, the face, a gloss band and the caption over the w by h area at the origin.
// Pressing shifts the face and lip down together and darkens the base colour from which the later
// shades are mixed.
void glossyButton(cairo_t* cr, double w, double h, Color base, const std::string& caption,
                  bool pressed, double fontSize) {
    double pad = 4;
    // The extra 4 taken from the height leaves room for the lip. With h = 60 the face is 48 high
    // and the lip ends at 56; pressed, everything moves down 3 and the lip ends at 59, still
    // inside.
    double x = pad, y = pad, bw = w - 2 * pad, bh = h - 2 * pad - 4;
    double r = bh / 2;
    if (pressed) {
        y += 3;
        base = darker(base, 0.15);
    }
    // base lip
    roundRectPath(cr, x, y + 4, bw, bh, r);
    setColor(cr, darker(base, 0.45));
    cairo_fill(cr);
    panel(cr, x, y, bw, bh, r, lighter(base, 0.25), darker(base, 0.05), darker(base, 0.5), 2.5,
          false);
    // gloss
    roundRectPath(cr, x + bh * 0.25, y + 3, bw - bh * 0.5, bh * 0.42, bh * 0.2);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y + 3, 0, y + 3 + bh * 0.42);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.6);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.08);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    if (!caption.empty()) {
        // A font size of zero or less means automatic, which is half the face height: 24 for a
        // face 48 high.
        double fs = fontSize > 0 ? fontSize : bh * 0.5;
        drawTextFit(cr, caption, w / 2, y + bh / 2 + 1, fs, bw - bh * 0.6, hex(0xFFFFFF),
                    darker(base, 0.6), std::max(2.0, fs * 0.14));
    }
}

// The round counterpart of glossyButton, placed by its centre. The lip reaches 3 below the circle,
// and pressing lowers everything by another 2, so leave that room under cy + r.
void glossyCircle(cairo_t* cr, double cx, double cy, double r, Color base, bool pressed) {
    if (pressed) {
        cy += 2;
        base = darker(base, 0.15);
    }
    cairo_arc(cr, cx, cy + 3, r, 0, 2 * kPi);
    setColor(cr, darker(base, 0.5));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    // The small inner circle is moved up and left but stays within the outer one, which lets the
    // gradient cover the whole disc with its light coming from the top left.
    cairo_pattern_t* g =
        cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.4, r * 0.1, cx, cy, r);
    Color a = lighter(base, 0.35), b = darker(base, 0.1);
    cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColor(cr, darker(base, 0.5));
    cairo_set_line_width(cr, std::max(1.5, r * 0.08));
    cairo_stroke(cr);
    cairo_save(cr);
    // An ellipse is made by scaling a unit circle. The path keeps its shape after the restore, so
    // the fill works on the flattened circle while the scale itself is gone.
    cairo_translate(cr, cx, cy - r * 0.45);
    cairo_scale(cr, r * 0.6, r * 0.32);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
}

// Loads each font once and returns the cached face from then on. The cache keeps ownership, so
// callers must not destroy the result. A missing library or font file prints a message and exits
// with status 1, so callers need no error check.
cairo_font_face_t* fontFace(Font font) {
    static FT_Library lib = nullptr;
    static std::map<Font, cairo_font_face_t*> faces;
    auto it = faces.find(font);
    if (it != faces.end()) return it->second;
    if (!lib && FT_Init_FreeType(&lib) != 0) {
        std::fprintf(stderr, "freetype: cannot initialise\n");
        std::exit(1);
    }
    // Bold is the starting choice; any font not tested for below gets it.
    const char* file = "DejaVuSans-Bold.ttf";
    if (font == Font::Regular) file = "DejaVuSans.ttf";
    if (font == Font::Condensed) file = "DejaVuSansCondensed-Bold.ttf";
    if (font == Font::Serif) file = "DejaVuSerif-Bold.ttf";
    std::string path = std::string(kFontDir) + file;
    FT_Face face = nullptr;
    if (FT_New_Face(lib, path.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "%s: cannot load font\n", path.c_str());
        std::exit(1);
    }
    // The cairo face goes on using the FreeType face, which must therefore outlive it. Both, like
    // the library handle, are kept until the program ends.
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
    faces[font] = cf;
    return cf;
}

double drawText(cairo_t* cr, const std::string& text, double cx, double cy, double fs, Color fill,
                Color outline, double ow, Font font) {
    cairo_save(cr);
    const double width = textWidth(text, font, fs);
    addTextPath(cr, text, font, fs, cx - width / 2, cy + (fontAscent(font, fs) * 0.72) / 2);
    if (ow > 0) {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setColor(cr, outline);
        cairo_set_line_width(cr, ow * 2);
        cairo_stroke_preserve(cr);
    }
    setColor(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
    return width;
}

double drawTextFit(cairo_t* cr, const std::string& text, double cx, double cy, double fs,
                   double maxWidth, Color fill, Color outline, double ow, Font font) {
    double w = textWidth(text, font, fs) + 2 * ow;
    if (w > maxWidth && w > 0) {
        double k = maxWidth / w;
        DrawnWords::checkFit(text, k, maxWidth);
        fs *= k;
        ow *= std::max(0.6, k);
    }
    return drawText(cr, text, cx, cy, fs, fill, outline, ow, font);
}

void drawTitle(cairo_t* cr, const std::string& text, double cx, double cy, double fs,
               double maxWidth, Color top, Color bottom, Color outline) {
    cairo_save(cr);
    double width = textWidth(text, Font::Bold, fs);
    if (width + fs * 0.3 > maxWidth) {
        DrawnWords::checkFit(text, maxWidth / (width + fs * 0.3), maxWidth);
        fs *= maxWidth / (width + fs * 0.3);
        width = textWidth(text, Font::Bold, fs);
    }
    const double ascent = fontAscent(Font::Bold, fs);
    double x = cx - width / 2, y = cy + ascent * 0.36;
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // drop shadow
    addTextPath(cr, text, Font::Bold, fs, x, y + fs * 0.08);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_set_line_width(cr, fs * 0.22);
    cairo_stroke_preserve(cr);
    cairo_fill(cr);
    addTextPath(cr, text, Font::Bold, fs, x, y);
    setColor(cr, outline);
    cairo_set_line_width(cr, fs * 0.2);
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0xFFFFFF));
    cairo_set_line_width(cr, fs * 0.07);
    cairo_stroke_preserve(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, y - ascent * 0.75, 0, y);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

namespace {

// Dither threshold of a pixel, in [0, 1): interleaved gradient noise, which spreads the
// thresholds evenly along rows, columns and diagonals alike (an 8 x 8 ordered matrix leaves
// runs of equal levels along a row), so no direction of a glow keeps a band.
double ditherThreshold(int x, int y) {
    const double t = 52.9829189 * std::fmod(0.06711056 * x + 0.00583715 * y, 1.0);
    return t - std::floor(t);
}

// Fills `shape` (a path in user units, inside the user box x0..x1, y0..y1) with the colour c
// whose alpha at each pixel is alphaAt(user x, user y). The alpha is computed in floating
// point and quantised with a dither: a faint gradient drawn in 8 bits steps one level
// every few pixels, and those steps show as bands (and hard rings) once the picture is scaled
// up; dithered, the steps become a fine pattern the eye averages away.
void ditheredFill(cairo_t* cr, double x0, double y0, double x1, double y1, Color c,
                  const std::function<void(cairo_t*)>& shape,
                  const std::function<double(double, double)>& alphaAt) {
    cairo_surface_t* target = cairo_get_group_target(cr);
    double scaleX = 1, scaleY = 1;
    cairo_surface_get_device_scale(target, &scaleX, &scaleY);
    // The box in the target's pixels.
    double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
    for (int corner = 0; corner < 4; ++corner) {
        double x = corner & 1 ? x1 : x0, y = corner & 2 ? y1 : y0;
        cairo_user_to_device(cr, &x, &y);
        minX = std::min(minX, x * scaleX), maxX = std::max(maxX, x * scaleX);
        minY = std::min(minY, y * scaleY), maxY = std::max(maxY, y * scaleY);
    }
    const int px0 = static_cast<int>(std::floor(minX)), py0 = static_cast<int>(std::floor(minY));
    const int w = static_cast<int>(std::ceil(maxX)) - px0,
              h = static_cast<int>(std::ceil(maxY)) - py0;
    if (w <= 0 || h <= 0) return;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    // User units to mask pixels: the drawing's transform, the device scale, the box's corner.
    cairo_matrix_t toMask, ctm, toPixels;
    cairo_get_matrix(cr, &ctm);
    cairo_matrix_init(&toPixels, scaleX, 0, 0, scaleY, -px0, -py0);
    cairo_matrix_multiply(&toMask, &ctm, &toPixels);
    {
        // The shape's coverage, antialiased as any fill.
        cairo_t* mc = cairo_create(mask);
        cairo_set_antialias(mc, cairo_get_antialias(cr));
        cairo_set_matrix(mc, &toMask);
        shape(mc);
        cairo_set_source_rgba(mc, 0, 0, 0, 1);
        cairo_fill(mc);
        cairo_destroy(mc);
    }
    cairo_surface_flush(mask);
    cairo_matrix_t toUser = toMask;
    cairo_matrix_invert(&toUser);
    unsigned char* data = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned char& m = data[y * stride + x];
            if (m == 0) continue;
            double ux = x + 0.5, uy = y + 0.5;
            cairo_matrix_transform_point(&toUser, &ux, &uy);
            const double a = std::clamp(alphaAt(ux, uy), 0.0, 1.0) * (m / 255.0);
            const double level = std::floor(a * 255 + ditherThreshold(px0 + x, py0 + y));
            m = static_cast<unsigned char>(std::clamp(level, 0.0, 255.0));
        }
    }
    cairo_surface_mark_dirty(mask);
    cairo_surface_set_device_scale(mask, scaleX, scaleY);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_mask_surface(cr, mask, px0 / scaleX, py0 / scaleY);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
}

} // namespace

void radialGlow(cairo_t* cr, double cx, double cy, double r, Color c) {
    ovalGlow(cr, cx, cy, r, r, c);
}

void ovalGlow(cairo_t* cr, double cx, double cy, double rx, double ry, Color c) {
    if (rx <= 0 || ry <= 0) return;
    ditheredFill(
        cr, cx - rx, cy - ry, cx + rx, cy + ry, c,
        [&](cairo_t* m) {
            cairo_save(m);
            cairo_translate(m, cx, cy);
            cairo_scale(m, rx, ry);
            cairo_arc(m, 0, 0, 1, 0, 2 * kPi);
            cairo_restore(m);
        },
        [&](double x, double y) {
            // Straight down from the centre to nothing at the rim.
            const double t = std::hypot((x - cx) / rx, (y - cy) / ry);
            return c.a * (1 - t);
        });
}

void sunRays(cairo_t* cr, double cx, double cy, double r, int rays, Color c) {
    if (r <= 0) return;
    ditheredFill(
        cr, cx - r, cy - r, cx + r, cy + r, c,
        [&](cairo_t* m) {
            for (int i = 0; i < rays; ++i) {
                double a0 = 2 * kPi * i / rays, a1 = a0 + kPi / rays * 0.8;
                cairo_move_to(m, cx, cy);
                cairo_arc(m, cx, cy, r, a0, a1);
                cairo_close_path(m);
            }
        },
        [&](double x, double y) { return c.a * (1 - std::hypot(x - cx, y - cy) / r); });
}

// Three stars of five points: a shadow slightly lower, the shaded body, and a smaller pale one
// slightly higher that reads as reflected light. The alpha of top and bottom is ignored.
void drawStar(cairo_t* cr, double cx, double cy, double r, Color top, Color bottom, Color outline) {
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    starPath(cr, cx, cy + r * 0.06, r, r * 0.5, 5);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_fill(cr);
    starPath(cr, cx, cy, r * 0.96, r * 0.48, 5);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    cairo_pattern_add_color_stop_rgb(g, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(g, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColor(cr, outline);
    cairo_set_line_width(cr, std::max(1.5, r * 0.1));
    cairo_stroke(cr);
    starPath(cr, cx, cy - r * 0.08, r * 0.55, r * 0.26, 5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The first disc, 0.08 r lower, shows below the face as the coin's thickness. The minimum line
// widths keep the rings visible on very small coins.
void drawCoin(cairo_t* cr, double cx, double cy, double r) {
    cairo_arc(cr, cx, cy + r * 0.08, r, 0, 2 * kPi);
    setColor(cr, hex(0xB56B00));
    cairo_fill(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_pattern_t* g =
        cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.95, 0.55);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.95, 0.65, 0.05);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColor(cr, hex(0x9A5200));
    cairo_set_line_width(cr, std::max(1.0, r * 0.1));
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, r * 0.7, 0, 2 * kPi);
    setColor(cr, hex(0xD98A00, 0.8));
    cairo_set_line_width(cr, std::max(1.0, r * 0.08));
    cairo_stroke(cr);
    starPath(cr, cx, cy, r * 0.45, r * 0.2, 5);
    setColor(cr, hex(0xFFF3B0));
    cairo_fill_preserve(cr);
    setColor(cr, hex(0xC07000));
    cairo_set_line_width(cr, std::max(0.8, r * 0.05));
    cairo_stroke(cr);
}

// Any number outside 1 to 5 gives the blueberry colour. drawFruit has the same default, so the two
// switches must be changed together to keep shape and colour matched.
Color fruitColor(int kind) {
    switch (kind) {
    case 1:
        return hex(0x7BD23A); // green apple
    case 2:
        return hex(0xFF9A1F); // orange
    case 3:
        return hex(0x9B4DDB); // grapes
    case 4:
        return hex(0xFFE03A); // banana
    case 5:
        return hex(0xF0323C); // strawberry
    default:
        return hex(0x3A7BF0); // blueberry
    }
}

namespace {
// Fills and outlines a ball lit from the top left. The outer gradient circle is a little larger
// than the ball, so the edge stops short of the darkest shade.
void shadedBall(cairo_t* cr, double cx, double cy, double r, Color c, Color outline, double ow) {
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_pattern_t* g =
        cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.4, r * 0.05, cx, cy, r * 1.05);
    Color a = lighter(c, 0.55), b = darker(c, 0.25);
    cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 0.5, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setColor(cr, outline);
    cairo_set_line_width(cr, ow);
    cairo_stroke(cr);
}
// Shades the current path, whatever its shape, as if it were a ball of radius r. The path is kept
// so the caller can stroke its outline next; the caller has to set the outline colour again.
void fillShaded(cairo_t* cr, double cx, double cy, double r, Color c) {
    cairo_pattern_t* g =
        cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.45, r * 0.05, cx, cy, r * 1.1);
    Color a = lighter(c, 0.5), b = darker(c, 0.3);
    cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 0.5, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
}
// Lays a white ellipse over the artwork as a highlight, with rx and ry as half-widths and angle in
// radians. The restore comes before the fill because the path already holds the transformed shape.
void shine(cairo_t* cr, double cx, double cy, double rx, double ry, double angle, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, alpha);
    cairo_fill(cr);
}
// Draws a leaf with its base at (x, y) and its tip len away along the angle. Since y grows
// downwards, negative angles tilt the tip up: -0.5 points right and slightly upwards.
void leaf(cairo_t* cr, double x, double y, double len, double angle, Color c) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.3, -len * 0.45, len * 0.8, -len * 0.4, len, 0);
    cairo_curve_to(cr, len * 0.7, len * 0.35, len * 0.3, len * 0.35, 0, 0);
    cairo_close_path(cr);
    setColor(cr, c);
    cairo_fill_preserve(cr);
    setColor(cr, darker(c, 0.45));
    cairo_set_line_width(cr, len * 0.07);
    cairo_stroke(cr);
    // The midrib reuses the outline's line width and stops short of both ends, so it stays inside
    // the leaf.
    cairo_move_to(cr, len * 0.1, 0);
    cairo_line_to(cr, len * 0.85, 0);
    setColor(cr, darker(c, 0.3));
    cairo_stroke(cr);
    cairo_restore(cr);
}
} // namespace

void drawFruit(cairo_t* cr, int kind, double cx, double cy, double s) {
    Color c = fruitColor(kind);
    Color ol = darker(c, 0.55);
    double ow = s * 0.045;
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // ground shadow (narrower under the small orange, which sits on it)
    cairo_save(cr);
    cairo_translate(cr, cx, cy + s * 0.42);
    cairo_scale(cr, s * (kind == 2 ? 0.24 : 0.32), s * 0.06);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.22);
    cairo_fill(cr);
    switch (kind) {
    case 1: { // apple: wide shoulders over a deep notch, tapering to a dimpled base
        double r = s * 0.4;
        double y0 = cy + s * 0.05;
        // Right half from the notch down to the base, mirrored for the left.
        const double half[][6] = {{0.2, -1.02, 0.38, -1.06, 0.62, -1.02},
                                  {1.02, -0.96, 1.22, -0.62, 1.18, -0.2},
                                  {1.14, 0.38, 0.88, 0.94, 0.46, 0.96},
                                  {0.26, 0.98, 0.12, 0.84, 0, 0.84}};
        cairo_move_to(cr, cx, y0 - r * 0.66);
        for (const auto& q : half)
            cairo_curve_to(cr, cx + r * q[0], y0 + r * q[1], cx + r * q[2], y0 + r * q[3],
                           cx + r * q[4], y0 + r * q[5]);
        for (int i = 3; i >= 0; --i) {
            const double* q = half[i];
            const double* prev = i > 0 ? half[i - 1] + 4 : nullptr;
            cairo_curve_to(cr, cx - r * q[2], y0 + r * q[3], cx - r * q[0], y0 + r * q[1],
                           prev ? cx - r * prev[0] : cx, prev ? y0 + r * prev[1] : y0 - r * 0.66);
        }
        cairo_close_path(cr);
        fillShaded(cr, cx, y0, r, c);
        setColor(cr, ol);
        cairo_set_line_width(cr, ow);
        cairo_stroke(cr);
        cairo_move_to(cr, cx, y0 - r * 0.55);
        cairo_curve_to(cr, cx, y0 - r * 0.85, cx + r * 0.08, y0 - r * 1.05, cx + r * 0.22,
                       y0 - r * 1.2);
        setColor(cr, hex(0x6B3A1A));
        cairo_set_line_width(cr, s * 0.06);
        cairo_stroke(cr);
        leaf(cr, cx + r * 0.14, y0 - r * 1.0, s * 0.24, -0.45, hex(0x3FA535));
        shine(cr, cx - r * 0.6, y0 - r * 0.35, r * 0.2, r * 0.34, 0.6, 0.55);
        break;
    }
    case 2: { // orange: a small perfect ball with dimpled peel and a navel star, no leaf
        double r = s * 0.245;
        double y0 = cy + s * 0.14;
        shadedBall(cr, cx, y0, r, c, ol, ow);
        for (int i = 0; i < 14; ++i) {
            double a = i * 2.4, d = r * (0.3 + 0.5 * ((i * 37) % 10) / 10.0);
            cairo_arc(cr, cx + d * std::cos(a), y0 + d * std::sin(a), s * 0.012, 0, 2 * kPi);
            setColor(cr, darker(c, 0.2));
            cairo_fill(cr);
        }
        starPath(cr, cx, y0 - r * 0.72, s * 0.06, s * 0.025, 5);
        setColor(cr, hex(0x4E8A1E));
        cairo_fill(cr);
        shine(cr, cx - r * 0.45, y0 - r * 0.3, r * 0.2, r * 0.32, 0.6, 0.55);
        break;
    }
    case 3: { // grape bunch: a wide, flat-topped wedge of berries (rows of 4, 3, 2, 1)
        double br = s * 0.13;
        const double pos[][2] = {{-2.4, -1.3}, {-0.8, -1.3}, {0.8, -1.3}, {2.4, -1.3}, {-1.6, 0.05},
                                 {0, 0.05},    {1.6, 0.05},  {-0.8, 1.4}, {0.8, 1.4},  {0, 2.7}};
        // Hung at a slant, so the bunch's outline is told from the upright strawberry.
        cairo_save(cr);
        cairo_translate(cr, cx, cy - s * 0.04);
        cairo_rotate(cr, -0.6);
        double ox = 0, oy = -s * 0.06;
        cairo_move_to(cr, ox, oy - br * 1.9);
        cairo_curve_to(cr, ox + br * 0.1, oy - br * 2.7, ox + br * 0.6, oy - br * 3.1,
                       ox + br * 1.0, oy - br * 3.1);
        setColor(cr, hex(0x6B3A1A));
        cairo_set_line_width(cr, s * 0.05);
        cairo_stroke(cr);
        leaf(cr, ox + br * 0.2, oy - br * 2.4, s * 0.22, -0.9, hex(0x45B038));
        for (auto& p : pos) {
            double x = ox + p[0] * br, y = oy + p[1] * br;
            shadedBall(cr, x, y, br, c, ol, ow * 0.8);
            shine(cr, x - br * 0.35, y - br * 0.35, br * 0.22, br * 0.3, 0.6, 0.6);
        }
        cairo_restore(cr);
        break;
    }
    case 4: { // banana: crescent
        double r = s * 0.42;
        cairo_save(cr);
        cairo_translate(cr, cx + s * 0.02, cy - s * 0.02);
        cairo_rotate(cr, -0.35);
        cairo_move_to(cr, -r * 0.95, -r * 0.35);
        cairo_curve_to(cr, -r * 0.6, r * 0.75, r * 0.6, r * 0.85, r * 1.0, -r * 0.45);
        cairo_curve_to(cr, r * 0.5, r * 0.25, -r * 0.45, r * 0.2, -r * 0.95, -r * 0.35);
        cairo_close_path(cr);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, -r * 0.4, 0, r * 0.6);
        Color a = lighter(c, 0.4), b = darker(c, 0.2);
        cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
        cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        setColor(cr, hex(0x9C6A00));
        cairo_set_line_width(cr, ow);
        cairo_stroke(cr);
        // ridge
        cairo_move_to(cr, -r * 0.7, -r * 0.05);
        cairo_curve_to(cr, -r * 0.3, r * 0.45, r * 0.4, r * 0.5, r * 0.8, -r * 0.2);
        cairo_set_source_rgba(cr, 0.7, 0.5, 0.0, 0.45);
        cairo_set_line_width(cr, ow * 0.7);
        cairo_stroke(cr);
        // tips
        cairo_arc(cr, r * 1.0, -r * 0.45, s * 0.04, 0, 2 * kPi);
        setColor(cr, hex(0x5A3A10));
        cairo_fill(cr);
        cairo_move_to(cr, -r * 0.95, -r * 0.35);
        cairo_line_to(cr, -r * 1.1, -r * 0.55);
        cairo_set_line_width(cr, s * 0.07);
        setColor(cr, hex(0x7A5A20));
        cairo_stroke(cr);
        shine(cr, -r * 0.1, r * 0.38, r * 0.3, r * 0.07, 0.1, 0.5);
        cairo_restore(cr);
        break;
    }
    case 5: { // strawberry: a tall heart, point down, with seeds and a leafy cap
        double r = s * 0.4;
        double top = cy - r * 0.8, bot = cy + r * 1.2;
        cairo_move_to(cr, cx, bot);
        cairo_curve_to(cr, cx - r * 0.3, bot - r * 0.3, cx - r * 0.95, top + r * 1.0, cx - r * 0.88,
                       top + r * 0.32);
        cairo_curve_to(cr, cx - r * 0.84, top - r * 0.12, cx - r * 0.3, top - r * 0.16, cx, top);
        cairo_curve_to(cr, cx + r * 0.3, top - r * 0.16, cx + r * 0.84, top - r * 0.12,
                       cx + r * 0.88, top + r * 0.32);
        cairo_curve_to(cr, cx + r * 0.95, top + r * 1.0, cx + r * 0.3, bot - r * 0.3, cx, bot);
        cairo_close_path(cr);
        fillShaded(cr, cx, cy - r * 0.2, r, c);
        setColor(cr, ol);
        cairo_set_line_width(cr, ow);
        cairo_stroke(cr);
        for (int i = 0; i < 12; ++i) {
            int row = i / 4, col = i % 4;
            double y = top + r * (0.42 + row * 0.42);
            double spread = r * (0.62 - row * 0.16);
            double x = cx - spread + col * spread * 2 / 3 + (row % 2) * r * 0.08;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, s * 0.016, s * 0.026);
            cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
            cairo_restore(cr);
            setColor(cr, hex(0xFFE680));
            cairo_fill(cr);
        }
        for (int i = 0; i < 5; ++i) {
            double a = kPi + 0.2 + i * (kPi - 0.4) / 4;
            leaf(cr, cx, top + r * 0.05, s * 0.18, a, hex(0x3C9E32));
        }
        shine(cr, cx - r * 0.42, cy - r * 0.15, r * 0.12, r * 0.28, 0.3, 0.5);
        break;
    }
    default: { // blueberry cluster: two berries with crowns
        double r1 = s * 0.27, r2 = s * 0.22;
        double x1 = cx - s * 0.1, y1 = cy + s * 0.08, x2 = cx + s * 0.18, y2 = cy - s * 0.14;
        shadedBall(cr, x2, y2, r2, darker(c, 0.1), ol, ow);
        starPath(cr, x2, y2 - r2 * 0.2, r2 * 0.3, r2 * 0.14, 5);
        setColor(cr, darker(c, 0.55));
        cairo_fill(cr);
        shadedBall(cr, x1, y1, r1, c, ol, ow);
        starPath(cr, x1 + r1 * 0.05, y1 - r1 * 0.15, r1 * 0.32, r1 * 0.15, 5);
        setColor(cr, darker(c, 0.55));
        cairo_fill(cr);
        shine(cr, x1 - r1 * 0.45, y1 - r1 * 0.4, r1 * 0.2, r1 * 0.3, 0.6, 0.6);
        shine(cr, x2 - r2 * 0.45, y2 - r2 * 0.4, r2 * 0.18, r2 * 0.26, 0.6, 0.5);
        leaf(cr, cx + s * 0.18, cy - s * 0.34, s * 0.22, -0.6, hex(0x45B038));
        break;
    }
    }
    cairo_restore(cr);
}

// Here r is the radius of the ball, not of the whole drawing: the spark reaches about 1.56 r above
// the centre and 1.3 r to the right, so callers must leave room for it.
void drawBombShell(cairo_t* cr, double cx, double cy, double r) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // fuse
    cairo_move_to(cr, cx + r * 0.45, cy - r * 0.8);
    cairo_curve_to(cr, cx + r * 0.7, cy - r * 1.2, cx + r * 1.0, cy - r * 1.0, cx + r * 1.05,
                   cy - r * 1.25);
    setColor(cr, hex(0x8A6A3A));
    cairo_set_line_width(cr, r * 0.14);
    cairo_stroke(cr);
    starPath(cr, cx + r * 1.05, cy - r * 1.28, r * 0.28, r * 0.12, 6);
    setColor(cr, hex(0xFFD23A));
    cairo_fill(cr);
    cairo_restore(cr);
    // Drawn after the fuse; the metal collar then goes over the top of the ball, where the fuse
    // leaves it.
    shadedBall(cr, cx, cy, r, hex(0x3A3A4A), hex(0x101018), r * 0.08);
    roundRectPath(cr, cx + r * 0.25, cy - r * 0.98, r * 0.42, r * 0.3, r * 0.06);
    setColor(cr, hex(0x777788));
    cairo_fill(cr);
    shine(cr, cx - r * 0.4, cy - r * 0.4, r * 0.2, r * 0.32, 0.6, 0.5);
}

void drawBee(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    // wings
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, cx + side * s * 0.12, cy - s * 0.22);
        cairo_rotate(cr, side * 0.5);
        cairo_scale(cr, s * 0.16, s * 0.24);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 0.85, 0.95, 1.0, 0.85);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0.3, 0.4, 0.5, 0.9);
        cairo_set_line_width(cr, s * 0.03);
        cairo_stroke(cr);
    }
    // body
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s * 0.32, s * 0.24);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    // Yellow with black bands and a black rim: the stripes read on every fruit, in colour or not.
    setColor(cr, hex(0xFFC81E));
    cairo_fill_preserve(cr);
    cairo_save(cr);
    cairo_clip(cr);
    for (int i = -1; i <= 1; ++i) {
        cairo_rectangle(cr, cx + i * s * 0.18 - s * 0.04, cy - s * 0.3, s * 0.08, s * 0.6);
    }
    setColor(cr, hex(0x2A2020));
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s * 0.32, s * 0.24);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    setColor(cr, hex(0x2A2020));
    cairo_set_line_width(cr, s * 0.05);
    cairo_stroke(cr);
    // eye
    cairo_arc(cr, cx + s * 0.2, cy - s * 0.04, s * 0.045, 0, 2 * kPi);
    setColor(cr, hex(0xFFFFFF));
    cairo_fill(cr);
    cairo_arc(cr, cx + s * 0.21, cy - s * 0.04, s * 0.022, 0, 2 * kPi);
    setColor(cr, hex(0x000000));
    cairo_fill(cr);
    cairo_restore(cr);
}

// The shackle is drawn before the body, whose top edge lies level with the arc's ends and hides
// them.
void drawLock(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_arc(cr, cx, cy - s * 0.08, s * 0.2, kPi, 2 * kPi);
    cairo_set_line_width(cr, s * 0.09);
    setColor(cr, hex(0x5A5A66));
    cairo_stroke(cr);
    // The same arc is stroked again with a thinner, lighter line, which leaves a dark border of
    // (0.09 - 0.04) / 2 = 0.025 s on either side.
    cairo_arc(cr, cx, cy - s * 0.08, s * 0.2, kPi, 2 * kPi);
    cairo_set_line_width(cr, s * 0.04);
    setColor(cr, hex(0xC8CCD8));
    cairo_stroke(cr);
    panel(cr, cx - s * 0.3, cy - s * 0.08, s * 0.6, s * 0.46, s * 0.08, hex(0xFFD75A),
          hex(0xD08A10), hex(0x7A4A00), s * 0.04, false);
    cairo_arc(cr, cx, cy + s * 0.1, s * 0.06, 0, 2 * kPi);
    setColor(cr, hex(0x4A2A00));
    cairo_fill(cr);
    cairo_rectangle(cr, cx - s * 0.025, cy + s * 0.1, s * 0.05, s * 0.14);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The triangle runs from 0.35 s left of cx to 0.5 s right of it, so cx is not the middle of its
// width. The outline is mixed from c, so one colour argument is enough.
void drawPlayTriangle(cairo_t* cr, double cx, double cy, double s, Color c) {
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, cx - s * 0.35, cy - s * 0.45);
    cairo_line_to(cr, cx + s * 0.5, cy);
    cairo_line_to(cr, cx - s * 0.35, cy + s * 0.45);
    cairo_close_path(cr);
    setColor(cr, c);
    cairo_fill_preserve(cr);
    setColor(cr, darker(c, 0.5));
    cairo_set_line_width(cr, s * 0.08);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void drawSpeaker(cairo_t* cr, double cx, double cy, double s, Color c) {
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, cx - s * 0.45, cy - s * 0.15);
    cairo_line_to(cr, cx - s * 0.2, cy - s * 0.15);
    cairo_line_to(cr, cx + s * 0.1, cy - s * 0.42);
    cairo_line_to(cr, cx + s * 0.1, cy + s * 0.42);
    cairo_line_to(cr, cx - s * 0.2, cy + s * 0.15);
    cairo_line_to(cr, cx - s * 0.45, cy + s * 0.15);
    cairo_close_path(cr);
    setColor(cr, c);
    cairo_fill(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, s * 0.08);
    for (int i = 1; i <= 2; ++i) {
        // Two sound waves with radii 0.23 s and 0.41 s, drawn in the colour still set from the
        // cone. Each is stroked separately, because a second arc added to the same path would be
        // joined to the first by a line.
        cairo_arc(cr, cx + s * 0.1, cy, s * 0.18 * i + s * 0.05, -0.8, 0.8);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Draws two tilted note heads and joins them with stems and a beam. The heads are filled after
// their transform is undone, as in shine.
void drawNote(cairo_t* cr, double cx, double cy, double s, Color c) {
    cairo_save(cr);
    setColor(cr, c);
    cairo_save(cr);
    cairo_translate(cr, cx - s * 0.22, cy + s * 0.3);
    cairo_rotate(cr, -0.4);
    cairo_scale(cr, s * 0.17, s * 0.12);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, cx + s * 0.28, cy + s * 0.2);
    cairo_rotate(cr, -0.4);
    cairo_scale(cr, s * 0.17, s * 0.12);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_set_line_width(cr, s * 0.07);
    // Both stems and the top bar form one line. Each stem stands 0.14 s right of its head's
    // centre, near the head's edge, so moving a head means moving its stem as well.
    cairo_move_to(cr, cx - s * 0.08, cy + s * 0.28);
    cairo_line_to(cr, cx - s * 0.08, cy - s * 0.4);
    cairo_line_to(cr, cx + s * 0.42, cy - s * 0.5);
    cairo_line_to(cr, cx + s * 0.42, cy + s * 0.18);
    cairo_stroke(cr);
    // A second, thicker line just below the top bar makes the beam heavier than the stems.
    cairo_set_line_width(cr, s * 0.12);
    cairo_move_to(cr, cx - s * 0.08, cy - s * 0.34);
    cairo_line_to(cr, cx + s * 0.42, cy - s * 0.44);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Both arms go into one stroke, so a translucent colour is not doubled where they cross. The width
// is in drawing units rather than a fraction of s, and the round ends extend half of it past the
// square.
void drawCross(cairo_t* cr, double cx, double cy, double s, Color c, double width) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx - s / 2, cy - s / 2);
    cairo_line_to(cr, cx + s / 2, cy + s / 2);
    cairo_move_to(cr, cx + s / 2, cy - s / 2);
    cairo_line_to(cr, cx - s / 2, cy + s / 2);
    setColor(cr, c);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// The stick is stroked twice, wide and dark and then narrower and light, to give it an outline.
// The candy ball comes next and hides the stick's upper end.
void drawLollipop(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, cx + s * 0.05, cy + s * 0.05);
    cairo_line_to(cr, cx + s * 0.32, cy + s * 0.45);
    setColor(cr, hex(0x8A5A30));
    cairo_set_line_width(cr, s * 0.1);
    cairo_stroke(cr);
    cairo_move_to(cr, cx + s * 0.05, cy + s * 0.05);
    cairo_line_to(cr, cx + s * 0.32, cy + s * 0.45);
    setColor(cr, hex(0xF2E6D0));
    cairo_set_line_width(cr, s * 0.06);
    cairo_stroke(cr);
    double r = s * 0.3, x = cx - s * 0.05, y = cy - s * 0.12;
    shadedBall(cr, x, y, r, hex(0xFF5FA8), hex(0x9A1050), s * 0.03);
    cairo_set_line_width(cr, s * 0.055);
    setColor(cr, hex(0xFFFFFF));
    cairo_move_to(cr, x, y);
    for (int i = 0; i < 60; ++i) {
        // The spiral grows evenly from the centre to about 0.84 r over nearly three turns, so it
        // stays inside the ball. The short steps of 0.3 radians make the straight segments look
        // curved.
        double a = i * 0.3, d = r * 0.85 * i / 60.0;
        cairo_line_to(cr, x + d * std::cos(a), y + d * std::sin(a));
    }
    cairo_stroke(cr);
    shine(cr, x - r * 0.4, y - r * 0.4, r * 0.16, r * 0.26, 0.6, 0.6);
    cairo_restore(cr);
}

// Scaled so that the whole bomb fits the square: with the shell at 0.34 s, the spark's tip ends
// about 0.47 s above cy.
void drawRainbowBomb(cairo_t* cr, double cx, double cy, double s) {
    double r = s * 0.34;
    drawBombShell(cr, cx - s * 0.04, cy + s * 0.06, r);
    const unsigned cols[] = {0xFF4040, 0xFF9A1F, 0xFFE03A, 0x58D040, 0x3A8BF0, 0x9B4DDB};
    cairo_save(cr);
    cairo_set_line_width(cr, s * 0.05);
    for (int i = 0; i < 6; ++i) {
        setColor(cr, hex(cols[i]));
        // The bands cross the upper half of the shell with radii from 0.88 r down to 0.33 r. They
        // are about 0.037 s apart but 0.05 s thick, so neighbours overlap without gaps.
        cairo_arc(cr, cx - s * 0.04, cy + s * 0.06, r * (0.88 - i * 0.11), kPi * 1.05, kPi * 1.95);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Two arrows chase each other round a circle, the second being the first turned by half a turn.
// Each arc gets a wide dark stroke and then a narrower one in c, which gives it an outline.
void drawReorder(cairo_t* cr, double cx, double cy, double s, Color c) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < 2; ++k) {
        // Each arc stops 0.35 radians short of the half turn at both ends. The resulting gaps of
        // 0.7 radians leave space for the arrowheads.
        double a0 = k * kPi + 0.35, a1 = a0 + kPi - 0.7;
        cairo_arc(cr, cx, cy, s * 0.32, a0, a1);
        setColor(cr, darker(c, 0.5));
        cairo_set_line_width(cr, s * 0.17);
        cairo_stroke(cr);
        cairo_arc(cr, cx, cy, s * 0.32, a0, a1);
        setColor(cr, c);
        cairo_set_line_width(cr, s * 0.1);
        cairo_stroke(cr);
        double ex = cx + s * 0.32 * std::cos(a1), ey = cy + s * 0.32 * std::sin(a1);
        // The direction of travel at the arc's end, a quarter turn on from its radius. The
        // arrowhead's tip lies 0.2 s along it, and its base reaches 0.15 s to either side along
        // the radius.
        double t = a1 + kPi / 2;
        cairo_move_to(cr, ex + s * 0.2 * std::cos(t), ey + s * 0.2 * std::sin(t));
        cairo_line_to(cr, ex + s * 0.15 * std::cos(a1), ey + s * 0.15 * std::sin(a1));
        cairo_line_to(cr, ex - s * 0.15 * std::cos(a1), ey - s * 0.15 * std::sin(a1));
        cairo_close_path(cr);
        setColor(cr, c);
        cairo_fill_preserve(cr);
        setColor(cr, darker(c, 0.5));
        cairo_set_line_width(cr, s * 0.03);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// The whole tool is tilted by rotating the axes first. The head is drawn after the handle and
// overlaps its top by 0.02 s, so no gap shows between them.
void drawHammer(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -0.6);
    panel(cr, -s * 0.06, -s * 0.1, s * 0.12, s * 0.55, s * 0.04, hex(0xC88A50), hex(0x8A5A30),
          hex(0x4A2A10), s * 0.02, false);
    panel(cr, -s * 0.3, -s * 0.32, s * 0.6, s * 0.24, s * 0.06, hex(0xD8DCE8), hex(0x8890A0),
          hex(0x40444C), s * 0.025, false);
    cairo_restore(cr);
}

// The body is drawn the same way in both states; open changes the lid's place and tilt and adds
// the glow.
void drawGiftBox(cairo_t* cr, double cx, double cy, double s, bool open) {
    Color box = hex(0xE83C5A), ribbon = hex(0xFFD23A);
    double w = s * 0.7, h = s * 0.5;
    panel(cr, cx - w / 2, cy - h / 2 + s * 0.1, w, h, s * 0.05, lighter(box, 0.2), darker(box, 0.2),
          darker(box, 0.5), s * 0.025, false);
    cairo_rectangle(cr, cx - s * 0.06, cy - h / 2 + s * 0.1, s * 0.12, h);
    setColor(cr, ribbon);
    cairo_fill(cr);
    // A closed lid overlaps the top of the body by 0.04 s. An open one is raised by 0.12 s before
    // it is tilted.
    double ly = open ? cy - h / 2 - s * 0.12 : cy - h / 2;
    cairo_save(cr);
    if (open) {
        // Moving the origin to the lid's left end, rotating and moving back turns the lid about
        // that end, so its right side swings up. The ribbon and bow drawn before the restore tilt
        // with it.
        cairo_translate(cr, cx - w / 2, ly + s * 0.1);
        cairo_rotate(cr, -0.35);
        cairo_translate(cr, -(cx - w / 2), -(ly + s * 0.1));
    }
    panel(cr, cx - w / 2 - s * 0.04, ly - s * 0.02, w + s * 0.08, s * 0.16, s * 0.04,
          lighter(box, 0.3), box, darker(box, 0.5), s * 0.025, false);
    cairo_rectangle(cr, cx - s * 0.06, ly - s * 0.02, s * 0.12, s * 0.16);
    setColor(cr, ribbon);
    cairo_fill(cr);
    for (int side = -1; side <= 1; side += 2) {
        cairo_save(cr);
        cairo_translate(cr, cx + side * s * 0.1, ly - s * 0.07);
        cairo_rotate(cr, side * 0.4);
        cairo_scale(cr, s * 0.12, s * 0.07);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        setColor(cr, ribbon);
        cairo_fill_preserve(cr);
        setColor(cr, hex(0xB08000));
        cairo_set_line_width(cr, s * 0.02);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // The glow is drawn last and without the tilt, so it shines over the lid and the box's
    // opening.
    if (open) radialGlow(cr, cx, cy - h / 2, s * 0.35, hex(0xFFF6A0, 0.8));
}

void drawTreasure(cairo_t* cr, double cx, double cy, double s, bool open) {
    Color wood = hex(0xB0652A);
    double w = s * 0.8, h = s * 0.42;
    // This glow goes down before the chest and so appears behind it, unlike the one in
    // drawGiftBox.
    if (open) radialGlow(cr, cx, cy - s * 0.05, s * 0.5, hex(0xFFF080, 0.9));
    panel(cr, cx - w / 2, cy - h / 2 + s * 0.12, w, h, s * 0.06, lighter(wood, 0.2),
          darker(wood, 0.2), darker(wood, 0.6), s * 0.03, false);
    if (open) {
        // Four coins in a row, with the second and fourth raised by 0.05 s so the heap looks
        // uneven. They take the place of the lid, which is drawn for the closed chest alone.
        for (int i = 0; i < 4; ++i)
            drawCoin(cr, cx - s * 0.22 + i * s * 0.15, cy - s * 0.02 - (i % 2) * s * 0.05, s * 0.1);
    } else {
        panel(cr, cx - w / 2, cy - h / 2 - s * 0.1, w, s * 0.26, s * 0.12, lighter(wood, 0.3), wood,
              darker(wood, 0.6), s * 0.03, false);
    }
    cairo_rectangle(cr, cx - w / 2 + s * 0.1, cy - h / 2 + s * 0.12, s * 0.06, h);
    cairo_rectangle(cr, cx + w / 2 - s * 0.16, cy - h / 2 + s * 0.12, s * 0.06, h);
    setColor(cr, hex(0xF0C040));
    cairo_fill(cr);
    // The lock comes last, on top of the bands, and is present on open chests too.
    drawLock(cr, cx, cy + s * 0.1, s * 0.25);
}

// A camera body with a lens that widens to the right. The play mark is centred on the body rather
// than on cx, hence its shift of 0.12 s to the left.
void drawVideoIcon(cairo_t* cr, double cx, double cy, double s, Color c) {
    panel(cr, cx - s * 0.45, cy - s * 0.3, s * 0.65, s * 0.6, s * 0.1, lighter(c, 0.2), c,
          darker(c, 0.5), s * 0.05, false);
    cairo_move_to(cr, cx + s * 0.2, cy - s * 0.05);
    cairo_line_to(cr, cx + s * 0.48, cy - s * 0.25);
    cairo_line_to(cr, cx + s * 0.48, cy + s * 0.25);
    cairo_line_to(cr, cx + s * 0.2, cy + s * 0.05);
    cairo_close_path(cr);
    setColor(cr, c);
    cairo_fill(cr);
    drawPlayTriangle(cr, cx - s * 0.12, cy, s * 0.3, hex(0xFFFFFF));
}

// Paired parts are drawn by loops in which side is -1 for the left and 1 for the right, so both
// sides stay mirrored. The horns come before the body, which covers their bases.
void drawMonster(cairo_t* cr, double cx, double cy, double s, Color body, bool horns) {
    cairo_save(cr);
    if (horns) {
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, cx + side * s * 0.18, cy - s * 0.28);
            cairo_line_to(cr, cx + side * s * 0.32, cy - s * 0.5);
            cairo_line_to(cr, cx + side * s * 0.3, cy - s * 0.22);
            cairo_close_path(cr);
            setColor(cr, hex(0xFFF0C0));
            cairo_fill_preserve(cr);
            setColor(cr, darker(body, 0.6));
            cairo_set_line_width(cr, s * 0.03);
            cairo_stroke(cr);
        }
    }
    // blob body
    cairo_move_to(cr, cx - s * 0.4, cy + s * 0.38);
    cairo_curve_to(cr, cx - s * 0.5, cy - s * 0.1, cx - s * 0.35, cy - s * 0.42, cx, cy - s * 0.42);
    cairo_curve_to(cr, cx + s * 0.35, cy - s * 0.42, cx + s * 0.5, cy - s * 0.1, cx + s * 0.4,
                   cy + s * 0.38);
    for (int i = 0; i < 4; ++i) {
        // Four scallops lead back along the bottom edge from right to left, each 0.2 s wide. They
        // end at -0.4 s, exactly where the outline began, so changing their number or width would
        // break the closed shape.
        double x0 = cx + s * 0.4 - i * s * 0.2;
        cairo_curve_to(cr, x0 - s * 0.03, cy + s * 0.46, x0 - s * 0.17, cy + s * 0.46, x0 - s * 0.2,
                       cy + s * 0.38);
    }
    cairo_close_path(cr);
    fillShaded(cr, cx, cy, s * 0.45, body);
    setColor(cr, darker(body, 0.6));
    cairo_set_line_width(cr, s * 0.04);
    cairo_stroke(cr);
    for (int side = -1; side <= 1; side += 2) {
        cairo_arc(cr, cx + side * s * 0.14, cy - s * 0.08, s * 0.11, 0, 2 * kPi);
        setColor(cr, hex(0xFFFFFF));
        cairo_fill_preserve(cr);
        setColor(cr, darker(body, 0.6));
        cairo_set_line_width(cr, s * 0.02);
        cairo_stroke(cr);
        // The pupil is 0.02 s nearer the middle than the white of the eye, and the glint another
        // 0.02 s, so the eyes look slightly inwards.
        cairo_arc(cr, cx + side * s * 0.12, cy - s * 0.06, s * 0.055, 0, 2 * kPi);
        setColor(cr, hex(0x101018));
        cairo_fill(cr);
        cairo_arc(cr, cx + side * s * 0.1, cy - s * 0.09, s * 0.02, 0, 2 * kPi);
        setColor(cr, hex(0xFFFFFF));
        cairo_fill(cr);
    }
    // The arc is the lower part of a circle, and closing the path adds a straight upper lip,
    // giving an open smile for the two teeth below.
    cairo_arc(cr, cx, cy + s * 0.12, s * 0.14, 0.15, kPi - 0.15);
    cairo_close_path(cr);
    setColor(cr, hex(0x5A1020));
    cairo_fill(cr);
    cairo_rectangle(cr, cx - s * 0.06, cy + s * 0.13, s * 0.05, s * 0.05);
    cairo_rectangle(cr, cx + s * 0.02, cy + s * 0.13, s * 0.05, s * 0.05);
    setColor(cr, hex(0xFFFFFF));
    cairo_fill(cr);
    cairo_restore(cr);
}

// The key lies along the x axis of rotated axes, with the ring on the left and the teeth at the
// right end.
void drawKey(cairo_t* cr, double cx, double cy, double s) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -0.7);
    Color gold = hex(0xFFC83A);
    cairo_arc(cr, -s * 0.22, 0, s * 0.2, 0, 2 * kPi);
    // The inner circle runs against the outer one. Under the default winding rule the two cancel,
    // so the fill leaves the ring's hole open; running both the same way would fill it.
    cairo_arc_negative(cr, -s * 0.22, 0, s * 0.09, 2 * kPi, 0);
    fillShaded(cr, -s * 0.22, 0, s * 0.2, gold);
    setColor(cr, hex(0x8A5A00));
    cairo_set_line_width(cr, s * 0.03);
    cairo_stroke(cr);
    cairo_rectangle(cr, -s * 0.04, -s * 0.05, s * 0.46, s * 0.1);
    cairo_rectangle(cr, s * 0.26, s * 0.03, s * 0.07, s * 0.13);
    cairo_rectangle(cr, s * 0.36, s * 0.03, s * 0.07, s * 0.1);
    setColor(cr, gold);
    cairo_fill_preserve(cr);
    setColor(cr, hex(0x8A5A00));
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Uses fixed coordinates for a 50 by 50 picture, with the glow touching all four sides. Any other
// position or size needs a transform set on the context first. The wings are drawn before the body
// and head and so lie behind them.
void drawFairy(cairo_t* cr) {
    radialGlow(cr, 25, 25, 25, hex(0xFFF4A0, 0.7));
    for (int s = -1; s <= 1; s += 2) {
        cairo_save(cr);
        cairo_translate(cr, 25 + s * 9, 20);
        cairo_rotate(cr, s * 0.6);
        cairo_scale(cr, 8, 13);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 0.8, 0.95, 1, 0.9);
        cairo_fill(cr);
    }
    cairo_arc(cr, 25, 28, 8, 0, 2 * kPi);
    setColor(cr, hex(0xFF8AC8));
    cairo_fill(cr);
    cairo_arc(cr, 25, 17, 6, 0, 2 * kPi);
    setColor(cr, hex(0xFFE0C4));
    cairo_fill(cr);
}

} // namespace orchard_content
