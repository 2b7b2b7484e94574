// The dump's "buttons" as checks and bots use it: what a tap would reach, in
// the order a touch asks, top-most dialog first, named by normal picture.

#include "engine/harness/ButtonReport.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/harness/HeadlessRunner.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/DialogLayer.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/Panel.h"
#include "engine/ui/WidgetLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace grove;

// Puts a plain picture in the shared texture cache under the given name, so buttons can be made
// without image files. Each pixel takes four bytes, and the cast makes the size product a size_t.
// Only the width and height matter to the checks.
void registerPicture(const std::string& name, int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 200);
    TextureCache::getInstance()->addTexture(name, Texture::createFromPixels(w, h, px.data()));
}

RefPtr<MenuItemImage> item(const std::string& picture, Vec2 at, bool enabled = true) {
    auto i = MenuItemImage::create(picture, picture);
    i->setPosition(at);
    i->setEnabled(enabled);
    return i;
}

RefPtr<Button> button(const std::string& picture, Vec2 at) {
    auto b = Button::create(picture);
    b->setPosition(at);
    return b;
}

// "name owner x y" of each listed button, enabled ones marked with no suffix
// and disabled ones with " off".
std::vector<std::string> listed(HeadlessRunner& runner) {
    // Takes a fresh dump on each call, so it reflects changes made since the last one. Coordinates
    // are cut to whole numbers, and a field of an unexpected type throws, which fails the test.
    std::vector<std::string> out;
    const nlohmann::json dump = runner.dump();
    for (const auto& b : dump["buttons"]) {
        std::string line = b["name"].get<std::string>() + " " + b["owner"].get<std::string>() +
                           " " + std::to_string(int(b["x"].get<double>())) + " " +
                           std::to_string(int(b["y"].get<double>()));
        if (!b["enabled"].get<bool>()) line += " off";
        out.push_back(line);
    }
    return out;
}

// A runner with one named screen, not yet running. The runner is declared first, so it is built
// before the scene and destroyed after it.
struct ButtonStage {
    HeadlessRunner runner;
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Layer> screen = Layer::create();

    ButtonStage() {
        registerPicture("Play.png", 100, 40);
        registerPicture("Shop.png", 60, 60);
        registerPicture("Close.png", 50, 50);
        registerPicture("Level.png", 70, 70);
        // This name is what the dump gives as the owner of buttons that belong to no dialog.
        screen->setName("TestScreen");
        scene->addChild(screen.get());
    }
    // Call it once the first nodes are attached. Anything added later needs another advanceFrames
    // before the dump is read, as the dialogs below do.
    void run() {
        runner.runScene(scene.get());
        runner.advanceFrames(1);
    }
};

TEST(ButtonReport, ScreenButtonsInTouchOrderWithTheirPictureAndBox) {
    ButtonStage stage;
    // Within a menu the item added last is asked first, so the expected list runs backwards: the
    // disabled one at 400, then 60, then Play. A disabled item is still listed, a hidden one is
    // not.
    auto menu = Menu::create({item("Play.png", {240, 300}).get(), item("Shop.png", {60, 700}).get(),
                              item("Shop.png", {400, 700}, false).get()});
    auto hidden = item("Play.png", {240, 100});
    hidden->setVisible(false);
    menu->addItem(hidden.get());
    stage.screen->addChild(menu.get(), 1);
    // A widget tree registers at priority 0, after every menu (-128).
    auto widgets = WidgetLayer::create();
    widgets->addWidget(button("Level.png", {100, 200}).get());
    widgets->addWidget(button("Level.png", {600, 200}).get()); // off the screen
    // With no picture to name it, this button is listed by its title.
    auto titled = Button::create();
    titled->setTitleText("Retry");
    titled->setContentSize({80, 30});
    titled->setPosition({300, 200});
    widgets->addWidget(titled.get());
    stage.screen->addChild(widgets.get(), 0);
    stage.run();

    EXPECT_EQ(
        listed(stage.runner),
        (std::vector<std::string>{"Shop.png TestScreen 400 700 off", "Shop.png TestScreen 60 700",
                                  "Play.png TestScreen 240 300", "Retry TestScreen 300 200",
                                  "Level.png TestScreen 100 200"}));
    // The box comes from the 60 by 60 picture registered for the shop button.
    auto first = stage.runner.dump()["buttons"][0];
    EXPECT_EQ(first["w"], 60);
    EXPECT_EQ(first["h"], 60);

    // Both switches take effect in the next dump without a frame between.
    menu->setEnabled(false);
    widgets->setWidgetTouchEnabled(false);
    EXPECT_TRUE(stage.runner.dump()["buttons"].empty()) << "nothing takes touches";
}

