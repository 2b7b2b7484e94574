#pragma once
// Node and action tags that carry meaning on the board (they are looked up
// again later), and the one helper that names numbered pictures. Shared by
// the board's concern files, the booster count bar (its badge tag) and the
// level dialogs (formatName), so that all agree.
//
// One enum per tag space: a number means one thing among the children of
// the same kind of parent (or the actions of one node), and the same number
// may mean something else in another space (22 is a fruit's highlight, a
// booster button's badge and a flight). The numbers are fixed: outside
// checks and the harness dump find nodes by them. Based tags (ice, markers,
// ...) are made and read back only through the helpers below.

#include <cstdio>
#include <string>

// Children of a fruit item.
enum class ItemTag : int {
    HorizontalMark = 0,   // the fruit is a horizontal line fruit
    VerticalMark = 1,     // the fruit is a vertical line fruit
    Cover = 12,           // cane cover "WaiPiece.png"
    HorizontalLight = 15, // light that releases a horizontal fairy when the fruit bursts
    Highlight = 22,       // chain highlight: the fruit is in the chain being drawn
    VerticalLight = 25,   // light that releases a vertical fairy
    BombNumber = 200,     // countdown number: the fruit is a bomb
    Lock = 300,           // "Lock.png"
};

// Children of a layered sprite (a drop or stone block, or the ice on a
// cell): the next layer inward. A hit removes the innermost one.
enum class LayerTag : int { Inner = 22 };

// Children of a floor tile: its border pieces. (Its shadow is tagged with the
// tile's cell index; nothing looks it up.)
enum class TileTag : int { BorderTop = 1, BorderBottom = 2, BorderLeft = 3, BorderRight = 4 };

// Children of the board layer. ...Base tags are followed by a cell index (or
// an entry number), 0 to 71: use boardTag / boardIndex.
enum class BoardTag : int {
    Detached = -1,               // an item leaving its cell: no longer the cell's item
    CellBase = 0,                // the item of cell c (fruit, block, cube, red monster)
    Background = 99,             // "play_bg%d.png"
    Dialog = 102,                // the dialog open over the board
    SegmentBase = 200,           // chain line segment leading to chain entry i
    TargetIconBase = 300,        // icon of target N in the status area
    PreviewBase = 700,           // dark preview square of a line blast
    IceBase = 800,               // ice on the cell (its second layer is its LayerTag::Inner)
    GroundBase = 900,            // ground under the cell
    Spinner = 1000,              // reorder spinner
    Caption = 1001,              // reorder caption
    Warning = 1002,              // few-moves warning
    HorizontalMarkerBase = 1100, // marker making a horizontal line fruit on the cell (markerTag)
    VerticalMarkerBase = 1200,   // marker making a vertical line fruit on the cell
    ToolShade = 1300,            // shade of the armed booster button
    ToolCellLightBase = 1301,    // light on a cell while a booster is armed
    ToolDescription = 1388,      // description picture of the armed booster
    ToolDescriptionLight = 1389, // its light
    BreakEffectBase = 1400,      // debris of the last hit on the cell's block, while it runs
    RocketBase = 1500,           // a rocket flying to the cell
    BeeBase = 1600,              // a bee flying to the cell
    ToolReward = 1700,           // bought or granted boosters flying into their button
};

// Children of a booster button.
enum class ToolButtonTag : int {
    CountBadge = 22, // "Booster_Num_Board.png", or the zero badge
    Glow = 23,       // "Booster_ClickLight.png" while the booster is armed
};

// Actions that other code looks up or stops.
enum class ActionTag : int {
    Fall = 10,         // an item dropping into its cell
    Flight = 22,       // a fairy on its way to its fruit; on the energy bar, its fill
    Wobble = 23,       // a chain fruit's wobble
    Swallow = 26,      // a fruit being swallowed by a spreading cube
    TargetFlight = 29, // an item flying to its target counter
    IdleHint = 30,     // the idle hint's pulse on a fruit of a possible chain
};

