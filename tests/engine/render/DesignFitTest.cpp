// The design rectangle on outputs of any shape: one uniform scale, the
// largest that fits, centred; pointer positions map back through the same
// fit; the margins show the backdrop, never the clear colour.
#include "RenderTestSupport.h"

#include "engine/core/Director.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/render/TextureCache.h"

namespace grove {
namespace {

using testsupport::near;

struct FitCase {
    int w, h;
    float scale, left, top;
};

class DesignFitCases : public ::testing::TestWithParam<FitCase> {};

TEST_P(DesignFitCases, ScalesUniformlyAndCentres) {
    const FitCase c = GetParam();
    const Size design{480, 800};
    const DesignFit fit = DesignFit::of(design, c.w, c.h);
    EXPECT_FLOAT_EQ(fit.scale, c.scale);
    EXPECT_FLOAT_EQ(fit.leftPx, c.left);
    EXPECT_FLOAT_EQ(fit.topPx, c.top);
    if (c.w == 0) return; // nothing to map onto yet
    // Corners of the design land inside the output, and come back.
    const Vec2 topLeft = fit.toOutput(design, {0, 800});
    const Vec2 bottomRight = fit.toOutput(design, {480, 0});
    EXPECT_GE(topLeft.x, 0);
    EXPECT_GE(topLeft.y, 0);
    EXPECT_LE(bottomRight.x, c.w + 0.01f);
    EXPECT_LE(bottomRight.y, c.h + 0.01f);
    const Vec2 back = fit.toDesign(design, bottomRight.x, bottomRight.y);
    EXPECT_NEAR(back.x, 480, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Outputs, DesignFitCases,
                         ::testing::Values(FitCase{480, 800, 1, 0, 0},       // the design size
                                           FitCase{800, 600, 0.75f, 220, 0}, // wide: side margins
                                           FitCase{1920, 1080, 1.35f, 636, 0},
                                           FitCase{480, 1000, 1, 0, 100}, // tall: top and bottom
                                           FitCase{960, 1600, 2, 0, 0},   // HiDPI twice
                                           FitCase{0, 0, 1, 0, 0}));      // no output yet

class DesignFitDrawing : public ::testing::TestWithParam<SdlRenderer::Mode> {};

// A wide output: the scene fills the centred 3:5 rectangle, the margins show
// the backdrop, and a click in the window lands on the design point drawn
// under it.
TEST_P(DesignFitDrawing, WideOutputKeepsProportionsWithTheBackdropInTheMargins) {
    auto renderer = testsupport::headlessRenderer(GetParam(), 800, 600);
    if (!renderer) GTEST_SKIP() << "no renderer";
    const Color4B red{255, 0, 0, 255}, blue{0, 0, 255, 255}, grey{90, 90, 90, 255};
    Director director;
    director.setRenderer(renderer.get());
    TextureCache::getInstance()->addTexture("test-backdrop.png",
                                            testsupport::solidTexture(4, 4, grey).get());
    director.setBackdrop("test-backdrop.png", {255, 255, 255, 255});
    auto scene = Scene::create();
    auto layer = LayerColor::create(red, 480, 800);
    scene->addChild(layer.get());
    // A marker in the design's top-right corner.
    auto marker = LayerColor::create(blue, 40, 40);
    marker->setPosition(440, 760);
    scene->addChild(marker.get());
    director.runWithScene(scene.get());
    director.mainLoopStep(1.0f / 60);

    // The shake moves the screen; what it uncovers is the backdrop too.
    layer->setPosition(-20, 0);
    director.drawFrame();
    Image frame;
    ASSERT_TRUE(renderer->readPixels(frame)); // the last frame stays readable
    // Design 480 x 800 -> 360 x 600 at x 220..580.
    EXPECT_TRUE(near(frame.pixel(100, 300), grey)) << frame.pixel(100, 300);
    EXPECT_TRUE(near(frame.pixel(700, 300), grey)) << frame.pixel(700, 300);
    EXPECT_TRUE(near(frame.pixel(300, 300), red)) << frame.pixel(300, 300);
    EXPECT_TRUE(near(frame.pixel(570, 300), grey))
        << "uncovered by the move: " << frame.pixel(570, 300);
    EXPECT_TRUE(near(frame.pixel(575, 5), blue)) << frame.pixel(575, 5);
    EXPECT_TRUE(near(frame.pixel(585, 5), grey)) << "the marker is clipped to the design";

    const Vec2 click = renderer->windowToDesign(575, 5);
    EXPECT_NEAR(click.x, (575 - 220) / 0.75f, 0.5f);
    EXPECT_NEAR(click.y, 800 - 5 / 0.75f, 0.5f);
    TextureCache::getInstance()->removeTextureForKey("test-backdrop.png");
    director.setRenderer(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Backends, DesignFitDrawing,
                         ::testing::Values(SdlRenderer::Mode::Software,
                                           SdlRenderer::Mode::Offscreen),
                         [](const auto& info) { return testsupport::modeName(info.param); });

} // namespace
} // namespace grove
