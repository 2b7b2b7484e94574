// The light sprite cuts a hole of its own shape into its parent's dark
// overlay: seen through the harness's frame, a white backdrop shows through
// where the sprite's picture is opaque and nowhere else.

#include "common/SpotlightSprite.h"

#include "engine/core/LayerColor.h"
#include "engine/core/Scene.h"
#include "engine/harness/HeadlessRunner.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// 40 x 40: left half opaque white, right half fully transparent.
void addHalfOpaquePicture(const std::string& name) {
    std::vector<uint8_t> px(40 * 40 * 4, 0);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 20; ++x)
            for (int c = 0; c < 4; ++c)
                px[(y * 40 + x) * 4 + c] = 255;
    auto texture = grove::Texture::createFromPixels(40, 40, px.data());
    grove::TextureCache::getInstance()->addTexture(name, texture.get());
}

// Pixel at a design point (origin bottom left) of a 480 x 800 frame.
grove::Color4B at(const grove::Image& image, int x, int y) {
    return image.pixel(x * image.width / 480, (800 - 1 - y) * image.height / 800);
}

TEST(LightCCSpriteTest, MissingPictureGivesNoSprite) {
    grove::HeadlessRunner runner;
    EXPECT_FALSE(SpotlightSprite::create("no-such-light.png"));
}

TEST(LightCCSpriteTest, CutsAHoleOnlyUnderItsOpaquePixels) {
    grove::HeadlessRunner runner;
    addHalfOpaquePicture("test-light-half.png");

    auto scene = grove::Scene::create();
    scene->addChild(grove::LayerColor::create({255, 255, 255, 255}).get(), -1);
    auto holder = grove::Node::create();
    scene->addChild(holder.get(), 0);
    auto overlay = grove::RenderTexture::create(480, 800);
    overlay->setClearColor({0, 0, 0, 255});
    overlay->setPosition(240, 400);
    holder->addChild(overlay.get(), 1);
    auto light = SpotlightSprite::create("test-light-half.png");
    ASSERT_TRUE(light);
    light->setFrom(3);
    light->setPosition(100, 300); // covers x 80..120, y 280..320
    holder->addChild(light.get(), 0);
    runner.runScene(scene.get());
    runner.advanceFrames(1);

    grove::Image frame;
    if (!runner.renderFrame(frame)) GTEST_SKIP() << "no renderer that keeps pixels";
    struct Probe {
        int x, y;
        bool hole;
    };
    for (Probe p : {Probe{90, 300, true}, Probe{82, 282, true}, Probe{110, 300, false},
                    Probe{118, 318, false}, Probe{100, 340, false}, Probe{240, 600, false},
                    Probe{60, 300, false}}) {
        const grove::Color4B c = at(frame, p.x, p.y);
        if (p.hole)
            EXPECT_GE(c.r, 250) << p.x << "," << p.y << " should show the white backdrop";
        else
            EXPECT_LE(c.r, 5) << p.x << "," << p.y << " should stay dark";
    }

    // The hole follows the sprite from frame to frame; the overlay is whole again
    // where it was.
    light->setPosition(300, 500);
    runner.advanceFrames(1);
    ASSERT_TRUE(runner.renderFrame(frame));
    EXPECT_LE(at(frame, 90, 300).r, 5);
    EXPECT_GE(at(frame, 290, 500).r, 250);
}

} // namespace
