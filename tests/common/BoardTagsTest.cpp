// The board's tag numbers are a contract (outside checks and the harness dump
// find nodes by them), and the based tags must read back what made them.

#include "common/BoardTags.h"

#include <gtest/gtest.h>

namespace {

struct Pinned {
    const char* name;
    int value;
    int expected;
};

TEST(BoardTags, NumbersStayWhatOutsideChecksFindNodesBy) {
    const Pinned pinned[] = {
        {"ItemTag::HorizontalMark", tag(ItemTag::HorizontalMark), 0},
        {"ItemTag::VerticalMark", tag(ItemTag::VerticalMark), 1},
        {"ItemTag::Cover", tag(ItemTag::Cover), 12},
        {"ItemTag::HorizontalLight", tag(ItemTag::HorizontalLight), 15},
        {"ItemTag::Highlight", tag(ItemTag::Highlight), 22},
        {"ItemTag::VerticalLight", tag(ItemTag::VerticalLight), 25},
        {"ItemTag::BombNumber", tag(ItemTag::BombNumber), 200},
        {"ItemTag::Lock", tag(ItemTag::Lock), 300},
        {"LayerTag::Inner", tag(LayerTag::Inner), 22},
        {"TileTag::BorderTop", tag(TileTag::BorderTop), 1},
        {"TileTag::BorderBottom", tag(TileTag::BorderBottom), 2},
        {"TileTag::BorderLeft", tag(TileTag::BorderLeft), 3},
        {"TileTag::BorderRight", tag(TileTag::BorderRight), 4},
        {"BoardTag::Background", tag(BoardTag::Background), 99},
        {"BoardTag::Dialog", tag(BoardTag::Dialog), 102},
        {"segment 5", boardTag(BoardTag::SegmentBase, 5), 205},
        {"target icon 2", boardTag(BoardTag::TargetIconBase, 2), 302},
        {"preview 9", boardTag(BoardTag::PreviewBase, 9), 709},
        {"ice 20", boardTag(BoardTag::IceBase, 20), 820},
        {"ground 43", boardTag(BoardTag::GroundBase, 43), 943},
        {"BoardTag::Spinner", tag(BoardTag::Spinner), 1000},
        {"BoardTag::Caption", tag(BoardTag::Caption), 1001},
        {"BoardTag::Warning", tag(BoardTag::Warning), 1002},
        {"horizontal marker 7", markerTag(LineDirection::Horizontal, 7), 1107},
        {"vertical marker 71", markerTag(LineDirection::Vertical, 71), 1271},
        {"BoardTag::ToolShade", tag(BoardTag::ToolShade), 1300},
        {"tool light on cell 71", boardTag(BoardTag::ToolCellLightBase, 71), 1372},
        {"BoardTag::ToolDescription", tag(BoardTag::ToolDescription), 1388},
        {"BoardTag::ToolDescriptionLight", tag(BoardTag::ToolDescriptionLight), 1389},
        {"break effect 12", boardTag(BoardTag::BreakEffectBase, 12), 1412},
        {"rocket 18", boardTag(BoardTag::RocketBase, 18), 1518},
        {"bee 27", boardTag(BoardTag::BeeBase, 27), 1627},
        {"booster reward", tag(BoardTag::ToolReward), 1700},
        {"ToolButtonTag::CountBadge", tag(ToolButtonTag::CountBadge), 22},
        {"ToolButtonTag::Glow", tag(ToolButtonTag::Glow), 23},
        {"ActionTag::Fall", tag(ActionTag::Fall), 10},
        {"ActionTag::Flight", tag(ActionTag::Flight), 22},
        {"ActionTag::Wobble", tag(ActionTag::Wobble), 23},
        {"ActionTag::Swallow", tag(ActionTag::Swallow), 26},
        {"ActionTag::TargetFlight", tag(ActionTag::TargetFlight), 29},
    };
    for (const Pinned& p : pinned)
        EXPECT_EQ(p.value, p.expected) << p.name;
}

TEST(BoardTags, BasedTagsReadBackOnlyTheirOwnCells) {
    EXPECT_EQ(boardIndex(BoardTag::IceBase, boardTag(BoardTag::IceBase, 0)), 0);
    EXPECT_EQ(boardIndex(BoardTag::IceBase, boardTag(BoardTag::IceBase, 71)), 71);
    // Just outside the range on either side, and another base's tag.
    EXPECT_EQ(boardIndex(BoardTag::IceBase, 799), -1);
    EXPECT_EQ(boardIndex(BoardTag::IceBase, 872), -1);
    EXPECT_EQ(boardIndex(BoardTag::BeeBase, boardTag(BoardTag::RocketBase, 5)), -1);
}

TEST(BoardTags, MarkersTellTheirCellAndDirection) {
    struct Case {
        int tag;
        int cell;
        LineDirection dir;
    };
    for (Case c :
         {Case{1100, 0, LineDirection::Horizontal}, Case{1171, 71, LineDirection::Horizontal},
          Case{1200, 0, LineDirection::Vertical}, Case{1234, 34, LineDirection::Vertical}}) {
        const MarkerTarget t = markerOf(c.tag);
        EXPECT_EQ(t.cell, c.cell) << c.tag;
        EXPECT_EQ(t.dir, c.dir) << c.tag;
        EXPECT_EQ(markerTag(t.dir, t.cell), c.tag);
    }
    // Between and around the two ranges nothing is a marker.
    for (int t : {1099, 1172, 1199, 1272, 1300, 34})
        EXPECT_EQ(markerOf(t).cell, -1) << t;
    EXPECT_EQ(lineMark(LineDirection::Horizontal), ItemTag::HorizontalMark);
    EXPECT_EQ(lineMark(LineDirection::Vertical), ItemTag::VerticalMark);
}

} // namespace
