// The result screen: what a win saves and when, the layouts of a win, a
// 0-star win and a loss, where each button leads, the free coins and the
// leaderboard, the interstitials and the rating prompt.

#include "board/BoardProbe.h"
#include "board/LevelFile.h"
#include "common/LevelRefusedNotice.h"
#include "engine/core/Scene.h"
#include "services/SceneFlow.h"
#include "tests/board/BoardFixture.h"
#include "tests/engine/harness/GameBinary.h"
#include "tests/level/LevelDialogTestSupport.h"
#include "tests/support/KilledChild.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <unistd.h>

using namespace leveltest;

using Names = std::vector<std::string>;

namespace {

// A seed whose free-coin reward is the largest, 10 coins (5 pieces, two of
// them landing in the same frame).
constexpr long kTenCoinSeed = 5;

// From the hand-over until every button has risen.
constexpr double kShownSec = 2.6;

// All levels are alike, so a test can move the current index without the board's contents
// mattering.
std::vector<Level> levels(int n) {
    return std::vector<Level>(n, plainLevel());
}

// Gives an empty string when the dump has no scene name, so a comparison fails with a readable
// message instead of a JSON type error.
std::string sceneName(LevelHarness& h) {
    const nlohmann::json s = h.dump()["scene"];
    return s.is_string() ? s.get<std::string>() : std::string();
}

// Returns the first button of that name, or JSON null when there is none. Callers must check
// is_null before they read a field.
nlohmann::json buttonNamed(LevelHarness& h, const std::string& name) {
    // Copied into a local so that the loop does not depend on how long the dump itself lives.
    const nlohmann::json buttons = h.dump()["buttons"];
    for (const auto& b : buttons)
        if (b["name"] == name) return b;
    return nullptr;
}

} // namespace

TEST(ResultScreen, AWinSavesItsProgressTheMomentTheScreenIsBuilt) {
    LevelHarness h(levels(3), 7, {{"Mode1_Level", 2}});
    h.open(1);
    h.win(2, 1234);
    EXPECT_EQ(h.dialogs(), Names{"CompleteGameLayer"});
    EXPECT_EQ(h.stored("Mode1_Level1_Star"), 2);
    EXPECT_EQ(h.stored("Mode1_Stars"), 2);
    EXPECT_EQ(h.stored("Mode1_Level"), 3);
    EXPECT_EQ(h.stored("Mode1_Level1_Score"), 1234);
    EXPECT_TRUE(h.called("UmengLevelCount(2,1)"));
    const nlohmann::json result = h.dump()["CompleteGameLayer"];
    EXPECT_EQ(result["win"], true);
    EXPECT_EQ(result["stars"], 2);
    EXPECT_EQ(result["score"], 1234);
    EXPECT_EQ(result["bestScore"], 1234);

    h.runner().advanceSeconds(kShownSec);
    EXPECT_EQ(h.dump()["CompleteGameLayer"]["word"], "OG_Win_GreatTxt.png");
    const nlohmann::json next = buttonNamed(h, "OG_Win_NextBtn_1.png");
    ASSERT_FALSE(next.is_null());
    EXPECT_EQ(next["owner"], "CompleteGameLayer");
    EXPECT_NEAR(next["x"].get<float>(), 330, 1);
    EXPECT_NEAR(next["y"].get<float>(), 330, 1);
    const nlohmann::json replay = buttonNamed(h, "OG_Win_ReplayBtn_1.png");
    ASSERT_FALSE(replay.is_null());
    EXPECT_NEAR(replay["x"].get<float>(), 160, 1);
    EXPECT_NEAR(replay["y"].get<float>(), 330, 1);
    // Nothing of the board below is reachable.
    const nlohmann::json buttons = h.dump()["buttons"];
    for (const auto& b : buttons)
        EXPECT_NE(b["owner"], "PlayingGameScene") << b["name"];

    PlayingGameScene* before = h.board();
    ASSERT_TRUE(h.press("OG_Win_NextBtn_1.png"));
    h.runner().advanceSeconds(0.5);
    ASSERT_NE(h.board(), nullptr);
    EXPECT_NE(h.board(), before);
    EXPECT_EQ(BoardProbe(*h.board()).currentLevel(), 2);
    EXPECT_EQ(h.dialogs(), Names{});
}

