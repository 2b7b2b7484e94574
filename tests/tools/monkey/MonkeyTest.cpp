// The monkey's checks catch each broken rule, and a monkey run replays: the
// scripts it leaves, run by the game binary, end in the state it judged.

#include "tools/monkey/Monkey.h"
#include "tools/monkey/MonkeyInvariants.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/harness/HeadlessRunner.h"
#include "engine/ui/DialogLayer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>

namespace {

using orchard::MonkeyInvariants;

// A sound state: two levels won, a dialog open.
nlohmann::json soundDump() {
    // The numbers agree with one another: level stars 3 + 2 give the 5 in both totals. Coins and
    // moves stand at 0, the lowest value allowed, so the unbroken state also tests those limits.
    return nlohmann::json::parse(R"({
        "t": 10, "scene": "PlayingGameScene", "dialogs": ["PausePlayLayer"],
        "buttons": [{"name": "OG_Pause_Continue.png", "owner": "PausePlayLayer"}],
        "record": {"coins": 0, "toolNums": [0, 0, 2, 0], "unlockedLevels": 3, "totalStars": 5},
        "store": {"Mode1_Level0_Star": 3, "Mode1_Level1_Star": 2, "Mode1_Level1_Score": 900,
                  "Mode1_Stars": 5, "m_iQianBi": 0},
        "board": {"movesLeft": 0, "score": 120}})");
}

struct BrokenRule {
    const char* name;
    // Changes a fresh copy of the sound state so that exactly one rule is broken; anything that
    // depends on the changed value must be adjusted with it.
    std::function<void(nlohmann::json&)> breakIt;
    // Part of the expected message, enough to tell which rule reported it.
    const char* reported;
};

class MonkeyDumpCheck : public testing::TestWithParam<BrokenRule> {};

// The baseline for the broken cases: if this state already had a problem, their count of one would
// mean nothing.
TEST(MonkeyDumpCheck, ASoundStateBreaksNoRule) {
    EXPECT_EQ(MonkeyInvariants::checkDump(soundDump()), std::vector<std::string>());
}

TEST_P(MonkeyDumpCheck, NamesTheBrokenRule) {
    nlohmann::json dump = soundDump();
    GetParam().breakIt(dump);
    const auto problems = MonkeyInvariants::checkDump(dump);
    // Exactly one problem is wanted, so a rule that also fires on another rule's fault is caught
    // as well.
    ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems);
    EXPECT_NE(problems[0].find(GetParam().reported), std::string::npos) << problems[0];
}

