// The difficulty report's figures, its curve file and what it reads of a
// level file.

#include "tools/playtest/DifficultyReport.h"
#include "tests/board/BoardTestSupport.h"
#include "tools/playtest/DifficultyCurve.h"
#include "tools/playtest/LevelFeatures.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using playtest::DifficultyCurve;
using playtest::DifficultyReport;
using playtest::LevelFeatures;
using playtest::RunResult;

// Feeds hand-made runs, curve texts and a small level file to the playtest tools and compares the
// results with figures worked out beforehand, so no level is played. Runs built by run() go into
// DifficultyReport::summarise, and its summaries go on into writeCsv. The curve cases parse text
// into bands and look up levels in them, while the feature cases name a level's targets and find
// where each obstacle first turns up. The cases share no state and may run in any order.
struct WilsonCase {
    int wins, runs;
    double low, high;
};

TEST(DifficultyReport, WilsonIntervalMatchesKnownValues) {
    // These are 95% intervals with z = 1.96. For 0 of 10 the upper end is 3.84 / (10 + 3.84) =
    // 0.2775, and 10 of 10 mirrors it. With 0 of 0 nothing is known, so the whole range from 0 to
    // 1 is expected instead of a division by zero.
    for (const WilsonCase& c : {WilsonCase{0, 10, 0.0, 0.2775}, WilsonCase{10, 10, 0.7225, 1.0},
                                WilsonCase{5, 10, 0.2366, 0.7634},
                                WilsonCase{90, 100, 0.8256, 0.9448}, WilsonCase{0, 0, 0.0, 1.0}}) {
        const auto [low, high] = DifficultyReport::wilson(c.wins, c.runs);
        EXPECT_NEAR(low, c.low, 5e-4) << c.wins << "/" << c.runs;
        EXPECT_NEAR(high, c.high, 5e-4) << c.wins << "/" << c.runs;
    }
}

RunResult run(const std::string& outcome, int score, int stars, int movesLeft, int movesUsed) {
    RunResult r;
    // Taken from the outcome, so a hand-made run cannot be won and lost at once.
    r.won = outcome == "won";
    r.outcome = outcome;
    r.score = score;
    r.stars = stars;
    r.movesLeft = movesLeft;
    r.movesUsed = movesUsed;
    return r;
}

TEST(DifficultyReport, SummarisesWinsLossesStarsAndCauses) {
    const auto s = DifficultyReport::summarise(
        7, "ice",
        {run("won", 1000, 3, 6, 14), run("won", 800, 1, 2, 18), run("won", 900, 2, 3, 17),
         run("moves", 300, 0, 0, 20), run("bomb", 100, 0, 9, 11), run("stuck", 0, 0, 20, 0)});
    EXPECT_EQ(s.level, 7);
    EXPECT_EQ(s.runs, 6);
    EXPECT_EQ(s.wins, 3);
    EXPECT_DOUBLE_EQ(s.winRate, 0.5);
    EXPECT_LT(s.winLow, 0.5);
    EXPECT_GT(s.winHigh, 0.5);
    // Only the wins count: (6 + 2 + 3) / 3. The loss by bomb had 9 moves left and would raise the
    // figure if it slipped in. The median of 2, 3, 6 is 3, which tells it from the mean.
    EXPECT_DOUBLE_EQ(s.meanMovesLeftOnWins, 11.0 / 3);
    EXPECT_DOUBLE_EQ(s.medianMovesLeftOnWins, 3);
    // Shares are of all six runs, not of the wins, so the three losses make up the share for zero
    // stars.
    EXPECT_DOUBLE_EQ(s.starShares[0], 0.5);
    EXPECT_DOUBLE_EQ(s.starShares[1], 1.0 / 6);
    EXPECT_DOUBLE_EQ(s.starShares[3], 1.0 / 6);
    EXPECT_DOUBLE_EQ(s.meanScore, 3100.0 / 6);
    // The three losses used 20, 11 and 0 moves, 31 together; the run that was stuck from the start
    // counts with its zero.
    EXPECT_DOUBLE_EQ(s.meanMovesUsedOnLosses, 31.0 / 3);
    EXPECT_EQ(s.failMoves, 1);
    EXPECT_EQ(s.failBomb, 1);
    EXPECT_EQ(s.failStuck, 1);
    EXPECT_EQ(s.failCubes, 0);
}

TEST(DifficultyReport, CsvLeavesMissingFiguresEmpty) {
    // One summary has no win and the other no loss, so each lacks the averages the other has.
    const auto lost = DifficultyReport::summarise(3, "score", {run("moves", 50, 0, 0, 20)});
    const auto won = DifficultyReport::summarise(
        4, "fruit+ice", {run("won", 500, 2, 4, 16), run("won", 700, 3, 7, 13)});
    std::ostringstream out;
    DifficultyReport::writeCsv(out, {lost, won});
    std::istringstream lines(out.str());
    std::string header, first, second;
    std::getline(lines, header);
    std::getline(lines, first);
    std::getline(lines, second);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test
    // and the later column names stay free to change.
    EXPECT_EQ(header.rfind("level,target,runs,wins,win_rate,win_low,win_high,", 0), 0u);
    // Without a win, the mean and median of moves left are two empty cells, not zeros. The 0.793
    // is the upper bound for 0 of 1: 3.84 / 4.84.
    EXPECT_EQ(first,
              "3,score,1,0,0.000,0.000,0.793,,,1.000,0.000,0.000,0.000,50.0,20.000,1,0,0,0,0");
    // Here the single empty cell after the mean score is the moves used on losses, as both runs
    // were won.
    EXPECT_EQ(
        second,
        "4,fruit+ice,2,2,1.000,0.342,1.000,5.500,5.500,0.000,0.000,0.500,0.500,600.0,,0,0,0,0,0");
}

