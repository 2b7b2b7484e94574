// The pause dialog over a board: the board frozen while it is open (a timer
// pending when it opened runs only after it closes), resume by the close
// button and the back key, replay, the map button's one scene change, the
// music and sound switches, and which ads it asks for.

#include "level/PausePlayLayer.h"

#include "board/BoardProbe.h"
#include "board/LevelFile.h"
#include "common/LevelRefusedNotice.h"

#include "engine/actions/Actions.h"
#include "engine/actions/ReducedMotion.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/null/NullAudioEngine.h"
#include "engine/platform/ServiceBridge.h"
#include "engine/ui/DialogLayer.h"
#include "engine/ui/Menu.h"
#include "services/OrchardGlow_NewSdk.h"
#include "services/SceneFlow.h"
#include "tests/board/BoardTestSupport.h"

#include <functional>

using namespace boardtest;

namespace {

// The dialog rests at (0, 110): its buttons on the screen.
constexpr grove::Vec2 kPauseButton{40, 85};
constexpr grove::Vec2 kMap{285, 555};
constexpr grove::Vec2 kReplay{375, 555};
constexpr grove::Vec2 kClose{448, 676};
constexpr grove::Vec2 kMusic{105, 555};
constexpr grove::Vec2 kSound{195, 555};

Level plainLevel() {
    Level level;
    level.rows = fullBoard("1");
    for (int r = 0; r < 9; r += 2)
        level.rows[r] = "1 3 1 3 1 3 1 3";
    return level;
}

// What the native-ad query answers while a Paused board is up.
bool nativeReady = false;

struct Paused {
    BoardHarness h;
    explicit Paused(int unlocked = 5) : h({plainLevel()}, 7, {{"Mode1_Level", unlocked}}) {
        grove::ServiceBridge::registerIntMethod(OrchardGlow_NewSdk::kClassPath, "GoogleHasNative",
                                                "()I", [](const auto&) { return nativeReady; });
        nativeReady = true;
        h.open();
    }
    // Later suites find no native ad.
    ~Paused() { nativeReady = false; }
    void tap(grove::Vec2 at) {
        ASSERT_EQ(h.runner().tap(at), "");
        h.runner().advanceFrames(1);
    }
    void pause() {
        tap(kPauseButton);
        h.runner().advanceSeconds(PausePlayLayer::kSlideSec);
    }
    std::vector<std::string> dialogs() {
        return h.dump()["dialogs"].get<std::vector<std::string>>();
    }
    PausePlayLayer* dialog() {
        return dynamic_cast<PausePlayLayer*>(grove::DialogLayer::topDialog());
    }
    // The bridge calls since the last look, as "Method(a,b,...)".
    std::vector<std::string> calls() {
        std::vector<std::string> out;
        for (const auto& c : grove::ServiceBridge::takeCalls()) {
            std::string s = c.method + "(";
            for (size_t i = 0; i < c.args.size(); ++i)
                s += (i ? "," : "") + std::to_string(c.args[i]);
            out.push_back(s + ")");
        }
        return out;
    }
};

bool has(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

grove::NullAudioEngine* audio() {
    return dynamic_cast<grove::NullAudioEngine*>(grove::AudioEngine::getInstance());
}

TEST(PausePlayLayerTest, OpeningFreezesTheBoardUntilTheCloseResumesIt) {
    Paused p;
    PlayingGameScene* b = p.h.board();
    // A pending end check and a running board action, both due in 1 s.
    int checks = 0, actionEnds = 0;
    b->scheduleOnce([&](float) { ++checks; }, 1.0f, "EndCheckProbe");
    b->runAction(
        grove::Sequence::create(grove::DelayTime::create(1.0f),
                                grove::CallFunc::create([&](grove::Node*) { ++actionEnds; })));
    p.h.runner().advanceSeconds(0.4);
    b->model().setGameOver(true); // a loss decided, its offer pending

    p.pause();
    ASSERT_EQ(p.dialogs(), std::vector<std::string>{"PausePlayLayer"});
    ASSERT_NE(p.dialog(), nullptr);
    EXPECT_EQ(p.dialog()->getPosition(), grove::Vec2(0, 110)) << "slid down from (0, 700)";
    EXPECT_EQ(p.dialog()->getTag(), 102);
    EXPECT_TRUE(b->isPaused());
    EXPECT_FALSE(b->isTouchEnabled());
    EXPECT_FALSE(BoardProbe(*b).toolMenu()->isEnabled());

    p.h.runner().advanceSeconds(5.0);
    EXPECT_EQ(checks, 0) << "the board's timers wait while paused";
    EXPECT_EQ(actionEnds, 0) << "and its actions";

    p.tap(kClose);
    p.h.runner().advanceSeconds(PausePlayLayer::kSlideSec + 0.05);
    EXPECT_TRUE(p.dialogs().empty());
    EXPECT_FALSE(b->isPaused());
    EXPECT_TRUE(BoardProbe(*b).toolMenu()->isEnabled());
    // The end decided before the pause stays decided: its offer is still to
    // come, and only a continue gives the board back to chains.
    EXPECT_EQ(b->model().gameOver(), 1);
    EXPECT_FALSE(b->isTouchEnabled());
    EXPECT_EQ(checks, 0) << "0.6 s were still to run";
    p.h.runner().advanceSeconds(0.7);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(actionEnds, 1);
}

TEST(PausePlayLayerTest, BackKeyClosesLikeTheCloseButton) {
    Paused p;
    p.pause();
    grove::RefPtr<PausePlayLayer> dialog(p.dialog());
    ASSERT_TRUE(dialog);
    p.h.runner().backKey();
    p.h.runner().advanceFrames(1);
    EXPECT_TRUE(dialog->isClosing()) << "sliding away";
    EXPECT_TRUE(p.h.board()->isPaused()) << "until it is gone";
    p.h.runner().advanceSeconds(PausePlayLayer::kSlideSec + 0.05);
    EXPECT_TRUE(p.dialogs().empty());
    EXPECT_FALSE(p.h.board()->isPaused());
    EXPECT_TRUE(p.h.board()->isTouchEnabled());
}

// Escape (the back key) on the board pauses where the pause button would
// take a tap, and a second press resumes.
TEST(PausePlayLayerTest, BackKeyOnTheBoardPausesAndAgainResumes) {
    Paused p;
    p.h.sounds();
    p.h.runner().backKey();
    p.h.runner().advanceSeconds(PausePlayLayer::kSlideSec);
    EXPECT_EQ(p.h.sounds(), std::vector<std::string>{"Music/buttonSub.mp3"}) << "as a tap";
    ASSERT_EQ(p.dialogs(), std::vector<std::string>{"PausePlayLayer"});
    EXPECT_TRUE(p.h.board()->isPaused());
    p.h.runner().backKey();
    p.h.runner().advanceSeconds(PausePlayLayer::kSlideSec + 0.05);
    EXPECT_TRUE(p.dialogs().empty());
    EXPECT_FALSE(p.h.board()->isPaused());
    EXPECT_TRUE(p.h.board()->isTouchEnabled());
}

TEST(PausePlayLayerTest, BackKeyOnTheBoardWaitsWhereThePauseButtonWould) {
    struct Case {
        const char* name;
        std::function<void(BoardHarness&)> setUp;
    };
    const Case cases[] = {
        {"before play starts",
         [](BoardHarness& h) {
             ASSERT_EQ(h.runner().gotoScreen("level", 0), "");
             h.runner().advanceFrames(2);
         }},
        {"a finger drawing a chain",
         [](BoardHarness& h) {
             h.open();
             h.drawPath({0, 1});
         }},
        {"a booster armed",
         [](BoardHarness& h) {
             h.open();
             h.tap(145, 90);
             h.runner().advanceFrames(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardHarness h({plainLevel()}, 7, {{"Mode1_Level", 20}, {"TOOLNUM_1", 2}});
        c.setUp(h);
        ASSERT_NE(h.board(), nullptr);
        h.runner().backKey();
        h.runner().advanceSeconds(0.5);
        const nlohmann::json state = h.dump();
        for (const auto& d : state["dialogs"])
            EXPECT_NE(d, "PausePlayLayer");
        EXPECT_FALSE(h.board()->isPaused());
    }
}

TEST(PausePlayLayerTest, ReplayStartsANewBoardForTheSameLevel) {
    Paused p;
    PlayingGameScene* old = p.h.board();
    p.pause();
    const int before = SceneFlow::changeCount();
    p.tap(kReplay);
    EXPECT_EQ(SceneFlow::changeCount(), before + 1);
    p.h.runner().advanceSeconds(0.5);
    ASSERT_NE(p.h.board(), nullptr);
    EXPECT_NE(p.h.board(), old);
    EXPECT_EQ(BoardProbe(*p.h.board()).currentLevel(), 0);
    EXPECT_TRUE(p.dialogs().empty());
}

TEST(PausePlayLayerTest, MapTappedTwiceStartsOneSceneChange) {
    Paused p;
    p.pause();
    grove::RefPtr<PausePlayLayer> dialog(p.dialog());
    ASSERT_TRUE(dialog);
    const int before = SceneFlow::changeCount();
    p.tap(kMap);
    EXPECT_TRUE(dialog->isLeaving());
    // A second tap before the fade has taken the dialog off the screen.
    dialog->returnToolCallback(nullptr);
    p.tap(kMap);
    EXPECT_EQ(SceneFlow::changeCount(), before + 1);
    p.h.runner().advanceSeconds(0.5);
    EXPECT_EQ(p.h.dump()["scene"], "LevelChooseLayer");
}

TEST(PausePlayLayerTest, MusicBackOnRestartsTheGameTrackFromItsStart) {
    Paused p;
    p.pause();
    p.h.sounds();
    const int starts = audio()->trackStarts();

    p.tap(kMusic);
    EXPECT_FALSE(GlobalData::instance()->isMusicOn());
    EXPECT_NE(p.dialog()->getChildByTag(PausePlayLayer::kMusicOffTag), nullptr);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());

    p.tap(kMusic);
    EXPECT_TRUE(GlobalData::instance()->isMusicOn());
    EXPECT_EQ(p.dialog()->getChildByTag(PausePlayLayer::kMusicOffTag), nullptr);
    EXPECT_EQ(audio()->trackStarts(), starts + 1) << "started again from its beginning";
    EXPECT_EQ(p.h.dump()["music"],
              nlohmann::json({{"track", "Music/GameBGM.mp3"}, {"playing", true}}));
    EXPECT_TRUE(audio()->trackLoops());
    EXPECT_TRUE(p.h.sounds().empty()) << "the switches make no click";
}

TEST(PausePlayLayerTest, SoundSwitchSilencesEffectsAndShowsItsMark) {
    Paused p;
    p.pause();
    p.tap(kSound);
    EXPECT_FALSE(GlobalData::instance()->isSoundOn());
    EXPECT_NE(p.dialog()->getChildByTag(PausePlayLayer::kSoundOffTag), nullptr);
    p.h.sounds();
    p.tap(kReplay);
    EXPECT_TRUE(p.h.sounds().empty()) << "even the click is silent";

    // A dialog opened with the switches off shows both marks (on the new
    // board, once its play has started).
    for (int i = 0; i < 100 && !(p.h.board() && BoardProbe(*p.h.board()).toolMenu()->isEnabled());
         ++i)
        p.h.runner().advanceSeconds(0.1);
    GlobalData::instance()->setMusicOn(false);
    p.pause();
    ASSERT_NE(p.dialog(), nullptr);
    EXPECT_NE(p.dialog()->getChildByTag(PausePlayLayer::kMusicOffTag), nullptr);
    EXPECT_NE(p.dialog()->getChildByTag(PausePlayLayer::kSoundOffTag), nullptr);
    p.tap(kSound);
    EXPECT_TRUE(GlobalData::instance()->isSoundOn());
    EXPECT_EQ(p.dialog()->getChildByTag(PausePlayLayer::kSoundOffTag), nullptr);
}

// The two switches under the row of buttons: each flip is saved at once and
// shown on the switch, and a dialog opened later shows what was saved.
struct SwitchCase {
    const char* name; // as the harness lists it, without ": on" / ": off"
    const char* key;
    bool startsOn;
    std::function<bool()> setting;
};

class PausePlayLayerSwitch : public testing::TestWithParam<SwitchCase> {};

TEST_P(PausePlayLayerSwitch, FlipsIsSavedAndShownAgain) {
    const SwitchCase& c = GetParam();
    const std::string on = std::string(c.name) + ": on", off = std::string(c.name) + ": off";
    const std::string& first = c.startsOn ? on : off;
    const std::string& second = c.startsOn ? off : on;
    Paused p;
    p.pause();
    auto store = [&p, &c] { return p.h.dump()["store"].value(c.key, -1); };
    ASSERT_TRUE(p.h.button(first));
    EXPECT_EQ((*p.h.button(first))["owner"], "PausePlayLayer");
    p.h.sounds();
    p.h.tapButton(first);
    EXPECT_EQ(p.h.sounds(), std::vector<std::string>{"Music/buttonSub.mp3"});
    EXPECT_EQ(store(), c.startsOn ? 0 : 1);
    EXPECT_EQ(c.setting(), !c.startsOn);
    EXPECT_FALSE(p.h.button(first));
    EXPECT_TRUE(p.h.button(second));

    p.tap(kClose);
    p.h.runner().advanceSeconds(1);
    p.pause();
    EXPECT_TRUE(p.h.button(second));
    p.h.tapButton(second);
    EXPECT_EQ(store(), c.startsOn ? 1 : 0);
    EXPECT_EQ(c.setting(), c.startsOn);
    EXPECT_TRUE(p.h.button(first));
}

INSTANTIATE_TEST_SUITE_P(
    Switches, PausePlayLayerSwitch,
    testing::Values(SwitchCase{"Hints", GlobalData::kIdleHintKey, true,
                               [] { return GlobalData::instance()->getIdleHintFlag(); }},
                    SwitchCase{"Calm mode", GlobalData::kCalmModeKey, false,
                               [] {
                                   return GlobalData::instance()->isCalmMode() &&
                                          grove::ReducedMotion::isOn();
                               }}),
    [](const testing::TestParamInfo<SwitchCase>& info) {
        return std::string(info.param.name) == "Hints" ? std::string("Hints") : std::string("Calm");
    });

// Every button lies inside the board's paper card (the close button alone
// sits on its corner), and none overlaps another.
TEST(PausePlayLayerTest, EveryButtonLiesInsideTheBoardApartFromTheOthers) {
    Paused p;
    p.pause();
    // The board: 460 x 380 centred on (240, 510) on the screen; its card lies
    // some 30 points inside the wooden rim.
    const float left = 10 + 30, right = 470 - 30, bottom = 320 + 25, top = 700 - 40;
    std::vector<nlohmann::json> buttons;
    const nlohmann::json dump = p.h.dump();
    for (const auto& b : dump["buttons"])
        if (b["owner"] == "PausePlayLayer") buttons.push_back(b);
    ASSERT_EQ(buttons.size(), 7u);
    auto edge = [](const nlohmann::json& b, float side, const char* size, const char* at) {
        return b[at].get<float>() + side * b[size].get<float>() / 2;
    };
    for (const auto& b : buttons) {
        if (b["name"] == "OG_CloseBtn_1.png") continue;
        EXPECT_GE(edge(b, -1, "w", "x"), left) << b;
        EXPECT_LE(edge(b, 1, "w", "x"), right) << b;
        EXPECT_GE(edge(b, -1, "h", "y"), bottom) << b;
        EXPECT_LE(edge(b, 1, "h", "y"), top) << b;
    }
    for (size_t i = 0; i < buttons.size(); ++i)
        for (size_t j = i + 1; j < buttons.size(); ++j) {
            const auto &a = buttons[i], &b = buttons[j];
            const bool apart = edge(a, 1, "w", "x") <= edge(b, -1, "w", "x") ||
                               edge(b, 1, "w", "x") <= edge(a, -1, "w", "x") ||
                               edge(a, 1, "h", "y") <= edge(b, -1, "h", "y") ||
                               edge(b, 1, "h", "y") <= edge(a, -1, "h", "y");
            EXPECT_TRUE(apart) << a["name"] << " overlaps " << b["name"];
        }
}

// Replay into a level that became unreadable: the board and the dialog stay,
// with the map's notice over them for a moment.
TEST(PausePlayLayerTest, ReplayOfARefusedLevelShowsTheNoticeAndStays) {
    Paused p;
    p.pause();
    PlayingGameScene* before = p.h.board();
    auto root = grove::PlistValue::dict();
    root.set("LevelDataList", grove::PlistValue::array());
    std::string error;
    ASSERT_TRUE(grove::savePlistFile(LevelFile::levelFilePath(), root, &error)) << error;
    p.tap(kReplay);
    p.h.runner().advanceSeconds(0.5);
    EXPECT_EQ(p.h.board(), before);
    EXPECT_EQ(p.dialogs(), (std::vector<std::string>{"PausePlayLayer", "LevelRefusedNotice"}));
    p.h.runner().advanceSeconds(LevelRefusedNotice::kShowSec);
    EXPECT_EQ(p.dialogs(), std::vector<std::string>{"PausePlayLayer"});
}

TEST(PausePlayLayerTest, NativePanelOnlyWithThreeOrMoreUnlockedLevels) {
    for (int unlocked : {1, 2, 3}) {
        SCOPED_TRACE(unlocked);
        Paused p(unlocked);
        p.calls();
        p.pause();
        EXPECT_TRUE(has(p.calls(), "GoogleShowInterstitial2(1,1,0)"));
        p.h.runner().advanceSeconds(PausePlayLayer::kAdsDelaySec);
        const auto later = p.calls();
        EXPECT_TRUE(has(later, "GoogleShowInterstitial2(1,2,1)"));
        EXPECT_EQ(has(later, "GoogleShowNative(470,360,240,290)"), unlocked >= 3);
        EXPECT_EQ(has(later, "GoogleRemoveBanner()"), unlocked >= 3);

        // The banner comes back (and the panel goes) when the dialog leaves.
        p.tap(kClose);
        p.h.runner().advanceSeconds(PausePlayLayer::kSlideSec + 0.05);
        const auto out = p.calls();
        EXPECT_TRUE(has(out, "GoogleShowBanner(0)"));
        EXPECT_TRUE(has(out, "GoogleHideNative()"));
    }
}

} // namespace