TEST(ResultScreen, AZeroStarWinShowsTryAgainWithoutNextAndSavesNoStars) {
    LevelHarness h(levels(2));
    h.open(0);
    h.win(0, 50);
    EXPECT_EQ(h.stored("Mode1_Level0_Star"), -1);
    EXPECT_EQ(h.stored("Mode1_Stars"), -1);
    EXPECT_EQ(GlobalData::instance()->getUnlockedLevels(), 1);
    h.runner().advanceSeconds(kShownSec);
    EXPECT_EQ(h.dump()["CompleteGameLayer"]["word"], "OG_Fail_TryAgainTxt.png");
    EXPECT_TRUE(h.hasButton("OG_Win_ReplayBtn_1.png"));
    EXPECT_FALSE(h.hasButton("OG_Win_NextBtn_1.png"));
}

// A replayed level keeps its best stars; only more stars change the store.
struct BestCase {
    const char* name;
    // total is the expected sum over all levels. As level 0 is the only one with stars in the
    // store, it equals keptStars.
    int storedStars, wonStars, keptStars, total;
};
void PrintTo(const BestCase& c, std::ostream* os) {
    *os << c.name;
}

class ResultStars : public ::testing::TestWithParam<BestCase> {};

// Replays level 0 with a low score of 100, so the stored 5000 must survive as the best score even
// in the case that improves the stars. The screen reports both numbers separately.
TEST_P(ResultStars, KeepsTheBestStarsAndTheBestScore) {
    const BestCase& c = GetParam();
    LevelHarness h(levels(3), 7,
                   {{"Mode1_Level", 2},
                    {"Mode1_Stars", c.storedStars},
                    {"Mode1_Level0_Star", c.storedStars},
                    {"Mode1_Level0_Score", 5000}});
    h.open(0);
    h.win(c.wonStars, 100);
    EXPECT_EQ(h.stored("Mode1_Level0_Star"), c.keptStars);
    EXPECT_EQ(h.stored("Mode1_Stars"), c.total);
    // Level index 1 was open already, so winning index 0 again must not move the count.
    EXPECT_EQ(h.stored("Mode1_Level"), 2);
    EXPECT_EQ(h.stored("Mode1_Level0_Score"), 5000);
    const nlohmann::json result = h.dump()["CompleteGameLayer"];
    EXPECT_EQ(result["score"], 100);
    EXPECT_EQ(result["bestScore"], 5000);
}

