// Drawing a chain: which fruits join, cutting back, the long-chain markers,
// segments and tones, and the two geometry functions.

#include "board/BoardGeometry.h"
#include "board/BoardProbe.h"
#include "common/BoardTags.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "tests/board/BoardFixture.h"
#include "tests/board/BoardTestSupport.h"

using namespace boardtest;

namespace {

// Kind 2 nearly everywhere, so that neighbouring cells normally join. The exceptions are cell 1
// (kind 3), cell 11 (-5) and cell 17 (kind 4). Rows 3 to 8, cells 24 and up, are uniform, which is
// why the long paths below run there.
Level chainLevel() {
    Level level;
    level.rows = {"2 3 2 2 2 2 2 2", "2 2 2 -5 2 2 2 2", "2 4 2 2 2 2 2 2",
                  "2 2 2 2 2 2 2 2", "2 2 2 2 2 2 2 2",  "2 2 2 2 2 2 2 2",
                  "2 2 2 2 2 2 2 2", "2 2 2 2 2 2 2 2",  "2 2 2 2 2 2 2 2"};
    return level;
}

// One drag and its result: path is the cells the finger visits in order, chain the cells expected
// to stay joined. Cells count row by row, eight to a row, so cell 25 is row 3, column 1.
struct ChainCase {
    const char* name;
    std::vector<int> path;
    std::vector<int> chain;
};

class ChainRuleTest : public ::testing::TestWithParam<ChainCase> {};

} // namespace

TEST_P(ChainRuleTest, BuildsTheExpectedChain) {
    const ChainCase& c = GetParam();
    BoardHarness h({chainLevel()});
    h.open();
    h.drawPath(c.path);
    EXPECT_EQ(h.chain(), c.chain);
    EXPECT_EQ(h.board()->model().chainCount(), static_cast<int>(c.chain.size()));
    // Chain fruits carry the highlight; segments lead to entries 1 and on.
    for (size_t i = 0; i < c.chain.size(); ++i) {
        EXPECT_NE(h.board()->itemOf(c.chain[i])->getChildByTag(tag(ItemTag::Highlight)), nullptr)
            << i;
        EXPECT_EQ(h.board()->getChildByTag(boardTag(BoardTag::SegmentBase, static_cast<int>(i))) !=
                      nullptr,
                  i > 0)
            << i;
    }
    EXPECT_EQ(
        h.board()->getChildByTag(boardTag(BoardTag::SegmentBase, static_cast<int>(c.chain.size()))),
        nullptr);
    for (int cell : c.path) {
        bool inChain = std::find(c.chain.begin(), c.chain.end(), cell) != c.chain.end();
        if (!inChain && h.board()->itemOf(cell)) {
            EXPECT_EQ(h.board()->itemOf(cell)->getChildByTag(tag(ItemTag::Highlight)), nullptr)
                << cell;
        }
    }
}