INSTANTIATE_TEST_SUITE_P(
    Rules, MonkeyDumpCheck,
    testing::Values(
        BrokenRule{"NegativeCoins", [](auto& d) { d["record"]["coins"] = -1; },
                   "coins are -1, below 0"},
        BrokenRule{"NegativeBooster", [](auto& d) { d["record"]["toolNums"][3] = -2; },
                   "booster 3 count is -2"},
        BrokenRule{"NoLevelOpen", [](auto& d) { d["record"]["unlockedLevels"] = 0; },
                   "unlocked levels are 0, outside 1..400"},
        BrokenRule{"PastTheLastLevel", [](auto& d) { d["record"]["unlockedLevels"] = 401; },
                   "unlocked levels are 401"},
        BrokenRule{"TotalAheadOfTheLevels", [](auto& d) { d["record"]["totalStars"] = 6; },
                   "total stars are 6 but the levels' stars add up to 5"},
        BrokenRule{"LevelStarLost", [](auto& d) { d["store"].erase("Mode1_Level0_Star"); },
                   "add up to 2"},
        BrokenRule{"FourStars",
                   [](auto& d) {
                       d["store"]["Mode1_Level1_Star"] = 4;
                       // The total moves with the star, 3 + 4 = 7, so that only the range rule
                       // reports and not the one that compares the sums.
                       d["record"]["totalStars"] = 7;
                   },
                   "\"Mode1_Level1_Star\" is 4, outside 0..3"},
        BrokenRule{"DialogTwice",
                   [](auto& d) {
                       d["dialogs"] = {"ShopBuyLayer", "PausePlayLayer", "ShopBuyLayer"};
                       // The button goes to the dialog listed last, so that the repeated dialog is
                       // the only thing wrong with the dump.
                       d["buttons"][0]["owner"] = "ShopBuyLayer";
                   },
                   "dialog ShopBuyLayer is open twice"},
        BrokenRule{"NegativeMoves", [](auto& d) { d["board"]["movesLeft"] = -1; },
                   "-1 moves left"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MonkeyProgressCheck, ReportsAScreenlessOrButtonlessGameOnlyAfterItsLimit) {
    // The checker remembers earlier dumps, so the order of the calls and the times in them matter.
    MonkeyInvariants progress;
    nlohmann::json dump = soundDump();
    // A dump with both a screen and a button at second 10 gives the checker the time from which
    // the limit is counted.
    EXPECT_TRUE(progress.checkProgress(dump).empty());
    // A fade between screens is fine; far longer is a black screen.
    dump["scene"] = nullptr;
    // One second inside the limit must stay quiet and one second past it must report, which pins
    // the limit from both sides.
    dump["t"] = 10 + MonkeyInvariants::kMaxNoSceneSec - 1;
    EXPECT_TRUE(progress.checkProgress(dump).empty());
    dump["t"] = 10 + MonkeyInvariants::kMaxNoSceneSec + 1;
    ASSERT_EQ(progress.checkProgress(dump).size(), 1u);
    EXPECT_NE(progress.checkProgress(dump)[0].find("no screen on view"), std::string::npos);

    // The next part goes back to second 10, so the times remembered from the first part have to be
    // dropped.
    progress.restart();
    dump = soundDump();
    dump["buttons"] = nlohmann::json::array();
    EXPECT_TRUE(progress.checkProgress(dump).empty());
    dump["t"] = 10 + MonkeyInvariants::kMaxNoButtonSec + 1;
    ASSERT_EQ(progress.checkProgress(dump).size(), 1u);
    EXPECT_NE(progress.checkProgress(dump)[0].find("no button to tap"), std::string::npos);
}

TEST(MonkeyDialogCheck, HoldsTheDumpAgainstTheTree) {
    grove::HeadlessRunner runner;
    auto scene = grove::Scene::create();
    runner.runScene(scene.get());
    auto pause = grove::makeRef<grove::DialogLayer>("PausePlayLayer");
    pause->openIn(scene.get(), 4);
    auto shop = grove::makeRef<grove::DialogLayer>("ShopBuyLayer");
    // The shop opens inside the pause dialog, which makes it the top one, with the pause dialog
    // still open beneath it.
    shop->openIn(pause.get(), 2);
    runner.advanceFrames(1);
    const grove::Director& director = runner.director();

    // The real dump and the real tree must agree before the altered dumps below can prove
    // anything.
    EXPECT_TRUE(MonkeyInvariants::checkDialogs(runner.dump(), director).empty());

    nlohmann::json stale = runner.dump();
    // The shop is still open in the tree but gone from the list, which must count as one mismatch.
    stale["dialogs"] = {"PausePlayLayer"};
    ASSERT_EQ(MonkeyInvariants::checkDialogs(stale, director).size(), 1u);

    // A button of the dialog below reachable over the top one; while the top
    // one slides out, that is how it leaves.
    nlohmann::json reachable = runner.dump();
    reachable["buttons"] = {{{"name", "OG_Pause_Continue.png"}, {"owner", "PausePlayLayer"}}};
    const auto below = MonkeyInvariants::checkDialogs(reachable, director);
    ASSERT_EQ(below.size(), 1u);
    EXPECT_EQ(
        below[0],
        "PausePlayLayer's OG_Pause_Continue.png is reachable over the top dialog ShopBuyLayer");
    shop->close();
    // The list is taken afresh after the close while the button stays as it was, so only the rule
    // about reachable buttons is put to the test.
    reachable["dialogs"] = runner.dump()["dialogs"];
    EXPECT_TRUE(MonkeyInvariants::checkDialogs(reachable, director).empty());
    // Gives the closing shop time to finish, so that it plays no part in the next case.
    runner.advanceSeconds(0.5);

    // Hiding a dialog does not close it, so the dump goes on listing it while the stage no longer
    // shows it.
    pause->setVisible(false);
    const auto hidden = MonkeyInvariants::checkDialogs(runner.dump(), director);
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(hidden[0], "dialog PausePlayLayer is listed but not shown on the stage");
}

// Runs a shell command and returns its standard output.
std::string output(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    // An empty result also stands for a command that could not be started; the replay test then
    // stops where it expects a JSON object.
    if (!pipe) return out;
    char buffer[65536];
    // Reads until the pipe ends, so output longer than the buffer arrives whole and the command is
    // not left blocked on a full pipe.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

TEST(Monkey, ARunIsCleanAndItsScriptsReplayToTheSameState) {
    testsupport::TempFolder folder;
    orchard::MonkeyOptions options;
    options.seed = 11;
    options.events = 250;
    options.outDir = folder.path.string();
    // The scripts have to outlast the run, because the replay further down executes them.
    options.keepFiles = true;
    std::ostringstream log;
    const orchard::MonkeyResult result = orchard::Monkey(options).run(log);
    ASSERT_TRUE(result.ok) << log.str();
    EXPECT_EQ(result.eventsRun, 250);

    // The same seed plays the same game.
    options.outDir = (folder.path / "again").string();
    // This run writes to a subfolder, so it does not replace the first run's scripts, which are
    // replayed below.
    const orchard::MonkeyResult again = orchard::Monkey(options).run(log);
    EXPECT_EQ(again.lastDump["record"], result.lastDump["record"]);
    EXPECT_EQ(again.lastDump["frame"], result.lastDump["frame"]);

    // The game binary, fed the scripts, prints the judged state last.
    const std::string printed = output("sh '" + result.replayShell + "' 2>/dev/null");
    // The search starts before the closing newline. For "a\n{}\n", 5 characters long, it starts at
    // index 3, finds the newline at 1, and the last line begins at 2.
    const size_t lastLine = printed.rfind('\n', printed.size() - 2);
    const nlohmann::json replayed = nlohmann::json::parse(
        printed.substr(lastLine == std::string::npos ? 0 : lastLine + 1), nullptr, false);
    ASSERT_TRUE(replayed.is_object()) << printed.substr(0, 300);
    // Only these keys are compared; the other parts of the dump, such as the buttons, are not held
    // to the replay.
    for (const char* key : {"frame", "scene", "dialogs", "record", "store", "board"})
        EXPECT_EQ(replayed[key], result.lastDump[key]) << key;
}

} // namespace

namespace {

// The deep mode plays levels to their ends: from a first start it wins level
// after level, and its scripts still replay to the state it judged.
TEST(Monkey, TheDeepModeWinsLevelAfterLevelFromAFirstStart) {
    testsupport::TempFolder folder;
    orchard::MonkeyOptions options;
    options.seed = 4; // a first start at level 1
    options.events = 1500;
    options.deep = true;
    options.outDir = folder.path.string();
    options.keepFiles = true;
    std::ostringstream log;
    const orchard::MonkeyResult result = orchard::Monkey(options).run(log);
    ASSERT_TRUE(result.ok) << log.str();
    EXPECT_GE(result.levelsWon, 4) << log.str();
    EXPECT_GE(result.deepestLevel, result.levelsWon);
    EXPECT_TRUE(result.mechanicsSeen.count("h") || result.mechanicsSeen.count("v"));
    EXPECT_NE(log.str().find("deepest level played"), std::string::npos);

    const std::string printed = output("sh '" + result.replayShell + "' 2>/dev/null");
    const size_t lastLine = printed.rfind('\n', printed.size() - 2);
    const nlohmann::json replayed = nlohmann::json::parse(
        printed.substr(lastLine == std::string::npos ? 0 : lastLine + 1), nullptr, false);
    ASSERT_TRUE(replayed.is_object());
    EXPECT_EQ(replayed["record"], result.lastDump["record"]);
}

} // namespace
