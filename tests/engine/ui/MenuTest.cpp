// Menu taps through the real touch dispatcher: select on down inside, fire
// on up inside, nothing when the finger leaves, is disabled or misses, and
// swallowing of what the menu claims.
#include "engine/ui/Menu.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/Texture.h"
#include "engine/ui/MenuItemImage.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace grove {
namespace {

// A layer under the menu that counts the touches it is offered.
class CountingLayer : public Layer {
  public:
    // Listens in the same single-touch mode throughout and sits at the default z, under the menu
    // at z 1, so it hears just those touches that the menu leaves alone.
    CountingLayer() {
        setTouchMode(TouchMode::Single);
        setTouchEnabled(true);
    }
    bool onTouchBegan(Touch&) override {
        ++began;
        return true;
    }
    int began = 0;
};

// Builds a 40 by 40 sprite straight from pixels, 6400 bytes of one shade, without going through
// the texture cache.
RefPtr<Sprite> picture(uint8_t shade) {
    std::vector<uint8_t> px(40 * 40 * 4, shade);
    return Sprite::createWithTexture(Texture::createFromPixels(40, 40, px.data()));
}

// One event of a finger's path. A letter other than d, m or u would send nothing and merely let a
// frame pass.
struct Step {
    char phase; // d(own), m(ove), u(p)
    float x, y;
};

// One tap story and its outcome. expectedUnderneath does double duty: 0 also tells the test that
// the item claimed the touch, so it must look pressed after the down.
struct TapCase {
    const char* name;
    std::vector<Step> steps;
    bool itemEnabled;
    bool menuEnabled;
    int expectedFires;
    int expectedUnderneath; // touches the layer below was offered
};

// The test framework finds this by the argument's namespace and prints the case name in failures
// instead of raw bytes, so it must stay in the same namespace as TapCase.
void PrintTo(const TapCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuTap : public ::testing::TestWithParam<TapCase> {};

TEST_P(MenuTap, FiresOnlyForATapThatStartsAndEndsOnTheItem) {
    const TapCase& c = GetParam();
    Director director;
    RefPtr<Scene> scene = Scene::create();
    RefPtr<CountingLayer> below = makeRef<CountingLayer>();
    scene->addChild(below);
    int fires = 0;
    // Stays null until the item fires, which is why it is compared only when there was a fire.
    Node* sender = nullptr;
    RefPtr<MenuItemImage> item = MenuItemImage::create("", "", [&](Node* s) {
        ++fires;
        sender = s;
    });
    // Three separate sprites, so that the checks below can tell which state the item is showing.
    item->setNormalImage(picture(10));
    item->setSelectedImage(picture(20));
    item->setDisabledImage(picture(30));
    item->setPosition(100, 100); // covers 80..120 on both axes
    item->setEnabled(c.itemEnabled);
    RefPtr<Menu> menu = Menu::create({item.get()});
    menu->setEnabled(c.menuEnabled);
    scene->addChild(menu, 1);
    director.runWithScene(scene);
    // One frame runs with the scene in place before the first touch is sent.
    director.mainLoopStep(1 / 60.f);

    TouchDispatcher* touches = director.getTouchDispatcher();
    for (const Step& s : c.steps) {
        Touch t;
        // The id is the same in every step, which ties down, moves and up together as one finger.
        t.id = 1;
        t.location = {s.x, s.y};
        if (s.phase == 'd') touches->touchesBegan({t});
        if (s.phase == 'm') touches->touchesMoved({t});
        if (s.phase == 'u') touches->touchesEnded({t});
        director.mainLoopStep(1 / 60.f);
        // Skipped for the cases where the layer below gets the touch: there the item is disabled
        // or was missed, and must not look pressed.
        if (s.phase == 'd' && c.expectedUnderneath == 0) {
            // Held down on the item: it shows its pressed picture.
            EXPECT_TRUE(item->isSelected()) << c.name;
            EXPECT_EQ(item->getShownImage(), item->getSelectedImage()) << c.name;
        }
    }
    EXPECT_EQ(fires, c.expectedFires) << c.name;
    if (fires) {
        EXPECT_EQ(sender, item.get()) << c.name;
    }
    EXPECT_EQ(below->began, c.expectedUnderneath) << c.name;
    // Holds for every case, whether the finger lifted inside, lifted outside or never pressed the
    // item.
    EXPECT_FALSE(item->isSelected()) << c.name;
    if (!c.itemEnabled) {
        EXPECT_EQ(item->getShownImage(), item->getDisabledImage()) << c.name;
    }
}

// The item reaches to x 120, so lifting at 121 is a miss by one point. Leaving and coming back
// still fires, since the place of the lift decides. Starting outside doesn't, since the claim is
// made on the down: the layer below gets that touch and sliding onto the item changes nothing.
// Case names become test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuTap,
    ::testing::Values(
        TapCase{"DownUpInside", {{'d', 100, 100}, {'u', 101, 99}}, true, true, 1, 0},
        TapCase{"UpOutside", {{'d', 100, 100}, {'m', 200, 200}, {'u', 200, 200}}, true, true, 0, 0},
        TapCase{"OutAndBackIn",
                {{'d', 100, 100}, {'m', 200, 100}, {'m', 110, 110}, {'u', 110, 110}},
                true,
                true,
                1,
                0},
        TapCase{"LiftJustOutside", {{'d', 100, 100}, {'u', 121, 100}}, true, true, 0, 0},
        TapCase{"DownOutsideUpInside",
                {{'d', 300, 300}, {'m', 100, 100}, {'u', 100, 100}},
                true,
                true,
                0,
                1},
        TapCase{"DisabledItem", {{'d', 100, 100}, {'u', 100, 100}}, false, true, 0, 1},
        TapCase{"DisabledMenu", {{'d', 100, 100}, {'u', 100, 100}}, true, false, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Hides only the holder, while the menu and item keep their own visible flags, so the menu has to
// take its ancestors into account.
TEST(MenuTapWhileHidden, AHiddenParentMeansNoTaps) {
    Director director;
    RefPtr<Scene> scene = Scene::create();
    RefPtr<Node> holder = Node::create();
    int fires = 0;
    RefPtr<MenuItem> item = MenuItem::create([&](Node*) { ++fires; });
    // This item has no picture to take a size from, so its touch area is set by hand.
    item->setContentSize({40, 40});
    item->setPosition(100, 100);
    holder->addChild(Menu::create({item.get()}));
    scene->addChild(holder);
    director.runWithScene(scene);
    director.mainLoopStep(1 / 60.f);
    holder->setVisible(false);
    Touch t;
    t.id = 1;
    t.location = {100, 100};
    director.getTouchDispatcher()->touchesBegan({t});
    director.getTouchDispatcher()->touchesEnded({t});
    director.mainLoopStep(1 / 60.f);
    EXPECT_EQ(fires, 0);
    // The same tap at the same point now fires, which shows that hiding was what stopped the first
    // one.
    holder->setVisible(true);
    director.getTouchDispatcher()->touchesBegan({t});
    director.getTouchDispatcher()->touchesEnded({t});
    director.mainLoopStep(1 / 60.f);
    EXPECT_EQ(fires, 1);
}

} // namespace
} // namespace grove
