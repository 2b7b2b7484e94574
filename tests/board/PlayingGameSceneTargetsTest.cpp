// Targets and progress: the score bar, the flights to the target icons, the
// end check, and the board section of the state dump.

#include "board/BoardProbe.h"
#include "common/BoardTags.h"
#include "engine/render/Label.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "tests/board/BoardFixture.h"
#include "tests/board/BoardTestSupport.h"
#include "tests/engine/harness/GameBinary.h"

#include <functional>

using namespace boardtest;

TEST(ScoreBar, FillsOnePercentPerTickAndAwardsStarsInOrder) {
    Level level;
    level.rows = {"1 2 3 1 2 3"};
    level.scores = "1000,2000,3000";
    BoardHarness h({level});
    h.open(0, 0);
    PlayingGameScene* b = h.board();
    b->model().setScore(3000);
    h.runner().advanceSeconds(3.25); // 32 ticks
    EXPECT_EQ(b->model().starCount(), 0);
    h.runner().advanceSeconds(0.1);
    EXPECT_EQ(b->model().starCount(), 1);
    EXPECT_FLOAT_EQ(BoardProbe(*b).scoreBar()->getPercentage(), 33);
    h.runner().advanceSeconds(3.3);
    EXPECT_EQ(b->model().starCount(), 2);
    h.runner().advanceSeconds(3.4);
    EXPECT_EQ(b->model().starCount(), 3);
    EXPECT_FLOAT_EQ(BoardProbe(*b).scoreBar()->getPercentage(), 100);
}

TEST(BoardDump, HasEveryKeyOfTheHarnessContract) {
    Level level;
    // Eight cells in reading order, each picked to give a certain item name in the dump.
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
    // With the level's bomb set to 1, the plain pieces 1, 2 and 3 are all reported as bombs. After
    // them 9 gives fruit, -1 drop, -5 stone, 15 red and 0 none. The order of the list is the order
    // of the level's rows.
    EXPECT_EQ(items, (std::vector<std::string>{"bomb", "bomb", "bomb", "fruit", "drop", "stone",
                                               "red", "none"}));
    // This level names no targets, so the 5000 comes from the test level's defaults.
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
    EXPECT_EQ(h.board()->model().score(), 30);
    EXPECT_EQ(h.board()->model().movesLeft(), 19);
    EXPECT_NE(h.runner().chain({70}), "");
}

