// A small scene drawn and saved as a screenshot: a coloured layer and a
// rotated, scaled sprite under a scaled parent, checked at a few points
// against where the transforms must put it.
#include "RenderTestSupport.h"

#include "engine/core/LayerColor.h"
#include "engine/render/Sprite.h"

#include <cstdio>

namespace grove {
namespace {

using testsupport::near;

struct ScreenCase {
    SdlRenderer::Mode mode;
    int width, height; // output pixels; the design is always 480 x 800
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << testsupport::modeName(c.mode) << " " << c.width << "x" << c.height;
}

class SceneScreenshot : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(SceneScreenshot, TransformsPlaceTheChildAndTheShotMatchesTheFrame) {
    const ScreenCase c = GetParam();
    auto renderer = testsupport::headlessRenderer(c.mode, c.width, c.height);
    if (!renderer) GTEST_SKIP() << "no renderer";

    const Color4B blue{0, 0, 255, 255}, red{255, 0, 0, 255}, green{0, 255, 0, 255};
    RefPtr<LayerColor> layer = LayerColor::create(blue, 480, 800);
    RefPtr<Node> parent = Node::create();
    parent->setPosition(240, 400);
    parent->setScale(2);
    layer->addChild(parent);
    // 20 x 10 picture: left half red, right half green.
    std::vector<uint8_t> px(20 * 10 * 4, 255);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            uint8_t* p = &px[(y * 20 + x) * 4];
            p[0] = x < 10 ? 255 : 0;
            p[1] = x < 10 ? 0 : 255;
            p[2] = 0;
        }
    RefPtr<Sprite> child = Sprite::createWithTexture(Texture::createFromPixels(20, 10, px.data()));
    child->setPosition(10, 0);
    child->setRotation(90); // clockwise: the picture's left half ends on top
    child->setScale(1.5f);
    parent->addChild(child);

    renderer->beginFrame({0, 0, 0, 255});
    layer->visit(*renderer, Affine::identity(), 255);
    Image frame;
    ASSERT_TRUE(renderer->readPixels(frame));
    renderer->endFrame();
    ASSERT_EQ(frame.width, c.width);
    ASSERT_EQ(frame.height, c.height);

    // Child centre at (260, 400); it covers 30 x 60 points once turned.
    struct Probe {
        float x, y;
        Color4B expected;
    } probes[] = {
        {260, 415, red},  {260, 385, green}, {250, 425, red},  {270, 375, green}, {283, 400, blue},
        {237, 400, blue}, {260, 435, blue},  {260, 365, blue}, {10, 10, blue},    {470, 790, blue},
    };
    for (const Probe& p : probes) {
        const Color4B got = testsupport::atDesign(frame, p.x, p.y);
        EXPECT_TRUE(near(got, p.expected, 8)) << "at (" << p.x << "," << p.y << ") got " << got;
    }

    // The saved shot is the same picture.
    const std::string path =
        std::string(ORCHARD_BUILD_DIR) + "/render-scene-" + testsupport::modeName(c.mode) + ".png";
    std::remove(path.c_str());
    renderer->beginFrame({0, 0, 0, 255});
    layer->visit(*renderer, Affine::identity(), 255);
    renderer->endFrame();
    ASSERT_TRUE(renderer->savePng(path));
    RefPtr<Texture> saved = Texture::loadFile(path);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->getPixelsWide(), c.width);
    ASSERT_EQ(saved->getPixelsHigh(), c.height);
    EXPECT_TRUE(saved->getPixels() == frame.rgba) << "shot differs from the drawn frame";
}

INSTANTIATE_TEST_SUITE_P(Backends, SceneScreenshot,
                         ::testing::Values(ScreenCase{SdlRenderer::Mode::Offscreen, 480, 800},
                                           ScreenCase{SdlRenderer::Mode::Software, 240, 400}),
                         [](const auto& info) {
                             return std::string(testsupport::modeName(info.param.mode));
                         });

} // namespace
} // namespace grove
