// Clipping: drawing limited to a rectangle, nested clips intersecting, each
// render target with its own clips, and the erase blend honouring the clip
// on both back ends.
#include "RenderTestSupport.h"

#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"

namespace grove {
namespace {

using testsupport::atDesign;
using testsupport::near;

// Draws through the renderer's clip stack on one back end per run, then checks single pixels of
// the frame or of a render target. Pushes and pops must pair up, because a clip left on the stack
// would go on limiting later fills.
class Clip : public ::testing::TestWithParam<SdlRenderer::Mode> {
  protected:
    void SetUp() override {
        // Half the 480 x 800 design on each axis, so design 150..200 lands on output pixels
        // 75..100 and the probes go through atDesign.
        renderer = testsupport::headlessRenderer(GetParam(), 240, 400);
        if (!renderer) GTEST_SKIP() << "no renderer";
    }
    std::unique_ptr<SdlRenderer> renderer;
    const Color4B black{0, 0, 0, 255}, red{255, 0, 0, 255}, green{0, 255, 0, 255};
    const Rect screen{0, 0, 480, 800};
};

TEST_P(Clip, LimitsDrawingAndNestedClipsIntersect) {
    RefPtr<RenderTexture> rt = RenderTexture::create(100, 100);
    rt->setClearColor(green);
    rt->setPosition(400, 700);
    renderer->beginFrame(black);
    renderer->pushClip({100, 100, 100, 100});
    renderer->pushClip({150, 150, 100, 100}); // leaves 150..200 on both axes
    renderer->fillRect(Affine::identity(), screen, red);
    // A target pushed inside starts unclipped; the clip is back after it.
    ASSERT_TRUE(rt->begin(*renderer));
    // Read between begin and end, so this is the target's own picture. Its green clear must reach
    // both corners although the outer clips are still pushed.
    Image inside;
    ASSERT_TRUE(renderer->readPixels(inside));
    rt->end(*renderer);
    // Spans the full width up to y 160, but the restored clip leaves only 150..200 by 150..160:
    // (155, 155) turns green while (175, 175) stays red.
    renderer->fillRect(Affine::identity(), {0, 0, 480, 160}, green);
    renderer->popClip();
    renderer->popClip();
    // Lies outside both earlier clips, so it shows only if the two pops really lifted them.
    renderer->fillRect(Affine::identity(), {300, 300, 20, 20}, green);
    renderer->pushClip({0, 0, 10, 10});
    renderer->pushClip({20, 20, 10, 10}); // no overlap: draws nothing
    renderer->fillRect(Affine::identity(), screen, red);
    renderer->popClip();
    renderer->popClip();
    Image frame;
    ASSERT_TRUE(renderer->readPixels(frame));
    renderer->endFrame();

    EXPECT_TRUE(near(inside.pixel(10, 10), green)) << inside.pixel(10, 10);
    EXPECT_TRUE(near(inside.pixel(90, 90), green)) << inside.pixel(90, 90);
    // (125, 125) is inside the first clip only and (225, 225) inside the second only, so black at
    // both proves an intersection. (400, 700) is black because the target is never drawn to the
    // screen.
    struct Probe {
        float x, y;
        Color4B expected;
    } probes[] = {{175, 175, red},   {155, 155, green}, {125, 125, black},
                  {225, 225, black}, {175, 205, black}, {310, 310, green},
                  {5, 5, black},     {25, 25, black},   {400, 700, black}};
    for (const Probe& p : probes) {
        EXPECT_TRUE(near(atDesign(frame, p.x, p.y), p.expected))
            << "(" << p.x << "," << p.y << ") " << atDesign(frame, p.x, p.y);
    }
}

TEST_P(Clip, EraseStaysInsideTheClip) {
    RefPtr<RenderTexture> overlay = RenderTexture::create(100, 100);
    // Centred at half its size, so world and target coordinates agree and the clip and light
    // numbers below apply to both.
    overlay->setPosition(50, 50);
    overlay->setClearColor({0, 0, 0, 200});
    RefPtr<Sprite> light =
        Sprite::createWithTexture(testsupport::solidTexture(40, 40, {255, 255, 255, 255}));
    light->setPosition(50, 50); // covers 30..70
    light->setBlendMode(BlendMode::Erase);
    renderer->beginFrame(black);
    ASSERT_TRUE(overlay->begin(*renderer));
    // Pushed after begin, since a target does not inherit clips set before it.
    renderer->pushClip({0, 0, 50, 100}); // the left half only
    light->visit(*renderer, overlay->getWorldToTargetTransform(), 255);
    renderer->popClip();
    Image target;
    ASSERT_TRUE(renderer->readPixels(target));
    overlay->end(*renderer);
    renderer->endFrame();
    // x 40 is under both light and clip and is erased; 60 is under the light but clipped off; 20
    // is in the clip but beyond the light.
    EXPECT_EQ(target.pixel(40, 50).a, 0);
    EXPECT_EQ(target.pixel(60, 50).a, 200);
    EXPECT_EQ(target.pixel(20, 50).a, 200);
}

INSTANTIATE_TEST_SUITE_P(
    Backends, Clip, ::testing::Values(SdlRenderer::Mode::Offscreen, SdlRenderer::Mode::Software),
    [](const auto& info) { return std::string(testsupport::modeName(info.param)); });

} // namespace
} // namespace grove
