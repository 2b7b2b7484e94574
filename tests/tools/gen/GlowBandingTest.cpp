// Glows without bands. A faint glow drawn as an 8-bit gradient is a staircase: each alpha
// level holds for several pixels, then steps to the next, and scaled up in the game the
// steps show as rings. The measure: the glow's mean alpha over each ring one unit wide,
// against the mean of the exact fall-off over the same pixels. An 8-bit gradient is off by
// up to half a level in the middle of each step; the drawing kit's dithered glows follow the
// fall-off to a small fraction of a level at every distance (so their look is unchanged).

#include "tools/gen/Draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using namespace orchard_content;

constexpr double kPi = 3.14159265358979323846;

// The fixture: a faint, wide glow (a tenth of full alpha over 200 units: one 8-bit level
// every 8 units).
constexpr int kSize = 420;
constexpr double kCentre = 210, kRadius = 200, kAlpha = 0.1;
constexpr int kRays = 12;

// The largest gap, in alpha levels, between the ring means of the picture and of the exact
// glow (alpha * (1 - distance / radius)), over the pixels `counts` admits, from firstRing out.
double staircaseError(const Image& img, const std::function<bool(double, double)>& counts,
                      int firstRing = 0) {
    cairo_surface_flush(img.surface());
    const unsigned char* d = cairo_image_surface_get_data(img.surface());
    const int stride = cairo_image_surface_get_stride(img.surface());
    const int s = img.scale(), px = kSize * s;
    const int rings = static_cast<int>(kRadius) - 2; // the antialiased rim left out
    std::vector<double> drawn(rings), exact(rings), n(rings);
    for (int y = 0; y < px; ++y)
        for (int x = 0; x < px; ++x) {
            const double ux = (x + 0.5) / s - kCentre, uy = (y + 0.5) / s - kCentre;
            const double dist = std::hypot(ux, uy);
            const int ring = static_cast<int>(dist);
            if (ring < firstRing || ring >= rings || !counts(ux, uy)) continue;
            drawn[ring] += d[y * stride + x * 4 + 3];
            exact[ring] += 255 * kAlpha * (1 - dist / kRadius);
            n[ring] += 1;
        }
    double worst = 0;
    for (int ring = 0; ring < rings; ++ring)
        if (n[ring] > 0) worst = std::max(worst, std::abs(drawn[ring] - exact[ring]) / n[ring]);
    return worst;
}

Image drawn(int scale, const std::function<void(cairo_t*)>& draw) {
    setDrawScale(scale);
    Image img(kSize, kSize);
    draw(img.cr());
    setDrawScale(1);
    return img;
}

// The same glow as a plain 8-bit Cairo gradient: the way that bands.
void plainGradientGlow(cairo_t* cr) {
    cairo_pattern_t* g =
        cairo_pattern_create_radial(kCentre, kCentre, 0, kCentre, kCentre, kRadius);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, kAlpha);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, kCentre, kCentre, kRadius, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

bool everywhere(double, double) {
    return true;
}

// Inside the middle half of a ray (ray i spans 0.8 pi / kRays from 2 pi i / kRays).
bool midRay(double x, double y) {
    const double step = 2 * kPi / kRays, width = kPi / kRays * 0.8;
    const double a = std::fmod(std::atan2(y, x) + 2 * kPi, step);
    return a > width * 0.25 && a < width * 0.75;
}

TEST(GlowBanding, APlainGradientIsAStaircaseAndTheKitsGlowsAreNot) {
    for (int scale : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        EXPECT_GT(staircaseError(drawn(scale, plainGradientGlow), everywhere), 0.3) << "fixture";
        const Image glow = drawn(scale, [](cairo_t* cr) {
            radialGlow(cr, kCentre, kCentre, kRadius, hex(0xFFFFFF, kAlpha));
        });
        EXPECT_LT(staircaseError(glow, everywhere), 0.15) << "radialGlow";
        const Image rays = drawn(scale, [](cairo_t* cr) {
            sunRays(cr, kCentre, kCentre, kRadius, kRays, hex(0xFFFFFF, kAlpha));
        });
        // From where the middle of a ray is some pixels wide.
        EXPECT_LT(staircaseError(rays, midRay, 30), 0.15) << "sunRays";
    }
}

TEST(GlowBanding, AnOvalGlowEndsInsideItsBox) {
    // A wide glow in a wide picture fades to nothing before the picture's edges (one cut off
    // there shows as a faint rectangle).
    Image img(420, 220);
    ovalGlow(img.cr(), 210, 110, 208, 108, hex(0xFFFFFF, 0.5));
    cairo_surface_flush(img.surface());
    const unsigned char* d = cairo_image_surface_get_data(img.surface());
    const int stride = cairo_image_surface_get_stride(img.surface());
    int edgeMax = 0;
    for (int x = 0; x < 420; ++x)
        edgeMax = std::max({edgeMax, int(d[x * 4 + 3]), int(d[219 * stride + x * 4 + 3])});
    for (int y = 0; y < 220; ++y)
        edgeMax = std::max({edgeMax, int(d[y * stride + 3]), int(d[y * stride + 419 * 4 + 3])});
    EXPECT_LE(edgeMax, 1);
    EXPECT_NEAR(d[110 * stride + 210 * 4 + 3], 127, 2); // full strength at the centre
}

} // namespace