// In otherKindSkipped cell 10 still joins because it lies directly below cell 2, the last accepted
// fruit. Cells 7 and 8 are consecutive numbers but lie at opposite ends of two rows, so adjacency
// has to come from row and column. Going back to a cell already in the chain keeps that cell and
// drops what came after it. The names become test names, so they must be plain identifiers.
INSTANTIATE_TEST_SUITE_P(
    Rules, ChainRuleTest,
    ::testing::Values(ChainCase{"otherKindSkipped", {2, 1, 10}, {2, 10}},
                      ChainCase{"diagonals", {2, 9, 16, 25}, {2, 9, 16, 25}},
                      ChainCase{"twoCellsAway", {16, 18}, {16}},
                      ChainCase{"noRowWrap", {7, 8}, {7}},
                      ChainCase{"obstacleNeverStarts", {11, 12, 13}, {12, 13}},
                      ChainCase{"cutBackByOne", {24, 25, 26, 27, 28, 27}, {24, 25, 26, 27}},
                      ChainCase{"cutBackBySeveral", {24, 25, 26, 27, 28, 25}, {24, 25}},
                      ChainCase{"revisitFirst", {24, 25, 26, 24}, {24}},
                      ChainCase{"firstChainFromCellZero", {0, 9, 18}, {0, 9, 18}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChainDrawing, CutBackStopsTheWobbleAndScalesBack) {
    BoardHarness h({chainLevel()});
    h.open();
    h.drawPath({24, 25, 26, 27, 28, 25});
    h.runner().advanceSeconds(0.3);
    for (int cell : {26, 27, 28}) {
        grove::Node* fruit = h.board()->itemOf(cell);
        EXPECT_EQ(fruit->getActionByTag(tag(ActionTag::Wobble)), nullptr) << cell;
        EXPECT_FLOAT_EQ(fruit->getScaleX(), 1.0f) << cell;
    }
    // Cell 25 is the new end of the chain and still belongs to it, so its wobble must survive the
    // cut.
    EXPECT_NE(h.board()->itemOf(25)->getActionByTag(tag(ActionTag::Wobble)), nullptr);
}

TEST(ChainDrawing, SnakeThroughAllSeventyTwoCellsStaysInBounds) {
    Level level;
    level.rows = fullBoard("1");
    BoardHarness h({level});
    h.open();
    std::vector<int> snake;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 8; ++c)
            snake.push_back(71 - (r * 8 + (r % 2 == 0 ? c : 7 - c)));
    h.drawPath(snake);
    EXPECT_EQ(h.chain().size(), 72u);
    h.lift();
    h.runner().advanceSeconds(72 * 0.12 + 1);
    EXPECT_EQ(h.board()->model().movesLeft(), 19);
    EXPECT_GT(h.board()->model().score(), 0);
}

TEST(ChainDrawing, RedCircleFromTheNinthFruitAboveLevelIndexOne) {
    BoardHarness h({chainLevel(), chainLevel(), chainLevel()});
    const std::vector<int> nine = {24, 25, 26, 27, 28, 29, 30, 31, 39};
    for (int level : {1, 2}) {
        h.open(level);
        h.drawPath(nine);
        h.runner().advanceSeconds(0.25);
        PlayingGameScene* b = h.board();
        if (level == 1) {
            EXPECT_EQ(BoardProbe(*b).redCircle(), nullptr);
            h.lift();
            continue;
        }
        ASSERT_NE(BoardProbe(*b).redCircle(), nullptr);
        ASSERT_NE(BoardProbe(*b).redSpinner(), nullptr);
        EXPECT_FLOAT_EQ(BoardProbe(*b).redCircle()->getScale(), 0.8f);
        EXPECT_EQ(BoardProbe(*b).redCircle()->getPosition(), b->itemOf(39)->getPosition());
        h.runner().touchMove(0, h.centre(30));
        h.runner().advanceSeconds(0.06);
        h.runner().touchMove(0, h.centre(31));
        h.runner().advanceSeconds(0.06);
        EXPECT_EQ(h.chain().size(), 8u);
        EXPECT_EQ(BoardProbe(*b).redCircle(), nullptr);
        EXPECT_EQ(BoardProbe(*b).redSpinner(), nullptr);
        h.lift();
    }
}

TEST(ChainDrawing, SegmentPicturesAndOverlaysByIndex) {
    BoardHarness h({chainLevel()});
    h.open();
    // Along row 3, down to row 4, back along row 4: entry 8 is vertical.
    h.drawPath({24, 25, 26, 27, 28, 29, 30, 31, 39, 38, 37, 36});
    auto* cache = grove::SpriteFrameCache::getInstance();
    // Null if the entry has no segment or the segment is not a sprite.
    auto frameOf = [&](int entry) {
        auto* s = dynamic_cast<grove::Sprite*>(
            h.board()->getChildByTag(boardTag(BoardTag::SegmentBase, entry)));
        return s ? s->getSpriteFrame() : nullptr;
    };
    // frameOf can return null too, so an unknown frame name would compare equal to a missing
    // segment. This check rules that out for the picture used most below.
    ASSERT_NE(cache->getSpriteFrameByName("OG_Line_2.png"), nullptr);
    EXPECT_EQ(frameOf(1), cache->getSpriteFrameByName("OG_Line_2.png"));
    EXPECT_EQ(frameOf(7), cache->getSpriteFrameByName("OG_Line_2.png"));
    EXPECT_EQ(frameOf(8), cache->getSpriteFrameByName("OG_Line_1.png"));
    EXPECT_EQ(frameOf(9), cache->getSpriteFrameByName("OG_Line_2.png"));
    EXPECT_EQ(frameOf(10), cache->getSpriteFrameByName("OG_Red_Line_2.png"));
    EXPECT_EQ(frameOf(11), cache->getSpriteFrameByName("OG_Red_Line_2.png"));

    // The overlay hangs under the highlight, not directly under the fruit. Null means either no
    // highlight or a highlight without children.
    auto overlayOf = [&](int cell) -> grove::Node* {
        grove::Node* light = h.board()->itemOf(cell)->getChildByTag(tag(ItemTag::Highlight));
        return light && !light->getChildren().empty() ? light->getChildren()[0].get() : nullptr;
    };
    EXPECT_EQ(overlayOf(29), nullptr); // 6th fruit
    ASSERT_NE(overlayOf(30), nullptr); // 7th: behind
    EXPECT_EQ(overlayOf(30)->getLocalZOrder(), -2);
    ASSERT_NE(overlayOf(38), nullptr); // 10th: in front, half transparent
    EXPECT_EQ(overlayOf(38)->getLocalZOrder(), 1);
    EXPECT_EQ(overlayOf(38)->getOpacity(), 160);
    ASSERT_NE(overlayOf(36), nullptr); // 12th: in front, opaque
    EXPECT_EQ(overlayOf(36)->getOpacity(), 255);
}

TEST(ChainDrawing, TonesRiseAndWrapAfterTwelve) {
    BoardHarness h({chainLevel()});
    h.open();
    // Called for its side effect: sounds played while the level opened are dropped before the
    // chain is drawn.
    h.sounds();
    h.drawPath({24, 25, 26, 27, 28, 29, 30, 31, 39, 38, 37, 36, 35});
    std::vector<std::string> tones;
    auto all = h.sounds();
    for (const std::string& s : all)
        if (s.rfind("Music/FruitSelect_", 0) == 0) tones.push_back(s);
    ASSERT_EQ(tones.size(), 13u);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(tones[i], "Music/FruitSelect_" + std::to_string(i) + ".mp3");
    // The 13th fruit has index 12, and 12 modulo 12 brings back tone 0.
    EXPECT_EQ(tones[12], "Music/FruitSelect_0.mp3");
}

TEST(ChainDrawing, ReleaseClearsTheTouchPointThenMarksNoFinger) {
    BoardHarness h({chainLevel()});
    h.open();
    h.drawPath({24, 25});
    ASSERT_EQ(h.runner().touchUp(0), "");
    h.runner().advanceFrames(1);
    EXPECT_EQ(h.board()->model().lastHitCell(), -1);
    h.runner().advanceSeconds(0.05);
    EXPECT_EQ(BoardProbe(*h.board()).touchPoint().x, -1);
}

TEST(Geometry, DistanceCutsCoordinatesFirst) {
    EXPECT_FLOAT_EQ(wholePointDistance({3.9f, 4.9f}, {0.2f, 0.7f}), 5.0f);
    EXPECT_FLOAT_EQ(wholePointDistance({-0.5f, 0}, {0.5f, 0}), 0.0f);
    EXPECT_FLOAT_EQ(wholePointDistance({58, 0}, {0, 0}), 58.0f);
}

TEST(Geometry, AngleDividesByThreePointOneFour) {
    struct Case {
        float dy, dx;
        int degrees;
    };
    for (Case c : {Case{1, 0, 90}, Case{1, 1, 45}, Case{0, -1, 180}, Case{-1, -1, -135},
                   Case{1, -1, 135}, Case{0, 1, 0}, Case{0.99965f, 1, 45}, Case{-0.99965f, 1, -45}})
        EXPECT_EQ(angleDegrees(c.dy, c.dx), c.degrees) << c.dy << "," << c.dx;
}

TEST(ChainDrawing, SecondMarkerOfOneDirectionTurnsAndCutBackUndoesIt) {
    BoardHarness h({chainLevel()});
    h.open();
    PlayingGameScene* b = h.board();
    for (int cell : {25, 27})
        b->itemOf(cell)->addChild(grove::Sprite::create(), 1, tag(ItemTag::HorizontalMark));
    grove::Node* second = b->itemOf(27)->getChildByTag(tag(ItemTag::HorizontalMark));
    h.drawPath({24, 25, 26, 27});
    EXPECT_EQ(b->model().lineState(), 2);
    EXPECT_EQ(b->model().horizontalLines()[0], 27);
    EXPECT_EQ(b->model().verticalLines()[0], 27);
    h.runner().advanceSeconds(0.35);
    EXPECT_FLOAT_EQ(second->getRotation(), 90);
    // Down a row: the horizontal list is cut back to its first entry.
    b->model().horizontalLines()[1] = 40;
    ASSERT_EQ(h.runner().touchMove(0, h.centre(35)), "");
    h.runner().advanceSeconds(0.06);
    EXPECT_EQ(b->model().horizontalLines()[0], 35);
    EXPECT_EQ(b->model().horizontalLines()[1], -1);
    // Back to the second fruit: the 27th's marker leaves the chain.
    ASSERT_EQ(h.runner().touchMove(0, h.centre(25)), "");
    h.runner().advanceSeconds(0.06);
    EXPECT_EQ(h.chain(), (std::vector<int>{24, 25}));
    EXPECT_EQ(b->model().lineState(), 1);
    EXPECT_EQ(b->model().verticalLines()[0], 25);
    EXPECT_EQ(b->model().horizontalLines()[0], -1);
    h.lift();
    EXPECT_EQ(b->model().lineState(), -2);
    EXPECT_EQ(b->model().verticalLines()[0], -1);
}

TEST(ChainDrawing, EnergyFruitsFlyToTheMeter) {
    Level level = chainLevel();
    level.energy = "2,15";
    BoardHarness h({level});
    h.open();
    h.drawPath({24, 25, 26});
    h.lift();
    h.runner().advanceSeconds(2.6);
    PlayingGameScene* b = h.board();
    EXPECT_EQ(BoardProbe(*b).statusPanel()->getEnergyCount(), 3);
    EXPECT_EQ(BoardProbe(*b).energyPercent(), 20);
    // Lights landing while the bar still moves do not restart it.
    EXPECT_FLOAT_EQ(BoardProbe(*b).energyBar()->getPercentage(), 6);
}

TEST(ChainDrawing, TutorialFingerRequiresTheTipsFirstCell) {
    Level level = chainLevel();
    level.tips = "26,27,28";
    BoardHarness h({level});
    h.open();
    PlayingGameScene* b = h.board();
    auto finger = grove::Sprite::create();
    b->addChild(finger);
    BoardFixture::showTipFinger(*b, finger, 1);
    h.drawPath({24, 25, 26, 27});
    EXPECT_EQ(h.chain(), (std::vector<int>{26, 27}));
    EXPECT_EQ(BoardProbe(*b).tipState(), 1);
}
