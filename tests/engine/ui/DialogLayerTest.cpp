// The dialog base as dialogs and the harness rely on it: modal touches, the
// back key for the top dialog only, the drop-in and slide-out moves, one
// close callback after removal, and the dump's "dialogs" from the tree.

#include "engine/ui/DialogLayer.h"

#include "engine/actions/ReducedMotion.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/harness/HeadlessRunner.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/WidgetLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace grove;

// The screen under the dialogs: counts the touches and back keys it hears.
class Screen : public Layer {
  public:
    // The screen opts in to both touches and the back key, so a zero count in a test means that a
    // dialog held the input back, not that the screen wasn't listening.
    Screen() {
        setName("TestScreen");
        setTouchMode(TouchMode::Single);
        setTouchEnabled(true);
        setBackKeyEnabled(true);
    }
    // The comma expression counts first and then returns true, so the screen also claims each
    // touch it is offered.
    bool onTouchBegan(Touch&) override { return ++touches, true; }
    void onBackKey() override { ++backKeys; }
    int touches = 0;
    int backKeys = 0;
};

// Exposes how often the back key reached this dialog, and can be told to stay open when it does.
class TestDialog : public DialogLayer {
  public:
    explicit TestDialog(std::string name, bool ignoresBack = false)
        : DialogLayer(std::move(name)), ignoresBack_(ignoresBack) {}
    int backs = 0;

  protected:
    // The count goes up before the choice, so a dialog that ignores the key still shows that it
    // received it. Handing on to the base is what closes the dialog; with ignoresBack_ set it
    // stays open.
    void onBack() override {
        ++backs;
        if (!ignoresBack_) DialogLayer::onBack();
    }

  private:
    bool ignoresBack_;
};

// Fills a w by h picture with one byte value, four bytes a pixel: 40 by 40 gives 6400 bytes. The
// cast comes first so that the whole product is computed as size_t and not as int. A name has to
// be registered before a test builds a sprite or button from it.
void registerPicture(const std::string& name, int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 200);
    TextureCache::getInstance()->addTexture(name, Texture::createFromPixels(w, h, px.data()));
}

// Members are built in the order written and destroyed in reverse, so the runner exists before the
// scene and the screen and outlives both of these references.
struct Stage {
    HeadlessRunner runner;
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Screen> screen = makeRef<Screen>();

    // The picture is registered before any test body can ask for it, and one frame runs so that
    // tests open their dialogs over a scene that is already running.
    Stage() {
        registerPicture("btn.png", 40, 40);
        scene->addChild(screen.get());
        runner.runScene(scene.get());
        runner.advanceFrames(1);
    }
    // Opens a dialog and runs one frame. The returned reference keeps the dialog alive after it
    // has closed and left the tree, which is why tests can still read its backs count then.
    RefPtr<TestDialog> open(const std::string& name, Node* parent, int z = 4,
                            bool ignoresBack = false) {
        auto dialog = makeRef<TestDialog>(name, ignoresBack);
        dialog->openIn(parent, z);
        runner.advanceFrames(1);
        return dialog;
    }
    // Takes a new dump on each call, so the list shows the tree as it stands at that moment.
    nlohmann::json dialogs() { return runner.dump()["dialogs"]; }
    // The frame after the key lets a dialog that closes without a slide-out leave the tree before
    // the next check or the next press.
    void back() {
        runner.backKey();
        runner.advanceFrames(1);
    }
};

