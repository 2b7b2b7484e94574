// Laying a level: offsets and lowering, items by kind, the draws for bombs
// and covers, floors, borders, and levels that cannot be read.

#include "board/BoardProbe.h"
#include "common/BoardEffects.h"
#include "common/BoardTags.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "tests/board/BoardTestSupport.h"

#include <set>

using namespace boardtest;

namespace {

// Builds rows 0 to lastRow with fruits inside the given rectangle and holes, written as x, around
// it. Rows after lastRow are left out of the level altogether, which is why the condition has no
// test for them. Kinds cycle through 1 to 3 along rows and columns: the cell in row 2, column 0
// gets 1 + 2 % 3 = 3.
std::vector<std::string> rowsWith(int firstRow, int lastRow, int firstCol, int lastCol) {
    std::vector<std::string> rows;
    for (int r = 0; r <= lastRow; ++r) {
        std::string row;
        for (int c = 0; c < 8; ++c) {
            const bool in = r >= firstRow && c >= firstCol && c <= lastCol;
            row += std::string(c ? " " : "") + (in ? std::to_string(1 + (r + c) % 3) : "x");
        }
        rows.push_back(row);
    }
    return rows;
}

struct OffsetCase {
    const char* name;
    int firstRow, lastRow, firstCol, lastCol;
    // Expected shifts in points: offsetX moves the board right, while offsetY and lowering both
    // move it down.
    int offsetX, offsetY, lowering;
};

class OffsetTest : public ::testing::TestWithParam<OffsetCase> {};

} // namespace

TEST_P(OffsetTest, CentresNarrowAndShortBoards) {
    const OffsetCase& c = GetParam();
    Level level;
    level.rows = rowsWith(c.firstRow, c.lastRow, c.firstCol, c.lastCol);
    BoardHarness h({level});
    h.open();
    PlayingGameScene* b = h.board();
    EXPECT_EQ(BoardProbe(*b).boardOffsetX(), c.offsetX);
    EXPECT_EQ(BoardProbe(*b).boardOffsetY(), c.offsetY);
    const int cell = c.firstRow * 8 + c.firstCol;
    EXPECT_EQ(b->model().cell(cell).x, fileX(cell) + c.offsetX);
    EXPECT_EQ(b->model().cell(cell).y, fileY(cell) - c.lowering - c.offsetY);
    EXPECT_FLOAT_EQ(b->itemOf(cell)->getPositionY(), static_cast<float>(b->model().cell(cell).y));
}

