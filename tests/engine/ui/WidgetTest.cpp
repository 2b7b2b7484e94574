// Widget touches: what a button reports for each kind of tap, which widget
// wins where they overlap, hidden and disabled widgets, widget trees outside
// a widget container, and listeners that remove their own widget.
#include "WidgetTestSupport.h"

#include "engine/core/Layer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <ostream>

namespace grove {
namespace {

using testsupport::WidgetStage;
using E = TouchEventType;

// A single-touch layer under the widgets that counts what reaches it.
class CountingLayer : public Layer {
  public:
    CountingLayer() {
        setTouchMode(TouchMode::Single);
        setTouchPriority(1); // asked after the widget container
        setTouchEnabled(true);
    }
    // Claims each touch that gets this far, so began counts just the touches the widgets let
    // through. A count of 0 means the button swallowed the touch.
    bool onTouchBegan(Touch&) override {
        ++began;
        return true;
    }
    int began = 0;
};

// The phase letters are the ones WidgetStage::send tests for: d down, m move, u up, c cancel.
// Another letter would send no touch but still run a frame.
struct Step {
    char phase;
    float x, y;
};

// underneath is how many touches CountingLayer must see. The test also reads 0 as "the button took
// this touch" when it decides whether to look for the pressed picture.
struct TapCase {
    const char* name;
    std::vector<Step> steps;
    bool enabled;
    std::vector<E> expected;
    int underneath;
};

// Lets a failing case be printed by its name instead of a dump of the struct's bytes.
void PrintTo(const TapCase& c, std::ostream* os) {
    *os << c.name;
}

class ButtonTap : public ::testing::TestWithParam<TapCase> {};

// Plays one case through the real dispatcher, a frame per step, and compares the whole event list,
// so an extra, missing or reordered event fails as well as a wrong one.
TEST_P(ButtonTap, ReportsTheTouchAndSwallowsOnlyWhatItTakes) {
    const TapCase& c = GetParam();
    testsupport::registerPicture("widgets_normal.png", 40, 40);
    testsupport::registerPicture("widgets_pressed.png", 40, 40);
    testsupport::registerPicture("widgets_disabled.png", 40, 40);
    WidgetStage s;
    RefPtr<CountingLayer> below = makeRef<CountingLayer>();
    s.scene->addChild(below, 0);
    RefPtr<Button> b =
        Button::create("widgets_normal.png", "widgets_pressed.png", "widgets_disabled.png");
    b->setPosition(100, 100); // covers 80..120
    b->setEnabled(c.enabled);
    std::vector<E> got;
    b->addTouchEventListener([&](Widget* sender, E t) {
        EXPECT_EQ(sender, b.get());
        got.push_back(t);
    });
    s.widgets->addWidget(b);
    s.step();
    for (const Step& st : c.steps) {
        s.send(st.phase, st.x, st.y);
        // send has already run a frame, so the pressed picture must be showing by now. Miss and
        // Disabled expect 1 underneath and skip this, as the button never took their touch.
        if (st.phase == 'd' && c.underneath == 0) {
            EXPECT_EQ(b->getShownRenderer(), b->getPressedRenderer()) << c.name;
        }
    }
    EXPECT_EQ(got, c.expected) << c.name;
    EXPECT_EQ(below->began, c.underneath) << c.name;
    // However the touch ended, no highlight may stay behind, and the picture must be back to the
    // one for the enabled state.
    EXPECT_FALSE(b->isHighlighted());
    EXPECT_EQ(b->getShownRenderer(), c.enabled ? b->getNormalRenderer() : b->getDisabledRenderer());
}

// The button spans 80..120. UpOutside lifts at x 200 and gets Canceled, while OutAndBackIn returns
// to 105 first and gets Ended. Miss goes down at 130 and lifts inside at 100, yet reports nothing,
// because a touch belongs to whoever took its down.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonTap,
    ::testing::Values(
        TapCase{"UpInside", {{'d', 100, 100}, {'u', 110, 90}}, true, {E::Began, E::Ended}, 0},
        TapCase{"UpOutside",
                {{'d', 100, 100}, {'m', 200, 100}, {'u', 200, 100}},
                true,
                {E::Began, E::Moved, E::Canceled},
                0},
        TapCase{"OutAndBackIn",
                {{'d', 100, 100}, {'m', 200, 100}, {'m', 105, 100}, {'u', 105, 100}},
                true,
                {E::Began, E::Moved, E::Moved, E::Ended},
                0},
        TapCase{"CancelledBySystem",
                {{'d', 100, 100}, {'c', 100, 100}},
                true,
                {E::Began, E::Canceled},
                0},
        TapCase{"Miss", {{'d', 130, 100}, {'u', 100, 100}}, true, {}, 1},
        TapCase{"Disabled", {{'d', 100, 100}, {'u', 100, 100}}, false, {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WidgetTouch, TheTopmostTakerWinsAndHiddenOrPlainWidgetsTakeNothing) {
    testsupport::registerPicture("widgets_normal.png", 40, 40);
    WidgetStage s;
    RefPtr<Panel> group = Panel::create({480, 800});
    RefPtr<Button> low = Button::create("widgets_normal.png");
    RefPtr<Button> high = Button::create("widgets_normal.png");
    low->setPosition(100, 100);
    high->setPosition(110, 100);
    // The upper button is added first but with the higher z, so the test passes only if the winner
    // is chosen by z and not by the order of adding.
    group->addChild(high, 2);
    group->addChild(low, 1);
    // A picture over both that takes no touches does not block them.
    RefPtr<ImageView> cover = ImageView::create("widgets_normal.png");
    cover->setPosition(105, 100);
    group->addChild(cover, 3);
    s.widgets->addWidget(group);
    int lowHits = 0, highHits = 0;
    // The comparison adds 1 for Ended and 0 for other events, so this counts finished taps.
    low->addTouchEventListener([&](Widget*, E t) { lowHits += t == E::Ended; });
    high->addTouchEventListener([&](Widget*, E t) { highHits += t == E::Ended; });
    s.step();

    // Low spans x 80..120 and high 90..130, so 105 lies in both and z decides.
    s.send('d', 105, 100);
    s.send('u', 105, 100);
    EXPECT_EQ(highHits, 1);
    EXPECT_EQ(lowHits, 0);
    s.send('d', 85, 100); // only the low one is there
    s.send('u', 85, 100);
    EXPECT_EQ(lowHits, 1);

    // Asks for the target without sending a touch. Hiding high hands the point to low, and hiding
    // the group takes both buttons out although low itself is still visible.
    EXPECT_EQ(Widget::findTouchTarget(s.widgets, {105, 100}), high.get());
    high->setVisible(false);
    EXPECT_EQ(Widget::findTouchTarget(s.widgets, {105, 100}), low.get());
    group->setVisible(false);
    EXPECT_EQ(Widget::findTouchTarget(s.widgets, {105, 100}), nullptr);
    s.send('d', 105, 100);
    s.send('u', 105, 100);
    // The total is still the two taps from before, so the touch on the hidden group reached
    // neither button.
    EXPECT_EQ(lowHits + highHits, 2);
}

TEST(WidgetTouch, ContainerUnderAHiddenParentOrDisabledMidTouchTakesNoTap) {
    testsupport::registerPicture("widgets_normal.png", 40, 40);
    WidgetStage s;
    RefPtr<Node> holder = Node::create();
    RefPtr<WidgetLayer> inner = WidgetLayer::create();
    holder->addChild(inner);
    s.scene->addChild(holder, 2);
    RefPtr<Button> b = Button::create("widgets_normal.png");
    b->setPosition(100, 100);
    int taps = 0;
    b->addTouchEventListener([&](Widget*, E t) { taps += t == E::Ended; });
    inner->addWidget(b);
    s.step();
    // Just the holder is hidden. The container and the button keep their own visible flags, so the
    // refusal has to come from looking up the parents.
    holder->setVisible(false);
    s.send('d', 100, 100);
    s.send('u', 100, 100);
    EXPECT_EQ(taps, 0);
    holder->setVisible(true);
    s.send('d', 100, 100);
    // Disables the button while its touch is under way. By the next move the highlight must be
    // gone, and the up that follows must not count as a tap.
    b->setEnabled(false);
    s.send('m', 101, 100);
    EXPECT_FALSE(b->isHighlighted());
    s.send('u', 101, 100);
    EXPECT_EQ(taps, 0);
    // A full tap after enabling shows that the broken-off touch left nothing behind that blocks
    // the next one.
    b->setEnabled(true);
    s.send('d', 100, 100);
    s.send('u', 100, 100);
    EXPECT_EQ(taps, 1);
}

TEST(WidgetTouch, ATreeOutsideAContainerTakesTouchesItself) {
    testsupport::registerPicture("widgets_normal.png", 40, 40);
    WidgetStage s;
    RefPtr<Layer> plain = Layer::create();
    RefPtr<Button> b = Button::create("widgets_normal.png");
    b->setPosition(300, 300);
    b->setScale(2); // 260..340
    int taps = 0;
    b->addTouchEventListener([&](Widget*, E t) { taps += t == E::Ended; });
    plain->addChild(b);
    s.scene->addChild(plain, 2);
    s.step();
    // Unscaled, the button would end at 320, so a tap at 335 hits only if the touch test applies
    // the scale.
    s.send('d', 335, 335);
    s.send('u', 335, 335);
    EXPECT_EQ(taps, 1);
    // Off stage it no longer listens.
    plain->removeChild(b);
    // The local reference keeps the button alive here, so it is leaving the stage that silences it
    // and not its destruction.
    s.send('d', 300, 300);
    s.send('u', 300, 300);
    EXPECT_EQ(taps, 1);
}

TEST(WidgetTouch, AListenerMayRemoveItsOwnWidget) {
    testsupport::registerPicture("widgets_normal.png", 40, 40);
    WidgetStage s;
    int calls = 0;
    {
        // The reference ends with this block, which leaves the tree to own the button. Removing it
        // in Began can then drop the last reference while its own listener is still running.
        RefPtr<Button> b = Button::create("widgets_normal.png");
        b->setPosition(100, 100);
        // Uses the widget passed in and not b, which is out of scope by the time a touch arrives.
        b->addTouchEventListener([&](Widget* w, E t) {
            ++calls;
            if (t == E::Began) w->removeFromParent();
        });
        s.widgets->addWidget(b);
    }
    s.step();
    s.send('d', 100, 100);
    s.send('m', 101, 100);
    s.send('u', 101, 100);
    EXPECT_EQ(calls, 1); // gone after Began: nothing more, and no crash
    EXPECT_EQ(s.widgets->getChildrenCount(), 0u);
}

TEST(WidgetLook, SizesFollowPicturesAndText) {
    testsupport::registerPicture("widgets_wide.png", 60, 20);
    RefPtr<ImageView> image = ImageView::create("widgets_wide.png");
    EXPECT_EQ(image->getContentSize(), Size(60, 20));
    RefPtr<Button> b = Button::create("widgets_wide.png");
    EXPECT_EQ(b->getContentSize(), Size(60, 20));
    RefPtr<Node> dot = Node::create();
    // The offset counts from the middle of the 60 by 20 button: (30, 10) plus (0, 8) gives (30,
    // 18).
    b->addChildAtCenter(dot, {0, 8});
    EXPECT_EQ(dot->getPosition(), Vec2(30, 18));
    // A font that is not there: an empty label widget, no crash.
    testing::internal::CaptureStderr();
    // The error output is captured just to keep the test log quiet and is not checked. The string
    // is kept although nothing can be drawn, and the size stays empty.
    RefPtr<Text> t = Text::create("12", "widgets_no_such_font.fnt");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(t->getString(), "12");
    EXPECT_EQ(t->getContentSize(), Size());
}

} // namespace
} // namespace grove
