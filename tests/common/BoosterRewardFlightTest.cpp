// The booster reward flight on the level map: it lands on its slot with the
// reward and arrival sounds, calls back once and leaves nothing behind; it
// changes no record itself, and a booster that is none flies nothing.

#include "common/BoosterRewardFlight.h"
#include "meta/LevelChooseLayer.h"
#include "record/GlobalData.h"
#include "tests/app/AppTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using apptest::GameHarness;

class BoosterRewardFlightTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game.launchToMenu();
        ASSERT_EQ(game.runner().gotoScreen("map"), "");
        game.runner().advanceSeconds(1);
        map = LevelChooseLayer::running();
        ASSERT_NE(map, nullptr);
        game.effects();
    }
    long played(const std::vector<std::string>& effects, const std::string& name) {
        return std::count(effects.begin(), effects.end(), name);
    }
    GameHarness game;
    LevelChooseLayer* map = nullptr;
};

TEST_F(BoosterRewardFlightTest, LandsOnItsSlotOnceAndRemovesItself) {
    const int before = GlobalData::instance()->getToolNum(2);
    int landed = 0;
    grove::Vec2 at;
    grove::Node* picture = BoosterRewardFlight::start(
        map, {.booster = 2, .count = 3, .slot = {300, 100}, .z = 7, .tag = 4242, .onLanded = [&] {
                  ++landed;
              }});
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(map->getChildByTag(4242), picture);
    // Badge and light ride along.
    EXPECT_EQ(picture->getChildren().size(), 2u);
    const auto started = game.effects();
    EXPECT_EQ(played(started, "Music/GetReward.mp3"), 1);

    // 0.5 s up, 0.8 s held, 0.5 s to the slot.
    game.runner().advanceSeconds(1.7);
    ASSERT_EQ(landed, 0);
    at = picture->getPosition();
    EXPECT_NEAR(at.x, 300, 30);
    game.runner().advanceSeconds(0.2);
    EXPECT_EQ(landed, 1);
    EXPECT_EQ(map->getChildByTag(4242), nullptr);
    EXPECT_EQ(played(game.effects(), "Music/TargetShow.mp3"), 1);
    EXPECT_EQ(GlobalData::instance()->getToolNum(2), before);
    game.runner().advanceSeconds(2);
    EXPECT_EQ(landed, 1);
}

TEST_F(BoosterRewardFlightTest, NoBoosterFliesNothing) {
    for (int booster : {0, 4, -1}) {
        EXPECT_EQ(BoosterRewardFlight::start(map, {.booster = booster, .count = 1}), nullptr);
    }
    EXPECT_TRUE(game.effects().empty());
}

} // namespace