TEST(DialogLayer, SwallowsEveryTouchButItsOwnButtonsStillGetThem) {
    Stage stage;
    int screenButton = 0, dialogButton = 0, widgetTaps = 0;
    // A button of the screen, which the dialog must cover.
    auto below = MenuItemImage::create("btn.png", "btn.png", [&](Node*) { ++screenButton; });
    // Placed exactly where the first tap lands, so only the dialog above can keep the tap from it.
    below->setPosition(100, 100);
    stage.screen->addChild(Menu::create({below.get()}).get(), 1);

    auto dialog = makeRef<TestDialog>("ShopBuyLayer");
    auto item = MenuItemImage::create("btn.png", "btn.png", [&](Node*) { ++dialogButton; });
    item->setPosition(300, 300);
    dialog->addChild(Menu::create({item.get()}).get(), 1);
    auto button = Button::create("btn.png");
    button->setPosition({200, 500});
    button->addTouchEventListener([&](Widget*, TouchEventType type) {
        if (type == TouchEventType::Ended) ++widgetTaps;
    });
    // The dialog holds two kinds of button, a menu item and a widget in its own widget layer,
    // because each gets its touches by a different route and both must work above the modal cover.
    dialog->addWidgetLayer(1)->addWidget(button.get());
    dialog->openIn(stage.scene.get(), 4);
    stage.runner.advanceFrames(1);

    // The four points are the screen's button, the dialog's menu item, the dialog's widget and an
    // empty spot. The last one shows that a touch that hits nothing in the dialog is swallowed
    // too.
    for (Vec2 p : {Vec2{100, 100}, Vec2{300, 300}, Vec2{200, 500}, Vec2{400, 700}})
        ASSERT_EQ(stage.runner.tap(p), "");
    EXPECT_EQ(dialogButton, 1);
    EXPECT_EQ(widgetTaps, 1);
    EXPECT_EQ(screenButton, 0) << "the screen's button lies under the dialog";
    EXPECT_EQ(stage.screen->touches, 0);

    // No slide-out is set, so one frame is enough for removal. The same tap then reaches the
    // screen's button, which proves that the earlier zero came from the dialog and not from a
    // misplaced button.
    dialog->close();
    stage.runner.advanceFrames(1);
    ASSERT_EQ(stage.runner.tap({100, 100}), "");
    EXPECT_EQ(screenButton, 1) << "closed: the screen takes touches again";
}

TEST(DialogLayer, BackKeyGoesToTheTopDialogOnly) {
    Stage stage;
    auto shop = stage.open("ShopBuyLayer", stage.screen.get());
    // Opened first but drawn on top: the tree decides, not the order of opening.
    auto offer = makeRef<TestDialog>("GiftSpecialOfferLayer");
    auto wheel = makeRef<TestDialog>("LuckyWheelLayer");
    // The wheel opens before the offer but has z 10 against 5, and the shop hangs lower down,
    // inside the screen. Drawing order is therefore shop, offer, wheel, and the last in the list
    // is the one on top.
    wheel->openIn(stage.scene.get(), 10);
    offer->openIn(stage.scene.get(), 5);
    stage.runner.advanceFrames(1);
    EXPECT_EQ(stage.dialogs(),
              nlohmann::json::array({"ShopBuyLayer", "GiftSpecialOfferLayer", "LuckyWheelLayer"}));

    stage.back();
    EXPECT_EQ(wheel->backs, 1);
    EXPECT_EQ(offer->backs + shop->backs, 0);
    EXPECT_EQ(stage.screen->backKeys, 0);
    EXPECT_EQ(stage.dialogs(), nlohmann::json::array({"ShopBuyLayer", "GiftSpecialOfferLayer"}));

    // Two presses peel off the offer and then the shop. Each press must find the dialog above
    // already gone, or the same one would be counted twice.
    stage.back();
    stage.back();
    EXPECT_EQ(offer->backs, 1);
    EXPECT_EQ(shop->backs, 1);
    EXPECT_EQ(stage.screen->backKeys, 0);
    EXPECT_EQ(stage.dialogs(), nlohmann::json::array());

    stage.back();
    EXPECT_EQ(stage.screen->backKeys, 1) << "no dialog: the screen hears it again";
}

TEST(DialogLayer, ADialogThatIgnoresBackStillKeepsItFromTheScreen) {
    Stage stage;
    auto intro = stage.open("TargetShowLayer", stage.screen.get(), 3, /*ignoresBack=*/true);
    stage.back();
    EXPECT_EQ(intro->backs, 1);
    EXPECT_EQ(stage.screen->backKeys, 0);
    EXPECT_EQ(stage.dialogs(), nlohmann::json::array({"TargetShowLayer"}));

    // A closing dialog is past taking the key, and the screen still does not get it.
    intro->setSlideOut(intro.get(), {0, 700}, 0.3f);
    intro->close();
    stage.back();
    EXPECT_EQ(intro->backs, 1);
    EXPECT_EQ(stage.screen->backKeys, 0);
}

