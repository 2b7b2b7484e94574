#include "engine/input/KeyInput.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/input/TouchDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace grove;

namespace {

using Log = std::vector<std::string>;

std::string describe(const ControlEvent& e) {
    std::string name =
        e.source == ControlEvent::Source::Keyboard ? keyName(e.key) : padButtonName(e.button);
    return name + (e.down ? " down" : " up") + (e.shift ? " shift" : "") +
           (e.repeat ? " repeat" : "");
}

// A layer that logs the touch sets and back keys it gets.
struct Logger : Layer {
    Log* log;
    explicit Logger(Log* l) : log(l) {
        setTouchEnabled(true);
        setBackKeyEnabled(true);
    }
    void put(const char* what, const std::vector<Touch>& ts) {
        for (const Touch& t : ts)
            log->push_back(std::string(what) + " " +
                           std::to_string(static_cast<int>(t.location.x)));
    }
    void onTouchesBegan(const std::vector<Touch>& ts) override { put("began", ts); }
    void onTouchesEnded(const std::vector<Touch>& ts) override { put("ended", ts); }
    void onBackKey() override { log->push_back("back"); }
};

class KeyInputTest : public ::testing::Test {
  protected:
    KeyInputTest() {
        auto scene = Scene::create();
        layer = makeRef<Logger>(&log);
        scene->addChild(layer);
        director.runWithScene(scene.get());
    }
    KeyInput& keys() { return *director.getKeyInput(); }
    void step() { director.mainLoopStep(1.0f / 60); }
    // Every control event that reaches handlers, logged by a handler that uses none.
    void listen() {
        keys().addHandler(nullptr, 0, [this](const ControlEvent& e) {
            log.push_back(describe(e));
            return false;
        });
    }

    Director director;
    Log log;
    RefPtr<Logger> layer;
};

} // namespace

TEST(KeyNames, ReadAsSdlNamesThemWhateverTheCaseAndBlanks) {
    struct Case {
        const char* name;
        Key key;
    };
    for (const Case& c :
         {Case{"Right", Key::Right}, Case{"right", Key::Right}, Case{"Page Up", Key::PageUp},
          Case{"PageDown", Key::PageDown}, Case{"Return", Key::Return},
          Case{"Keypad 7", keypadDigit(7)}, Case{"keypad0", keypadDigit(0)},
          Case{"Keypad Enter", Key::KeypadEnter}, Case{"Left Shift", Key::LeftShift},
          Case{"A", Key('a')}, Case{"w", Key('w')}, Case{"1", Key('1')}, Case{"+", Key::Plus},
          Case{"Rigth", Key::Unknown}, Case{"", Key::Unknown}, Case{"Keypad 10", Key::Unknown},
          Case{"F13", Key::Unknown}})
        EXPECT_EQ(keyFromName(c.name), c.key) << c.name;
    // SDL's own spelling comes back out.
    for (const char* sdlName : {"Up", "Space", "Escape", "Tab", "PageUp", "Keypad 3", "Keypad +",
                                "Right Shift", "AC Back", "W", "3", "-"})
        EXPECT_EQ(keyName(keyFromName(sdlName)), sdlName);
    // The characters the volume keys listen for.
    EXPECT_EQ(typedCharacter(Key::KeypadPlus), "+");
    EXPECT_EQ(typedCharacter(Key::Equals), "+");
    EXPECT_EQ(typedCharacter(Key::KeypadMinus), "-");
    EXPECT_EQ(typedCharacter(Key('a')), "a");
    EXPECT_EQ(typedCharacter(Key::Up), "");
    EXPECT_EQ(typedCharacter(Key::Space), "");
}

TEST(PadNames, AreSdlsGameControllerNames) {
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
        EXPECT_EQ(padButtonFromName(padButtonName(PadButton(b))), PadButton(b));
    EXPECT_EQ(padButtonFromName("dpright"), PadButton::DpadRight);
    EXPECT_EQ(padButtonFromName("LeftShoulder"), PadButton::LeftShoulder);
    EXPECT_EQ(padButtonFromName("leftx"), std::nullopt);
    EXPECT_EQ(padAxisFromName("lefty"), PadAxis::LeftY);
    EXPECT_EQ(padAxisFromName("a"), std::nullopt);
}

TEST_F(KeyInputTest, HandlersAreAskedByPriorityNewestFirstUntilOneUsesTheEvent) {
    auto add = [&](const std::string& id, int priority, bool uses) {
        return keys().addHandler(nullptr, priority, [this, id, uses](const ControlEvent&) {
            log.push_back(id);
            return uses;
        });
    };
    add("late", 5, true);
    add("old", 0, false);
    const auto removed = add("removed", 0, true);
    add("new", 0, false);
    add("first", -5, false);
    keys().removeHandler(removed);
    keys().keyEvent(Key::Space, true);
    EXPECT_TRUE(log.empty()) << "delivered only in a frame step";
    step();
    EXPECT_EQ(log, (Log{"first", "new", "old", "late"}));
}

TEST_F(KeyInputTest, BackControlsAreTheBackKeyAndReachNoHandler) {
    listen();
    keys().keyEvent(Key::Escape, true);
    keys().keyEvent(Key::Escape, true, true); // the system's repeat: no second back
    keys().keyEvent(Key::Escape, false);
    keys().padButton(PadButton::B, true);
    keys().keyEvent(Key::Backspace, true);
    step();
    step();
    EXPECT_EQ(log, (Log{"Escape down repeat", "Escape up", "back", "back", "back"}));
}

TEST_F(KeyInputTest, ShiftHeldMarksTheKeysAfterIt) {
    listen();
    keys().keyEvent(Key::LeftShift, true);
    keys().keyEvent(Key::Tab, true);
    keys().keyEvent(Key::LeftShift, false);
    keys().keyEvent(Key::Tab, true);
    step();
    EXPECT_EQ(log, (Log{"Left Shift down", "Tab down shift", "Left Shift up shift", "Tab down"}));
}

TEST_F(KeyInputTest, TheLeftStickPressesTheDpadPastItsThresholdWithHysteresis) {
    listen();
    for (float x : {0.4f, 0.6f, 0.9f, 0.35f, 0.2f, -0.7f, 0.8f, 0.0f})
        keys().padAxis(PadAxis::LeftX, x);
    keys().padAxis(PadAxis::LeftY, -1.0f);
    keys().padAxis(PadAxis::RightX, 1.0f); // the right stick moves nothing
    step();
    EXPECT_EQ(log, (Log{"dpright down", "dpright up", "dpleft down", "dpleft up", "dpright down",
                        "dpright up", "dpup down"}));
}

TEST_F(KeyInputTest, KeysAndPadsHideThePointerAndTheMouseShowsIt) {
    EXPECT_TRUE(keys().backend().isPointerShown());
    keys().padButton(PadButton::A, true);
    EXPECT_FALSE(keys().backend().isPointerShown());
    keys().pointerMoved();
    EXPECT_TRUE(keys().backend().isPointerShown());
    keys().keyEvent(Key::Down, true);
    EXPECT_FALSE(keys().backend().isPointerShown());
}

TEST_F(KeyInputTest, TapsGoDownInTheStepAndUpInTheNextOneBehindTheOther) {
    keys().tapAt({10, 20});
    keys().tapAt({30, 40});
    step();
    EXPECT_EQ(log, (Log{"began 10"}));
    step();
    EXPECT_EQ(log, (Log{"began 10", "ended 10", "began 30"}));
    step();
    step();
    EXPECT_EQ(log, (Log{"began 10", "ended 10", "began 30", "ended 30"}));
}