TEST(BoardScript, LevelsOptionPlaysTheTestersFile) {
    harnesstest::TempDir dir;
    Level level;
    level.rows = {"2 2 2 1", "1 3 1 3"};
    level.moves = 7;
    const std::string levels = writeLevelFile(dir.path, {level});
    const std::string script = dir.write(
        "board.script", "goto level 0\nwait 4.5\nchain 0 1 2\nwait 1\ndump\ngoto level 3\ndump\n");
    auto run =
        harnesstest::runOrchard(dir, "--headless --seed 3 --data '" + dir.file("data") +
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

namespace {

// Targets are pairs of kind and count: "2,9,1,5" asks for nine of kind 2, then five of kind 1. A
// lone number such as "500" is a score to reach. The only pieces of kind 1 are in cells 0 to 2, so
// the chain 0, 1, 2 collects exactly three of them.
Level targetLevel(const std::string& targets) {
    Level level;
    level.rows = {"1 1 1 2 3 2 3 2", "2 3 2 3 2 3 2 3", "3 2 3 2 3 2 3 2"};
    level.targets = targets;
    return level;
}

// Finds flying pieces by their running flight action, since they no longer carry a cell's tag. The
// pointers are borrowed from the board: use them before time advances again, because a landing
// removes its piece.
std::vector<grove::Node*> inFlight(PlayingGameScene* b) {
    std::vector<grove::Node*> out;
    for (const auto& child : b->getChildren())
        if (child->getActionByTag(tag(ActionTag::TargetFlight))) out.push_back(child.get());
    return out;
}

} // namespace

TEST(TargetFlights, PiecesCountWhenTheyReachTheirIcon) {
    BoardHarness h({targetLevel("2,9,1,5")});
    h.open();
    PlayingGameScene* b = h.board();
    h.drawPath({0, 1, 2});
    h.lift();
    h.runner().advanceSeconds(0.3);
    // On their way: not counted yet, and no longer any cell's item.
    const auto flying = inFlight(b);
    ASSERT_EQ(flying.size(), 3u);
    for (grove::Node* piece : flying) {
        EXPECT_FALSE(PlayingGameScene::isCell(piece->getTag()));
        EXPECT_EQ(piece->getLocalZOrder(), 3);
    }
    EXPECT_EQ(b->model().targetRemaining(1), 5);
    EXPECT_EQ(b->model().pendingFlights(), 0);
    h.runner().advanceSeconds(1.2);
    EXPECT_TRUE(inFlight(b).empty());
    EXPECT_EQ(b->model().targetRemaining(1), 2);
    EXPECT_EQ(b->model().targetRemaining(0), 9);
    EXPECT_EQ(BoardProbe(*b).statusPanel()->getTargetLabel(1)->getString(), "2");
}

TEST(TargetFlights, AMetTargetCountsNothingMore) {
    BoardHarness h({targetLevel("1,2,2,9")});
    h.open();
    PlayingGameScene* b = h.board();
    h.drawPath({0, 1, 2});
    h.lift();
    h.runner().advanceSeconds(1.6);
    EXPECT_EQ(b->model().targetRemaining(0), 0);
    EXPECT_TRUE(inFlight(b).empty());
}

// The end check waits for every monster: only the last landing schedules it.
TEST(TargetFlights, TwoRedMonstersInFlightCheckOnlyAfterTheLast) {
    BoardHarness h({targetLevel("15,2")});
    h.open();
    PlayingGameScene* b = h.board();
    auto first = grove::Sprite::create();
    auto second = grove::Sprite::create();
    b->addChild(first, 3);
    b->addChild(second, 3);
    BoardFixture::targets(*b).flyCreatureToTarget(first, 20, 0);
    h.runner().advanceSeconds(0.5);
    BoardFixture::targets(*b).flyCreatureToTarget(second, 21, 0);
    EXPECT_EQ(b->model().pendingFlights(), 2);
    h.runner().advanceSeconds(1.75); // 0.5 s wait + 1.7 s path of the first
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(b->model().targetRemaining(0), 1);
    EXPECT_EQ(b->model().pendingFlights(), 1);
    EXPECT_FALSE(b->isScheduled("CheckTargetOver"));
    h.runner().advanceSeconds(0.5);
    EXPECT_EQ(b->model().targetRemaining(0), 0);
    EXPECT_EQ(b->model().pendingFlights(), 0);
    EXPECT_TRUE(b->isScheduled("CheckTargetOver"));
    EXPECT_EQ(BoardProbe(*b).targetEffect()->getPosition(), BoardProbe(*b).targetPositions()[0]);
    h.runner().advanceSeconds(0.4);
    EXPECT_EQ(b->model().levelWon(), 1);
}

struct EndCheckCase {
    const char* name;
    std::string targets;
    int level;
    bool tips;
    std::function<void(PlayingGameScene&)> arrange;
    int levelWon;
    int gameOver;
    int moveOutRecheck;
    bool outOfMoveBanner;
    bool continueOffer; // offerContinue on its way
};

// Lets the test framework print a failing case by its name.
std::ostream& operator<<(std::ostream& os, const EndCheckCase& c) {
    return os << c.name;
}

class EndCheck : public ::testing::TestWithParam<EndCheckCase> {};

TEST_P(EndCheck, DecidesAsTheBoardStands) {
    const EndCheckCase& c = GetParam();
    Level level = targetLevel(c.targets);
    // Two tip lists: the first is shown as play starts, the second is still
    // to come when the check runs.
    if (c.tips) {
        level.tips = "8,9,10";
        level.tips2 = "16,17,18";
    }
    BoardHarness h(std::vector<Level>(c.level + 1, level));
    h.open(c.level);
    PlayingGameScene* b = h.board();
    c.arrange(*b);
    BoardFixture::targets(*b).checkEnd(0);
    h.runner().advanceFrames(1);
    EXPECT_EQ(b->model().levelWon(), c.levelWon);
    EXPECT_EQ(b->model().gameOver(), c.gameOver);
    EXPECT_EQ(b->isTouchEnabled(), c.gameOver == 0);
    EXPECT_EQ(BoardProbe(*b).moveOutRecheck(), c.moveOutRecheck);
    // A re-check is due when this check set the mark.
    EXPECT_EQ(b->isScheduled("CheckTargetOverModified"), c.moveOutRecheck == -1 && !c.gameOver);
    EXPECT_EQ(b->isScheduled("MovesZeroToOver"), c.continueOffer);
    bool banner = false;
    auto* frame = grove::SpriteFrameCache::getInstance()->getSpriteFrameByName("outofmove.png");
    for (const auto& child : b->getChildren())
        if (auto* s = dynamic_cast<grove::Sprite*>(child.get()))
            banner = banner || s->getSpriteFrame() == frame;
    EXPECT_EQ(banner, c.outOfMoveBanner);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EndCheck,
    ::testing::Values(EndCheckCase{"allMetWins", "1,3,2,4", 0, false,
                                   [](PlayingGameScene& b) {
                                       for (int i = 0; i < 5; ++i)
                                           b.model().targetRemaining(i) = 0;
                                   },
                                   1, 1, 0, false, false},
                      EndCheckCase{"openWithMovesGoesOn", "1,3,2,4", 0, false,
                                   [](PlayingGameScene& b) { b.model().targetRemaining(0) = 0; }, 0,
                                   0, 0, false, false},
                      EndCheckCase{"openOutOfMovesChecksAgainLater", "1,3", 0, false,
                                   [](PlayingGameScene& b) { b.model().setMovesLeft(0); }, 0, 0, -1,
                                   false, false},
                      EndCheckCase{"openAtTheRecheckFails", "1,3", 0, false,
                                   [](PlayingGameScene& b) {
                                       b.model().setMovesLeft(0);
                                       BoardFixture::targets(b).outOfMovesCheckedOnce();
                                   },
                                   0, 1, -1, true, true},
                      EndCheckCase{"scoreReachedWins", "500", 0, false,
                                   [](PlayingGameScene& b) { b.model().setScore(500); }, 1, 1, 0,
                                   false, false},
                      EndCheckCase{"scoreShortWithoutMovesFailsAtOnce", "500", 0, false,
                                   [](PlayingGameScene& b) {
                                       b.model().setScore(490);
                                       b.model().setMovesLeft(0);
                                   },
                                   0, 1, 0, true, true},
                      EndCheckCase{"cubeTargetWithNoCubeLeftFailsWithMovesLeft", "-10,1", 0, false,
                                   [](PlayingGameScene&) {}, 0, 1, 0, false, true},
                      EndCheckCase{"tipsWaitForTheFirstPoints", "1,3", 1, true,
                                   [](PlayingGameScene& b) { b.model().targetRemaining(0) = 0; }, 0,
                                   0, 0, false, false},
                      EndCheckCase{"tipsDoNotHoldOnceScored", "1,3", 1, true,
                                   [](PlayingGameScene& b) {
                                       b.model().targetRemaining(0) = 0;
                                       b.model().setScore(10);
                                   },
                                   1, 1, 0, false, false},
                      EndCheckCase{"monsterInFlightHolds", "1,3", 0, false,
                                   [](PlayingGameScene& b) {
                                       b.model().targetRemaining(0) = 0;
                                       b.model().setPendingFlights(1);
                                   },
                                   0, 0, 0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EndCheck, CubesGoneIsFailTypeTwoWithTheBoostersOff) {
    BoardHarness h({targetLevel("-10,1")});
    h.open();
    PlayingGameScene* b = h.board();
    ASSERT_EQ(b->model().anyCubeLeft(), 0);
    BoardFixture::targets(*b).checkEnd(0);
    EXPECT_EQ(GlobalData::instance()->getFailType(), 2);
    EXPECT_FALSE(BoardProbe(*b).toolMenu()->isEnabled());
    EXPECT_EQ(b->model().levelWon(), 0);
    h.runner().advanceSeconds(1.15);
    EXPECT_TRUE(b->isScheduled("MovesZeroToOver"));
    h.runner().advanceSeconds(0.1);
    EXPECT_FALSE(b->isScheduled("MovesZeroToOver"));
}

TEST(BoardDump, ShowsTheStarMarksAndTheEndOfLevelState) {
    BoardHarness h({targetLevel("1,3")});
    h.open();
    PlayingGameScene* b = h.board();
    nlohmann::json board = h.dump()["board"];
    EXPECT_EQ(board["relifeTime"], -1);
    EXPECT_EQ(board["moveOutRecheck"], 0);
    ASSERT_EQ(board["starMarks"].size(), 3u);
    const float xs[3] = {240 - 183 + 122, 240 - 183 + 244, 240 + 183};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(board["starMarks"][i]["x"].get<float>(), xs[i], 0.01) << i;
        EXPECT_EQ(board["starMarks"][i]["y"], 665) << i;
        EXPECT_EQ(board["starMarks"][i]["reached"], false) << i;
    }
    b->model().setScore(100);
    b->model().setMovesLeft(0);
    BoardFixture::targets(*b).checkEnd(0);
    h.runner().advanceSeconds(3.4);
    board = h.dump()["board"];
    EXPECT_EQ(board["moveOutRecheck"], -1);
    EXPECT_EQ(board["scoreBar"], 33);
    EXPECT_EQ(board["starMarks"][0]["reached"], true);
    EXPECT_EQ(board["starMarks"][1]["reached"], false);
}
