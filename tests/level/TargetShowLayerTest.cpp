// The target intro: its row of targets, the flights to the status panel and
// the start of play on the first arrival.

#include "level/TargetShowLayer.h"
#include "board/BoardProbe.h"
#include "common/BoardTags.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "tests/level/IntroTestSupport.h"

using namespace boardtest;
using namespace introtest;

namespace {

// The intro opens 0.6 s after the set-up and starts its flights 1.7 s later.
constexpr double kOpenSec = 0.6;
// 2.3 s after the set-up. The tests add their waits up against this, so time already advanced has
// to be subtracted.
constexpr double kFlightsSec = kOpenSec + 1.7;

// Looks under the board's dialog tag; null when no dialog is there or when it is of another type.
TargetShowLayer* introOf(BoardHarness& h) {
    return dynamic_cast<TargetShowLayer*>(h.board()->getChildByTag(tag(BoardTag::Dialog)));
}

// Null for a missing node or one that is no sprite, so a wrong icon fails the comparison instead
// of crashing the test.
grove::SpriteFrame* frameOf(grove::Node* node) {
    auto* sprite = dynamic_cast<grove::Sprite*>(node);
    return sprite ? sprite->getSpriteFrame() : nullptr;
}

} // namespace

using TargetShowLayerTest = IntroTest;

TEST_F(TargetShowLayerTest, LaysTheTargetsInARowAt440) {
    struct Case {
        std::string targets;
        std::vector<float> xs;
        std::vector<std::string> frames;
    };
    for (const Case& c : {Case{"1,5,2,6,3,7,4,8",
                               {135, 205, 275, 345},
                               {"Fruit1.png", "Fruit2.png", "Fruit3.png", "Fruit4.png"}},
                          Case{"2,6", {240}, {"Fruit2.png"}},
                          // A locked-fruit target shows the fruit under the lock.
                          Case{"8,3,1,4", {205, 275}, {"Fruit2.png", "Fruit1.png"}}}) {
        SCOPED_TRACE(c.targets);
        BoardHarness h({introLevel(c.targets)});
        ASSERT_EQ(h.runner().gotoScreen("level", 0), "");
        h.runner().advanceSeconds(kOpenSec + 0.1);
        EXPECT_EQ(dialogsOf(h.dump()), std::vector<std::string>{"TargetShowLayer"});
        TargetShowLayer* intro = introOf(h);
        ASSERT_NE(intro, nullptr);
        ASSERT_EQ(intro->getTargetCount(), static_cast<int>(c.xs.size()));
        for (size_t i = 0; i < c.xs.size(); ++i) {
            grove::Node* icon = intro->getIcon(static_cast<int>(i));
            ASSERT_NE(icon, nullptr) << i;
            EXPECT_EQ(icon->getParent(), intro->getWidgetContainer());
            EXPECT_EQ(icon->getTag(),
                      TargetShowLayer::tag(TargetShowLayer::Tag::IconBase) + static_cast<int>(i));
            EXPECT_EQ(icon->getPosition(), grove::Vec2(c.xs[i], 440)) << i;
            EXPECT_EQ(frameOf(icon),
                      grove::SpriteFrameCache::getInstance()->getSpriteFrameByName(c.frames[i]));
            grove::Label* count = intro->getCountLabel(static_cast<int>(i));
            ASSERT_NE(count, nullptr);
            EXPECT_EQ(count->getPosition(), grove::Vec2(c.xs[i] + 10, 425)) << i;
            EXPECT_FLOAT_EQ(count->getScale(), 1.2f);
            // The counter points come through the level summary, in whole points.
            const grove::Vec2 point = BoardProbe(*h.board()).targetPositions()[i];
            EXPECT_EQ(intro->getDestination(static_cast<int>(i)),
                      grove::Vec2(static_cast<int>(point.x), static_cast<int>(point.y)));
        }
        EXPECT_EQ(intro->getCountLabel(0)->getString(), c.targets.substr(2, 1));
    }
}