// In More the sum must grow by the difference alone: 3 + (3 - 2) = 4 is wrong for a store holding
// 2, where 2 + (3 - 2) = 3 is right. Adding the new stars whole would give 5.
INSTANTIATE_TEST_SUITE_P(Replays, ResultStars,
                         ::testing::Values(BestCase{"Fewer", 3, 1, 3, 3},
                                           BestCase{"More", 2, 3, 3, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ResultScreen, ALossShowsReplayInTheMiddleAndNoNext) {
    LevelHarness h(levels(1));
    h.service("video-ready", "0");
    h.open(0);
    h.board()->model().setScore(70);
    h.fail(1);
    ASSERT_TRUE(h.press("OG_CloseBtn_1.png")); // declines the coin offer
    h.runner().advanceSeconds(0.5 + kShownSec);
    EXPECT_EQ(h.dialogs(), Names{"CompleteGameLayer"});
    EXPECT_TRUE(h.called("UmengLevelCount(1,2)"));
    EXPECT_EQ(h.dump()["CompleteGameLayer"]["word"], "OG_Fail_TryAgainTxt.png");
    const nlohmann::json replay = buttonNamed(h, "OG_Win_ReplayBtn_1.png");
    ASSERT_FALSE(replay.is_null());
    EXPECT_NEAR(replay["x"].get<float>(), 240, 1);
    EXPECT_NEAR(replay["y"].get<float>(), 330, 1);
    EXPECT_FALSE(h.hasButton("OG_Win_NextBtn_1.png"));
    EXPECT_EQ(h.stored("Mode1_Level0_Star"), -1);
    EXPECT_EQ(h.stored("Mode1_Level0_Score"), 70);
}

// Where the buttons and the back key lead.
struct ExitCase {
    const char* name;
    // The index that is won, counted from 0. currentLevel further down is the index that must be
    // current after leaving.
    int level;
    const char* button; // nullptr: the back key
    const char* scene;
    int currentLevel;
};
void PrintTo(const ExitCase& c, std::ostream* os) {
    *os << c.name;
}

class ResultExits : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ResultExits, ReplaceTheScene) {
    const ExitCase& c = GetParam();
    LevelHarness h(levels(2));
    h.open(0);
    // A win on another level without playing it: the screen only reads the record.
    GlobalData::instance()->setCurrentLevel(c.level);
    h.win(2);
    h.runner().advanceSeconds(kShownSec);
    PlayingGameScene* before = h.board();
    const int changes = SceneFlow::changeCount();
    if (c.button)
        ASSERT_TRUE(h.press(c.button));
    else
        h.runner().backKey();
    h.runner().advanceSeconds(0.6);
    EXPECT_EQ(sceneName(h), c.scene);
    EXPECT_EQ(SceneFlow::changeCount(), changes + 1);
    EXPECT_EQ(GlobalData::instance()->getCurrentLevel(), c.currentLevel);
    if (std::string(c.scene) == "PlayingGameScene") {
        EXPECT_NE(h.board(), before);
    }
    if (std::string(c.name) == "Close") {
        EXPECT_EQ(GlobalData::instance()->getWindowType(), 8);
    }
}

// Index 399 is level 400, the last one: Next leads to the level choice and the index stays 399
// instead of becoming 400. Replay keeps index 1 and builds a new board for it.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ResultExits,
    ::testing::Values(ExitCase{"Close", 0, "OG_CloseBtn_1.png", "LevelChooseLayer", 0},
                      ExitCase{"Replay", 1, "OG_Win_ReplayBtn_1.png", "PlayingGameScene", 1},
                      ExitCase{"NextOnLevel400", 399, "OG_Win_NextBtn_1.png", "LevelChooseLayer",
                               399},
                      ExitCase{"Back", 0, nullptr, "EntryGameLayer", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Next or replay into a level the board refuses: the screen stays with the
// map's notice over it, the level just played stays current, and once the
// notice has gone the buttons work again.
TEST(ResultScreen, NextOrReplayIntoARefusedLevelShowsTheNoticeAndStays) {
    struct Case {
        const char* button;
        int refusedIndex;
    };
    for (const Case& c : {Case{"OG_Win_NextBtn_1.png", 1}, Case{"OG_Win_ReplayBtn_1.png", 0}}) {
        SCOPED_TRACE(c.button);
        LevelHarness h(levels(2), 7, {{"Mode1_Level", 2}});
        h.open(0);
        h.win(2);
        h.runner().advanceSeconds(kShownSec);
        // The file changes under the game: the level it would build lost its "Moves".
        const grove::PlistValue whole = plainLevel().board();
        auto list = grove::PlistValue::array();
        for (int i = 0; i < 2; ++i) {
            auto board = grove::PlistValue::dict();
            for (const auto& [key, value] : whole.asDict())
                if (i != c.refusedIndex || key != "Moves") board.set(key, value);
            auto entry = grove::PlistValue::array();
            entry.push(board);
            list.push(entry);
        }
        auto root = grove::PlistValue::dict();
        root.set("LevelDataList", list);
        std::string error;
        ASSERT_TRUE(grove::savePlistFile(LevelFile::levelFilePath(), root, &error)) << error;

        const int changes = SceneFlow::changeCount();
        ASSERT_TRUE(h.press(c.button));
        h.runner().advanceSeconds(0.5);
        EXPECT_EQ(sceneName(h), "PlayingGameScene");
        EXPECT_EQ(SceneFlow::changeCount(), changes);
        EXPECT_EQ(h.dialogs(), (Names{"CompleteGameLayer", "LevelRefusedNotice"}));
        EXPECT_EQ(GlobalData::instance()->getCurrentLevel(), 0);
        h.runner().advanceSeconds(LevelRefusedNotice::kShowSec);
        EXPECT_EQ(h.dialogs(), Names{"CompleteGameLayer"});
        ASSERT_TRUE(h.press("OG_CloseBtn_1.png"));
        h.runner().advanceSeconds(0.6);
        EXPECT_EQ(sceneName(h), "LevelChooseLayer");
    }
}

TEST(ResultScreen, WinningLevel400KeepsAtMost400LevelsOpen) {
    LevelHarness h(levels(1), 7, {{"Mode1_Level", 400}});
    h.open(0);
    // Index 399 is level 400. The file holds a single level, so the index is set by hand and the
    // win is recorded for it. Without the limit the stored count would become 401.
    GlobalData::instance()->setCurrentLevel(399);
    h.win(3);
    EXPECT_EQ(h.stored("Mode1_Level"), 400);
    EXPECT_EQ(h.stored("Mode1_Level399_Star"), 3);
}

// Each piece is worth 2 coins and is saved as it lands, so quitting during the flight loses only
// the pieces still in the air.
TEST(ResultScreen, FreeCoinsFlyIntoThePurseOnePieceAtATimeEachSaved) {
    LevelHarness h(levels(1), kTenCoinSeed, {{"m_iQianBi", 11}});
    h.service("video-ready", "1");
    // Result 1 makes the video pay out. The next test uses 2 for a video closed early.
    h.service("video-result", "1");
    h.open(0);
    h.win(1);
    h.runner().advanceSeconds(kShownSec);
    ASSERT_TRUE(h.press("End_GetFreeCoin_FreeBtn_0.png"));
    EXPECT_TRUE(h.called("PlayVideoAD()"));
    h.runner().advanceSeconds(0.3);
    EXPECT_EQ(h.dialogs(), (Names{"CompleteGameLayer", "WatchVideoDoubleLayer"}));
    const GlobalData* record = GlobalData::instance();
    const int reward = record->getDoubleCoin();
    // The possible rewards are all even, which is why dividing by 2 below gives a whole number of
    // pieces.
    EXPECT_TRUE(reward == 2 || reward == 4 || reward == 6 || reward == 10) << reward;
    EXPECT_EQ(record->getDoubleType(), 0);
    EXPECT_EQ(record->getWindowType(), 11);

    // Taking the reward plainly, once the doubling has dropped in.
    h.runner().advanceSeconds(0.8);
    ASSERT_TRUE(h.press("LuckyBonus_GotBtn_0.png"));
    // Every frame the store holds 2 coins for each piece arrived so far.
    int changes = 0;
    int last = 11;
    // Steps a single frame at a time, because a longer step could hide a store that lags behind
    // the landed pieces. The 360 frames also have to outlast the whole flight, as the totals are
    // checked right after.
    for (int frame = 0; frame < 60 * 6; ++frame) {
        h.runner().advanceFrames(1);
        const nlohmann::json d = h.dump();
        const int arrived = d["CompleteGameLayer"]["coinsArrived"];
        const int now = d["store"]["m_iQianBi"];
        // With 3 pieces landed the store must read 11 + 2 * 3 = 17 in that same frame.
        ASSERT_EQ(now, 11 + 2 * arrived) << "frame " << frame;
        // Two pieces landing in one frame count as one change, so changes can be lower than the
        // number of pieces. Hence the loose check that it is above 1.
        if (now != last) ++changes;
        last = now;
    }
    EXPECT_GT(changes, 1); // the pieces land over several frames
    EXPECT_EQ(last, 11 + reward);
    EXPECT_EQ(h.dump()["CompleteGameLayer"]["coinsLaunched"], reward / 2);
    EXPECT_EQ(last, 11 + reward);
    const nlohmann::json result = h.dump()["CompleteGameLayer"];
    EXPECT_EQ(result["coinsArrived"], reward / 2);
    EXPECT_EQ(result["coins"], 11 + reward);
    // One video per screen: the button stays off.
    const nlohmann::json free = buttonNamed(h, "End_GetFreeCoin_FreeBtn_0.png");
    // The button may be missing from the dump altogether. If it is listed, it must be disabled.
    if (!free.is_null()) {
        EXPECT_EQ(free["enabled"], false);
    }
}

// Replay tapped two frames after free coins, while the video plays (on a
// phone it covers the screen): the screen stays, and the reward dialog that
// follows opens over it, never as a button left behind on the next screen.
TEST(ResultScreen, ReplayWhileTheVideoPlaysLeavesNoRewardButtonBehind) {
    LevelHarness h(levels(1), 7, {{"m_iQianBi", 11}});
    h.service("video-ready", "1");
    h.service("video-result", "1");
    h.open(0);
    h.win(1);
    h.runner().advanceSeconds(kShownSec);
    ASSERT_TRUE(h.press("End_GetFreeCoin_FreeBtn_0.png"));
    h.runner().advanceFrames(2);
    ASSERT_TRUE(h.press("OG_Win_ReplayBtn_1.png"));
    for (int frame = 0; frame < 60; ++frame) {
        h.runner().advanceFrames(1);
        const nlohmann::json d = h.dump();
        for (const auto& button : d["buttons"]) {
            if (button["owner"] != "WatchVideoDoubleLayer") continue;
            const auto& open = d["dialogs"];
            const bool opened =
                std::find(open.begin(), open.end(), "WatchVideoDoubleLayer") != open.end();
            ASSERT_TRUE(opened) << "frame " << frame << ": " << button["name"]
                                << " without its dialog, dialogs " << open;
        }
    }
    EXPECT_EQ(h.dialogs(), (Names{"CompleteGameLayer", "WatchVideoDoubleLayer"}));
    // The reward is still there to take.
    h.runner().advanceSeconds(0.8);
    ASSERT_TRUE(h.press("LuckyBonus_GotBtn_0.png"));
    h.runner().advanceSeconds(6);
    EXPECT_GT(h.stored("m_iQianBi"), 11);
}

TEST(ResultScreen, AVideoClosedEarlyGivesNothingAndLeavesTheButtonOff) {
    LevelHarness h(levels(1), 7, {{"m_iQianBi", 11}});
    h.service("video-ready", "1");
    h.service("video-result", "2");
    h.open(0);
    h.win(1);
    h.runner().advanceSeconds(kShownSec);
    ASSERT_TRUE(h.press("End_GetFreeCoin_FreeBtn_0.png"));
    // Long enough for the doubling dialog to have appeared if the closed video had wrongly earned
    // a reward.
    h.runner().advanceSeconds(3);
    EXPECT_EQ(h.dialogs(), Names{"CompleteGameLayer"});
    EXPECT_EQ(h.dump()["CompleteGameLayer"]["videoState"], -1);
    EXPECT_EQ(h.stored("m_iQianBi"), 11);
    const nlohmann::json free = buttonNamed(h, "End_GetFreeCoin_FreeBtn_0.png");
    if (!free.is_null()) {
        EXPECT_EQ(free["enabled"], false);
    }
}

TEST(ResultScreen, WithoutAVideoTheLeaderboardButtonShowsTheLeaderboard) {
    LevelHarness h(levels(1));
    h.service("video-ready", "0");
    h.open(0);
    h.win(1);
    h.runner().advanceSeconds(kShownSec);
    EXPECT_FALSE(h.hasButton("End_GetFreeCoin_FreeBtn_0.png"));
    ASSERT_TRUE(h.press("OG_Main_GoogleBtn_1.png"));
    EXPECT_TRUE(h.called("GoogleLB()"));
    EXPECT_EQ(GlobalData::instance()->getSignInFlag(), 0);
}

// Interstitials on levels past the first seven that are not a multiple of 6,
// and the rating prompt after every sixth level until the player has rated.
struct AdCase {
    const char* name;
    // Counted from 0, so the case names are one higher. rated goes into the store as m_GivenStar,
    // where 1 means no more prompts.
    int level;
    int rated;
    bool interstitials;
    bool ratingPrompt;
};
void PrintTo(const AdCase& c, std::ostream* os) {
    *os << c.name;
}

class ResultAds : public ::testing::TestWithParam<AdCase> {};

TEST_P(ResultAds, FollowTheLevelNumber) {
    const AdCase& c = GetParam();
    // Opens levels up to and including the one to be won, as if the player had just reached it.
    LevelHarness h(levels(1), 7, {{"Mode1_Level", c.level + 1}, {"m_GivenStar", c.rated}});
    h.service("video-ready", "0");
    h.open(0);
    GlobalData::instance()->setCurrentLevel(c.level);
    h.win(1);
    // Longer than kShownSec, so that the later interstitial and the rating prompt have had their
    // chance. A shorter wait could pass the cases that expect none for the wrong reason.
    h.runner().advanceSeconds(3.5);
    const std::vector<std::string> calls = h.calls();
    auto has = [&](const char* call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    };
    EXPECT_EQ(has("GoogleShowInterstitial2(1,1,0)"), c.interstitials);
    EXPECT_EQ(has("GoogleShowInterstitial2(1,2,0)"), c.interstitials);
    const Names open = h.dialogs();
    // Looks for the prompt among the open dialogs, since the result screen is listed there too.
    EXPECT_EQ(std::find(open.begin(), open.end(), "RateStarsLayer") != open.end(), c.ratingPrompt);
}

// Index 6 is a multiple of 6 and brings the prompt, unless the player has rated. Index 7 brings
// both interstitials. Index 5 brings neither, being too early for them and no multiple of 6.
INSTANTIATE_TEST_SUITE_P(Levels, ResultAds,
                         ::testing::Values(AdCase{"Level6", 5, 0, false, false},
                                           AdCase{"Level7", 6, 0, false, true},
                                           AdCase{"Level7Rated", 6, 1, false, false},
                                           AdCase{"Level8", 7, 0, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A process killed right after the result screen opens keeps all of it. The
// run is a child process that opens the screen, says so and is killed with
// SIGKILL; then the game binary starts on the same data folder and dumps its
// store.
TEST(ResultScreen, ProgressSurvivesAKillRightAfterTheScreenOpens) {
    harnesstest::TempDir dir;
    const std::string data = dir.file("data");
    const std::string levelFile = boardtest::writeLevelFile(dir.path, levels(4));
    const testsupport::KilledChild killed = testsupport::forkAndKill(
        [&](const std::function<void(int)>& report) {
            // Never back into the test runner: killed below, or gone after 30 s.
            alarm(30);
            grove::HarnessOptions options = boardtest::optionsFor(levelFile, 7);
            options.dataDir = data;
            grove::HeadlessRunner runner(options);
            runner.storeInteger("Mode1_Level", 3);
            runner.storeInteger("m_iQianBi", 25);
            GlobalData::instance()->loadPlayerData();
            orchard::installBoardHooks(runner.hooks());
            if (runner.gotoScreen("level", 2) != "") _exit(1);
            runner.advanceSeconds(1);
            PlayingGameScene* board = PlayingGameScene::running();
            if (!board) _exit(1);
            board->model().setScore(4321);
            board->model().setLevelWon(true);
            board->model().setGameOver(true);
            GlobalData::instance()->setPlayChance(3);
            GlobalData::instance()->setStarOfLevel(3);
            BoardFixture::openResultScreen(*board, 0);
            runner.advanceFrames(1);
            report(1);
            for (;;)
                pause();
        },
        [](int) { return true; });
    ASSERT_EQ(killed.lastReport, 1) << "the child did not open the result screen";
    ASSERT_TRUE(killed.diedOfSignal);

    auto run = harnesstest::runOrchard(dir, "--headless --data '" + data + "' --levels '" +
                                                levelFile + "' --script '" +
                                                dir.write("check.script", "dump\n") + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    const nlohmann::json store = nlohmann::json::parse(run.out)["store"];
    EXPECT_EQ(store["Mode1_Level2_Star"], 3);
    EXPECT_EQ(store["Mode1_Stars"], 3);
    EXPECT_EQ(store["Mode1_Level"], 4);
    EXPECT_EQ(store["Mode1_Level2_Score"], 4321);
    EXPECT_EQ(store["m_iQianBi"], 25);
}

// The same through a script: the game binary plays a level to its win, the
// test reads the dump that shows the result screen, kills the run with
// SIGKILL at once and starts the binary again on the same data folder.
TEST(ResultScreen, ScriptedRunKilledAtTheResultScreenKeepsItsProgress) {
    harnesstest::TempDir dir;
    const std::string data = dir.file("data");
    Level level;
    level.rows = {"1 1 1 2 3 2", "3 2 3 2 3 2"};
    level.targets = "1,3";
    level.scores = "10,20,30";
    const std::string levelFile = boardtest::writeLevelFile(dir.path, {level, level});
    std::string script = "store m_iQianBi 25\nservice video-ready 0\ngoto level 0\nwait 5\n"
                         "chain 0 1 2\n";
    constexpr int kDumps = 40;
    for (int i = 0; i < kDumps; ++i)
        script += "wait 0.25\ndump\n";
    script += "wait 86400\n";
    const std::string scriptFile = dir.write("win.script", script);

    bool opened = false;
    int dumps = 0;
    const std::string binary = ORCHARD_BUILD_DIR "/orchard";
    // One line per dump; past the last dump the run only waits to be killed.
    const testsupport::KilledChild killed =
        testsupport::execAndKill({binary, "--headless", "--seed", "3", "--data", data, "--levels",
                                  levelFile, "--script", scriptFile},
                                 [&](const std::string& line) {
                                     const nlohmann::json d =
                                         nlohmann::json::parse(line, nullptr, false);
                                     if (!d.is_discarded())
                                         for (const auto& name : d["dialogs"])
                                             if (name == "CompleteGameLayer") opened = true;
                                     return opened || ++dumps >= kDumps;
                                 });
    ASSERT_TRUE(opened) << "the level did not end: the result screen never showed";
    ASSERT_TRUE(killed.diedOfSignal);

    auto again = harnesstest::runOrchard(dir, "--headless --data '" + data + "' --levels '" +
                                                  levelFile + "' --script '" +
                                                  dir.write("check.script", "dump\n") + "'");
    ASSERT_EQ(again.status, 0) << again.err;
    const nlohmann::json store = nlohmann::json::parse(again.out)["store"];
    EXPECT_EQ(store["Mode1_Level0_Star"], 3);
    EXPECT_EQ(store["Mode1_Stars"], 3);
    EXPECT_EQ(store["Mode1_Level"], 2);
    EXPECT_GE(store["Mode1_Level0_Score"].get<int>(), 30);
    EXPECT_EQ(store["m_iQianBi"], 25);
}