constexpr int tag(ItemTag t) {
    return static_cast<int>(t);
}
constexpr int tag(LayerTag t) {
    return static_cast<int>(t);
}
constexpr int tag(TileTag t) {
    return static_cast<int>(t);
}
constexpr int tag(BoardTag t) {
    return static_cast<int>(t);
}
constexpr int tag(ToolButtonTag t) {
    return static_cast<int>(t);
}
constexpr int tag(ActionTag t) {
    return static_cast<int>(t);
}

// How many numbers follow each based board tag: one per cell.
inline constexpr int kTagCells = 72;

// Tag of the node of base for cell (or entry) n, e.g. boardTag(BoardTag::IceBase, cell).
constexpr int boardTag(BoardTag base, int n) {
    return tag(base) + n;
}
// The cell (or entry) of a tag made by boardTag(base, n); -1 when the tag is
// none of base's (n outside 0 to 71).
constexpr int boardIndex(BoardTag base, int t) {
    const int n = t - tag(base);
    return n >= 0 && n < kTagCells ? n : -1;
}

// Which way a line runs: numbered as a fruit's line marks (and as the dir of
// a line blast), 0 horizontal, 1 vertical.
enum class LineDirection : int { Horizontal = 0, Vertical = 1 };

// The line mark a fruit carries for dir.
constexpr ItemTag lineMark(LineDirection dir) {
    return dir == LineDirection::Horizontal ? ItemTag::HorizontalMark : ItemTag::VerticalMark;
}
// Tag of a marker node that, handed to markerArrived, makes the fruit of
// cell a line fruit of dir. A waiting fairy takes the tag of its slot (0..7).
constexpr int markerTag(LineDirection dir, int cell) {
    return boardTag(dir == LineDirection::Horizontal ? BoardTag::HorizontalMarkerBase
                                                     : BoardTag::VerticalMarkerBase,
                    cell);
}
// What a marker tag asks for; cell is -1 when the tag is no marker.
struct MarkerTarget {
    int cell = -1;
    LineDirection dir = LineDirection::Horizontal;
};
constexpr MarkerTarget markerOf(int t) {
    if (int c = boardIndex(BoardTag::HorizontalMarkerBase, t); c >= 0)
        return {c, LineDirection::Horizontal};
    if (int c = boardIndex(BoardTag::VerticalMarkerBase, t); c >= 0)
        return {c, LineDirection::Vertical};
    return {};
}

// The based ranges must not run into the next tag.
static_assert(tag(BoardTag::CellBase) + kTagCells <= tag(BoardTag::Background));
static_assert(tag(BoardTag::SegmentBase) + kTagCells <= tag(BoardTag::TargetIconBase));
static_assert(tag(BoardTag::PreviewBase) + kTagCells <= tag(BoardTag::IceBase));
static_assert(tag(BoardTag::IceBase) + kTagCells <= tag(BoardTag::GroundBase));
static_assert(tag(BoardTag::GroundBase) + kTagCells <= tag(BoardTag::Spinner));
static_assert(tag(BoardTag::HorizontalMarkerBase) + kTagCells <= tag(BoardTag::VerticalMarkerBase));
static_assert(tag(BoardTag::VerticalMarkerBase) + kTagCells <= tag(BoardTag::ToolShade));
static_assert(tag(BoardTag::ToolCellLightBase) + kTagCells <= tag(BoardTag::ToolDescription));
static_assert(tag(BoardTag::BreakEffectBase) + kTagCells <= tag(BoardTag::RocketBase));
static_assert(tag(BoardTag::RocketBase) + kTagCells <= tag(BoardTag::BeeBase));
static_assert(tag(BoardTag::BeeBase) + kTagCells <= tag(BoardTag::ToolReward));

// pattern with one %d filled in, e.g. formatName("Fruit%d.png", 3).
inline std::string formatName(const char* pattern, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}
