// Numbers at the ends of their range where they enter: touches far off the
// screen (script and runner), level indices at the ends of int, and level
// files with huge or very negative moves, scores, targets, energy goals,
// odds, tips and coordinates. Each is kept in range or refused with a clear
// error, and the game plays on. The sanitizer build halts on any overflow, so
// these cases also guard that nothing on the way overflows.

#include "board/BoardProbe.h"
#include "board/LevelFile.h"
#include "engine/core/Log.h"
#include "engine/harness/Script.h"
#include "engine/input/TouchDispatcher.h"
#include "tests/board/BoardTestSupport.h"

#include <climits>
#include <cmath>
#include <functional>
#include <sstream>

using namespace boardtest;

namespace {

// Kinds 1 and 2 in alternate rows: every row is a chain.
Level rowsLevel() {
    Level level;
    // Even rows, counted from 0 at the top, hold kind 1 and odd rows kind 2. Cells 0, 1 and 2 are
    // therefore equal neighbours, which the moves drawn in these tests rely on.
    for (int r = 0; r < 9; ++r)
        level.rows.push_back(r % 2 ? "2 2 2 2 2 2 2 2" : "1 1 1 1 1 1 1 1");
    return level;
}

// The outcome of a script: status 0 when it ran through, 2 when a line was refused, with the error
// text in err.
struct ScriptResult {
    int status;
    std::string err;
};

// Plays the text on the harness's own runner, so the board keeps the state the script leaves and
// can be inspected afterwards. Normal output is dropped.
ScriptResult runScript(BoardHarness& h, const std::string& text) {
    std::istringstream in(text);
    std::ostringstream out, err;
    const int status = grove::Script::run(
        in, h.runner(), [] { return true; }, out, err);
    return {status, err.str()};
}

// A chain along the top row still bursts as one move.
void expectPlayGoesOn(BoardHarness& h) {
    ASSERT_NE(h.board(), nullptr);
    const int moves = h.board()->model().movesLeft();
    h.drawPath({0, 1, 2});
    h.lift();
    EXPECT_EQ(h.board()->model().movesLeft(), moves - 1);
    h.runner().advanceSeconds(4);
}

} // namespace

TEST(ExtremeNumbers, TouchesFarOffTheScreenAreClampedAndMissEverything) {
    struct Case {
        const char* script;
    };
    for (const Case& c : {Case{"down 2e9 2e9\nmove -2e9 -2e9\nup\n"},
                          Case{"down -2147483648 2147483647\nmove 1e300 -1e300\nup 4e9 4e9\n"},
                          Case{"tap 1e38 -1e38\ntouch 7 down -3e9 3e9\ntouch 7 move 0 -3e9\n"
                               "touch 7 up\n"},
                          Case{"down 2e9 2e9\nmove 39 652\nmove 97 652\nmove 2e9 -2e9\nup\n"}}) {
        SCOPED_TRACE(c.script);
        BoardHarness h({rowsLevel(), rowsLevel()});
        h.open(1);
        const ScriptResult r = runScript(h, std::string(c.script) + "wait 2\n");
        EXPECT_EQ(r.status, 0) << r.err;
        ASSERT_NE(h.board(), nullptr);
        EXPECT_LE(std::abs(BoardProbe(*h.board()).touchPoint().x),
                  grove::TouchDispatcher::kTouchReach);
        EXPECT_LE(std::abs(BoardProbe(*h.board()).touchPoint().y),
                  grove::TouchDispatcher::kTouchReach);
        expectPlayGoesOn(h);
    }
    // Straight from the runner, values no script can write.
    BoardHarness h({rowsLevel(), rowsLevel()});
    h.open(1);
    ASSERT_EQ(h.runner().touchDown(0, {INFINITY, -INFINITY}), "");
    h.runner().advanceFrames(2);
    ASSERT_EQ(h.runner().touchMove(0, {NAN, NAN}), "");
    h.runner().advanceFrames(2);
    ASSERT_EQ(h.runner().touchUp(0), "");
    h.runner().advanceSeconds(1);
    expectPlayGoesOn(h);
}