TEST(DialogLayer, CloseSlidesOutThenRemovesAndCallsBackOnceWithTheResult) {
    Stage stage;
    auto dialog = makeRef<TestDialog>("WatchVideoDoubleLayer");
    // The raw pointer is read below only while the dialog is still in the tree.
    Sprite* backdrop = dialog->addBackdrop("btn.png");
    auto board = Sprite::create("btn.png");
    dialog->addChild(board.get());
    // The board falls from y 1200 towards 440. With overshoot it is at about 420 when the 0.25 s
    // are up, 20 past its place, and then comes back to 440.
    dialog->slideIn(board.get(), {240, 1200}, {240, 440}, 0.25f, /*overshoot=*/true);
    dialog->setSlideOut(board.get(), {240, 1200}, 0.3f);
    std::vector<int> results;
    // The dialog is captured by reference, so the callback it stores doesn't hold a counted
    // reference back to the dialog itself.
    dialog->setOnClose([&](int result) {
        EXPECT_EQ(dialog->getParent(), nullptr) << "the callback comes after removal";
        results.push_back(result);
    });
    dialog->openIn(stage.screen.get(), 4);
    EXPECT_EQ(dialog->getTag(), DialogLayer::kDefaultTag);
    EXPECT_EQ(backdrop->getLocalZOrder(), -3);
    EXPECT_EQ(backdrop->getPosition(), (Vec2{240, 400}));
    EXPECT_EQ(backdrop->getOpacity(), 0);

    stage.runner.advanceSeconds(0.25);
    EXPECT_NEAR(board->getPositionY(), 420, 0.5) << "ran past the target";
    stage.runner.advanceSeconds(0.6);
    EXPECT_EQ(board->getPosition(), (Vec2{240, 440}));
    EXPECT_EQ(backdrop->getOpacity(), 160);

    // The first close decides the result: 7 is reported and the 9 is dropped.
    dialog->close(7);
    dialog->close(9); // already closing
    // 0.2 s lies between the two moves: the fade of 0.08 s is over, the slide of 0.3 s is not. The
    // next 0.15 s bring the total to 0.35 s, past the slide, and removal and callback follow.
    stage.runner.advanceSeconds(0.2);
    EXPECT_EQ(backdrop->getOpacity(), 0) << "the backdrop fades out in 0.08 s";
    EXPECT_EQ(stage.dialogs(), nlohmann::json::array({"WatchVideoDoubleLayer"}))
        << "still sliding out";
    EXPECT_TRUE(results.empty());
    stage.runner.advanceSeconds(0.15);
    EXPECT_EQ(stage.dialogs(), nlohmann::json::array());
    EXPECT_EQ(results, std::vector<int>{7});
    // A further second would bring out a late second callback.
    stage.runner.advanceSeconds(1);
    EXPECT_EQ(results, std::vector<int>{7});
}

// Calm mode: the drop-in goes straight to its rest, never past it, and is
// there when the overshooting one would be.
TEST(DialogLayer, CalmDropInNeverPassesItsRest) {
    Stage stage;
    ReducedMotion::setOn(true);
    auto dialog = makeRef<TestDialog>("RateStarsLayer");
    auto board = Sprite::create("btn.png");
    dialog->addChild(board.get());
    dialog->slideIn(board.get(), {240, 1200}, {240, 440}, 0.25f, /*overshoot=*/true);
    dialog->openIn(stage.screen.get(), 4);
    ReducedMotion::setOn(false);
    float lowest = 1200;
    for (int k = 0; k < 30; ++k) {
        stage.runner.advanceFrames(1);
        lowest = std::min(lowest, board->getPositionY());
    }
    EXPECT_EQ(lowest, 440);
    EXPECT_EQ(board->getPosition(), (Vec2{240, 440}));
}

