#pragma once
// Shared set-up for the drawing tests: headless renderers and made-up
// pictures. Every renderer here works with no display.

#include "engine/platform/Content.h"
#include "engine/render/Texture.h"
#include "engine/render/sdl/SdlRenderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace grove {

inline std::ostream& operator<<(std::ostream& os, const Color4B& c) {
    return os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

namespace testsupport {

inline std::unique_ptr<SdlRenderer> headlessRenderer(SdlRenderer::Mode mode, int w = 480,
                                                     int h = 800) {
    // No display is needed: the offscreen driver, or no video at all.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SdlRenderer::Options options;
    options.mode = mode;
    options.widthPx = w;
    options.heightPx = h;
    options.accelerated = mode != SdlRenderer::Mode::Software;
    return SdlRenderer::create(options);
}

inline const char* modeName(SdlRenderer::Mode mode) {
    return mode == SdlRenderer::Mode::Software ? "Software" : "OffscreenGL";
}

} // namespace testsupport

inline void PrintTo(SdlRenderer::Mode mode, std::ostream* os) {
    *os << testsupport::modeName(mode);
}

namespace testsupport {

inline RefPtr<Texture> solidTexture(int w, int h, Color4B c) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r;
        px[i + 1] = c.g;
        px[i + 2] = c.b;
        px[i + 3] = c.a;
    }
    return Texture::createFromPixels(w, h, px.data());
}

// Pixel of an output image at a design point (480 x 800 design space).
inline Color4B atDesign(const Image& image, float x, float y) {
    const int px = static_cast<int>(x * image.width / 480.f);
    const int py = static_cast<int>((800.f - y) * image.height / 800.f);
    return image.pixel(px, py);
}

inline bool near(Color4B a, Color4B b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

inline std::string fixtureDir() {
    return std::string(ORCHARD_TEST_FIXTURES) + "/render";
}

} // namespace testsupport
} // namespace grove
