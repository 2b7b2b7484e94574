// Special fruits: line blasts (order, timing, obstacles, chain reactions),
// the preview of a drawn chain's lines, the fairies' targets and the line
// fruits they make, the red circle's cutter, the rockets' bee fruits and the
// countdown bombs.

#include "board/BoardProbe.h"
#include "common/BoardEffects.h"
#include "common/BoardTags.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "tests/board/BoardFixture.h"
#include "tests/board/BoardTestSupport.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

using namespace boardtest;

namespace {

// Length of one frame, the finest step in which a burst can be noticed.
constexpr double kFrameSec = 1.0 / 60;

// Kinds 1 and 3 in a checker pattern (no two touching fruits share a kind
// along a row or column), with some cells set to other tokens.
Level patterned(const std::map<int, std::string>& tokens = {}) {
    // Builds a full board of 9 rows, taking a token from the map where the cell has one and the
    // checker pattern elsewhere. Cells whose row and column add up to an even number get 1, the
    // others 3, so diagonal neighbours do share a kind.
    Level level;
    for (int r = 0; r < 9; ++r) {
        std::string row;
        for (int c = 0; c < 8; ++c) {
            const int cell = r * 8 + c;
            auto it = tokens.find(cell);
            row += (c ? " " : "") + (it != tokens.end() ? it->second : (r + c) % 2 ? "3" : "1");
        }
        level.rows.push_back(row);
    }
    return level;
}

// A line fruit the way the game makes one: a marker node handed to
// markerArrived (dir 0 horizontal, 1 vertical).
void makeLineFruit(PlayingGameScene* b, int cell, int dir) {
    auto marker = grove::Node::create();
    b->addChild(marker, 0, markerTag(static_cast<LineDirection>(dir), cell));
    BoardFixture::specials(*b).markerArrived(marker);
}

// The items now on the given cells, kept so that a burst (the item leaves the
// board) can be told from a refill moving other items in.
std::map<int, grove::RefPtr<grove::Node>> itemsOn(PlayingGameScene* b,
                                                  const std::vector<int>& cells) {
    // The references keep the items alive after the board lets go of them, so getParent can still
    // be asked later. Cells without an item are stored as null, and the helpers below skip those.
    std::map<int, grove::RefPtr<grove::Node>> out;
    for (int cell : cells)
        out[cell] = b->itemOf(cell);
    return out;
}

std::vector<int> allCells() {
    std::vector<int> out;
    for (int c = 0; c < PlayingGameScene::kCellCount; ++c)
        out.push_back(c);
    return out;
}

// Steps frame by frame for durationSec; per cell the time at which its item
// left the board, in order of leaving.
std::vector<std::pair<int, double>>
burstOrder(BoardHarness& h, std::map<int, grove::RefPtr<grove::Node>> items, double durationSec) {
    // The map is passed by value, so entries can be erased once reported without touching the
    // caller's copy. Times are exact to one frame, and cells that leave in the same frame are
    // listed by rising index.
    std::vector<std::pair<int, double>> order;
    const double start = h.runner().timeSec();
    while (h.runner().timeSec() - start < durationSec) {
        h.runner().advanceFrames(1);
        for (auto it = items.begin(); it != items.end();) {
            if (it->second && !it->second->getParent()) {
                order.push_back({it->first, h.runner().timeSec() - start});
                it = items.erase(it);
            } else {
                ++it;
            }
        }
    }
    return order;
}

std::set<int> burstCells(const std::map<int, grove::RefPtr<grove::Node>>& items) {
    // Tells which items have left the board at this moment, without regard to order. An item that
    // fell to another cell still has its parent and does not count.
    std::set<int> out;
    for (const auto& [cell, node] : items)
        if (node && !node->getParent()) out.insert(cell);
    return out;
}

bool showsFrame(grove::Node* node, const std::string& frame) {
    auto* sprite = dynamic_cast<grove::Sprite*>(node);
    // An unknown frame name gives false, so a misspelt picture cannot match a sprite that has no
    // frame. Frames are compared by pointer, as the cache hands out one object for a name.
    auto* wanted = grove::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    return sprite && wanted && sprite->getSpriteFrame() == wanted;
}

// --- blast order and timing ------------------------------------------------------

struct BlastCase {
    const char* name;
    std::map<int, std::string> tokens;
    int cell;
    int dir;
    // Cells in the order they burst, each with its burst time in tenths of a
    // second.
    std::vector<std::pair<int, int>> bursts;
};

// Cells bursting one tenth apart from 0.1 s.
std::vector<std::pair<int, int>> inTurn(const std::vector<int>& cells) {
    // Turns a list of cells into turns counted from 1: 35, 36, 37 becomes 35 at 0.1 s, 36 at 0.2 s
    // and 37 at 0.3 s.
    std::vector<std::pair<int, int>> out;
    for (size_t i = 0; i < cells.size(); ++i)
        out.push_back({cells[i], static_cast<int>(i) + 1});
    return out;
}

class BlastOrderTest : public ::testing::TestWithParam<BlastCase> {};

} // namespace

TEST_P(BlastOrderTest, BurstsCellByCellATenthApart) {
    const BlastCase& c = GetParam();
    BoardHarness h({patterned(c.tokens)});
    h.open();
    PlayingGameScene* b = h.board();
    auto items = itemsOn(b, allCells());
    BoardFixture::specials(*b).fireLineBlast(b->itemOf(c.cell)->getPosition(), c.cell, c.dir);
    EXPECT_EQ(b->model().boardBusy(), 1);
    EXPECT_EQ(b->model().lineBlastCount(), 1);
    const auto order = burstOrder(h, items, 0.1 * c.bursts.back().second + 0.3);
    ASSERT_EQ(order.size(), c.bursts.size());
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(order[i].first, c.bursts[i].first) << "burst " << i;
        EXPECT_NEAR(order[i].second, 0.1 * c.bursts[i].second, kFrameSec + 1e-6) << "burst " << i;
    }
}

