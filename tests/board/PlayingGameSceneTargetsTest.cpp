// The score bar and the board section of the state dump.

#include "engine/render/ProgressTimer.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/engine/harness/GameBinary.h"

using namespace boardtest;

TEST(ScoreBar, FillsOnePercentPerTickAndAwardsStarsInOrder) {
    Level level;
    level.rows = {"1 2 3 1 2 3"};
    level.scores = "1000,2000,3000";
    BoardHarness h({level});
    h.open(0, 0);
    PlayingGameScene* b = h.board();
    b->score = 3000;
    h.runner().advanceSeconds(3.25); // 32 ticks
    EXPECT_EQ(b->starCount, 0);
    h.runner().advanceSeconds(0.1);
    EXPECT_EQ(b->starCount, 1);
    EXPECT_FLOAT_EQ(b->scoreBar->getPercentage(), 33);
    h.runner().advanceSeconds(3.3);
    EXPECT_EQ(b->starCount, 2);
    h.runner().advanceSeconds(3.4);
    EXPECT_EQ(b->starCount, 3);
    EXPECT_FLOAT_EQ(b->scoreBar->getPercentage(), 100);
}

TEST(BoardDump, HasEveryKeyOfTheHarnessContract) {
    Level level;
    level.rows = {"1 2 3 9", "-1 -5 15 0"};
    level.bomb = 1;
    BoardHarness h({level});
    h.open();
    const nlohmann::json board = h.dump()["board"];
    for (const char* key : {"level", "score", "movesLeft", "starCount", "levelWon", "gameOver",
                            "boardBusy", "boardSettled", "pendingFlights", "lineState", "armedTool",
                            "chain", "targetType", "targets", "cells"})
        EXPECT_TRUE(board.contains(key)) << key;
    const nlohmann::json& cells = board["cells"];
    ASSERT_EQ(cells.size(), 8u);
    for (const char* key :
         {"cell", "state", "kind", "layer", "x", "y", "item", "marks", "countdown"})
        EXPECT_TRUE(cells[0].contains(key)) << key;
    std::vector<std::string> items;
    for (const auto& c : cells)
        items.push_back(c["item"]);
    EXPECT_EQ(items, (std::vector<std::string>{"bomb", "bomb", "bomb", "fruit", "drop", "stone",
                                               "red", "none"}));
    EXPECT_EQ(board["targets"][0]["remaining"], 5000);
    // Off the board the section is null.
    h.runner().runScene(grove::Scene::create());
    h.runner().advanceFrames(1);
    EXPECT_TRUE(h.dump()["board"].is_null());
}

TEST(BoardDump, ChainCommandDrawsAndReleasesOnTheBoard) {
    Level level;
    level.rows = {"2 2 2 1"};
    BoardHarness h({level});
    h.open();
    ASSERT_EQ(h.runner().chain({0, 1, 2}), "");
    h.runner().advanceSeconds(0.5);
    EXPECT_EQ(h.board()->score, 30);
    EXPECT_EQ(h.board()->movesLeft, 19);
    EXPECT_NE(h.runner().chain({70}), "");
}

TEST(BoardScript, LevelsOptionPlaysTheTestersFile) {
    harness_test::TempDir dir;
    Level level;
    level.rows = {"2 2 2 1", "1 3 1 3"};
    level.moves = 7;
    const std::string levels = writeLevelFile(dir.path, {level});
    const std::string script = dir.write(
        "board.script", "goto level 0\nwait 4.5\nchain 0 1 2\nwait 1\ndump\ngoto level 3\ndump\n");
    auto run =
        harness_test::runOrchard(dir, "--headless --seed 3 --data '" + dir.file("data") +
                                          "' --levels '" + levels + "' --script '" + script + "'");
    std::istringstream lines(run.out);
    std::string first;
    std::getline(lines, first);
    ASSERT_FALSE(first.empty()) << run.err;
    const auto played = nlohmann::json::parse(first);
    EXPECT_EQ(played["scene"], "PlayingGameScene");
    EXPECT_EQ(played["board"]["movesLeft"], 6);
    EXPECT_EQ(played["board"]["score"], 30);
    // A level beyond the file is a bad line: the run stops and the log names
    // the file's level.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("level 4: no such level"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("line 6"), std::string::npos) << run.err;
}
