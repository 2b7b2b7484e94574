// The score bar and the board section of the state dump.

#include "engine/render/ProgressTimer.h"
#include "tests/board/BoardTestSupport.h"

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
