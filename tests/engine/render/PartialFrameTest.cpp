// A window keeps its last frame and redraws only the rectangle where the next
// one differs: the picture must be exactly what a whole redraw gives, through
// moves, a rotation, a fade, a picture swap and a clipped page, and a software
// window must show it.

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace grove {
namespace {

// The two outputs that keep their frame: OpenGL drawing into a kept copy,
// and a software window whose surface is the kept frame and which shows only
// the redrawn rectangle.
enum class Kept { OpenGl, SoftwareWindow };

std::unique_ptr<SdlRenderer> keptFrameRenderer(Kept kind, int widthPx = 300, int heightPx = 420) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SdlRenderer::Options options;
    options.mode = kind == Kept::OpenGl ? SdlRenderer::Mode::Offscreen : SdlRenderer::Mode::Window;
    options.accelerated = kind == Kept::OpenGl;
    options.widthPx = widthPx; // 300 x 420: not the design's shape, so margins and a fit scale
    options.heightPx = heightPx;
    if (kind == Kept::OpenGl) options.keepFrame = true;
    return SdlRenderer::create(options);
}

// Stripes and a gradient: a picture scaled or cut one texel off shows it.
RefPtr<Texture> patternTexture(int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = static_cast<uint8_t>((x / 3) % 2 ? 230 : 20);
            p[1] = static_cast<uint8_t>(y * 255 / h);
            p[2] = static_cast<uint8_t>((x + y) % 7 * 30);
            p[3] = static_cast<uint8_t>(x % 11 == 0 ? 120 : 255);
        }
    return Texture::createFromPixels(w, h, px.data());
}

size_t differingBytes(const Image& a, const Image& b) {
    if (a.rgba.size() != b.rgba.size()) return SIZE_MAX;
    size_t differing = 0;
    for (size_t p = 0; p < a.rgba.size(); ++p)
        differing += a.rgba[p] != b.rgba[p] ? 1 : 0;
    return differing;
}

class PartialFrame : public ::testing::TestWithParam<Kept> {};

