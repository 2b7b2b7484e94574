// A window keeps its last frame and redraws only the rectangle where the next
// one differs: the picture must be exactly what a whole redraw gives, through
// moves, a rotation, a fade, a picture swap and a clipped page.

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "tests/engine/render/RenderTestSupport.h"

#include <gtest/gtest.h>

namespace grove {
namespace {

std::unique_ptr<SdlRenderer> keptFrameRenderer() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SdlRenderer::Options options;
    options.mode = SdlRenderer::Mode::Offscreen;
    options.widthPx = 300; // not the design's shape: margins and a fit scale
    options.heightPx = 420;
    options.keepFrame = true;
    return SdlRenderer::create(options);
}

TEST(PartialFrame, RedrawingTheChangedRectangleGivesTheWholePicture) {
    auto renderer = keptFrameRenderer();
    if (!renderer) GTEST_SKIP() << "no offscreen OpenGL here";
    ASSERT_TRUE(renderer->keepsLastFrame());
    Director director;
    director.setRenderer(renderer.get());
    director.setDrawOnlyOnChange(true);

    auto scene = makeRef<Scene>();
    scene->addChild(LayerColor::create({30, 90, 60, 255}, 480, 800).get());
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
        director.drawFrame(); // the same state, drawn whole
        Image whole;
        ASSERT_TRUE(renderer->readPixels(whole));
        ASSERT_EQ(kept.rgba.size(), whole.rgba.size());
        size_t differing = 0;
        for (size_t p = 0; p < kept.rgba.size(); ++p)
            differing += kept.rgba[p] != whole.rgba[p] ? 1 : 0;
        EXPECT_EQ(differing, 0u) << "step " << i;
        director.requestRedraw(); // build the next partial frame on a known frame
        director.mainLoopStep(0);
    }
    EXPECT_GT(partial, 20);
}

} // namespace
} // namespace grove
