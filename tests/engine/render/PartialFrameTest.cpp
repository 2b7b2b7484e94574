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
#include <vector>

namespace grove {
namespace {

// The two outputs that keep their frame: OpenGL drawing into a kept copy,
// and a software window whose surface is the kept frame and which shows only
// the redrawn rectangle.
enum class Kept { OpenGl, SoftwareWindow };

std::unique_ptr<SdlRenderer> keptFrameRenderer(Kept kind) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SdlRenderer::Options options;
    options.mode = kind == Kept::OpenGl ? SdlRenderer::Mode::Offscreen : SdlRenderer::Mode::Window;
    options.accelerated = kind == Kept::OpenGl;
    options.widthPx = 300; // not the design's shape: margins and a fit scale
    options.heightPx = 420;
    if (kind == Kept::OpenGl) options.keepFrame = true;
    return SdlRenderer::create(options);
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
    auto wide = Sprite::createWithTexture(testsupport::solidTexture(700, 300, {90, 60, 30, 255}));
    wide->setPosition(200, 700);
    scene->addChild(wide.get());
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
}

INSTANTIATE_TEST_SUITE_P(Outputs, PartialFrame,
                         ::testing::Values(Kept::OpenGl, Kept::SoftwareWindow),
                         [](const auto& info) {
                             return info.param == Kept::OpenGl ? "OpenGl" : "SoftwareWindow";
                         });

// The software output cuts upright pictures to its edges itself: what shows
// must be the same part of the picture as OpenGL shows, not the whole picture
// squeezed into the visible part.
TEST(SoftwareEdgeCut, APictureLargerThanTheOutputShowsTheRightPart) {
    // Four quadrants; the sprite is scaled so its middle lands at (300, 500),
    // and its corners lie far outside the output.
    std::vector<uint8_t> px(64 * 64 * 4);
    const Color4B quadrant[4] = {
        {250, 0, 0, 255}, {0, 250, 0, 255}, {0, 0, 250, 255}, {250, 250, 0, 255}};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const Color4B c = quadrant[(y < 32 ? 0 : 2) + (x < 32 ? 0 : 1)];
            uint8_t* p = &px[(static_cast<size_t>(y) * 64 + x) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    auto texture = Texture::createFromPixels(64, 64, px.data());
    auto renderer = testsupport::headlessRenderer(SdlRenderer::Mode::Software);
    ASSERT_TRUE(renderer);
    Director director;
    director.setRenderer(renderer.get());
    auto scene = makeRef<Scene>();
    auto sprite = Sprite::createWithTexture(texture.get());
    sprite->setScale(20); // 1280 points across
    sprite->setPosition(300, 500);
    scene->addChild(sprite.get());
    director.runWithScene(scene.get());
    director.drawFrame();
    Image image;
    ASSERT_TRUE(renderer->readPixels(image));
    // Rows of the picture run top down; design y runs up.
    struct Probe {
        float x, y;
        Color4B expected;
    };
    for (const Probe& p :
         {Probe{280, 520, quadrant[0]}, Probe{320, 520, quadrant[1]}, Probe{280, 480, quadrant[2]},
          Probe{320, 480, quadrant[3]}, Probe{5, 795, quadrant[0]}, Probe{475, 5, quadrant[3]}})
        EXPECT_TRUE(testsupport::near(testsupport::atDesign(image, p.x, p.y), p.expected, 8))
            << "at " << p.x << "," << p.y << ": " << testsupport::atDesign(image, p.x, p.y);
}

} // namespace
} // namespace grove