TEST_P(PartialFrame, RedrawingTheChangedRectangleGivesTheWholePicture) {
    auto renderer = keptFrameRenderer(GetParam());
    if (!renderer) GTEST_SKIP() << "no offscreen video here";
    ASSERT_TRUE(renderer->keepsLastFrame());
    Director director;
    director.setRenderer(renderer.get());
    director.setDrawOnlyOnChange(true);

    auto scene = makeRef<Scene>();
    scene->addChild(LayerColor::create({30, 90, 60, 255}, 480, 800).get());
    // A picture reaching past the output's edges, as large backgrounds do.
    auto wide = Sprite::createWithTexture(patternTexture(700, 300));
    wide->setPosition(200, 700);
    scene->addChild(wide.get());
    // A patterned picture that breathes, mirrored, as the menu's logo does,
    // with the red one passing under it. Only the software window: OpenGL
    // shades a scale change smaller than a pixel that a partial frame has
    // not redrawn yet, while the software window draws such a picture as a
    // copy scaled to whole pixels.
    auto logo = Sprite::createWithTexture(patternTexture(240, 150));
    logo->setPosition(260, 450);
    logo->setFlippedX(true);
    if (GetParam() == Kept::SoftwareWindow) scene->addChild(logo.get(), 1);
    auto red = Sprite::createWithTexture(testsupport::solidTexture(40, 30, {220, 40, 40, 255}));
    red->setPosition(120, 600);
    scene->addChild(red.get(), 1);
    auto blue = Sprite::createWithTexture(testsupport::solidTexture(60, 60, {40, 40, 220, 200}));
    blue->setPosition(300, 300);
    scene->addChild(blue.get(), 2);
    auto clipped = LayerColor::create({250, 250, 0, 255}, 100, 40);
    clipped->setPosition(200, 100);
    scene->addChild(clipped.get(), 3);
    director.runWithScene(scene.get());

    red->runAction(MoveBy::create(0.5f, {200, -150}).get());
    blue->runAction(Spawn::create(RotateBy::create(0.5f, 75), FadeTo::create(0.5f, 60)).get());
    logo->runAction(ScaleTo::create(0.6f, 1.13f, 0.9f).get());
    auto other = testsupport::solidTexture(20, 50, {250, 250, 250, 255});

    int partial = 0;
    for (int i = 0; i < 40; ++i) {
        if (i == 20) red->setTexture(other.get());
        if (i == 25) clipped->setPositionX(240);
        director.mainLoopStep(1.0f / 60);
        if (!director.didDrawLastStep()) continue;
        partial += renderer->lastFrameWasPartial() ? 1 : 0;
        Image kept;
        ASSERT_TRUE(renderer->readPixels(kept));
        if (GetParam() == Kept::SoftwareWindow) {
            // The window was given the redrawn rectangle: it shows the frame.
            Image shown;
            ASSERT_TRUE(renderer->readWindowPixels(shown));
            EXPECT_EQ(differingBytes(shown, kept), 0u) << "window, step " << i;
        }
        director.drawFrame(); // the same state, drawn whole
        Image whole;
        ASSERT_TRUE(renderer->readPixels(whole));
        EXPECT_EQ(differingBytes(kept, whole), 0u) << "step " << i;
        director.requestRedraw(); // build the next partial frame on a known frame
        director.mainLoopStep(0);
    }
    EXPECT_GT(partial, 20);
    // The software window drew the large pictures as copies scaled to size,
    // and lets those of the breathing picture's past sizes go in time.
    if (GetParam() == Kept::SoftwareWindow) {
        EXPECT_GT(renderer->scaledCopyCount(), 2u);
        for (int i = 0; i < 130; ++i) {
            director.requestRedraw();
            director.mainLoopStep(0);
        }
        EXPECT_LE(renderer->scaledCopyCount(), 2u); // the wide picture and the logo now
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, PartialFrame,
                         ::testing::Values(Kept::OpenGl, Kept::SoftwareWindow),
                         [](const auto& info) {
                             return info.param == Kept::OpenGl ? "OpenGl" : "SoftwareWindow";
                         });

// The software outputs cut upright pictures to their edges, and a software
// window draws them as copies scaled to size: what shows must be the same
// part of the picture, the right way round, as OpenGL shows, not the whole
// picture squeezed into the visible part.
struct EdgeCase {
    const char* name;
    bool window;
    bool flipX, flipY;
    float scale; // 20: the picture's corners lie far outside the output
    uint8_t opacity = 255;
};

class SoftwareEdgeCut : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(SoftwareEdgeCut, APictureShowsTheRightPartTheRightWayRound) {
    const EdgeCase& c = GetParam();
    // Four quadrants; the sprite's middle lands at (300, 500).
    std::vector<uint8_t> px(64 * 64 * 4);
    const Color4B quadrant[4] = {
        {250, 0, 0, 255}, {0, 250, 0, 255}, {0, 0, 250, 255}, {250, 250, 0, 255}};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const Color4B q = quadrant[(y < 32 ? 0 : 2) + (x < 32 ? 0 : 1)];
            uint8_t* p = &px[(static_cast<size_t>(y) * 64 + x) * 4];
            p[0] = q.r, p[1] = q.g, p[2] = q.b, p[3] = q.a;
        }
    auto texture = Texture::createFromPixels(64, 64, px.data());
    // The design's size, so the probes need no fit.
    auto renderer = c.window ? keptFrameRenderer(Kept::SoftwareWindow, 480, 800)
                             : testsupport::headlessRenderer(SdlRenderer::Mode::Software);
    if (!renderer) GTEST_SKIP() << "no offscreen video here";
    Director director;
    director.setRenderer(renderer.get());
    auto scene = makeRef<Scene>();
    auto sprite = Sprite::createWithTexture(texture.get());
    sprite->setScale(c.scale);
    sprite->setFlippedX(c.flipX);
    sprite->setFlippedY(c.flipY);
    sprite->setPosition(300, 500);
    sprite->setOpacity(c.opacity);
    scene->addChild(sprite.get());
    director.runWithScene(scene.get());
    director.drawFrame();
    Image image;
    ASSERT_TRUE(renderer->readPixels(image));
    // Rows of the picture run top down; design y runs up. Over black.
    auto expected = [&](bool left, bool top) {
        if (c.flipX) left = !left;
        if (c.flipY) top = !top;
        const Color4B q = quadrant[(top ? 0 : 2) + (left ? 0 : 1)];
        auto faded = [&](uint8_t v) { return static_cast<uint8_t>(v * c.opacity / 255); };
        return Color4B{faded(q.r), faded(q.g), faded(q.b), 255};
    };
    struct Probe {
        float x, y;
        bool left, top;
    };
    std::vector<Probe> probes = {{280, 520, true, true},
                                 {320, 520, false, true},
                                 {280, 480, true, false},
                                 {320, 480, false, false}};
    if (c.scale >= 20) {
        probes.push_back({5, 795, true, true});
        probes.push_back({475, 5, false, false});
    }
    for (const Probe& p : probes)
        EXPECT_TRUE(
            testsupport::near(testsupport::atDesign(image, p.x, p.y), expected(p.left, p.top), 8))
            << "at " << p.x << "," << p.y << ": " << testsupport::atDesign(image, p.x, p.y);
    if (c.window) {
        EXPECT_GT(renderer->scaledCopyCount(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SoftwareEdgeCut,
                         ::testing::Values(EdgeCase{"Software", false, false, false, 20},
                                           EdgeCase{"SoftwareMirrored", false, true, true, 3},
                                           EdgeCase{"Window", true, false, false, 20},
                                           EdgeCase{"WindowMirroredAcross", true, true, false, 20},
                                           EdgeCase{"WindowMirroredUpDown", true, false, true, 3},
                                           EdgeCase{"WindowMirroredBoth", true, true, true, 3},
                                           EdgeCase{"SoftwareFaded", false, false, false, 3, 128},
                                           EdgeCase{"WindowFaded", true, false, false, 3, 128}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace grove
