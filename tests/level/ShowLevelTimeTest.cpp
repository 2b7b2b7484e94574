// The status panel: moves pulses, target ticks, energy wrap-around, booster
// counts, and the target labels the board asks for.

#include "level/ShowLevelTime.h"
#include "engine/actions/Actions.h"
#include "engine/core/Scene.h"
#include "engine/harness/HeadlessRunner.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "record/GlobalData.h"

#include <gtest/gtest.h>

namespace {

class PanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GlobalData* record = GlobalData::instance();
        record->loadPlayerData();
        LevelData data;
        data.energyKind = 2;
        data.energyGoal = 15;
        record->setCurrentLevelData(data);
        record->setLimitMoves(2);
        record->setToolNum(1, 1);
        record->setToolNum(2, 0);
    }
    ShowLevelTime* build() {
        auto scene = grove::Scene::create();
        auto panel = ShowLevelTime::create();
        EXPECT_NE(panel, nullptr);
        scene->addChild(panel);
        runner_.runScene(scene);
        runner_.advanceFrames(1);
        return panel.get();
    }
    grove::HeadlessRunner runner_;
};

// True for a running action of any length, so the answer means something only once the finite
// pulses have ended. Callers advance at least one second first.
bool hasForeverPulse(grove::Node* node) {
    // The single pulse lasts 0.4 s; anything still running later is the endless one.
    return node->getNumberOfRunningActions() > 0;
}

} // namespace

TEST_F(PanelTest, MovesClampAtZeroAndPulseForever) {
    ShowLevelTime* panel = build();
    EXPECT_EQ(panel->getMovesLabel()->getString(), "2");
    panel->updateLimitMove(-3);
    EXPECT_EQ(panel->getMovesLeft(), 0);
    EXPECT_EQ(panel->getMovesLabel()->getString(), "0");
    runner_.advanceSeconds(3.0);
    EXPECT_TRUE(hasForeverPulse(panel->getMovesLabel()));

    // A continue raises the moves: a single pulse joins the endless one.
    panel->updateLimitMove(5);
    EXPECT_EQ(panel->getMovesLabel()->getString(), "5");
    EXPECT_EQ(panel->getMovesLabel()->getNumberOfRunningActions(), 2u);
    runner_.advanceSeconds(1.0);
    EXPECT_EQ(panel->getMovesLabel()->getNumberOfRunningActions(), 1u);
}

TEST_F(PanelTest, OneMoveLeftStartsTheEndlessPulseToo) {
    ShowLevelTime* panel = build();
    panel->updateLimitMove(-1);
    EXPECT_EQ(panel->getMovesLabel()->getString(), "1");
    runner_.advanceSeconds(3.0);
    EXPECT_TRUE(hasForeverPulse(panel->getMovesLabel()));
    panel->updateLimitMove(2);
    runner_.advanceSeconds(1.0);
    EXPECT_TRUE(hasForeverPulse(panel->getMovesLabel()));
}

TEST_F(PanelTest, TargetLabelsTickAtZeroAndIgnoreUnknownIndices) {
    ShowLevelTime* panel = build();
    panel->initTargetLabel(0, {100, 700}, 12);
    panel->initTargetLabel(1, {170, 700}, 3);
    panel->initTargetLabel(5, {240, 700}, 3);
    EXPECT_EQ(panel->getTargetLabelCount(), 3);
    grove::Label* label = panel->getTargetLabel(1);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getPosition(), grove::Vec2(180, 686));
    EXPECT_FLOAT_EQ(label->getScale(), 0);
    panel->targetNumShowOut();
    runner_.advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(label->getScale(), 1.0f);

    const size_t before = panel->getWidgetContainer()->getChildrenCount();
    panel->updateTargetLabel(1, 0);
    EXPECT_FLOAT_EQ(label->getScale(), 0);
    EXPECT_EQ(label->getString(), "0");
    ASSERT_EQ(panel->getWidgetContainer()->getChildrenCount(), before + 1);
    EXPECT_EQ(panel->getWidgetContainer()->getChildren().back()->getPosition(),
              label->getPosition());
    panel->updateTargetLabel(2, 0); // never created
    EXPECT_EQ(panel->getWidgetContainer()->getChildrenCount(), before + 1);
}

TEST_F(PanelTest, ScoreGoalLabelIsRaisedAndPopsSmaller) {
    LevelData data = GlobalData::instance()->getCurrentLevelData();
    data.targetType = 1;
    GlobalData::instance()->setCurrentLevelData(data);
    ShowLevelTime* panel = build();
    panel->initTargetLabel(0, {240, 730}, 5000);
    EXPECT_EQ(panel->getTargetLabel(0)->getPosition(), grove::Vec2(250, 732));
    // Named by its caption just above it, hidden until it pops in with the number.
    grove::Sprite* caption = panel->getScoreCaption();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getName(), "Target_ScoreGoal.png");
    EXPECT_EQ(caption->getPosition(), grove::Vec2(250, 752));
    EXPECT_FLOAT_EQ(caption->getScale(), 0);
    panel->targetNumShowOut();
    EXPECT_FLOAT_EQ(panel->getTargetLabel(0)->getScale(), 0.7f);
    EXPECT_FLOAT_EQ(caption->getScale(), 0.5f);
}

TEST_F(PanelTest, OnlyAScoreGoalGetsACaption) {
    ShowLevelTime* panel = build();
    panel->initTargetLabel(0, {240, 730}, 20);
    EXPECT_EQ(panel->getScoreCaption(), nullptr);
}

TEST_F(PanelTest, EnergyFillsToOneHundredThenStartsAgain) {
    ShowLevelTime* panel = build();
    for (int i = 1; i <= 14; ++i)
        EXPECT_EQ(panel->updateEnergyNum(), i * 100 / 15);
    EXPECT_EQ(panel->updateEnergyNum(), 100);
    EXPECT_EQ(panel->getEnergyLabel()->getString(), "15");
    EXPECT_EQ(panel->getEnergyIcon()->getChildrenCount(), 1u); // the flash
    EXPECT_EQ(panel->updateEnergyNum(), 6);
    EXPECT_EQ(panel->getEnergyLabel()->getString(), "1");
    runner_.advanceSeconds(2.0);
    EXPECT_EQ(panel->getEnergyIcon()->getChildrenCount(), 0u);
}

TEST_F(PanelTest, NoEnergyGoalNeverFills) {
    LevelData data;
    GlobalData::instance()->setCurrentLevelData(data);
    ShowLevelTime* panel = build();
    EXPECT_EQ(panel->updateEnergyNum(), 0);
    EXPECT_EQ(panel->updateEnergyNum(), 0);
}

TEST_F(PanelTest, BoosterLabelsShowOnlyPositiveCounts) {
    ShowLevelTime* panel = build();
    EXPECT_TRUE(panel->getToolLabel(1)->isVisible());
    EXPECT_FALSE(panel->getToolLabel(2)->isVisible());
    panel->updateToolUsedNum(1, -1);
    EXPECT_FALSE(panel->getToolLabel(1)->isVisible());
    EXPECT_EQ(panel->getToolLabel(1)->getString(), "0");
    panel->updateToolUsedNum(2, 2);
    EXPECT_TRUE(panel->getToolLabel(2)->isVisible());
    EXPECT_EQ(panel->getToolCount(2), 2);
    panel->updateToolUsedNum(4, 1); // not a booster
    EXPECT_EQ(panel->getToolCount(4), 0);
}