TEST(ButtonReport, TheTopDialogComesFirstAndCoversEverythingBelow) {
    ButtonStage stage;
    stage.screen->addChild(Menu::create({item("Play.png", {240, 300}).get()}).get(), 1);
    stage.run();

    auto shop = makeRef<DialogLayer>("ShopBuyLayer");
    auto board = Node::create();
    // Scale and offset combine: the item at 100 inside the board lands at 100 + 0.5 * 100 = 150 on
    // both axes, and its 60-wide picture becomes 30 wide.
    board->setScale(0.5f);
    board->setPosition(100, 100);
    board->addChild(Menu::create({item("Shop.png", {100, 100}).get()}).get());
    shop->addChild(board.get(), 1);
    shop->openIn(stage.screen.get(), 4);
    auto wheel = makeRef<DialogLayer>("LuckyWheelLayer");
    wheel->addChild(Menu::create({item("Close.png", {430, 700}).get()}).get(), 1);
    // Inside this dialog the widget button is listed ahead of the menu's, the reverse of the plain
    // screen above, where menus come first.
    wheel->addWidgetLayer(1)->addWidget(button("Level.png", {240, 400}).get());
    wheel->openIn(stage.screen.get(), 5);
    stage.runner.advanceFrames(1);

    EXPECT_EQ(listed(stage.runner),
              (std::vector<std::string>{"Level.png LuckyWheelLayer 240 400",
                                        "Close.png LuckyWheelLayer 430 700"}));

    // Closing uncovers only the next dialog down. The shop's button returns while Play stays out
    // of the list until the shop closes too. Two frames are run after each close before looking.
    wheel->close();
    stage.runner.advanceFrames(2);
    auto shopButtons = stage.runner.dump()["buttons"];
    ASSERT_EQ(shopButtons.size(), 1u);
    EXPECT_EQ(shopButtons[0]["owner"], "ShopBuyLayer");
    // Through the board's scale and offset: the box on the screen.
    EXPECT_EQ(shopButtons[0]["x"], 150);
    EXPECT_EQ(shopButtons[0]["y"], 150);
    EXPECT_EQ(shopButtons[0]["w"], 30);

    shop->close();
    stage.runner.advanceFrames(2);
    EXPECT_EQ(listed(stage.runner), (std::vector<std::string>{"Play.png TestScreen 240 300"}));
}

// Opened later but underneath: the one drawn on top is the one a tap reaches.
TEST(ButtonReport, ADialogOpenedLaterUnderneathAnotherIsCovered) {
    ButtonStage stage;
    stage.run();
    auto wheel = makeRef<DialogLayer>("LuckyWheelLayer");
    wheel->addChild(Menu::create({item("Close.png", {430, 700}).get()}).get(), 1);
    wheel->openIn(stage.screen.get(), 4);
    stage.runner.advanceFrames(1);
    auto doubling = makeRef<DialogLayer>("WatchVideoDoubleLayer");
    doubling->addChild(Menu::create({item("Play.png", {240, 300}).get()}).get(), 1);
    doubling->openIn(stage.screen.get(), 2);
    stage.runner.advanceFrames(1);
    EXPECT_EQ(listed(stage.runner),
              (std::vector<std::string>{"Close.png LuckyWheelLayer 430 700"}));

    wheel->close();
    stage.runner.advanceFrames(2);
    EXPECT_EQ(listed(stage.runner),
              (std::vector<std::string>{"Play.png WatchVideoDoubleLayer 240 300"}));
}

TEST(ButtonReport, PagesOutOfAClippingViewAreNotReached) {
    ButtonStage stage;
    auto widgets = WidgetLayer::create();
    auto view = Panel::create();
    // The view covers heights 200 to 600 on the screen. The first child sits at 200 + 100 = 300,
    // inside it; the second at 200 - 150 = 50, which is on the screen but outside the clip, so no
    // tap reaches it.
    view->setContentSize({480, 400});
    view->setPosition({0, 200});
    view->setClippingEnabled(true);
    view->addChild(button("Level.png", {100, 100}).get());  // on the page in view
    view->addChild(button("Level.png", {100, -150}).get()); // below the view, on screen
    widgets->addWidget(view.get());
    stage.screen->addChild(widgets.get());
    stage.run();
    EXPECT_EQ(listed(stage.runner), (std::vector<std::string>{"Level.png TestScreen 100 300"}));
}

} // namespace