TEST_F(TargetShowLayerTest, AScoreLevelShowsOnlyTheNumberFlyingToTheFirstTargetPoint) {
    BoardHarness h({introLevel("5000")});
    ASSERT_EQ(h.runner().gotoScreen("level", 0), "");
    h.runner().advanceSeconds(kOpenSec + 0.1);
    TargetShowLayer* intro = introOf(h);
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->getTargetType(), 1);
    EXPECT_EQ(intro->getIcon(0), nullptr);
    grove::Label* goal = intro->getCountLabel(0);
    ASSERT_NE(goal, nullptr);
    EXPECT_EQ(goal->getString(), "5000");
    EXPECT_EQ(goal->getPosition(), grove::Vec2(240, 440));
    // The panel, the number and, above the number, its caption.
    EXPECT_EQ(intro->getWidgetContainer()->getChildrenCount(), 3u);
    grove::Node* caption = nullptr;
    for (const auto& child : intro->getWidgetContainer()->getChildren())
        if (child->getName() == "Target_ScoreGoal.png") caption = child.get();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getPosition(), grove::Vec2(240, 492));
    const grove::Vec2 point = intro->getDestination(0);
    EXPECT_EQ(point.x, static_cast<int>(BoardProbe(*h.board()).targetPositions()[0].x));
    EXPECT_EQ(point.y, static_cast<int>(BoardProbe(*h.board()).targetPositions()[0].y));
    grove::RefPtr<grove::Node> keep(goal);
    h.runner().advanceSeconds(kFlightsSec - (kOpenSec + 0.1) + 0.68);
    EXPECT_NEAR(goal->getPositionX(), point.x + 10, 6);
    EXPECT_NEAR(goal->getPositionY(), point.y, 6);
    h.runner().advanceSeconds(0.05);
    EXPECT_EQ(goal->getParent(), nullptr);
}

TEST_F(TargetShowLayerTest, OnlyTheFirstArrivalStartsPlay) {
    BoardHarness h({introLevel("1,5,2,6,3,7")});
    ASSERT_EQ(h.runner().gotoScreen("level", 0), "");
    h.runner().advanceSeconds(kFlightsSec - 0.05);
    PlayingGameScene* b = h.board();
    TargetShowLayer* intro = introOf(h);
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->getStartFlag(), -1);
    // The back key does not skip the intro.
    h.runner().backKey();
    h.runner().advanceSeconds(0.1);
    EXPECT_EQ(intro->getStartFlag(), 0);
    EXPECT_EQ(b->getChildByTag(boardTag(BoardTag::TargetIconBase, 0))->getScale(), 0);
    h.dump();
    h.runner().advanceSeconds(0.7);
    // All landed at once: one pop of the board's icons and counters, every
    // flying node gone, the intro on its way out.
    EXPECT_EQ(intro->getStartFlag(), 1);
    nlohmann::json landed = h.dump();
    EXPECT_EQ(landed["TargetShowLayer"],
              (nlohmann::json{{"startFlag", 1}, {"targetType", 0}, {"targets", 3}}));
    const auto sounds = landed["sounds"].get<std::vector<std::string>>();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Music/TargetShow.mp3"), 1);
    EXPECT_EQ(intro->getWidgetContainer()->getChildrenCount(), 1u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GT(b->getChildByTag(boardTag(BoardTag::TargetIconBase, i))->getScale(), 0.85f) << i;
        EXPECT_GT(BoardProbe(*b).statusPanel()->getTargetLabel(i)->getScale(), 0.5f) << i;
    }
    EXPECT_FALSE(b->isTouchEnabled());
    // A late arrival only goes.
    auto late = grove::Node::create();
    intro->getWidgetContainer()->addChild(late);
    intro->targetArrived(late);
    EXPECT_EQ(late->getParent(), nullptr);
    h.runner().advanceSeconds(1.0 + 0.05);
    nlohmann::json dump = h.dump();
    EXPECT_TRUE(dialogsOf(dump).empty());
    EXPECT_TRUE(dump["TargetShowLayer"].is_null());
    EXPECT_TRUE(b->isTouchEnabled());
    EXPECT_EQ(callsOf(dump, "UmengLevelCount"), 1);
    const auto after = dump["sounds"].get<std::vector<std::string>>();
    EXPECT_EQ(std::count(after.begin(), after.end(), "Music/TargetShow.mp3"), 0);
}

TEST_F(TargetShowLayerTest, ATutorialLevelStartsThroughTheIntroToo) {
    Level level = introLevel("1,5");
    // The tips make this a tutorial level; the intro must still come first and hold touches back.
    level.tips = "0,1,2";
    BoardHarness h({level});
    ASSERT_EQ(h.runner().gotoScreen("level", 0), "");
    h.runner().advanceSeconds(kOpenSec + 0.1);
    EXPECT_EQ(dialogsOf(h.dump()), std::vector<std::string>{"TargetShowLayer"});
    EXPECT_FALSE(h.board()->isTouchEnabled());
    // Subtracts the 0.7 s already spent, so the check falls 0.05 s after the usual start of play.
    h.runner().advanceSeconds(kStartSec - (kOpenSec + 0.1) + 0.05);
    EXPECT_TRUE(dialogsOf(h.dump()).empty());
    EXPECT_TRUE(h.board()->isTouchEnabled());
}
