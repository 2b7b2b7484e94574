// The shake action on a node in a running scene: its jitter range, its
// growth with progress and its exact return to the start.

#include "common/ShakeAction.h"

#include "engine/actions/ReducedMotion.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/harness/HeadlessRunner.h"
#include "engine/platform/Random.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class CCShakeActionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        scene = grove::Scene::create();
        node = grove::Node::create();
        node->setPosition(123.25f, 456.5f);
        scene->addChild(node.get());
        runner.runScene(scene.get());
        runner.advanceFrames(1);
    }

    grove::HeadlessRunner runner;
    grove::RefPtr<grove::Scene> scene;
    grove::RefPtr<grove::Node> node;
};

TEST_F(CCShakeActionTest, CreateSetsDurationAndStrengths) {
    auto both = ShakeAction::create(0.8f, 6);
    ASSERT_TRUE(both);
    EXPECT_FLOAT_EQ(both->getDuration(), 0.8f);
    EXPECT_EQ(both->getStrengthX(), 6);
    EXPECT_EQ(both->getStrengthY(), 6);
    auto apart = ShakeAction::createWithStrengths(1.3f, 20, 5);
    ASSERT_TRUE(apart);
    EXPECT_EQ(apart->getStrengthX(), 20);
    EXPECT_EQ(apart->getStrengthY(), 5);
    EXPECT_FALSE(ShakeAction::create(-1, 5));
}

TEST_F(CCShakeActionTest, JitterStaysWithinStrengthTimesProgress) {
    // 1 s at 60 fps: after frame k the progress is k / 60.
    node->runAction(ShakeAction::createWithStrengths(1.0f, 10, 20).get());
    double maxX = 0, maxY = 0;
    for (int k = 1; k < 60; ++k) {
        runner.advanceFrames(1);
        const double t = k / 60.0;
        const double dx = std::fabs(node->getPositionX() - 123.25);
        const double dy = std::fabs(node->getPositionY() - 456.5);
        ASSERT_LE(dx, 10 * t + 1e-3) << "frame " << k;
        ASSERT_LE(dy, 20 * t + 1e-3) << "frame " << k;
        if (k == 30) {
            EXPECT_LE(dx, 5 + 1e-3);
            EXPECT_LE(dy, 10 + 1e-3);
        }
        maxX = std::max(maxX, dx);
        maxY = std::max(maxY, dy);
    }
    // It does move, and by more than the early range allows.
    EXPECT_GT(maxX, 2);
    EXPECT_GT(maxY, 4);
}

TEST_F(CCShakeActionTest, EndsExactlyAtTheStart) {
    struct Case {
        float durationSec, strength;
        int framesBeforeStop; // -1: run to the end
    };
    for (Case c : {Case{0.2f, 5, -1}, Case{0.5f, 10, -1}, Case{1.3f, 20, 30}, Case{0.8f, 0, -1}}) {
        node->setPosition(123.25f, 456.5f);
        grove::Action* shake =
            node->runAction(ShakeAction::create(c.durationSec, c.strength).get());
        if (c.framesBeforeStop >= 0) {
            runner.advanceFrames(c.framesBeforeStop);
            node->stopAction(shake);
        } else {
            runner.advanceSeconds(c.durationSec + 0.1);
        }
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(node->getPositionX(), 123.25f) << c.durationSec << " s / " << c.strength;
        EXPECT_EQ(node->getPositionY(), 456.5f) << c.durationSec << " s / " << c.strength;
    }
}

TEST_F(CCShakeActionTest, StrengthZeroNeverMoves) {
    node->runAction(ShakeAction::create(0.5f, 0).get());
    for (int k = 0; k < 40; ++k) {
        runner.advanceFrames(1);
        ASSERT_EQ(node->getPosition().x, 123.25f);
        ASSERT_EQ(node->getPosition().y, 456.5f);
    }
}

// The shake draws nothing from the game's random numbers, whether calm mode
// keeps the node still or not: a seeded run goes on the same however long
// its shakes ran (a window's frames are not the harness's).
TEST_F(CCShakeActionTest, LeavesTheGamesRandomNumbersAloneCalmOrNot) {
    for (bool calm : {false, true}) {
        grove::ReducedMotion::setOn(calm);
        grove::Random::seed(5);
        const long expected = grove::Random::next();
        grove::Random::seed(5);
        node->runAction(ShakeAction::create(0.5f, 10).get());
        bool moved = false;
        for (int k = 0; k < 40; ++k) {
            runner.advanceFrames(1);
            moved = moved || node->getPosition() != grove::Vec2{123.25f, 456.5f};
        }
        grove::ReducedMotion::setOn(false);
        EXPECT_EQ(moved, !calm);
        EXPECT_EQ(grove::Random::next(), expected) << (calm ? "calm" : "lively");
    }
}

} // namespace