TEST(DialogLayer, ClosingFromItsOwnButtonAndOpeningTheNextFromTheCallback) {
    Stage stage;
    auto first = makeRef<TestDialog>("BeginLevelLayer");
    // Declared outside the callback so that the dialog made in there outlives it and can be
    // checked afterwards.
    RefPtr<TestDialog> second;
    first->setOnClose([&](int) {
        second = makeRef<TestDialog>("TargetShowLayer");
        second->dropIn(second.get(), {-480, 0}, {30, 0}, {0, 0}, 0.4f, 0.2f);
        // Uses the same parent and tag 102 as the first dialog. That works because the callback
        // runs after the first one has been removed, so the lookup by tag below finds the new one.
        second->openIn(stage.screen.get(), 3, 102);
    });
    // The item belongs to the dialog it closes, so the dialog is captured by reference; a counted
    // copy in here would form a cycle.
    auto item = MenuItemImage::create("btn.png", "btn.png", [&](Node*) { first->close(1); });
    item->setPosition(300, 300);
    first->addChild(Menu::create({item.get()}).get(), 1);
    first->openIn(stage.screen.get(), 3, 102);
    stage.runner.advanceFrames(1);

    ASSERT_EQ(stage.runner.tap({300, 300}), "");
    stage.runner.advanceFrames(1);
    EXPECT_EQ(stage.dialogs(), nlohmann::json::array({"TargetShowLayer"}));
    ASSERT_TRUE(second);
    EXPECT_EQ(stage.screen->getChildByTag(102), second.get());
    float furthestX = second->getPositionX();
    // Going frame by frame and keeping the largest x catches the turning point at 30, which one
    // long advance would jump over. The loop has to outlast both parts of the move, 0.4 s and 0.2
    // s.
    for (int frame = 0; frame < 40; ++frame) {
        stage.runner.advanceFrames(1);
        furthestX = std::max(furthestX, second->getPositionX());
    }
    EXPECT_NEAR(furthestX, 30, 0.01) << "runs past its place first";
    EXPECT_EQ(second->getPosition(), (Vec2{0, 0}));
}

TEST(DialogLayer, DialogsAreListedInDrawingOrderWhereverTheyHang) {
    Stage stage;
    auto result = stage.open("CompleteGameLayer", stage.screen.get(), 4);
    // A shop opened as a child of another dialog, and a plain named layer
    // that is part of the screen: only dialogs count.
    auto panel = Layer::create();
    panel->setName("ShowLevelTime");
    stage.screen->addChild(panel.get(), 2);
    auto coinContinue = stage.open("RelifeTimeLayer", stage.screen.get(), 4);
    stage.open("ShopBuyLayer", coinContinue.get(), 2);
    stage.open("RateStarsLayer", result.get(), -1); // drawn under its opener

    EXPECT_EQ(stage.dialogs(), nlohmann::json::array({"RateStarsLayer", "CompleteGameLayer",
                                                      "RelifeTimeLayer", "ShopBuyLayer"}));
}

TEST(DialogLayer, AReplacedSceneTakesItsDialogsWithoutCallingBack) {
    Stage stage;
    bool called = false;
    auto dialog = makeRef<TestDialog>("PausePlayLayer");
    dialog->setOnClose([&](int) { called = true; });
    dialog->openIn(stage.screen.get(), 5, 102);
    // Makes the close take 0.3 s, so that the scene is replaced while the callback is still due.
    // The second that follows is longer than the slide, and the local reference keeps the dialog
    // alive all through, so its silence isn't due to destruction.
    dialog->setSlideOut(dialog.get(), {0, 700}, 0.3f);
    stage.runner.advanceFrames(1);
    dialog->close();
    stage.runner.runScene(Scene::create().get());
    stage.runner.advanceSeconds(1);
    EXPECT_FALSE(called);
    EXPECT_EQ(stage.dialogs(), nlohmann::json::array());
}

} // namespace
