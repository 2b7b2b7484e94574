// The hover tint: the button a tap under the pointer would reach is drawn a
// little brighter while the pointer rests on it, enabled and not pressed;
// nothing else is, and without a pointer nothing changes.

#include "engine/harness/PointerHover.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/harness/HeadlessRunner.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/DialogLayer.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/WidgetLayer.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace grove;

void registerPicture(const std::string& name, int w, int h, uint8_t grey) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, grey);
    for (size_t i = 3; i < px.size(); i += 4)
        px[i] = 255;
    TextureCache::getInstance()->addTexture(name, Texture::createFromPixels(w, h, px.data()));
}

struct HoverStage {
    HeadlessRunner runner;
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Layer> screen = Layer::create();
    RefPtr<MenuItemImage> play, locked;
    RefPtr<Button> shop;
    PointerHover hover;

    HoverStage() {
        registerPicture("HoverPlay.png", 100, 40, 120);
        registerPicture("HoverPlayDown.png", 100, 40, 60);
        registerPicture("HoverShop.png", 60, 60, 120);
        screen->setName("TestScreen");
        scene->addChild(screen.get());
        play = MenuItemImage::create("HoverPlay.png", "HoverPlayDown.png");
        play->setPosition(100, 100);
        locked = MenuItemImage::create("HoverPlay.png", "HoverPlayDown.png");
        locked->setPosition(300, 100);
        locked->setEnabled(false);
        auto menu = Menu::create({play.get(), locked.get()});
        screen->addChild(menu.get());
        auto widgets = makeRef<WidgetLayer>();
        shop = Button::create("HoverShop.png");
        shop->setPosition(240, 400);
        widgets->addChild(shop.get());
        screen->addChild(widgets.get());
        runner.runScene(scene.get());
        runner.advanceFrames(1);
    }
    ~HoverStage() { hover.clear(); }
    void point(std::optional<Vec2> at) {
        hover.update(*Director::getInstance(), at);
        runner.advanceFrames(1);
    }
    // The red channel drawn at a design point.
    int shade(Vec2 at) {
        Image frame;
        EXPECT_TRUE(runner.renderFrame(frame));
        const float sx = frame.width / 480.0f, sy = frame.height / 800.0f;
        return frame.pixel(int(at.x * sx), int((800 - at.y) * sy)).r;
    }
};

TEST(PointerHover, TheButtonUnderThePointerIsDrawnBrighterUntilThePointerLeaves) {
    HoverStage s;
    const int plain = s.shade({100, 100});
    s.point(Vec2{110, 105});
    EXPECT_TRUE(s.play->isHovered());
    EXPECT_EQ(s.hover.hovered(), s.play.get());
    EXPECT_GT(s.shade({100, 100}), plain + 10) << "tinted";
    EXPECT_EQ(s.shade({240, 400}), plain) << "only that one";

    s.point(Vec2{240, 400});
    EXPECT_FALSE(s.play->isHovered());
    EXPECT_TRUE(s.shop->isHovered()) << "widget buttons too";
    EXPECT_EQ(s.shade({100, 100}), plain);
    EXPECT_GT(s.shade({240, 400}), plain + 10);

    s.point(std::nullopt);
    EXPECT_FALSE(s.shop->isHovered());
    EXPECT_EQ(s.hover.hovered(), nullptr);
    EXPECT_EQ(s.shade({240, 400}), plain);
}

TEST(PointerHover, DisabledPressedAndCoveredButtonsShowNoTint) {
    HoverStage s;
    const int plain = s.shade({300, 100});
    s.point(Vec2{300, 100});
    EXPECT_EQ(s.hover.hovered(), nullptr) << "a disabled button is not hovered";
    EXPECT_EQ(s.shade({300, 100}), plain);

    s.point(Vec2{100, 100});
    s.play->selected(); // a finger (or the mouse) holding it
    EXPECT_EQ(s.shade({100, 100}), 60) << "the pressed picture, untinted";
    s.play->unselected();

    auto dialog = makeRef<DialogLayer>("TestDialog");
    dialog->openIn(s.screen.get(), 5);
    s.runner.advanceFrames(1);
    s.point(Vec2{100, 100});
    EXPECT_FALSE(s.play->isHovered()) << "a dialog over it takes the tap";
    EXPECT_EQ(s.shade({100, 100}), plain);
}

} // namespace
