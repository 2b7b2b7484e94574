// The erase blend must give the same pixels on the GPU back end and on the
// software one (where it runs on the CPU).
#include "RenderTestSupport.h"

#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"

namespace grove {
namespace {

using testsupport::atDesign;
using testsupport::near;

class EraseBlend : public ::testing::TestWithParam<SdlRenderer::Mode> {
  protected:
    void SetUp() override {
        renderer = testsupport::headlessRenderer(GetParam());
        if (!renderer) GTEST_SKIP() << "no " << testsupport::modeName(GetParam()) << " renderer";
    }
    std::unique_ptr<SdlRenderer> renderer;
};

TEST_P(EraseBlend, ErasesTheTargetWhereTheSourceIsOpaqueAndKeepsTheRest) {
    EXPECT_EQ(renderer->hasDeviceErase(), GetParam() != SdlRenderer::Mode::Software);

    // Overlay like the booster one: black at 70%, with a light punched in it.
    RefPtr<RenderTexture> overlay = RenderTexture::create(480, 800);
    overlay->setPosition(240, 400);
    overlay->setClearColor({0, 0, 0, 178});
    // Left half of the light fully opaque, right half half-transparent.
    std::vector<uint8_t> px(40 * 40 * 4, 255);
    for (int y = 0; y < 40; ++y)
        for (int x = 20; x < 40; ++x)
            px[(y * 40 + x) * 4 + 3] = 128;
    RefPtr<Texture> lightPicture = Texture::createFromPixels(40, 40, px.data());
    RefPtr<Sprite> light = Sprite::createWithTexture(lightPicture);
    light->setPosition(100, 200);
    light->setBlendMode(BlendMode::Erase);

    renderer->beginFrame({255, 0, 0, 255});
    ASSERT_TRUE(overlay->begin(*renderer));
    light->visit(*renderer, overlay->getWorldToTargetTransform(), 255);
    Image target;
    ASSERT_TRUE(renderer->readPixels(target));
    overlay->end(*renderer);
    overlay->visit(*renderer, Affine::identity(), 255);
    Image screen;
    ASSERT_TRUE(renderer->readPixels(screen));
    renderer->endFrame();

    ASSERT_EQ(target.width, 480);
    ASSERT_EQ(target.height, 800);
    // Inside the opaque half: fully transparent. Inside the half-alpha half:
    // the overlay keeps half its alpha. Elsewhere: untouched.
    EXPECT_EQ(atDesign(target, 90, 200).a, 0) << atDesign(target, 90, 200);
    EXPECT_NEAR(atDesign(target, 110, 200).a, 178 * 127 / 255, 3) << atDesign(target, 110, 200);
    EXPECT_NEAR(atDesign(target, 140, 200).a, 178, 2);
    EXPECT_NEAR(atDesign(target, 100, 240).a, 178, 2);

    // On screen the red background shows through the hole and is dimmed
    // elsewhere.
    EXPECT_TRUE(near(atDesign(screen, 90, 200), {255, 0, 0, 255})) << atDesign(screen, 90, 200);
    const Color4B dimmed = atDesign(screen, 300, 600);
    EXPECT_NEAR(dimmed.r, 255 * (255 - 178) / 255, 3) << dimmed;
    EXPECT_EQ(dimmed.g, 0);
}

TEST_P(EraseBlend, OverlayIsClearedOncePerFrameBeforeTheFirstDrawing) {
    RefPtr<RenderTexture> overlay = RenderTexture::create(100, 100);
    overlay->setPosition(50, 50);
    overlay->setClearColor({0, 0, 0, 200});
    RefPtr<Sprite> light =
        Sprite::createWithTexture(testsupport::solidTexture(10, 10, {255, 255, 255, 255}));
    light->setBlendMode(BlendMode::Erase);

    for (int frame = 0; frame < 2; ++frame) {
        renderer->beginFrame({0, 0, 0, 255});
        // Two lights in a frame: the second must not clear the first's hole.
        // (The second goes through drawNodeInto, which must place it alike.)
        light->setPosition(20 + frame * 5, 50);
        ASSERT_TRUE(overlay->begin(*renderer));
        light->visit(*renderer, overlay->getWorldToTargetTransform(), 255);
        overlay->end(*renderer);
        light->setPosition(60 + frame * 5, 50);
        overlay->drawNodeInto(*renderer, light);
        ASSERT_TRUE(overlay->begin(*renderer));
        Image target;
        ASSERT_TRUE(renderer->readPixels(target));
        overlay->end(*renderer);
        renderer->endFrame();
        const int shift = frame * 5;
        EXPECT_EQ(target.pixel(20 + shift, 50).a, 0) << "frame " << frame;
        EXPECT_EQ(target.pixel(60 + shift, 50).a, 0) << "frame " << frame;
        // Last frame's holes are gone: the overlay was cleared.
        if (frame == 1) {
            EXPECT_EQ(target.pixel(16, 50).a, 200);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, EraseBlend,
                         ::testing::Values(SdlRenderer::Mode::Offscreen,
                                           SdlRenderer::Mode::Software),
                         [](const auto& info) {
                             return std::string(testsupport::modeName(info.param));
                         });

} // namespace
} // namespace grove