// A horizontal blast starts on its own cell, runs right to the edge and then left from the
// neighbour; a vertical one goes up first and then down. From 35 that means 36 to 39 before 34 to
// 32. A missing cell does not close the gap: with 37 gone, 38 still bursts at 0.4 s.
INSTANTIATE_TEST_SUITE_P(
    Blasts, BlastOrderTest,
    ::testing::Values(
        BlastCase{"horizontalFromColumnThree", {}, 35, 0, inTurn({35, 36, 37, 38, 39, 34, 33, 32})},
        BlastCase{"horizontalFromColumnZero", {}, 32, 0, inTurn({32, 33, 34, 35, 36, 37, 38, 39})},
        BlastCase{"verticalUpThenDown", {}, 35, 1, inTurn({35, 27, 19, 11, 3, 43, 51, 59, 67})},
        // Blocks elsewhere on the board stop nothing in this row.
        BlastCase{"blocksInOtherRows",
                  {{8, "-5"}, {60, "-7"}},
                  35,
                  0,
                  inTurn({35, 36, 37, 38, 39, 34, 33, 32})},
        // A hole is passed over but keeps its turn.
        BlastCase{"holeInTheRow",
                  {{37, "x"}},
                  35,
                  0,
                  {{35, 1}, {36, 2}, {38, 4}, {39, 5}, {34, 6}, {33, 7}, {32, 8}}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// --- obstacles stop a blast -----------------------------------------------------------

struct StopCase {
    const char* name;
    std::map<int, std::string> tokens;
    int cell;
    int dir;
    std::vector<int> hit;    // items the blast reaches (obstacles included)
    std::vector<int> beyond; // items behind the obstacles, never reached
};

class BlastStopTest : public ::testing::TestWithParam<StopCase> {};

} // namespace

TEST_P(BlastStopTest, EndsOnTheFirstObstacleEachWay) {
    const StopCase& c = GetParam();
    BoardHarness h({patterned(c.tokens)});
    h.open();
    PlayingGameScene* b = h.board();
    ASSERT_EQ(b->model().hasStones(), 1);
    std::vector<int> watched = c.hit;
    watched.insert(watched.end(), c.beyond.begin(), c.beyond.end());
    auto items = itemsOn(b, watched);
    for (const auto& [cell, node] : items) {
        ASSERT_NE(node, nullptr) << cell;
        ASSERT_EQ(node->getNumberOfRunningActions(), 0u) << cell;
    }
    BoardFixture::specials(*b).fireLineBlast(b->itemOf(c.cell)->getPosition(), c.cell, c.dir);
    // Every reached item, obstacles too, now waits for its burst; nothing
    // behind an obstacle does.
    for (int cell : c.hit)
        EXPECT_GT(items[cell]->getNumberOfRunningActions(), 0u) << cell;
    for (int cell : c.beyond)
        EXPECT_EQ(items[cell]->getNumberOfRunningActions(), 0u) << cell;
    h.runner().advanceSeconds(1.2);
    for (int cell : c.hit) {
        if (b->model().cell(cell).kind >= 0) {
            EXPECT_EQ(items[cell]->getParent(), nullptr) << cell;
        }
    }
    for (int cell : c.beyond) {
        EXPECT_EQ(items[cell]->getParent(), b) << cell;
        EXPECT_EQ(b->itemOf(cell), items[cell].get()) << cell;
    }
}

// The obstacle itself belongs to the cells that are hit. With -7 at 19, a vertical blast from 35
// reaches 27 and 19 and skips 11 and 3, while its downward half runs on to 67. Each direction is
// stopped on its own.
INSTANTIATE_TEST_SUITE_P(
    Obstacles, BlastStopTest,
    ::testing::Values(
        // Three-layer stone two rows above: it is hit (and survives), the
        // rows above it are not.
        StopCase{
            "verticalStoneTwoRowsUp", {{19, "-7"}}, 35, 1, {35, 27, 19, 43, 51, 59, 67}, {11, 3}},
        StopCase{"verticalStoneBelow", {{51, "-6"}}, 35, 1, {35, 27, 19, 11, 3, 43, 51}, {59, 67}},
        StopCase{"horizontalBothSides",
                 {{33, "-7"}, {38, "-7"}},
                 35,
                 0,
                 {35, 36, 37, 38, 34, 33},
                 {32, 39}},
        StopCase{
            "dropBlockNextToTheFruit", {{36, "-3"}}, 35, 0, {35, 36, 34, 33, 32}, {37, 38, 39}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// --- chain reactions ------------------------------------------------------------------------

struct ReactionCase {
    const char* name;
    std::vector<std::pair<int, int>> lineFruits; // cell, dir
    int cell;
    int dir;
    // Total number of blasts fired, the first one included.
    int blasts;
    // Cells that must have burst and cells that must not. They are samples: a cell in neither list
    // is not checked.
    std::vector<int> burst;
    std::vector<int> kept;
};

class ChainReactionTest : public ::testing::TestWithParam<ReactionCase> {};

} // namespace

TEST_P(ChainReactionTest, LineFruitsHitByABlastFireTheirOwnLines) {
    const ReactionCase& c = GetParam();
    BoardHarness h({patterned()});
    h.open();
    PlayingGameScene* b = h.board();
    for (const auto& [cell, dir] : c.lineFruits)
        makeLineFruit(b, cell, dir);
    h.runner().advanceFrames(1);
    auto items = itemsOn(b, allCells());
    BoardFixture::specials(*b).fireLineBlast(b->itemOf(c.cell)->getPosition(), c.cell, c.dir);
    h.runner().advanceSeconds(3.0);
    EXPECT_EQ(b->model().lineBlastCount(), c.blasts);
    const std::set<int> burst = burstCells(items);
    for (int cell : c.burst)
        EXPECT_TRUE(burst.count(cell)) << cell;
    for (int cell : c.kept)
        EXPECT_FALSE(burst.count(cell)) << cell;
}

// The expected number is one blast for the start and one for each marker that is hit, even when
// the new line covers the same row again: a horizontal fruit at 37 raises the count to 2 without
// clearing anything new, and a fruit with both markers raises it to 3.
INSTANTIATE_TEST_SUITE_P(
    Reactions, ChainReactionTest,
    ::testing::Values(
        ReactionCase{"noLineFruit", {}, 35, 0, 1, {32, 39}, {29, 45}},
        ReactionCase{"verticalFruitInTheRow", {{37, 1}}, 35, 0, 2, {5, 13, 29, 45, 69}, {28, 44}},
        ReactionCase{
            "horizontalFruitInTheRowAddsOnlyABlast", {{37, 0}}, 35, 0, 2, {32, 39}, {29, 45}},
        ReactionCase{"bothMarkers", {{37, 0}, {37, 1}}, 35, 0, 3, {5, 69}, {28}},
        // 35 across to 37, down column 5 to 61, across row 7 to 58, up column 2.
        ReactionCase{"fourInARow",
                     {{37, 1}, {61, 0}, {58, 1}},
                     35,
                     0,
                     4,
                     {32, 39, 5, 69, 56, 63, 2, 10, 66},
                     {0, 7, 24, 47}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the preview of a drawn chain ------------------------------------------------------------

namespace {

// A kind-2 path from row 3 into row 4: 24 (horizontal line fruit), 25, 26,
// 34, 35; a horizontal line fruit of another kind lies at 38 in row 4.
Level previewLevel() {
    // The level lays just the fruits; the tests add the line markers on 24 and 38 themselves once
    // the board is open. The path turns from 26 straight down to 34.
    return patterned({{24, "2"}, {25, "2"}, {26, "2"}, {34, "2"}, {35, "2"}});
}

// The preview puts one node per darkened cell on the board, tagged by the cell's index.
bool darkened(PlayingGameScene* b, int cell) {
    return b->getChildByTag(boardTag(BoardTag::PreviewBase, cell)) != nullptr;
}

} // namespace

TEST(LinePreview, FiresAlongTheLastFruitsRowAndTurnsAHitLineFruit) {
    BoardHarness h({previewLevel()});
    h.open();
    PlayingGameScene* b = h.board();
    makeLineFruit(b, 24, 0);
    makeLineFruit(b, 38, 0);
    h.runner().advanceFrames(1);
    h.drawPath({24, 25, 26, 34, 35});
    h.runner().advanceSeconds(0.5);
    EXPECT_EQ(b->model().lineState(), 0);
    EXPECT_EQ(b->model().horizontalLines()[0], 35);
    for (int cell = 32; cell <= 39; ++cell)
        EXPECT_TRUE(darkened(b, cell)) << cell;
    // The horizontal line fruit in the darkened row stands upright and is
    // listed to fire vertically; its column is darkened in turn.
    for (int cell : {24, 25, 26, 27, 28, 29, 31})
        EXPECT_FALSE(darkened(b, cell)) << cell;
    for (int cell : {6, 30, 70})
        EXPECT_TRUE(darkened(b, cell)) << cell;
    EXPECT_FLOAT_EQ(b->itemOf(38)->getChildByTag(tag(ItemTag::HorizontalMark))->getRotation(), 90);
    EXPECT_EQ(b->model().verticalLines()[0], 38);
    EXPECT_FLOAT_EQ(b->itemOf(24)->getChildByTag(tag(ItemTag::HorizontalMark))->getRotation(), 0);
    const nlohmann::json dump = h.dump()["board"];
    EXPECT_EQ(dump["lineState"], 0);
    EXPECT_EQ(dump["hLineList"][0], 35);
    EXPECT_EQ(dump["vLineList"][0], 38);

    std::vector<int> column6 = {6, 14, 22, 30, 46, 54, 62, 70};
    auto items = itemsOn(b, allCells());
    h.lift();
    EXPECT_EQ(b->getChildByTag(boardTag(BoardTag::PreviewBase, 32)), nullptr);
    // Row 4 from the chain's end, column 6 from the listed fruit, and row 4
    // again from that fruit's own marker as it bursts.
    EXPECT_EQ(b->model().lineBlastCount(), 3);
    h.runner().advanceSeconds(1.5);
    const std::set<int> burst = burstCells(items);
    for (int cell = 32; cell <= 39; ++cell)
        EXPECT_TRUE(burst.count(cell)) << cell;
    for (int cell : column6)
        EXPECT_TRUE(burst.count(cell)) << cell;
    for (int cell : {27, 28, 29, 31})
        EXPECT_FALSE(burst.count(cell)) << cell;
}

TEST(LinePreview, CuttingBackMovesThePreviewAndTurnsTheMarkerBack) {
    BoardHarness h({previewLevel()});
    h.open();
    PlayingGameScene* b = h.board();
    makeLineFruit(b, 24, 0);
    makeLineFruit(b, 38, 0);
    h.runner().advanceFrames(1);
    h.drawPath({24, 25, 26, 34, 35});
    h.runner().advanceSeconds(0.5);
    ASSERT_EQ(b->model().verticalLines()[0], 38);
    ASSERT_EQ(h.runner().touchMove(0, h.centre(26)), "");
    h.runner().advanceSeconds(0.5);
    EXPECT_EQ(h.chain(), (std::vector<int>{24, 25, 26}));
    EXPECT_EQ(b->model().horizontalLines()[0], 26);
    EXPECT_EQ(b->model().verticalLines()[0], -1);
    EXPECT_TRUE(darkened(b, 29));
    EXPECT_FALSE(darkened(b, 38));
    EXPECT_FLOAT_EQ(b->itemOf(38)->getChildByTag(tag(ItemTag::HorizontalMark))->getRotation(), 0);

    auto items = itemsOn(b, allCells());
    h.lift();
    h.runner().advanceSeconds(1.5);
    const std::set<int> burst = burstCells(items);
    for (int cell = 27; cell <= 31; ++cell)
        EXPECT_TRUE(burst.count(cell)) << cell;
    for (int cell : {38, 14, 46, 32})
        EXPECT_FALSE(burst.count(cell)) << cell;
}

TEST(LinePreview, ObstaclesBoundTheDarkenedRow) {
    BoardHarness h({patterned(
        {{24, "2"}, {25, "2"}, {26, "2"}, {34, "2"}, {35, "2"}, {33, "-7"}, {38, "-7"}})});
    h.open();
    PlayingGameScene* b = h.board();
    makeLineFruit(b, 24, 0);
    h.runner().advanceFrames(1);
    h.drawPath({24, 25, 26, 34, 35});
    h.runner().advanceSeconds(0.3);
    // The obstacles at 33 and 38 are darkened themselves, as the blast would hit them; the cells
    // behind them, 32 and 39, stay bright.
    for (int cell = 33; cell <= 38; ++cell)
        EXPECT_TRUE(darkened(b, cell)) << cell;
    EXPECT_FALSE(darkened(b, 32));
    EXPECT_FALSE(darkened(b, 39));
    h.lift();
}

// --- fairies: targets and line fruits ---------------------------------------------------------

namespace {

// Steps of 9 go one row down and one column right, from the top left corner to 63 at the end of
// row 7. Row 8 has no cell on this line.
const std::set<int> kDiagonal = {0, 9, 18, 27, 36, 45, 54, 63};

struct TargetCase {
    const char* name;
    std::map<int, std::string> tokens;
    // Runs once the level is open, because marking fruits, drawing a chain or adding flying nodes
    // needs a laid board.
    std::function<void(BoardHarness&)> setUp;
    std::set<int> allowed; // every answer must be one of these (-1: no target)
};

class FairyTargetTest : public ::testing::TestWithParam<TargetCase> {};

void markH(BoardHarness& h, std::initializer_list<int> cells) {
    for (int c : cells)
        makeLineFruit(h.board(), c, 0);
}

void makeBees(BoardHarness& h, std::initializer_list<int> cells) {
    // An opacity of 254 is the sign by which the board knows a bee fruit, so setting it is enough
    // here; the picture stays as it was.
    for (int c : cells)
        h.board()->itemOf(c)->setOpacity(254);
}

} // namespace

TEST_P(FairyTargetTest, NeverPicksAnExcludedCell) {
    const TargetCase& c = GetParam();
    std::map<int, std::string> tokens = c.tokens;
    tokens[27] = tokens[28] = "2";
    BoardHarness h({patterned(tokens)});
    h.open();
    c.setUp(h);
    h.runner().advanceFrames(1);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        const int cell = BoardFixture::specials(*h.board()).lineFruitTarget();
        EXPECT_TRUE(c.allowed.count(cell)) << cell;
        seen.insert(cell);
    }
    // The draws spread over what is allowed rather than sticking to one cell.
    EXPECT_EQ(seen, c.allowed);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, FairyTargetTest,
    ::testing::Values(TargetCase{"anyDiagonalCell", {}, [](BoardHarness&) {}, kDiagonal},
                      TargetCase{"notAFruitWithAMarker",
                                 {},
                                 [](BoardHarness& h) {
                                     markH(h, {0, 9, 18});
                                     makeLineFruit(h.board(), 27, 1);
                                 },
                                 {36, 45, 54, 63}},
                      TargetCase{"notABeeFruit",
                                 {},
                                 [](BoardHarness& h) {
                                     makeBees(h, {0, 9, 18, 27, 36, 45});
                                 },
                                 {54, 63}},
                      // The finger is on 27 in a chain 28, 27: 18 and 36 are next to it.
                      TargetCase{"notNearTheFinger",
                                 {},
                                 [](BoardHarness& h) {
                                     h.drawPath({28, 27});
                                 },
                                 {0, 9, 45, 54, 63}},
                      // A fairy of either kind, a rocket or a bee heading there.
                      TargetCase{"notWhereSomethingIsFlying",
                                 {},
                                 [](BoardHarness& h) {
                                     // Empty nodes will do: the tag alone says that something is
                                     // on its way to the cell.
                                     for (int flying : {markerTag(LineDirection::Horizontal, 0),
                                                        markerTag(LineDirection::Vertical, 9),
                                                        boardTag(BoardTag::RocketBase, 18),
                                                        boardTag(BoardTag::BeeBase, 27)})
                                         h.board()->addChild(grove::Node::create(), 0, flying);
                                 },
                                 {36, 45, 54, 63}},
                      TargetCase{"notAnObstacleOrAMonster",
                                 {{0, "-5"}, {9, "-3"}, {18, "15"}},
                                 [](BoardHarness&) {},
                                 {27, 36, 45, 54, 63}},
                      // Nothing on the diagonal qualifies: the first qualifying cell.
                      TargetCase{"firstQualifyingCellWhenNoDiagonalWill",
                                 {},
                                 [](BoardHarness& h) {
                                     // With the whole diagonal marked, the search goes over the
                                     // cells from 0 upwards: 0 has a marker, 1 is a bee, so 2 is
                                     // the answer each time.
                                     markH(h, {0, 9, 18, 27, 36, 45, 54, 63});
                                     makeBees(h, {1});
                                 },
                                 {2}},
                      TargetCase{"noTargetAtAll",
                                 {},
                                 [](BoardHarness& h) {
                                     // The markers alternate between horizontal and vertical, so
                                     // either sort has to rule a cell out.
                                     for (int cell = 0; cell < 72; ++cell)
                                         makeLineFruit(h.board(), cell, cell % 2);
                                 },
                                 {-1}}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

struct ArrivalCase {
    const char* name;
    std::string token; // of cell 20
    bool covered;      // every fruit dealt with a cane cover
    LineDirection dir;
    // Whether the fruit still has its lock or its cover once the fairy has landed.
    bool lockAfter;
    bool coverAfter;
};

class FairyArrivalTest : public ::testing::TestWithParam<ArrivalCase> {};

} // namespace

TEST_P(FairyArrivalTest, MakesALineFruit) {
    const ArrivalCase& c = GetParam();
    Level level = patterned({{20, c.token}});
    if (c.covered) level.fruitLock = 1;
    BoardHarness h({level});
    h.open();
    PlayingGameScene* b = h.board();
    grove::Node* fruit = b->itemOf(20);
    ASSERT_NE(fruit, nullptr);
    auto fairy = grove::Node::create();
    b->addChild(fairy, 3, markerTag(c.dir, 20));
    h.sounds();
    BoardFixture::specials(*b).markerArrived(fairy);
    EXPECT_EQ(fairy->getParent(), nullptr);
    const bool horizontal = c.dir == LineDirection::Horizontal;
    grove::Node* marker = fruit->getChildByTag(tag(lineMark(c.dir)));
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(
        fruit->getChildByTag(tag(horizontal ? ItemTag::VerticalMark : ItemTag::HorizontalMark)),
        nullptr);
    EXPECT_TRUE(showsFrame(marker, horizontal ? "OG_GameEffect_Horizontal.png"
                                              : "OG_GameEffect_Vertical.png"));
    const grove::Size size = fruit->getContentSize();
    EXPECT_FLOAT_EQ(marker->getPositionY(), size.height / 2 - (horizontal ? 2 : 0));
    EXPECT_FLOAT_EQ(marker->getScale(), 0.8f);
    EXPECT_EQ(fruit->getLocalZOrder(), 0);
    EXPECT_EQ(fruit->getChildByTag(tag(ItemTag::Lock)) != nullptr, c.lockAfter);
    EXPECT_EQ(fruit->getChildByTag(tag(ItemTag::Cover)) != nullptr, c.coverAfter);
    auto sounds = h.sounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Music/StripeFruitFlyingOver.mp3"),
              sounds.end());
    // The marker pulses between 0.8 and 1.0.
    h.runner().advanceSeconds(1.0);
    EXPECT_NEAR(marker->getScale(), 1.0f, 0.02f);
    const nlohmann::json cell = h.dump()["board"]["cells"][20];
    EXPECT_EQ(cell["marks"][0], horizontal ? "h" : "v");
}

// Token 9 is a locked fruit of kind 3. Both directions open the lock, but they differ on covers: a
// horizontal fairy removes the cover and a vertical one leaves it in place.
INSTANTIATE_TEST_SUITE_P(
    Arrivals, FairyArrivalTest,
    ::testing::Values(
        ArrivalCase{"horizontal", "1", false, LineDirection::Horizontal, false, false},
        ArrivalCase{"vertical", "1", false, LineDirection::Vertical, false, false},
        ArrivalCase{"horizontalBreaksALock", "9", false, LineDirection::Horizontal, false, false},
        ArrivalCase{"verticalBreaksALock", "9", false, LineDirection::Vertical, false, false},
        ArrivalCase{"horizontalBreaksACover", "1", true, LineDirection::Horizontal, false, false},
        ArrivalCase{"verticalLeavesTheCover", "1", true, LineDirection::Vertical, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FairyArrival, AtAnEmptiedCellOnlyGoesAway) {
    BoardHarness h({patterned({{20, "0"}})});
    h.open();
    PlayingGameScene* b = h.board();
    auto fairy = grove::Node::create();
    b->addChild(fairy, 3, markerTag(LineDirection::Horizontal, 20));
    BoardFixture::specials(*b).markerArrived(fairy);
    EXPECT_EQ(fairy->getParent(), nullptr);
    EXPECT_EQ(b->itemOf(20), nullptr);
}

// --- the red circle --------------------------------------------------------------------------

namespace {

// Ends at 27 coming up from the bottom rows, so that the cells above and
// beside 27 stay out of the chain.
const std::vector<int> kCirclePath = {57, 58, 59, 60, 61, 53, 52, 51, 50, 49, 41, 42, 43, 35, 27};

// Gives the path's cells kind 2 and leaves the rest in the checker pattern, so the fruits around
// 27 cannot join the chain.
Level circleLevel() {
    std::map<int, std::string> tokens;
    for (int cell : kCirclePath)
        tokens[cell] = "2";
    return patterned(tokens);
}

struct CircleCase {
    int length;
    float scale;
    // In points, compared with the distances from the chain's last cell. Each further fruit adds
    // 18 points to the radius and 0.2 to the cutter's scale.
    int radius;
};

class RedCircleTest : public ::testing::TestWithParam<CircleCase> {};

// Cells around 27 with their distance from it in points.
const std::map<int, int> kAround27 = {{19, 58},  {26, 58},  {28, 58},  {18, 82},  {20, 82},
                                      {11, 116}, {25, 116}, {29, 116}, {10, 129}, {12, 129},
                                      {9, 164},  {13, 164}, {3, 174},  {24, 174}};

} // namespace

TEST_P(RedCircleTest, CutterClearsTheFruitsWithinItsRadius) {
    const CircleCase& c = GetParam();
    BoardHarness h({circleLevel(), circleLevel(), circleLevel()});
    h.open(2);
    PlayingGameScene* b = h.board();
    std::vector<int> path(kCirclePath.end() - c.length, kCirclePath.end());
    h.drawPath(path);
    ASSERT_NE(BoardProbe(*b).redCircle(), nullptr);
    std::vector<int> around;
    for (const auto& [cell, d] : kAround27)
        around.push_back(cell);
    auto items = itemsOn(b, around);
    const grove::Vec2 end = b->itemOf(27)->getPosition();
    h.lift();
    // The end-of-move step fires the circle.
    h.runner().advanceSeconds(0.15 * c.length + 0.1 + 0.03);
    ASSERT_NE(BoardProbe(*b).fireKnife(), nullptr);
    EXPECT_EQ(BoardProbe(*b).redCircle(), nullptr);
    EXPECT_EQ(BoardProbe(*b).redSpinner(), nullptr);
    EXPECT_FLOAT_EQ(BoardProbe(*b).fireKnife()->getScale(), c.scale);
    EXPECT_EQ(BoardProbe(*b).fireKnife()->getPosition(), end);
    EXPECT_EQ(b->model().boardBusy(), 1);
    h.runner().advanceSeconds(0.8);
    EXPECT_EQ(BoardProbe(*b).fireKnife(), nullptr);
    EXPECT_EQ(b->model().boardBusy(), 0);
    EXPECT_TRUE(b->isScheduled("SetStartDrop"));
    const std::set<int> burst = burstCells(items);
    for (const auto& [cell, d] : kAround27)
        EXPECT_EQ(burst.count(cell) == 1, d < c.radius) << cell << " at " << d;
    // The move ends again, now without a circle, and the board refills.
    h.runner().advanceSeconds(10.0);
    EXPECT_EQ(b->model().boardSettled(), 1);
    EXPECT_EQ(b->model().cell(19).state, 1);
}

INSTANTIATE_TEST_SUITE_P(Lengths, RedCircleTest,
                         ::testing::Values(CircleCase{9, 0.8f, 82}, CircleCase{10, 1.0f, 100},
                                           CircleCase{11, 1.2f, 118}, CircleCase{12, 1.4f, 136}),
                         [](const auto& info) {
                             return "length" + std::to_string(info.param.length);
                         });

// --- blasts set off after the move's end -------------------------------------------------------

namespace {

bool boardFull(PlayingGameScene* b) {
    for (int cell = 0; cell < PlayingGameScene::kCellCount; ++cell)
        if (b->model().cell(cell).state != 1 || !b->itemOf(cell)) return false;
    return true;
}

struct LateBlastCase {
    const char* name;
    std::vector<std::pair<int, int>> lineFruits; // cell, dir
    int cell;
    int dir;
    // Time from the first blast to the final burst of the whole reaction.
    double lastBurstSec;
};

class LateBlastTest : public ::testing::TestWithParam<LateBlastCase> {};

} // namespace

// A blast that nothing else ends (a cutter's or a blast's late hit on a
// settled board) holds the refill while it runs and then lets it go.
TEST_P(LateBlastTest, HoldsTheRefillUntilItsLastBurstOnly) {
    const LateBlastCase& c = GetParam();
    BoardHarness h({patterned()});
    h.open();
    PlayingGameScene* b = h.board();
    for (const auto& [cell, dir] : c.lineFruits)
        makeLineFruit(b, cell, dir);
    h.runner().advanceSeconds(1.0);
    ASSERT_FALSE(b->moveEndPending());
    BoardFixture::specials(*b).fireLineBlast(b->itemOf(c.cell)->getPosition(), c.cell, c.dir);
    h.runner().advanceSeconds(c.lastBurstSec + 0.05);
    EXPECT_EQ(b->model().boardBusy(), 1);
    h.runner().advanceSeconds(0.1);
    EXPECT_EQ(b->model().boardBusy(), 0);
    EXPECT_TRUE(b->isScheduled("CheckTargetOver"));
    h.runner().advanceSeconds(10.0);
    EXPECT_EQ(b->model().boardSettled(), 1);
    EXPECT_TRUE(boardFull(b));
}

INSTANTIATE_TEST_SUITE_P(Blasts, LateBlastTest,
                         ::testing::Values(LateBlastCase{"one", {}, 35, 0, 0.8},
                                           // 37 bursts at 0.3 s; its column takes 0.9 s more.
                                           LateBlastCase{"chained", {{37, 1}}, 35, 0, 1.2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The cutter of a nine-fruit chain sets off a vertical blast at 19 whose last
// cell, 67, fires along the bottom row and 64 up its column, all after the
// move's second end: the board still refills.
TEST(LateBlast, ACuttersChainOfBlastsStillRefillsTheBoard) {
    BoardHarness h({circleLevel(), circleLevel(), circleLevel()});
    h.open(2);
    PlayingGameScene* b = h.board();
    makeLineFruit(b, 19, 1);
    makeLineFruit(b, 67, 0);
    makeLineFruit(b, 64, 1);
    h.runner().advanceFrames(1);
    h.drawPath(std::vector<int>(kCirclePath.end() - 9, kCirclePath.end()));
    ASSERT_NE(BoardProbe(*b).redCircle(), nullptr);
    h.lift();
    h.runner().advanceSeconds(15.0);
    EXPECT_EQ(b->model().boardBusy(), 0);
    EXPECT_EQ(b->model().boardSettled(), 1);
    EXPECT_TRUE(boardFull(b));
}

// --- rockets and bee fruits --------------------------------------------------------------------

namespace {

int beeCount(PlayingGameScene* b) {
    int n = 0;
    for (int cell = 0; cell < 72; ++cell)
        if (b->model().cell(cell).sprite && b->isBee(b->model().cell(cell).sprite)) ++n;
    return n;
}

bool rocketFlying(PlayingGameScene* b) {
    // A rocket's tag depends on its target cell, and the target is drawn, so the whole range of
    // tags has to be searched.
    for (int cell = 0; cell < kTagCells; ++cell)
        if (b->getChildByTag(boardTag(BoardTag::RocketBase, cell))) return true;
    return false;
}

} // namespace

TEST(RocketVolley, ThreeRocketsMakeThreeBeeFruits) {
    BoardHarness h({patterned()});
    h.open();
    PlayingGameScene* b = h.board();
    ASSERT_NE(BoardProbe(*b).energyMeterAnimation(), nullptr);
    BoardFixture::specials(*b).launchRocketVolley(0); // the meter filled
    EXPECT_EQ(BoardProbe(*b).rocketsFired(), 0);
    h.runner().advanceSeconds(1.68);
    EXPECT_EQ(BoardProbe(*b).rocketsFired(), 0);
    h.runner().advanceSeconds(0.04);
    EXPECT_EQ(BoardProbe(*b).rocketsFired(), 1);
    EXPECT_EQ(BoardEffects::playedAnimationOf(BoardProbe(*b).energyMeterAnimation()), 2);
    h.runner().advanceSeconds(0.46);
    EXPECT_FALSE(rocketFlying(b));
    h.sounds();
    h.runner().advanceSeconds(0.04);
    EXPECT_TRUE(rocketFlying(b));
    EXPECT_EQ(b->model().spreadArmed(), 0);
    auto sounds = h.sounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Music/StripeFruitFlying.mp3"), sounds.end());

    h.runner().advanceSeconds(6.0);
    EXPECT_EQ(BoardProbe(*b).rocketsFired(), 3);
    EXPECT_FALSE(b->isScheduled("ActionZhuFireFly"));
    EXPECT_FALSE(rocketFlying(b));
    EXPECT_EQ(beeCount(b), 3);
    int dumped = 0;
    const nlohmann::json dump = h.dump();
    for (const auto& cell : dump["board"]["cells"]) {
        if (cell["item"] != "bee") continue;
        ++dumped;
        const int c = cell["cell"];
        EXPECT_TRUE(
            showsFrame(b->itemOf(c), "Bee_" + std::to_string(b->model().cell(c).kind) + ".png"));
    }
    EXPECT_EQ(dumped, 3);
    // No fourth beat.
    h.runner().advanceSeconds(3.0);
    EXPECT_EQ(BoardProbe(*b).rocketsFired(), 3);
    EXPECT_EQ(beeCount(b), 3);
}

namespace {

struct LandingCase {
    const char* name;
    std::map<int, std::string> tokens;
    // The cell written into the rocket's tag, which is where it was heading; the bee may come up
    // elsewhere.
    int target;
    int bee; // -1: no bee anywhere
};

class RocketLandingTest : public ::testing::TestWithParam<LandingCase> {};

} // namespace

TEST_P(RocketLandingTest, MakesTheBeeOnTheCellOrANeighbour) {
    const LandingCase& c = GetParam();
    BoardHarness h({patterned(c.tokens)});
    h.open();
    PlayingGameScene* b = h.board();
    auto rocket = grove::Node::create();
    b->addChild(rocket, 3, boardTag(BoardTag::RocketBase, c.target));
    BoardFixture::specials(*b).rocketArrived(rocket);
    EXPECT_EQ(rocket->getParent(), nullptr);
    EXPECT_EQ(beeCount(b), c.bee >= 0 ? 1 : 0);
    if (c.bee >= 0) {
        EXPECT_TRUE(b->isBee(b->itemOf(c.bee)));
        EXPECT_TRUE(showsFrame(b->itemOf(c.bee),
                               "Bee_" + std::to_string(b->model().cell(c.bee).kind) + ".png"));
    }
}

// When the target has no usable fruit, the neighbours are tried in the order left, right, up,
// down. From 27 that is 26, 28, 19 and 35. Cell 24 is in the first column, so its search begins on
// the right with 25 instead of going back to 23 in the row above. If all fail, the rocket goes
// without making a bee.
INSTANTIATE_TEST_SUITE_P(
    Landings, RocketLandingTest,
    ::testing::Values(
        LandingCase{"onTheFruit", {}, 27, 27},
        LandingCase{"obstacleTakesTheLeft", {{27, "-5"}}, 27, 26},
        LandingCase{"firstColumnTakesTheRight", {{24, "-5"}}, 24, 25},
        LandingCase{"leftBlockedTakesTheRight", {{26, "-5"}, {27, "-5"}}, 27, 28},
        LandingCase{"sidesBlockedTakesUp", {{26, "-5"}, {27, "-5"}, {28, "-5"}}, 27, 19},
        LandingCase{"onlyDownLeft", {{26, "-5"}, {27, "-5"}, {28, "-5"}, {19, "-5"}}, 27, 35},
        LandingCase{"emptiedCellTakesTheLeft", {{27, "0"}}, 27, 26},
        LandingCase{
            "nothingAround", {{26, "-5"}, {27, "-5"}, {28, "-5"}, {19, "-5"}, {35, "-5"}}, 27, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// --- countdown bombs ----------------------------------------------------------------------------

namespace {

// Every fruit is a bomb. The chains run in columns 5 to 7 so that the bomb
// watched at cell 0 never falls.
Level bombLevel() {
    Level level;
    // The one chain that can be drawn in kind 2 is 29, 30, 31 at the end of row 3.
    level.rows = {"1 3 1 3 1 3 1 3", "3 1 3 1 3 1 3 1", "1 3 1 3 1 3 1 3",
                  "1 3 1 3 1 2 2 2", "3 1 3 1 3 1 3 1", "1 3 1 3 1 3 1 3",
                  "3 1 3 1 3 1 3 1", "1 3 1 3 1 3 1 3", "3 1 3 1 3 1 3 1"};
    level.bomb = 1;
    return level;
}

struct CountCase {
    const char* name;
    std::vector<int> chain;
    int before;
    int after;
    // Whether the number carries its extra ring, seen as one child of the number's node.
    bool ring;
};

class BombCountTest : public ::testing::TestWithParam<CountCase> {};

} // namespace

TEST_P(BombCountTest, CountsDownOnlyWhenAChainBursts) {
    const CountCase& c = GetParam();
    BoardHarness h({bombLevel()});
    h.open();
    PlayingGameScene* b = h.board();
    b->model().bombCountdown(0) = c.before;
    BoardFixture::specials(*b).showBombCountdown(0, c.before);
    h.drawPath(c.chain);
    h.lift();
    h.runner().advanceSeconds(0.15 * c.chain.size() + 0.2);
    EXPECT_EQ(b->model().bombCountdown(0), c.after);
    grove::Node* number = b->itemOf(0)->getChildByTag(tag(ItemTag::BombNumber));
    ASSERT_NE(number, nullptr);
    EXPECT_TRUE(showsFrame(number, "Bomb_Num_" + std::to_string(c.after) + ".png"));
    EXPECT_EQ(number->getChildrenCount(), c.ring ? 1u : 0u);
    const nlohmann::json cell = h.dump()["board"]["cells"][0];
    EXPECT_EQ(cell["item"], "bomb");
    EXPECT_EQ(cell["countdown"], c.after);
}

// The ring belongs to the new value: going from 5 to 4 shows none, going from 4 to 3 does. A chain
// of two bursts nothing and leaves the number as it was.
INSTANTIATE_TEST_SUITE_P(
    Moves, BombCountTest,
    ::testing::Values(CountCase{"shortChainCountsNothing", {29, 30}, 4, 4, false},
                      CountCase{"burstCountsOne", {29, 30, 31}, 5, 4, false},
                      CountCase{"threeOrLessShowsTheRing", {29, 30, 31}, 4, 3, true}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

class BombExplosionTest : public ::testing::TestWithParam<bool> {};

} // namespace

TEST_P(BombExplosionTest, AtZeroExplodesAndLosesTheLevelUnlessDecided) {
    const bool decided = GetParam();
    BoardHarness h({bombLevel()});
    h.open();
    PlayingGameScene* b = h.board();
    b->model().bombCountdown(0) = 1;
    BoardFixture::specials(*b).showBombCountdown(0, 1);
    grove::RefPtr<grove::Node> bomb(b->itemOf(0));
    if (decided) b->model().setGameOver(true);
    h.drawPath({29, 30, 31});
    h.sounds();
    h.lift();
    // Just before the end of the move the bomb is still there.
    h.runner().advanceSeconds(0.15 * 3 + 0.1 - 0.03);
    EXPECT_EQ(bomb->getParent(), b);
    h.runner().advanceSeconds(0.06);
    EXPECT_EQ(bomb->getParent(), nullptr);
    EXPECT_EQ(b->model().items().count(bomb.get()), 0u);
    auto sounds = h.sounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Music/Bomb.mp3"), sounds.end());
    EXPECT_EQ(b->model().gameOver(), 1);
    EXPECT_EQ(GlobalData::instance()->getFailType(), decided ? 1 : 0);
    EXPECT_EQ(b->isTouchEnabled(), decided);
    EXPECT_EQ(b->isScheduled("MovesZeroToOver"), !decided);
    h.runner().advanceSeconds(1.9);
    EXPECT_EQ(b->isScheduled("MovesZeroToOver"), !decided);
    h.runner().advanceSeconds(0.15);
    EXPECT_FALSE(b->isScheduled("MovesZeroToOver"));
}

INSTANTIATE_TEST_SUITE_P(Ends, BombExplosionTest, ::testing::Bool(), [](const auto& info) {
    return info.param ? std::string("endAlreadyDecided") : std::string("decidesTheFailure");
});

// --- the dump
// ---------------------------------------------------------------------------------------

TEST(SpecialsDump, ShowsMarksListsAndBlasts) {
    BoardHarness h({previewLevel()});
    h.open();
    PlayingGameScene* b = h.board();
    makeLineFruit(b, 24, 0);
    makeLineFruit(b, 40, 1);
    // Marks the fruit as a bee by its opacity, the way makeBees does; the dump has to report it as
    // one.
    b->itemOf(41)->setOpacity(254);
    h.runner().advanceFrames(1);
    nlohmann::json board = h.dump()["board"];
    EXPECT_EQ(board["cells"][24]["marks"], nlohmann::json::array({"h"}));
    EXPECT_EQ(board["cells"][40]["marks"], nlohmann::json::array({"v"}));
    EXPECT_EQ(board["cells"][41]["item"], "bee");
    // With no chain drawn, lineState is -2 and all places in both lists are -1. The list for rows
    // has 8 places and the one for columns 9.
    EXPECT_EQ(board["lineState"], -2);
    EXPECT_EQ(board["hLineList"], nlohmann::json(std::vector<int>(8, -1)));
    EXPECT_EQ(board["vLineList"], nlohmann::json(std::vector<int>(9, -1)));
    EXPECT_EQ(board["lineBlastCount"], 0);
    h.drawPath({24, 25, 26});
    // Read without running the clock: the preview's lists are filled while the finger is still
    // moving, and the blast is counted at the release itself.
    board = h.dump()["board"];
    EXPECT_EQ(board["lineState"], 0);
    EXPECT_EQ(board["hLineList"][0], 26);
    h.lift();
    EXPECT_EQ(h.dump()["board"]["lineBlastCount"], 1);
}