// In all cases but columns0to5, the offset is 29 points for each row or column by which the free
// space right of or below the fruits exceeds that on the other side. Columns 0 to 4 leave 3 free
// on the right, giving 87; rows 1 to 6 leave 1 above and 2 below, giving 29. The case columns0to5
// expects no shift. The lowering is 38 when the level reaches row 8 and 35 when it ends earlier.
INSTANTIATE_TEST_SUITE_P(Boards, OffsetTest,
                         ::testing::Values(OffsetCase{"full", 0, 8, 0, 7, 0, 0, 38},
                                           OffsetCase{"noLastRow", 0, 7, 0, 7, 0, 29, 35},
                                           OffsetCase{"columns1to5", 0, 8, 1, 5, 29, 0, 38},
                                           OffsetCase{"columns0to4", 0, 8, 0, 4, 87, 0, 38},
                                           OffsetCase{"columns0to5", 0, 8, 0, 5, 0, 0, 38},
                                           OffsetCase{"columns2to4", 0, 8, 2, 4, 29, 0, 38},
                                           OffsetCase{"rows2to6", 2, 6, 0, 7, 0, 0, 35},
                                           OffsetCase{"rows1to6", 1, 6, 0, 7, 0, 29, 35},
                                           OffsetCase{"rows0to3", 0, 3, 0, 7, 0, 145, 35}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BoardSetup, LockedFruitKeepsItsFruitKindAndLock) {
    Level level;
    level.rows = {"9 1 2 12 7"};
    BoardHarness h({level});
    h.open();
    PlayingGameScene* b = h.board();
    struct Expect {
        int cell, kind;
    };
    for (Expect e : {Expect{0, 3}, Expect{3, 6}, Expect{4, 1}}) {
        grove::Node* item = b->itemOf(e.cell);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(b->model().cell(e.cell).kind, e.kind);
        EXPECT_EQ(b->model().items().find(item)->second.kind, e.kind);
        EXPECT_NE(item->getChildByTag(tag(ItemTag::Lock)), nullptr) << "cell " << e.cell;
    }
    EXPECT_EQ(b->itemOf(1)->getChildByTag(tag(ItemTag::Lock)), nullptr);
    // First appearance order: 3 (locked), 1, 2, 6.
    EXPECT_EQ(b->model().levelKinds(), (std::array<int, 6>{3, 1, 2, 6, 0, 0}));
}

TEST(BoardSetup, BombOddsOfOneMakeEveryUnlockedFruitABomb) {
    Level level;
    level.rows = {"1 2 3 4 8 9 10 11"};
    level.bomb = 1;
    BoardHarness h({level});
    h.open();
    PlayingGameScene* b = h.board();
    for (int cell = 0; cell < 8; ++cell) {
        grove::Node* item = b->itemOf(cell);
        ASSERT_NE(item, nullptr);
        if (cell < 4) {
            ASSERT_NE(item->getChildByTag(tag(ItemTag::BombNumber)), nullptr) << cell;
            EXPECT_GE(b->model().bombCountdown(cell), 15);
            EXPECT_LE(b->model().bombCountdown(cell), 20);
        } else {
            EXPECT_EQ(item->getChildByTag(tag(ItemTag::BombNumber)), nullptr) << cell;
            EXPECT_EQ(b->model().bombCountdown(cell), -1);
        }
    }
    EXPECT_EQ(h.dump()["board"]["cells"][0]["item"], "bomb");
}

TEST(BoardSetup, CoverOddsOfOneCoverLockedAndUnlockedFruitsAlike) {
    Level level;
    // One level holds every sort that matters here: two free fruits, a locked one, an obstacle and
    // an empty cell. Just the first three can take a cover.
    level.rows = {"1 2 9 -5 0"};
    level.fruitLock = 1;
    BoardHarness h({level});
    h.open();
    PlayingGameScene* b = h.board();
    for (int cell : {0, 1, 2})
        EXPECT_NE(b->itemOf(cell)->getChildByTag(tag(ItemTag::Cover)), nullptr) << cell;
    EXPECT_EQ(b->itemOf(3)->getChildByTag(tag(ItemTag::Cover)), nullptr);
    // Lock and cover do not exclude each other, so cell 2 must list both marks.
    auto marks = h.dump()["board"]["cells"][2]["marks"];
    EXPECT_NE(std::find(marks.begin(), marks.end(), "lock"), marks.end());
    EXPECT_NE(std::find(marks.begin(), marks.end(), "cover"), marks.end());
}

TEST(BoardSetup, ObstacleLayersAreCountedAndNestedByTag22) {
    Level level;
    level.rows = {"-1 -2 -3 -4 -5 -6 -7 -8"};
    BoardHarness h({level});
    h.open();
    PlayingGameScene* b = h.board();
    EXPECT_EQ(b->model().dropCounts(), (std::array<int, 3>{4, 3, 1}));
    EXPECT_EQ(b->model().stoneCounts(), (std::array<int, 3>{4, 3, 1}));
    EXPECT_EQ(b->model().hasStones(), 1);
    grove::Node* third =
        b->itemOf(6)->getChildByTag(tag(LayerTag::Inner))->getChildByTag(tag(LayerTag::Inner));
    EXPECT_NE(third, nullptr);
    EXPECT_EQ(b->itemOf(4)->getChildByTag(tag(LayerTag::Inner)), nullptr);
    auto cells = h.dump()["board"]["cells"];
    EXPECT_EQ(cells[0]["item"], "drop");
    EXPECT_EQ(cells[7]["item"], "stone");
}

TEST(BoardSetup, RedMonsterAndEmptyCells) {
    Level level;
    level.rows = {"15 0 1", "1 1 1"};
    BoardHarness h({level});
    h.open();
    PlayingGameScene* b = h.board();
    EXPECT_EQ(b->model().cell(0).state, 1);
    EXPECT_EQ(b->model().cell(0).kind, 15);
    EXPECT_EQ(b->model().cell(0).sprite, nullptr);
    EXPECT_EQ(BoardEffects::playedAnimationOf(b->itemOf(0)), 0);
    EXPECT_EQ(b->model().items().count(b->itemOf(0)), 0u);
    // The empty cell exists but has no item.
    EXPECT_EQ(b->model().cell(1).state, 1);
    EXPECT_EQ(b->itemOf(1), nullptr);
    EXPECT_EQ(h.dump()["board"]["cells"][0]["item"], "red");
}

TEST(BoardSetup, FloorsAreLaidAndCounted) {
    Level level;
    level.rows = {"1/1 2/3 3/5 1/6 2/2"};
    level.targets = "20,99,16,99";
    BoardHarness h({level});
    h.open();
    PlayingGameScene* b = h.board();
    EXPECT_EQ(b->model().iceCount(), 6);
    EXPECT_EQ(b->model().groundCount(), 2);
    EXPECT_EQ(b->model().hasGroundIce(), 1);
    EXPECT_NE(b->getChildByTag(boardTag(BoardTag::IceBase, 0)), nullptr);
    EXPECT_NE(b->getChildByTag(boardTag(BoardTag::IceBase, 1))->getChildByTag(tag(LayerTag::Inner)),
              nullptr);
    EXPECT_NE(b->getChildByTag(boardTag(BoardTag::GroundBase, 2)), nullptr);
    EXPECT_EQ(b->getChildByTag(boardTag(BoardTag::GroundBase, 1)), nullptr);
    // Target counts are capped by what was laid.
    EXPECT_EQ(b->model().targetRemaining(0), 6);
    EXPECT_EQ(b->model().targetRemaining(1), 2);
    EXPECT_EQ(b->model().targetList()[1], 6);
    EXPECT_EQ(BoardProbe(*b).levelData().targetCounts[1], 2);
}

TEST(BoardSetup, EnergyChosenFromTheBoardsKindsWhenMissing) {
    Level level;
    level.rows = {"4 5 4 5"};
    level.energy.reset();
    BoardHarness h({level});
    h.open();
    PlayingGameScene* b = h.board();
    EXPECT_TRUE(BoardProbe(*b).levelData().energyKind == 4 ||
                BoardProbe(*b).levelData().energyKind == 5);
    EXPECT_GE(BoardProbe(*b).levelData().energyGoal, 15);
    EXPECT_LE(BoardProbe(*b).levelData().energyGoal, 20);
}

TEST(BoardSetup, BoardWithoutFruitsHasNoEnergyGoal) {
    Level level;
    level.rows = {"0 0 -5"};
    level.energy.reset();
    BoardHarness h({level});
    h.open();
    EXPECT_EQ(BoardProbe(*h.board()).levelData().energyKind, 0);
    EXPECT_EQ(BoardProbe(*h.board()).levelData().energyGoal, 0);
}

TEST(BoardSetup, TwoTargetsPlaceTheirIconsAndCounters) {
    Level level;
    level.rows = {"1 2 3"};
    level.targets = "1,10,2,12";
    BoardHarness h({level});
    h.open();
    PlayingGameScene* b = h.board();
    const float x0 = 240 - 86;
    EXPECT_FLOAT_EQ(BoardProbe(*b).targetPositions()[0].x, x0 + 50);
    EXPECT_FLOAT_EQ(BoardProbe(*b).targetPositions()[1].x, x0 + 120);
    EXPECT_NE(b->getChildByTag(boardTag(BoardTag::TargetIconBase, 0)), nullptr);
    EXPECT_NE(b->getChildByTag(boardTag(BoardTag::TargetIconBase, 1)), nullptr);
    EXPECT_EQ(BoardProbe(*b).levelData().targetNum, 2);
    EXPECT_EQ(BoardProbe(*b).levelData().targetType, 0);
    EXPECT_EQ(BoardProbe(*b).statusPanel()->getTargetLabelCount(), 2);
    EXPECT_EQ(GlobalData::instance()->getCurrentLevelData(), BoardProbe(*b).levelData());
}

TEST(BoardSetup, ScoreGoalHasNoIconAndOneCounter) {
    Level level;
    level.rows = {"1 2 3"};
    level.targets = "5000";
    level.scores = "1000,2000,3000";
    BoardHarness h({level});
    h.open();
    PlayingGameScene* b = h.board();
    EXPECT_EQ(BoardProbe(*b).levelData().targetType, 1);
    EXPECT_EQ(BoardProbe(*b).levelData().targetNum, 1);
    EXPECT_EQ(b->model().targetRemaining(0), 5000);
    EXPECT_EQ(b->getChildByTag(boardTag(BoardTag::TargetIconBase, 0)), nullptr);
    EXPECT_FLOAT_EQ(BoardProbe(*b).targetPositions()[0].x, 240);
    // Star marks at 122, 244 and 366 points from the bar's left end (57).
    EXPECT_FLOAT_EQ(BoardProbe(*b).starPositions()[0].x, 57 + 122);
    EXPECT_FLOAT_EQ(BoardProbe(*b).starPositions()[1].x, 57 + 244);
    EXPECT_FLOAT_EQ(BoardProbe(*b).starPositions()[2].x, 57 + 366);
}

TEST(BoardSetup, BordersFollowMissingNeighbours) {
    // Cell 9 has holes left (8) and below (17); cell 10 has a neighbour on each side
    // but nothing below; cell 11 has nothing right or below. (The shadow's tag is
    // the cell index, so cells whose index is a border tag are left out.)
    Level level;
    // The rows have four entries, so columns 4 to 7 are missing as neighbours just like the hole
    // written as x.
    level.rows = {"1 1 1 1", "x 1 1 1"};
    BoardHarness h({level});
    h.open();
    PlayingGameScene* b = h.board();
    // Finds a cell's background tile by its layer, -5, and by sharing the position of the cell's
    // item. The cell must therefore hold an item; the background picture is ruled out by its tag.
    auto tileAt = [&](int cell) -> grove::Node* {
        for (const auto& child : b->getChildren())
            if (child->getLocalZOrder() == -5 && child->getTag() != tag(BoardTag::Background) &&
                child->getPosition() == b->itemOf(cell)->getPosition())
                return child.get();
        return nullptr;
    };
    struct Expect {
        int cell;
        bool top, bottom, left, right, shadow;
    };
    for (Expect e :
         {Expect{0, true, true, true, false, true}, Expect{9, false, true, true, false, true},
          Expect{10, false, true, false, false, true},
          Expect{11, false, true, false, true, true}}) {
        // The shadow is looked up under the cell index among the same children as the borders,
        // which is the reason for the choice of cells above.
        grove::Node* tile = tileAt(e.cell);
        ASSERT_NE(tile, nullptr) << e.cell;
        EXPECT_EQ(tile->getChildByTag(tag(TileTag::BorderTop)) != nullptr, e.top) << e.cell;
        EXPECT_EQ(tile->getChildByTag(tag(TileTag::BorderBottom)) != nullptr, e.bottom) << e.cell;
        EXPECT_EQ(tile->getChildByTag(tag(TileTag::BorderLeft)) != nullptr, e.left) << e.cell;
        EXPECT_EQ(tile->getChildByTag(tag(TileTag::BorderRight)) != nullptr, e.right) << e.cell;
        EXPECT_EQ(tile->getChildByTag(e.cell) != nullptr, e.shadow) << e.cell;
    }
}

TEST(BoardSetup, UnreadableLevelLeavesThePlayerWhereTheyWere) {
    Level level;
    level.rows = {"1 2 3"};
    BoardHarness h({level});
    h.open();
    PlayingGameScene* before = h.board();
    // gotoScreen answers with an error text, empty on success. The harness holds one level, so
    // index 5 cannot be opened and the board already shown has to stay the same object.
    EXPECT_NE(h.runner().gotoScreen("level", 5), "");
    h.runner().advanceFrames(2);
    EXPECT_EQ(h.board(), before);
}

TEST(BoardSetup, PlayStartsAfterTheIntroSlot) {
    Level level;
    level.rows = {"1 2 3"};
    BoardHarness h({level});
    // Goes to the level directly and stops short of kStartSec, because the state before play
    // starts is what counts here. The next step of 0.15 s ends 0.05 s after the start.
    ASSERT_EQ(h.runner().gotoScreen("level", 0), "");
    h.runner().advanceSeconds(kStartSec - 0.1);
    PlayingGameScene* b = h.board();
    EXPECT_FALSE(b->isTouchEnabled());
    EXPECT_FALSE(b->isScheduled("Check_Fruit_Cut"));
    h.runner().advanceSeconds(0.15);
    EXPECT_TRUE(b->isTouchEnabled());
    for (const char* timer : {"Check_Fruit_Cut", "Check_Blank_Data", "UpdateTotalScore",
                              "Check_Update_Progress", "Switch_Check_Blank"})
        EXPECT_TRUE(b->isScheduled(timer)) << timer;
}

TEST(BoardSetup, TargetLabelsStopAtTheFirstMetTarget) {
    Level level;
    level.rows = {"1 2 3"};
    level.targets = "1,10,2,0,3,5";
    BoardHarness h({level});
    h.open();
    EXPECT_EQ(BoardProbe(*h.board()).statusPanel()->getTargetLabelCount(), 1);
    EXPECT_NE(BoardProbe(*h.board()).statusPanel()->getTargetLabel(0), nullptr);
    EXPECT_EQ(BoardProbe(*h.board()).statusPanel()->getTargetLabel(2), nullptr);
}

TEST(BoardSetup, CellsOutsideTheGridRefuseTheLevel) {
    Level level;
    level.rows = {"1 2 3"};
    // Eight rows of holes fill the grid up to cell 71, so the row added after them starts at 72,
    // the first index outside.
    for (int r = 1; r < 9; ++r)
        level.rows.push_back("x");
    level.rows.push_back("1 1"); // cells 72 and 73
    BoardHarness h({level});
    EXPECT_NE(h.runner().gotoScreen("level", 0), "");
    h.runner().advanceFrames(1);
    EXPECT_EQ(h.board(), nullptr);
}

TEST(BoardSetup, BoosterButtonsOpenByUnlockedLevels) {
    Level level;
    level.rows = {"1 2 3"};
    BoardHarness h({level}, 7, {{"Mode1_Level", 25}, {"TOOLNUM_1", 0}, {"TOOLNUM_3", 2}});
    ASSERT_EQ(h.runner().gotoScreen("level", 0), "");
    h.runner().advanceFrames(1);
    PlayingGameScene* b = h.board();
    ASSERT_NE(BoardProbe(*b).toolMenu(), nullptr);
    EXPECT_FALSE(BoardProbe(*b).toolMenu()->isEnabled());
    EXPECT_EQ(BoardProbe(*b).toolCounts(), (std::array<int, 3>{0, 0, 2}));
    EXPECT_TRUE(BoardProbe(*b).toolItems()[0]->isEnabled());
    EXPECT_TRUE(BoardProbe(*b).toolItems()[1]->isEnabled());
    EXPECT_FALSE(BoardProbe(*b).toolItems()[2]->isEnabled());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(BoardProbe(*b).toolItems()[i]->getTag(), i + 1);
    // Open boosters always carry a badge; a closed one only with a count.
    EXPECT_NE(BoardProbe(*b).toolItems()[0]->getChildByTag(tag(ToolButtonTag::CountBadge)),
              nullptr);
    grove::Node* closedBadge =
        BoardProbe(*b).toolItems()[2]->getChildByTag(tag(ToolButtonTag::CountBadge));
    ASSERT_NE(closedBadge, nullptr);
    EXPECT_FLOAT_EQ(closedBadge->getPositionY(),
                    BoardProbe(*b).toolItems()[2]->getContentSize().height / 2 + 5);
    EXPECT_EQ(BoardProbe(*b).pauseItem()->getPosition(), grove::Vec2(40, 85));
    h.runner().advanceSeconds(kStartSec + 0.1);
    EXPECT_TRUE(BoardProbe(*b).toolMenu()->isEnabled());
}

TEST(BoardSetup, FruitPicturesFollowTheFruitKind) {
    Level level;
    level.rows = {"9 4 12"};
    level.bomb = 1;
    BoardHarness h({level});
    h.open();
    PlayingGameScene* b = h.board();
    auto* cache = grove::SpriteFrameCache::getInstance();
    auto frameOf = [&](grove::Node* node) {
        auto* sprite = dynamic_cast<grove::Sprite*>(node);
        return sprite ? sprite->getSpriteFrame() : nullptr;
    };
    ASSERT_NE(cache->getSpriteFrameByName("Fruit3.png"), nullptr);
    EXPECT_EQ(frameOf(b->itemOf(0)), cache->getSpriteFrameByName("Fruit3.png"));
    EXPECT_EQ(frameOf(b->itemOf(1)), cache->getSpriteFrameByName("Bomb4.png"));
    EXPECT_EQ(frameOf(b->itemOf(2)), cache->getSpriteFrameByName("Fruit6.png"));
    const std::string number = "Bomb_Num_" + std::to_string(b->model().bombCountdown(1)) + ".png";
    EXPECT_EQ(frameOf(b->itemOf(1)->getChildByTag(tag(ItemTag::BombNumber))),
              cache->getSpriteFrameByName(number));
}

TEST(BoardSetup, EmptyCellsGetNoTileAndRedMonstersDo) {
    // Cell 9 is empty: cell 1 above it gets a bottom border, cell 10 a left one.
    Level level;
    level.rows = {"1 1 1 1", "15 0 1 1"};
    BoardHarness h({level});
    h.open();
    PlayingGameScene* b = h.board();
    // Takes a position and not a cell's item, as cell 9 has no item to ask. cellPosition answers
    // for empty cells too.
    auto tileAt = [&](grove::Vec2 at) -> grove::Node* {
        for (const auto& child : b->getChildren())
            if (child->getLocalZOrder() == -5 && child->getTag() != tag(BoardTag::Background) &&
                child->getPosition() == at)
                return child.get();
        return nullptr;
    };
    EXPECT_EQ(tileAt(b->cellPosition(9)), nullptr);
    ASSERT_NE(tileAt(b->cellPosition(8)), nullptr); // the red monster's cell
    grove::Node* above = tileAt(b->cellPosition(1));
    ASSERT_NE(above, nullptr);
    EXPECT_NE(above->getChildByTag(tag(TileTag::BorderBottom)), nullptr);
    grove::Node* right = tileAt(b->cellPosition(10));
    ASSERT_NE(right, nullptr);
    EXPECT_NE(right->getChildByTag(tag(TileTag::BorderLeft)), nullptr);
}
