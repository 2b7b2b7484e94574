// The specials' marks read without colour: a bee on its fruit, the fruit on its
// bomb and the line mark beside its fruit each stand out in luminance from
// what they border, on every fruit kind and in both picture sets.
//
// The measure (edge contrast): each pixel where the mark is what shows, next to
// the layer under it, is compared in luminance (Rec. 709 weights on the stored
// values) with the mean of the under layer's pixels within 2 pixels; the mean
// of those differences, over the whole rim, as a fraction of full scale. An
// outline the eye can follow in grayscale needs a step of a fifth of the range.

#include "tools/gen/PictureKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using namespace orchard_content;
using namespace orchard_content::pictures;
using Layer = std::function<void(cairo_t*)>;

constexpr double kReadableContrast = 0.2;

struct Pixels {
    int w = 0, h = 0;
    std::vector<double> alpha, luma; // luma of the unpremultiplied colour, 0..255
};

Pixels pixelsOf(const Image& img) {
    cairo_surface_flush(img.surface());
    Pixels p;
    p.w = cairo_image_surface_get_width(img.surface());
    p.h = cairo_image_surface_get_height(img.surface());
    const int stride = cairo_image_surface_get_stride(img.surface());
    const unsigned char* d = cairo_image_surface_get_data(img.surface());
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const unsigned char* q = d + y * stride + x * 4; // native ARGB32: B, G, R, A
            const double a = q[3];
            p.alpha.push_back(a);
            p.luma.push_back(a > 0 ? (0.2126 * q[2] + 0.7152 * q[1] + 0.0722 * q[0]) * 255 / a : 0);
        }
    return p;
}

// Edge contrast of `mark` against `under` in a size x size frame; the mark is
// drawn over the under layer, or behind it (then it shows only where the under
// layer is clear). -1 when the two never meet.
double edgeContrast(int size, const Layer& under, const Layer& mark, bool behind) {
    Image u(size, size), m(size, size), both(size, size);
    under(u.cr());
    mark(m.cr());
    (behind ? mark : under)(both.cr());
    (behind ? under : mark)(both.cr());
    const Pixels pu = pixelsOf(u), pm = pixelsOf(m), pb = pixelsOf(both);
    const int w = pb.w, h = pb.h;
    std::vector<char> markShows(w * h), underShows(w * h);
    for (int i = 0; i < w * h; ++i) {
        markShows[i] = pm.alpha[i] > 128 && (!behind || pu.alpha[i] <= 128);
        underShows[i] = pu.alpha[i] > 128 && !markShows[i];
    }
    double sum = 0;
    int rim = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!markShows[y * w + x]) continue;
            double near = 0;
            int n = 0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h || !underShows[ny * w + nx])
                        continue;
                    near += pb.luma[ny * w + nx];
                    ++n;
                }
            if (n == 0) continue;
            sum += std::abs(pb.luma[y * w + x] - near / n);
            ++rim;
        }
    return rim == 0 ? -1 : sum / rim / 255;
}

Layer disc(double cx, double r, double grey) {
    return [=](cairo_t* cr) {
        cairo_arc(cr, cx, 20, r, 0, 2 * kPi);
        cairo_set_source_rgb(cr, grey, grey, grey);
        cairo_fill(cr);
    };
}

TEST(OverlayContrast, TheMeasureSeesAStepInLuminanceAndNotAChangeOfHueAlone) {
    setDrawScale(1);
    EXPECT_GT(edgeContrast(40, disc(20, 16, 0), disc(26, 6, 1), false), 0.8);
    EXPECT_NEAR(edgeContrast(40, disc(20, 16, 0.5), disc(26, 6, 0.5), false), 0.0, 0.01);
    // Red on a green of the same luminance: plain in colour, gone in grayscale.
    const Layer green = [](cairo_t* cr) {
        cairo_arc(cr, 20, 20, 16, 0, 2 * kPi);
        cairo_set_source_rgb(cr, 0.1, 0.43, 0.1);
        cairo_fill(cr);
    };
    const Layer red = [](cairo_t* cr) {
        cairo_arc(cr, 26, 20, 6, 0, 2 * kPi);
        cairo_set_source_rgb(cr, 1, 0.13, 0.1);
        cairo_fill(cr);
    };
    EXPECT_LT(edgeContrast(40, green, red, false), 0.05);
    // A mark behind a fruit shows only around it; one hidden entirely never meets it.
    EXPECT_GT(edgeContrast(40, disc(20, 8, 0), disc(20, 14, 1), true), 0.7);
    EXPECT_EQ(edgeContrast(40, disc(20, 14, 0), disc(20, 6, 1), true), -1);
}

TEST(OverlayContrast, SpecialsReadInGrayscaleOnEveryKindInBothSets) {
    for (int scale : {1, 2}) {
        setDrawScale(scale);
        const Image marks[] = {lineMarkPic(false), lineMarkPic(true)};
        for (int kind = 1; kind <= 6; ++kind) {
            SCOPED_TRACE("kind " + std::to_string(kind) + ", scale " + std::to_string(scale));
            // The bee sits on its fruit (beside the small orange it may not touch it at all).
            const double bee = edgeContrast(
                58, [kind](cairo_t* cr) { beeFruitLayer(cr, kind); }, beeLayer, false);
            if (bee >= 0) {
                EXPECT_GE(bee, kReadableContrast) << "bee";
            }
            const double bomb = edgeContrast(
                58, [kind](cairo_t* cr) { bombShellLayer(cr, kind); },
                [kind](cairo_t* cr) { bombFruitLayer(cr, kind); }, false);
            EXPECT_GE(bomb, kReadableContrast) << "the fruit on the bomb";
            // As the board shows a line fruit: the mark at 0.8 behind the cell's fruit.
            const Image fruit = fruitPic(kind);
            for (const Image& mark : marks) {
                const double line = edgeContrast(
                    100,
                    [&](cairo_t* cr) {
                        cairo_set_source_surface(cr, fruit.surface(), 21, 21);
                        cairo_paint(cr);
                    },
                    [&](cairo_t* cr) {
                        cairo_save(cr);
                        cairo_translate(cr, 50, 50);
                        cairo_scale(cr, 0.8, 0.8);
                        cairo_set_source_surface(cr, mark.surface(), -mark.width() / 2.0,
                                                 -mark.height() / 2.0);
                        cairo_paint(cr);
                        cairo_restore(cr);
                    },
                    true);
                EXPECT_GE(line, kReadableContrast) << "line mark " << mark.width();
            }
        }
    }
    setDrawScale(1);
}

} // namespace
