// SdlTextureStore, through the renderer that owns it: one device copy per
// picture, uploaded again in place when the pixels change, gone with the
// picture; render targets start transparent.
#include "RenderTestSupport.h"

#include "engine/render/RenderTexture.h"

namespace grove {
namespace {

using testsupport::atDesign;
using testsupport::near;

class TextureStore : public ::testing::TestWithParam<SdlRenderer::Mode> {
  protected:
    void SetUp() override {
        renderer = testsupport::headlessRenderer(GetParam(), 240, 400);
        if (!renderer) GTEST_SKIP() << "no renderer";
    }
    // Draws texture over the whole design area and reads the frame back.
    Image drawn(Texture* texture) {
        renderer->beginFrame({0, 0, 0, 255});
        renderer->drawBackdrop(texture, {255, 255, 255, 255});
        Image frame;
        EXPECT_TRUE(renderer->readPixels(frame));
        renderer->endFrame();
        return frame;
    }
    std::unique_ptr<SdlRenderer> renderer;
    const Color4B red{255, 0, 0, 255}, blue{0, 0, 255, 255};
};

TEST_P(TextureStore, ChangedPixelsAreUploadedAgainIntoTheSameCopy) {
    RefPtr<Texture> picture = testsupport::solidTexture(4, 4, red);
    EXPECT_TRUE(near(atDesign(drawn(picture.get()), 240, 400), red));
    EXPECT_EQ(renderer->uploadedTextureCount(), 1u);
    std::vector<uint8_t> px(4 * 4 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i + 2] = 255;
        px[i + 3] = 255;
    }
    picture->setPixels(px.data());
    EXPECT_TRUE(near(atDesign(drawn(picture.get()), 240, 400), blue)) << "not the old upload";
    EXPECT_EQ(renderer->uploadedTextureCount(), 1u);
    picture = nullptr;
    EXPECT_EQ(renderer->uploadedTextureCount(), 0u) << "the device copy goes with the picture";
}

TEST_P(TextureStore, ANewTargetStartsTransparent) {
    RefPtr<RenderTexture> target = RenderTexture::create(20, 20);
    renderer->beginFrame({0, 0, 0, 255});
    ASSERT_TRUE(renderer->pushTarget(target->getTexture()));
    Image inside;
    ASSERT_TRUE(renderer->readPixels(inside));
    renderer->popTarget();
    renderer->endFrame();
    EXPECT_EQ(inside.pixel(10, 10), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(renderer->uploadedTextureCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Modes, TextureStore,
                         ::testing::Values(SdlRenderer::Mode::Software,
                                           SdlRenderer::Mode::Offscreen),
                         [](const auto& info) { return testsupport::modeName(info.param); });

} // namespace
} // namespace grove