TEST(ExtremeNumbers, LevelIndicesAtTheEndsOfIntAreRefusedClearly) {
    BoardHarness h({rowsLevel(), rowsLevel()});
    h.open(1);
    struct Case {
        const char* line;
        const char* error;
    };
    for (const Case& c :
         {Case{"goto level 2147483647", "cannot go to level 2147483647"},
          Case{"goto level -2147483648", "goto level: expected a level index (0 or more)"},
          Case{"goto level 99999999999999999999", "goto level: expected a level index"}}) {
        SCOPED_TRACE(c.line);
        const ScriptResult r = runScript(h, std::string(c.line) + "\n");
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        EXPECT_EQ(BoardProbe(*h.board()).currentLevel(), 1);
    }
    EXPECT_NE(h.runner().gotoScreen("level", INT_MIN), "");
    // The reader itself names such a level without overflowing.
    const LevelRead read = LevelFile::readLevel(LevelFile::levelFilePath(), INT_MAX);
    EXPECT_FALSE(read.ok);
    EXPECT_NE(read.error.find("level 2147483648: no such level"), std::string::npos) << read.error;
    expectPlayGoesOn(h);
}

namespace {

// One bad level: change edits the board's dictionary before it is saved, and check looks at the
// scene once play has started.
struct LevelCase {
    const char* name;
    std::function<void(grove::PlistValue&)> change;
    // The warning names this key; nullptr: nothing is out of range.
    const char* warnedKey;
    std::function<void(const PlayingGameScene&)> check;
};

// Found by gtest through argument-dependent lookup, so it must stay in the namespace of LevelCase.
// Failures then show the case name instead of raw bytes.
void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << c.name;
}

// The returned function keeps its own copy of value but only the pointer for key, so key must
// outlive it, as the string literals passed here do.
auto setKey(const char* key, const std::string& value) {
    return [key, value](grove::PlistValue& board) {
        board.set(key, grove::PlistValue::string(value));
    };
}

// Every cell of the rows level at one far-off place.
std::string lineDataAt(const std::string& x, const std::string& y) {
    // Writes the five numbers per cell that Level::lineData writes: cell, x, y, kind and floor.
    // Cell 9 lies in row 1, so it becomes "9,x,y,2,0".
    std::string out;
    for (int cell = 0; cell < 72; ++cell)
        out += (cell ? "," : "") + std::to_string(cell) + "," + x + "," + y + "," +
               ((cell / 8) % 2 ? "2" : "1") + ",0";
    return out;
}

class ExtremeLevels : public ::testing::TestWithParam<LevelCase> {};

} // namespace