TEST(DifficultyCurve, ReadsBandsAndLaterLinesWin) {
    DifficultyCurve curve;
    std::string error;
    ASSERT_TRUE(curve.parse("# intended\n1 20 0.90 1.00\n\n21 400 0.10 1  # the rest\n"
                            "45 45 0.30 0.80\n",
                            "curve.txt", error))
        << error;
    ASSERT_EQ(curve.bands().size(), 3u);
    EXPECT_DOUBLE_EQ(curve.bandFor(20)->minWin, 0.90);
    // Level 45 lies in both 21-400 and 45-45. The later line decides, giving 0.80 and not 1; level
    // 46 falls back to the wide band.
    EXPECT_DOUBLE_EQ(curve.bandFor(45)->maxWin, 0.80);
    EXPECT_DOUBLE_EQ(curve.bandFor(46)->minWin, 0.10);
    EXPECT_FALSE(curve.bandFor(401));
}

TEST(DifficultyCurve, BadLinesAreNamedByFileAndLine) {
    struct Bad {
        std::string text, message;
    };
    for (const Bad& b : {Bad{"1 20 0.9\n", "curve.txt:1: expected 'FROM TO MIN_WIN MAX_WIN'"},
                         Bad{"# x\n1 20 0.9 1 2\n", "curve.txt:2: expected"},
                         Bad{"20 1 0.5 0.6\n", "curve.txt:1: levels must run from 1 up"},
                         Bad{"0 5 0.5 0.6\n", "curve.txt:1: levels must run from 1 up"},
                         Bad{"1 5 0.7 0.6\n", "curve.txt:1: win shares must satisfy"},
                         Bad{"1 5 0.5 1.5\n", "curve.txt:1: win shares must satisfy"},
                         Bad{"one 5 0.5 0.6\n", "curve.txt:1: expected"}}) {
        DifficultyCurve curve;
        std::string error;
        EXPECT_FALSE(curve.parse(b.text, "curve.txt", error)) << b.text;
        EXPECT_EQ(error.rfind(b.message, 0), 0u) << error;
    }
    DifficultyCurve curve;
    std::string error;
    EXPECT_FALSE(curve.load("/nonexistent/curve.txt", error));
    EXPECT_EQ(error, "/nonexistent/curve.txt: cannot read the difficulty curve");
}

TEST(LevelFeatures, DescribesTargets) {
    struct Case {
        std::vector<int> targets;
        std::string text;
    };
    // A lone number is a score goal; otherwise the list holds pairs of kind and count. Names keep
    // the order of first appearance and are not repeated: kinds 3 and 4 are both fruit, so 20, 3,
    // 4 gives ice+fruit.
    for (const Case& c :
         {Case{{5000}, "score"}, Case{{2, 20}, "fruit"}, Case{{20, 10, 3, 15, 4, 5}, "ice+fruit"},
          Case{{-7, 3, -5, 2}, "stone"}, Case{{15, 2, -1, 4, 16, 3, -10, 2}, "red+drop+blue+cube"}})
        EXPECT_EQ(LevelFeatures::describeTargets(c.targets), c.text);
}

TEST(LevelFeatures, FindsTheFirstLevelOfEachObstacle) {
    boardtest::TempFolder folder;
    boardtest::Level plain, iced, blocked, mixed;
    plain.rows = {"1 2 3 4"};
    iced.rows = {"1/1 2 3/1 4"};
    iced.targets = "20,2";
    blocked.rows = {"1 -5 9 -2"};
    blocked.bomb = 10;
    mixed.rows = {"1/1 -6 15 -10", "2/2 3/5"};
    const std::string file = boardtest::writeLevelFile(folder.path, {plain, iced, blocked, mixed});

    playtest::LevelFeatureTable table;
    std::string error;
    ASSERT_TRUE(LevelFeatures::read(file, table, error)) << error;
    EXPECT_EQ(table.targets, (std::vector<std::string>{"score", "ice", "score", "score"}));
    std::vector<std::pair<int, std::string>> firsts;
    for (const auto& f : table.firsts)
        firsts.emplace_back(f.level, f.name);
    // Sorted by level and then by name. The fourth level has an iced cell as well, yet ice is
    // listed for level 2 alone, because only the first appearance counts.
    EXPECT_EQ(firsts, (std::vector<std::pair<int, std::string>>{{2, "ice"},
                                                                {3, "drop blocks"},
                                                                {3, "layered blocks"},
                                                                {3, "locks"},
                                                                {3, "stones"},
                                                                {3, "timer bombs"},
                                                                {4, "blue monsters"},
                                                                {4, "red monsters"},
                                                                {4, "spreading cubes"}}));
}

} // namespace
