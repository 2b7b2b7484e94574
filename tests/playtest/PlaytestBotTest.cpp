// The playtest bot on real levels: it wins what a player wins, its chains are
// the board's own, and a run written as a script replays exactly through the
// game binary.

#include "tools/playtest/PlaytestBot.h"
#include "board/ChainRules.h"
#include "record/GlobalData.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/engine/harness/GameBinary.h"
#include "tools/playtest/ChainPicker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <sstream>

namespace {

using playtest::BoardSnapshot;
using playtest::ChainPicker;
using playtest::PlaytestBot;
using playtest::Policy;
using playtest::RunOptions;

// Rows of four kinds laid so that no two cells of one kind touch: no chain
// anywhere but where a case puts one.
std::vector<std::string> noChainBoard() {
    std::vector<std::string> rows;
    for (int r = 0; r < 9; ++r)
        rows.push_back(r % 2 ? "5 6 5 6 5 6 5 6" : "3 4 3 4 3 4 3 4");
    return rows;
}

struct PickCase {
    const char* name;
    std::string topRow;    // row 0
    std::string bottomRow; // row 8
    std::string targets;
    Policy policy;
    std::set<int> expected;
};

class ChainChoice : public ::testing::TestWithParam<PickCase> {};

// The picked chain is the policy's, and the board takes it as one move when
// drawn through the cells' centres.
TEST_P(ChainChoice, PicksByPolicyAndTheBoardTakesIt) {
    const PickCase& c = GetParam();
    boardtest::Level level;
    level.rows = noChainBoard();
    level.rows[0] = c.topRow;
    level.rows[8] = c.bottomRow;
    level.targets = c.targets;
    boardtest::BoardHarness h({level});
    h.open();
    const std::vector<int> chain = ChainPicker::pick(BoardSnapshot::of(*h.board()), c.policy);
    EXPECT_EQ(std::set<int>(chain.begin(), chain.end()), c.expected);
    EXPECT_EQ(chain.size(), c.expected.size());

    const int moves = h.board()->model().movesLeft();
    ASSERT_EQ(h.runner().chain(chain), "");
    EXPECT_EQ(h.board()->model().movesLeft(), moves - 1);
}

INSTANTIATE_TEST_SUITE_P(Policies, ChainChoice,
                         ::testing::Values(PickCase{"GreedyTakesTheLongest",
                                                    "3 4 3 4 3 2 2 2",
                                                    "1 1 1 1 1 4 3 4",
                                                    "2,3",
                                                    Policy::Greedy,
                                                    {64, 65, 66, 67, 68}},
                                           PickCase{"TargetTakesTheTargetKind",
                                                    "3 4 3 4 3 2 2 2",
                                                    "1 1 1 1 1 4 3 4",
                                                    "2,3",
                                                    Policy::Target,
                                                    {5, 6, 7}},
                                           PickCase{"TargetBreaksIce",
                                                    "3 4 3 4 3 2/1 2/1 2/1",
                                                    "1 1 1 1 1 4 3 4",
                                                    "20,3",
                                                    Policy::Target,
                                                    {5, 6, 7}},
                                           PickCase{"TargetOnAScoreGoalTakesTheLongest",
                                                    "3 4 3 4 3 2 2 2",
                                                    "1 1 1 1 1 4 3 4",
                                                    "5000",
                                                    Policy::Target,
                                                    {64, 65, 66, 67, 68}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The novice draws a whole random walk (it stops only where no touching
// fruit of its kind is left), the longest of three, and never looks at the
// targets: the same generator state gives the same chain whatever they ask.
TEST(ChainChoice, NoviceDrawsAWholeWalkBlindToTargets) {
    boardtest::Level level;
    level.rows = noChainBoard();
    level.rows[0] = "3 4 3 4 3 2 2 2";
    level.rows[8] = "1 1 1 1 1 4 3 4";
    level.targets = "2,3";
    boardtest::BoardHarness h({level});
    h.open();
    BoardSnapshot board = BoardSnapshot::of(*h.board());
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 rng(seed), again(seed);
        const std::vector<int> chain = ChainPicker::pick(board, Policy::Novice, rng);
        ASSERT_TRUE(ChainPicker::isLegal(board, chain)) << "seed " << seed;
        for (int n = 0; n < 72; ++n) {
            const bool inChain = std::find(chain.begin(), chain.end(), n) != chain.end();
            EXPECT_FALSE(!inChain && board.cells[n].chainKind == board.cells[chain[0]].chainKind &&
                         board.cells[n].exists && ChainRules::touches(chain.back(), n))
                << "seed " << seed << ": the walk stopped beside cell " << n;
        }
        BoardSnapshot otherTargets = board;
        otherTargets.openTargets = {{1, 5}};
        EXPECT_EQ(ChainPicker::pick(otherTargets, Policy::Novice, again), chain) << "seed " << seed;
    }
}

TEST(ChainChoice, NoChainOnTheBoardPicksNothing) {
    boardtest::Level level;
    level.rows = noChainBoard();
    boardtest::BoardHarness h({level});
    h.open();
    EXPECT_TRUE(ChainPicker::pick(BoardSnapshot::of(*h.board()), Policy::Greedy).empty());
}

std::string describe(const std::vector<playtest::RunResult>& runs) {
    std::ostringstream out;
    for (const auto& r : runs)
        out << " seed " << r.seed << ": " << r.outcome << (r.error.empty() ? "" : " " + r.error)
            << " (score " << r.score << ", " << r.movesUsed << " moves);";
    return out.str();
}

// A guard against rule changes that make a level unwinnable: one level of
// each early mechanic (score, fruit targets, ice, locks, drop blocks, red
// monsters) must be won in some of its seeded runs. Its seeds lie outside
// the ones the levels were tuned on (README: the difficulty report).
TEST(PlaytestGuard, EveryMechanicsFirstLevelsAreStillWon) {
    for (int shown : {1, 4, 7, 13, 24, 45}) {
        std::vector<playtest::RunResult> runs;
        for (long seed : {900001, 900002, 900003})
            runs.push_back(PlaytestBot::play(shown - 1, seed, RunOptions{}));
        const bool won = std::any_of(runs.begin(), runs.end(), [](const auto& r) { return r.won; });
        EXPECT_TRUE(won) << "level " << shown << " was not won:" << describe(runs);
    }
}

// The last dump of a replay through the game binary.
nlohmann::json replayThroughBinary(const std::string& script, const std::string& levelsFile) {
    harnesstest::TempDir dir;
    const std::string path = dir.write("run.script", script);
    const std::string levels = levelsFile.empty() ? "" : "--levels '" + levelsFile + "' ";
    const auto run = harnesstest::runOrchard(dir, levels + "--data '" + dir.file("data") +
                                                      "' --script '" + path + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    const auto last = run.out.find_last_of('{', run.out.rfind("\"board\""));
    if (last == std::string::npos) return nullptr;
    std::string line = run.out.substr(run.out.rfind('\n', last) + 1);
    return nlohmann::json::parse(line.substr(0, line.find('\n')), nullptr, false);
}

// Runs played one after the other in this process replay to the same end in
// a fresh game: a shipped level, and levels of a file of their own: one of a
// single kind, whose chains of nine and more bring the red circle that cuts
// the board item by item (won, through the bonus phase), and one that cannot
// be won (out of moves, the continue declined).
TEST(PlaytestReplay, AScriptReplaysTheRunThroughTheGameBinary) {
    boardtest::TempFolder folder;
    boardtest::Level oneKind, hopeless;
    oneKind.rows = boardtest::fullBoard("1");
    oneKind.moves = 6;
    oneKind.targets = "3000";
    hopeless.rows = std::vector<std::string>(9, "1 1 2 2 3 3 4 4");
    hopeless.moves = 2;
    hopeless.targets = "2000";
    const std::string ownFile = boardtest::writeLevelFile(folder.path, {oneKind, hopeless});

    struct Case {
        std::string levelsFile;
        int level;
        long seed;
        Policy policy;
        std::string outcome; // "" any
    };
    for (const Case& c : {Case{"", 3, 5, Policy::Greedy, ""}, Case{"", 2, 6, Policy::Novice, ""},
                          Case{ownFile, 0, 4, Policy::Greedy, "won"},
                          Case{ownFile, 1, 9, Policy::Target, "moves"}}) {
        RunOptions options;
        options.levelsFile = c.levelsFile;
        options.policy = c.policy;
        const playtest::RunResult r = PlaytestBot::play(c.level, c.seed, options);
        ASSERT_TRUE(r.outcome == "won" || r.outcome == "moves") << r.outcome << " " << r.error;
        if (!c.outcome.empty()) {
            EXPECT_EQ(r.outcome, c.outcome);
        }
        EXPECT_NE(r.script.find("seed " + std::to_string(c.seed) + "\n"), std::string::npos);

        const nlohmann::json dump = replayThroughBinary(r.script, c.levelsFile);
        ASSERT_TRUE(dump.is_object()) << r.script;
        EXPECT_EQ(dump["board"]["score"], r.score) << "level " << c.level << " seed " << c.seed;
        EXPECT_EQ(dump["board"]["levelWon"], r.won ? 1 : 0);
        EXPECT_EQ(dump["dialogs"].back(), "CompleteGameLayer");
    }
}

// A level one move too short: lost as it is, and won once the run may take
// a continue. The video is taken while one is left and the coin offer only
// while the purse covers its price (40 for the first); a purse one short is
// closed, as a player without the coins would, and the coins stay. The run
// with coins replays through the game binary: its purse is in the script's
// `store` lines.
TEST(PlaytestContinues, TakenWhileTheRunHasTheMeans) {
    boardtest::TempFolder folder;
    boardtest::Level shortOfMoves;
    shortOfMoves.rows = std::vector<std::string>(9, "1 1 2 2 3 3 4 4");
    shortOfMoves.moves = 1;
    shortOfMoves.targets = "2000";
    const std::string file = boardtest::writeLevelFile(folder.path, {shortOfMoves});

    struct Case {
        const char* name;
        int coins;
        int videos;
        std::string outcome;
        int coinsLeft;
    };
    for (const Case& c :
         {Case{"nothing", 0, 0, "moves", 0}, Case{"one coin short", 39, 0, "moves", 39},
          Case{"the first price", 40, 0, "won", 0}, Case{"a video", 0, 1, "won", 0}}) {
        RunOptions options;
        options.levelsFile = file;
        options.coins = c.coins;
        options.videos = c.videos;
        const playtest::RunResult r = PlaytestBot::play(0, 3, options);
        EXPECT_EQ(r.outcome, c.outcome) << c.name << ": " << r.error << "\n" << r.script;
        EXPECT_EQ(GlobalData::instance()->getTotalCoin(), c.coinsLeft) << c.name;
        if (c.coins > 0) {
            const nlohmann::json dump = replayThroughBinary(r.script, file);
            ASSERT_TRUE(dump.is_object()) << r.script;
            EXPECT_EQ(dump["board"]["score"], r.score) << c.name;
        }
    }
}

// The hammer strikes while a fruit target has one left, costing no move: a
// level of one move whose chain closes one target and leaves the other one
// fruit short is lost without boosters and won with them. (Played as the
// 15th level: the bar opens the hammer from there.)
TEST(PlaytestBoosters, TheHammerClosesATargetOneShort) {
    boardtest::TempFolder folder;
    boardtest::Level oneShort;
    oneShort.rows = noChainBoard();
    oneShort.rows[0] = "3 4 3 4 3 2 2 2";
    oneShort.moves = 1;
    oneShort.targets = "2,3,5,1";
    const std::string file =
        boardtest::writeLevelFile(folder.path, std::vector<boardtest::Level>(15, oneShort));
    for (int boosters : {0, 1}) {
        RunOptions options;
        options.levelsFile = file;
        options.boosters = boosters;
        const playtest::RunResult r = PlaytestBot::play(14, 3, options);
        EXPECT_EQ(r.outcome, boosters ? "won" : "moves") << r.error << "\n" << r.script;
        EXPECT_EQ(r.movesUsed, 1);
        const nlohmann::json dump = replayThroughBinary(r.script, file);
        ASSERT_TRUE(dump.is_object()) << r.script;
        EXPECT_EQ(dump["board"]["levelWon"], boosters);
    }
}

} // namespace