TEST_P(ExtremeLevels, AreKeptInRangeWithAWarningAndPlay) {
    const LevelCase& c = GetParam();
    grove::PlistValue board = rowsLevel().board();
    c.change(board);
    TempFolder folder;
    auto list = grove::PlistValue::array();
    for (int i = 0; i < 2; ++i) {
        auto entry = grove::PlistValue::array();
        entry.push(board);
        list.push(entry);
    }
    auto root = grove::PlistValue::dict();
    root.set("LevelDataList", list);
    const std::string path = folder.file("levels.plist");
    std::string error;
    ASSERT_TRUE(grove::savePlistFile(path, root, &error)) << error;

    std::vector<std::string> warnings;
    grove::setWarningObserver([&](const std::string& w) { warnings.push_back(w); });
    testsupport::GameRunner game(optionsFor(path, 7));
    GlobalData::instance()->loadPlayerData();
    AppDelegate::registerScreens();
    orchard::installBoardHooks(game.runner().hooks());
    ASSERT_EQ(game.runner().gotoScreen("level", 1), "");
    game.runner().advanceSeconds(kStartSec + 0.1);
    grove::setWarningObserver({});
    PlayingGameScene* b = PlayingGameScene::running();
    ASSERT_NE(b, nullptr);
    if (c.warnedKey) {
        const std::string key = std::string("\"") + c.warnedKey + "\" value";
        EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                                [&](const auto& w) { return w.find(key) != std::string::npos; }),
                  1);
    }
    if (c.check) c.check(*b);

    // A move, its end, the refill, the checks that follow.
    const auto centre = [b](int cell) { return b->convertToWorldSpace(b->cellPosition(cell)); };
    ASSERT_EQ(game.runner().touchDown(0, centre(0)), "");
    for (int cell : {1, 2}) {
        game.runner().advanceSeconds(0.06);
        ASSERT_EQ(game.runner().touchMove(0, centre(cell)), "");
    }
    game.runner().advanceSeconds(0.06);
    ASSERT_EQ(game.runner().touchUp(0), "");
    game.runner().advanceSeconds(8);
    EXPECT_NE(PlayingGameScene::running(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExtremeLevels,
    ::testing::Values(
        LevelCase{"MovesHuge", setKey("Moves", "2147483647"), "Moves",
                  [](const PlayingGameScene& b) {
                      EXPECT_EQ(b.model().movesLeft(), LevelFile::kMaxMoves);
                  }},
        LevelCase{"MovesBeyondInt", setKey("Moves", "99999999999999999999"), "Moves",
                  [](const PlayingGameScene& b) {
                      EXPECT_EQ(b.model().movesLeft(), LevelFile::kMaxMoves);
                  }},
        LevelCase{"MovesMostNegative", setKey("Moves", "-2147483648"), "Moves",
                  [](const PlayingGameScene& b) { EXPECT_EQ(b.model().movesLeft(), 0); }},
        LevelCase{"ScoresHuge", setKey("Scores", "2147483647,2147483647,2147483647"), "Scores",
                  nullptr},
        LevelCase{"ScoresMostNegative", setKey("Scores", "-2147483648,-2147483648,-1"), "Scores",
                  nullptr},
        LevelCase{"ScoreGoalHuge", setKey("NumOfTarget", "2147483647"), "NumOfTarget", nullptr},
        LevelCase{"FruitTargetHuge", setKey("NumOfTarget", "1,2147483647,2,-2147483648"),
                  "NumOfTarget", nullptr},
        LevelCase{"EnergyGoalHuge", setKey("NumOfEnergy", "1,2147483647"), "NumOfEnergy", nullptr},
        LevelCase{"EnergyGoalMostNegative", setKey("NumOfEnergy", "2,-2147483648"), "NumOfEnergy",
                  nullptr},
        LevelCase{"OddsAtTheEnds",
                  [](grove::PlistValue& board) {
                      setKey("Bomb", "-2147483648")(board);
                      setKey("FruitLock", "2147483647")(board);
                  },
                  nullptr, nullptr},
        LevelCase{"OddsAtTheOtherEnds",
                  [](grove::PlistValue& board) {
                      setKey("Bomb", "2147483647")(board);
                      setKey("FruitLock", "-2147483648")(board);
                  },
                  nullptr, nullptr},
        LevelCase{"TipsAtTheEnds", setKey("Tips", "2147483647,-2147483648,0"), nullptr, nullptr},
        LevelCase{"CoordinatesHuge", setKey("LineData", lineDataAt("2147483647", "2147483647")),
                  "LineData",
                  [](const PlayingGameScene& b) {
                      EXPECT_LE(b.model().cell(0).x, LevelFile::kMaxCoordinate + 200);
                  }},
        LevelCase{"CoordinatesMostNegative",
                  setKey("LineData", lineDataAt("-2147483648", "-2147483648")), "LineData",
                  [](const PlayingGameScene& b) {
                      EXPECT_GE(b.model().cell(0).y, -LevelFile::kMaxCoordinate - 200);
                  }}),
    [](const auto& info) { return std::string(info.param.name); });
