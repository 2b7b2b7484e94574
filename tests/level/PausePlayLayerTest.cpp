// The pause dialog over a board: the board frozen while it is open (a timer
// pending when it opened runs only after it closes), resume by the close
// button and the back key, replay, the map button's one scene change, the
// music and sound switches, and which ads it asks for.

#include "level/PausePlayLayer.h"

#include "board/BoardProbe.h"
#include "board/LevelFile.h"
#include "common/LevelRefusedNotice.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/null/NullAudioEngine.h"
#include "engine/platform/ServiceBridge.h"
#include "engine/ui/DialogLayer.h"
#include "engine/ui/Menu.h"
#include "services/OrchardGlow_NewSdk.h"
#include "services/SceneFlow.h"
#include "tests/board/BoardTestSupport.h"

using namespace boardtest;

namespace {

// The dialog rests at (0, 110): its buttons on the screen.
constexpr grove::Vec2 kPauseButton{40, 85};
constexpr grove::Vec2 kMap{300, 500};
constexpr grove::Vec2 kReplay{410, 500};
constexpr grove::Vec2 kClose{450, 570};
constexpr grove::Vec2 kMusic{80, 500};
constexpr grove::Vec2 kSound{190, 500};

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

// The idle-hint switch: a text button under the row, saved at each flip, and
// a dialog opened later shows what was saved.
TEST(PausePlayLayerTest, HintSwitchFlipsIsSavedAndShownAgain) {
    Paused p;
    p.pause();
    auto store = [&p] { return p.h.dump()["store"].value(GlobalData::kIdleHintKey, -1); };
    ASSERT_TRUE(p.h.button("Hints: on"));
    EXPECT_EQ((*p.h.button("Hints: on"))["owner"], "PausePlayLayer");
    p.h.sounds();
    p.h.tapButton("Hints: on");
    EXPECT_EQ(p.h.sounds(), std::vector<std::string>{"Music/buttonSub.mp3"});
    EXPECT_EQ(store(), 0);
    EXPECT_FALSE(GlobalData::instance()->getIdleHintFlag());
    EXPECT_FALSE(p.h.button("Hints: on"));
    EXPECT_TRUE(p.h.button("Hints: off"));

    p.tap(kClose);
    p.h.runner().advanceSeconds(1);
    p.pause();
    EXPECT_TRUE(p.h.button("Hints: off"));
    p.h.tapButton("Hints: off");
    EXPECT_EQ(store(), 1);
    EXPECT_TRUE(p.h.button("Hints: on"));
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
