// The end check on its own: a model, the level summary and a stand-in for the
// board screen. What it decides reaches the screen through its Host alone, so
// the stand-in records every hand-over and the order they came in.

#include "board/TargetsAndEnd.h"
#include "board/BoardModel.h"
#include "board/BoardTutorial.h"
#include "engine/core/Layer.h"
#include "record/LevelData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingHost : public TargetsAndEnd::Host {
  public:
    RecordingHost() { layer_->setTouchEnabled(true); }

    grove::Layer& stage() override { return *layer_; }
    ShowLevelTime* statusPanel() override { return nullptr; }
    const BoardTutorial& tutorial() const override { return tutorial_; }
    int currentLevel() const override { return 5; }
    void showTip(int) override { events.push_back("tip"); }
    void releaseFinger() override { events.push_back("release"); }
    void disableBoosterMenu() override { events.push_back("boostersOff"); }
    void announceLevelComplete() override { events.push_back("won"); }
    void warnFewMoves() override { events.push_back("fewMoves"); }
    void announceOutOfMoves() override { events.push_back("outOfMoves"); }
    void offerContinue(float) override { events.push_back("continue"); }
    void redMonsterLanded() override { events.push_back("redMonster"); }
    void energyMeterFull() override { events.push_back("rockets"); }

    std::vector<std::string> events;

  private:
    grove::RefPtr<grove::Layer> layer_ = grove::Layer::create();
    BoardTutorial tutorial_;
};

struct ScoreGoalCase {
    const char* name;
    int score;
    int movesLeft;
    int pendingFlights;
    bool wonBefore;
    std::vector<std::string> events;
    bool over;
    bool won;
};

class ScoreGoalEnd : public ::testing::TestWithParam<ScoreGoalCase> {};

TEST_P(ScoreGoalEnd, DecidesThroughTheHost) {
    const ScoreGoalCase& c = GetParam();
    BoardModel model;
    LevelData summary;
    summary.targetType = 1;
    model.targetList() = {1000};
    model.setTargetIntCount(1);
    model.targetRemaining(0) = 1000;
    model.setScore(c.score);
    model.setMovesLeft(c.movesLeft);
    model.setPendingFlights(c.pendingFlights);
    model.setLevelWon(c.wonBefore);
    RecordingHost host;
    TargetsAndEnd targets(model, summary, host);

    targets.checkEnd(0);

    EXPECT_EQ(host.events, c.events);
    EXPECT_EQ(model.gameOver(), c.over);
    EXPECT_EQ(model.levelWon(), c.won);
    // A decided end closes the board to chains.
    EXPECT_EQ(host.stage().isTouchEnabled(), !c.over);
}

INSTANTIATE_TEST_SUITE_P(
    TargetsAndEnd, ScoreGoalEnd,
    ::testing::Values(
        ScoreGoalCase{"GoalReached", 1000, 3, 0, false, {"release", "won"}, true, true},
        ScoreGoalCase{"FiveMovesLeftWarns", 900, 5, 0, false, {"fewMoves"}, false, false},
        ScoreGoalCase{"OutOfMovesShort", 900, 0, 0, false, {"outOfMoves"}, true, false},
        // A monster still flying may change the outcome: its landing checks again.
        ScoreGoalCase{"FlightPendingWaits", 1000, 0, 1, false, {}, false, false},
        ScoreGoalCase{"NothingAfterAWin", 1000, 0, 0, true, {}, false, true}),
    [](const ::testing::TestParamInfo<ScoreGoalCase>& info) { return info.param.name; });

TEST(TargetsAndEnd, OutOfMovesWithATargetOpenLooksTwiceBeforeItDecides) {
    BoardModel model;
    LevelData summary;
    model.targetList() = {1, 5};
    model.setTargetIntCount(2);
    model.targetRemaining(0) = 5;
    model.setMovesLeft(0);
    RecordingHost host;
    TargetsAndEnd targets(model, summary, host);

    // Cascades may still meet the target: the first look decides nothing.
    targets.checkEnd(0);
    EXPECT_TRUE(host.events.empty());
    EXPECT_FALSE(model.gameOver());
    EXPECT_EQ(targets.outOfMovesRecheck(), -1);

    targets.checkEnd(0);
    EXPECT_EQ(host.events, std::vector<std::string>{"outOfMoves"});
    EXPECT_TRUE(model.gameOver());

    // A continue lets it look twice again.
    targets.resetOutOfMovesCheck();
    EXPECT_EQ(targets.outOfMovesRecheck(), 0);
}

} // namespace
