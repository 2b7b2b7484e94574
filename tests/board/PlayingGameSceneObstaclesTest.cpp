// Obstacles and creatures: layered blocks and their debris, spreading cubes
// and what they never swallow, ice, blue monsters, bees and their targets,
// the counts the targets read, and two moves whose ends overlap.

#include "board/BoardProbe.h"
#include "common/BoardEffects.h"
#include "common/BoardTags.h"
#include "engine/render/Sprite.h"
#include "tests/board/BoardFixture.h"
#include "tests/board/BoardTestSupport.h"

#include <map>
#include <set>

using namespace boardtest;

namespace {

// A checkerboard of kinds 1 and 3 (diagonal neighbours match, so the board
// always has a move) with the given tokens placed over it.
Level boardWith(const std::map<int, std::string>& tokens, const std::string& targets = "5000") {
    // Cells are numbered row by row, eight to a row and nine rows, 0 to 71: a token at 20 lands in
    // row 2, column 4. Positions not in the map fall back to the checkerboard, where 20 has the
    // even sum 6 and would be a 1.
    Level level;
    for (int r = 0; r < 9; ++r) {
        std::string row;
        for (int c = 0; c < 8; ++c) {
            auto it = tokens.find(r * 8 + c);
            // The space leads every token but the first of its row. it->second makes the inner
            // choice a std::string, so the + joins text and doesn't add to a pointer.
            row += (c ? " " : "") + (it != tokens.end() ? it->second : (r + c) % 2 ? "3" : "1");
        }
        level.rows.push_back(row);
    }
    level.targets = targets;
    return level;
}

int cubeCount(PlayingGameScene* b) {
    int n = 0;
    for (const CellRecord& c : b->model().cells())
        n += c.state == 1 && c.kind == -10;
    return n;
}

// Layers left on a block: the sprite and its chain of inner layers.
int layersOf(grove::Node* block) {
    // The count starts at the block itself: a sprite without an inner layer gives 1, a null block
    // gives 0.
    int n = 0;
    for (grove::Node* layer = block; layer; layer = layer->getChildByTag(tag(LayerTag::Inner)))
        ++n;
    return n;
}

// The tests rely on sounds() handing over only what was played since its last call. Each count
// therefore covers the time since the previous one, and a bare h.sounds() throws earlier sounds
// away.
int soundCount(BoardHarness& h, const std::string& name) {
    // One copy is kept because begin and end must come from the same list; two calls would give
    // iterators of two different ones.
    auto s = h.sounds();
    return static_cast<int>(std::count(s.begin(), s.end(), name));
}

// A difference of 1 is not enough: 7 and 8 are the end of row 0 and the start of row 1, so the
// rows are compared too. A difference of 8 is the same column one row away.
bool adjacent(int a, int b) {
    return (std::abs(a - b) == 8) ||
           (std::abs(a - b) == 1 && PlayingGameScene::rowOf(a) == PlayingGameScene::rowOf(b));
}

// One move: the chain drawn, released, and time for its end and refill.
void play(BoardHarness& h, const std::vector<int>& chain, double afterSec = 2.0) {
    // Callers that need to see a state between the burst and the refill pass a shorter time than
    // the default.
    h.drawPath(chain);
    h.lift();
    h.runner().advanceSeconds(afterSec);
}

} // namespace

// --- blocks ------------------------------------------------------------------

namespace {

// The expected kinds stand in hit order. A kind equal to the one before it means the hit must
// leave the block alone, as in the rows for -4, -8 and -9.
struct HitCase {
    const char* code;
    const char* item;
    std::vector<int> kindsAfterHits; // 0: destroyed, the cell blank
};

// Cases print by name, not as raw bytes, in test listings.
void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.item;
}

class BlockHitTest : public ::testing::TestWithParam<HitCase> {};

} // namespace

TEST_P(BlockHitTest, EachHitRemovesTheInnermostLayer) {
    const HitCase& c = GetParam();
    const int cell = 20;
    BoardHarness h({boardWith({{cell, c.code}})});
    h.open();
    PlayingGameScene* b = h.board();
    b->unschedule("Check_Blank_Data"); // keep a destroyed block's cell blank
    grove::Node* block = b->model().cell(cell).sprite;
    ASSERT_NE(block, nullptr);
    int layers = layersOf(block);
    h.sounds();
    for (size_t i = 0; i < c.kindsAfterHits.size(); ++i) {
        const int before = b->model().cell(cell).kind;
        BoardFixture::obstacles(*b).hitObstacle(cell);
        const int kind = c.kindsAfterHits[i];
        const bool damaging = kind != before;
        EXPECT_EQ(soundCount(h, "Music/StonePiece.mp3"), damaging ? 1 : 0) << "hit " << i + 1;
        EXPECT_EQ(b->getChildByTag(boardTag(BoardTag::BreakEffectBase, cell)) != nullptr, damaging)
            << "hit " << i + 1;
        // A second hit while the debris shows does nothing.
        BoardFixture::obstacles(*b).hitObstacle(cell);
        if (kind == 0) {
            EXPECT_EQ(b->model().cell(cell).state, 0);
            EXPECT_EQ(b->model().cell(cell).sprite, nullptr);
            EXPECT_EQ(b->itemOf(cell), nullptr);
            EXPECT_EQ(b->model().items().count(block), 0u);
            break;
        }
        if (damaging) --layers;
        EXPECT_EQ(b->model().cell(cell).kind, kind) << "hit " << i + 1;
        EXPECT_EQ(b->model().items().at(block).kind, kind) << "hit " << i + 1;
        EXPECT_EQ(layersOf(block), layers) << "hit " << i + 1;
        const nlohmann::json dumped = h.dump()["board"]["cells"];
        for (const auto& d : dumped)
            if (d["cell"] == cell) {
                EXPECT_EQ(d["item"], c.item);
                EXPECT_EQ(d["kind"], kind);
            }
        h.runner().advanceSeconds(1.5); // the debris is gone
        EXPECT_EQ(b->getChildByTag(boardTag(BoardTag::BreakEffectBase, cell)), nullptr);
    }
}

// Layered blocks are also started from each of their lower kinds, so a block laid with fewer
// layers is covered too. The name skips the minus sign, which a test name may not contain: -7
// becomes kind7.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BlockHitTest,
    ::testing::Values(HitCase{"-7", "stone", {-6, -5, 0}}, HitCase{"-6", "stone", {-5, 0}},
                      HitCase{"-5", "stone", {0}}, HitCase{"-3", "drop", {-2, -1, 0}},
                      HitCase{"-2", "drop", {-1, 0}}, HitCase{"-1", "drop", {0}},
                      HitCase{"-4", "drop", {-4, -4, -4}}, HitCase{"-8", "stone", {-8, -8, -8}},
                      HitCase{"-9", "stone", {-9, -9, -9}}, HitCase{"-10", "cube", {0}}),
    [](const auto& info) { return "kind" + std::string(info.param.code + 1); });

TEST(Blocks, ChainFruitsNextToAStoneStripOneLayerPerMoveUntilItGoesAndTheCellRefills) {
    // Stone -7 at 9; three chains touch it: 0-1-8 (two fruits next to it
    // within one debris), 16-17-24, and 10-11-18.
    BoardHarness h({boardWith({{9, "-7"},
                               {0, "2"},
                               {1, "2"},
                               {8, "2"},
                               {16, "4"},
                               {17, "4"},
                               {24, "4"},
                               {10, "5"},
                               {11, "5"},
                               {18, "5"}})});
    h.open();
    PlayingGameScene* b = h.board();
    h.sounds();
    play(h, {0, 1, 8});
    EXPECT_EQ(b->model().cell(9).kind, -6);
    EXPECT_EQ(soundCount(h, "Music/StonePiece.mp3"), 1);
    play(h, {16, 17, 24});
    EXPECT_EQ(b->model().cell(9).kind, -5);
    play(h, {10, 11, 18}, 0.5);
    EXPECT_EQ(b->model().cell(9).state, 0);
    // The stone no longer holds its column: the refill fills the cell.
    h.runner().advanceSeconds(2.0);
    EXPECT_EQ(b->model().cell(9).state, 1);
    EXPECT_GE(b->model().cell(9).kind, 1);
    EXPECT_LE(b->model().cell(9).kind, 6);
    EXPECT_EQ(b->model().boardSettled(), 1);
}

// --- spreading cubes -----------------------------------------------------------

namespace {

// cubesAfter is the total on the board, the cubes laid by the level included, so 1 from a level
// with one cube means that nothing spread.
struct SpreadCase {
    const char* name;
    Level level;
    std::vector<int> chain;
    int cubesAfter;
};

// Cases print by name, not as raw bytes, in test listings.
void PrintTo(const SpreadCase& c, std::ostream* os) {
    *os << c.name;
}

// Works on its own copy, so one board can serve several cases. Both fields are assigned even when
// nothing is passed, which clears whatever the level carried.
Level withOdds(Level level, std::optional<int> bomb, std::optional<int> cover) {
    level.bomb = bomb;
    level.fruitLock = cover;
    return level;
}

class SpreadTest : public ::testing::TestWithParam<SpreadCase> {};

} // namespace

TEST_P(SpreadTest, OneFruitNextToACubeAfterAMoveThatDestroyedNone) {
    const SpreadCase& c = GetParam();
    BoardHarness h({c.level});
    h.open();
    PlayingGameScene* b = h.board();
    std::set<int> before;
    for (int cell = 0; cell < 72; ++cell)
        if (b->model().cell(cell).kind == -10) before.insert(cell);
    play(h, c.chain, 0.15 * c.chain.size() + 0.2);
    EXPECT_EQ(cubeCount(b), c.cubesAfter);
    for (int cell = 0; cell < 72; ++cell) {
        if (b->model().cell(cell).kind != -10 || before.count(cell)) continue;
        // A new cube: next to an old one, a cube everywhere the board looks.
        bool nextToOld = false;
        for (int old : before)
            nextToOld = nextToOld || adjacent(cell, old);
        EXPECT_TRUE(nextToOld) << cell;
        EXPECT_EQ(b->model().items().at(b->model().cell(cell).sprite).kind, -10);
        EXPECT_EQ(b->itemOf(cell), b->model().cell(cell).sprite);
        const nlohmann::json dumped = h.dump()["board"]["cells"];
        for (const auto& d : dumped)
            if (d["cell"] == cell) {
                EXPECT_EQ(d["item"], "cube");
            }
    }
}

namespace {

// The cube sits in row 1 and the chain in row 7. No chain fruit is next to the cube, so the move
// leaves it whole and the spread is free to happen.
const std::map<int, std::string> kCubeAt9 = {{9, "-10"}, {56, "2"}, {57, "2"}, {58, "2"}};

} // namespace

// The refusals close off all four neighbours of 9, which are 1, 8, 10 and 17; if one were left
// open, a cube could go there. Odds of 1 do the same for the whole board. In the case with two
// cubes, 22 and 31 touch the cube at 30, which goes, and the one at 9 must then stay alone.
INSTANTIATE_TEST_SUITE_P(
    Moves, SpreadTest,
    ::testing::Values(
        SpreadCase{"PlainMoveSpreads", boardWith(kCubeAt9), {56, 57, 58}, 2},
        SpreadCase{"ShortReleaseDoesNot", boardWith(kCubeAt9), {56, 57}, 1},
        SpreadCase{"MoveDestroyingACubeDoesNot",
                   boardWith({{9, "-10"}, {30, "-10"}, {22, "2"}, {23, "2"}, {31, "2"}}),
                   {22, 23, 31},
                   1},
        SpreadCase{"NeverALockedFruit",
                   boardWith({{9, "-10"},
                              {1, "7"},
                              {8, "9"},
                              {10, "7"},
                              {17, "9"},
                              {56, "2"},
                              {57, "2"},
                              {58, "2"}}),
                   {56, 57, 58},
                   1},
        SpreadCase{
            "NeverACoveredFruit", withOdds(boardWith(kCubeAt9), std::nullopt, 1), {56, 57, 58}, 1},
        SpreadCase{"NeverABomb", withOdds(boardWith(kCubeAt9), 1, std::nullopt), {56, 57, 58}, 1},
        SpreadCase{"NeverHolesBlocksOrEmptyCells",
                   boardWith({{9, "-10"},
                              {1, "x"},
                              {8, "-8"},
                              {10, "-9"},
                              {17, "0"},
                              {56, "2"},
                              {57, "2"},
                              {58, "2"}}),
                   {56, 57, 58},
                   1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpreadingCubes, SwallowedFruitGoesAfterAThirdOfASecondAndTheCubeGrowsIn) {
    BoardHarness h({boardWith({{9, "-10"}, {1, "x"}, {8, "x"}, {10, "x"}, {17, "5"}})});
    h.open();
    PlayingGameScene* b = h.board();
    grove::RefPtr<grove::Node> fruit(b->itemOf(17));
    BoardFixture::obstacles(*b).spreadCube();
    EXPECT_EQ(b->model().cell(17).kind, -10);
    EXPECT_EQ(b->model().items().count(fruit.get()), 0u);
    ASSERT_NE(fruit->getActionByTag(tag(ActionTag::Swallow)), nullptr);
    grove::Node* grid = b->itemOf(17);
    ASSERT_NE(grid, fruit.get());
    EXPECT_FLOAT_EQ(grid->getScale(), 0);
    EXPECT_EQ(BoardEffects::armatureNameOf(grid->getChildren().at(0).get()), "HoneyMonster");
    h.runner().advanceSeconds(0.35);
    EXPECT_EQ(fruit->getParent(), nullptr);
    EXPECT_GT(grid->getScale(), 0.8f);
    h.runner().advanceSeconds(0.25);
    EXPECT_FLOAT_EQ(grid->getScale(), 1.0f);
}

TEST(SpreadingCubes, CheckCountsKindsMinusTenAndMinusNine) {
    const std::pair<std::map<int, std::string>, int> cases[] = {
        {{{9, "-10"}}, 1}, {{{9, "-9"}}, 1}, {{{9, "-8"}}, 0}, {{}, 0}};
    for (const auto& [tokens, expected] : cases) {
        BoardHarness h({boardWith(tokens)});
        h.open();
        EXPECT_EQ(h.board()->model().anyCubeLeft(), expected) << tokens.size();
    }
    BoardHarness h({boardWith({{9, "-10"}})});
    h.open();
    BoardFixture::obstacles(*h.board()).hitObstacle(9);
    EXPECT_EQ(h.board()->model().anyCubeLeft(), 0);
    EXPECT_EQ(h.board()->model().spreadArmed(), 0);
}

TEST(SpreadingCubes, ContinuePutsOneCubeOnTheOnlyEligibleFruit) {
    // Everything locked (code 8: kind 2 under a lock) but cell 20.
    std::map<int, std::string> locked;
    for (int cell = 0; cell < 72; ++cell)
        locked[cell] = "8";
    std::map<int, std::string> oneFree = locked;
    oneFree[20] = "4";
    {
        BoardHarness h({boardWith(oneFree)});
        h.open();
        PlayingGameScene* b = h.board();
        ASSERT_EQ(b->model().anyCubeLeft(), 0);
        BoardFixture::obstacles(*b).spreadCubeOnContinue();
        EXPECT_EQ(cubeCount(b), 1);
        EXPECT_EQ(b->model().cell(20).kind, -10);
        EXPECT_EQ(b->model().anyCubeLeft(), 1);
        EXPECT_TRUE(b->itemOf(20)->getChildren().empty()); // no honey monster on it
    }
    BoardHarness h({boardWith(locked)});
    h.open();
    BoardFixture::obstacles(*h.board()).spreadCubeOnContinue();
    EXPECT_EQ(cubeCount(h.board()), 0);
}

// --- ice and blue monsters -------------------------------------------------------

TEST(Ice, EachBurstOfTheCellsFruitBreaksOneLayer) {
    for (const auto& [code, layers] : {std::pair{"1/1", 1}, {"1/3", 2}, {"1/5", 1}, {"1/6", 2}}) {
        BoardHarness h({boardWith({{20, code}})});
        h.open();
        PlayingGameScene* b = h.board();
        for (int i = 1; i <= layers; ++i) {
            grove::Node* ice = b->getChildByTag(boardTag(BoardTag::IceBase, 20));
            ASSERT_NE(ice, nullptr) << code << " burst " << i;
            EXPECT_EQ(ice->getChildByTag(tag(LayerTag::Inner)) != nullptr, layers - i + 1 == 2)
                << code;
            BoardFixture::resolution(*b).burstItem(b->itemOf(20));
            b->model().setBoardSettled(false); // as after a release: a new fruit falls in
            h.runner().advanceSeconds(1.0);
        }
        EXPECT_EQ(b->getChildByTag(boardTag(BoardTag::IceBase, 20)), nullptr) << code;
    }
}

TEST(BlueMonsters, LeaveTheGroundOnceNoIceIsLeftAroundThem) {
    // A 2 x 2 ground area at 42, 43, 50, 51: a monster per ground cell, the
    // left column first, the right one at the next check.
    BoardHarness h({boardWith(
        {{42, "1/5"}, {43, "3/5"}, {50, "3/5"}, {51, "1/6"}, {52, "2"}, {60, "2"}, {61, "2"}})});
    h.open();
    PlayingGameScene* b = h.board();
    EXPECT_EQ(b->model().groundCount(), 4);
    for (int cell : {42, 43, 50})
        BoardFixture::resolution(*b).burstItem(b->itemOf(cell));
    b->model().setBoardSettled(false);
    h.runner().advanceSeconds(1.0);
    BoardFixture::obstacles(*b).freeBlueMonsters(); // 51 still has double ice
    for (int cell : {42, 43, 50, 51})
        EXPECT_NE(b->getChildByTag(boardTag(BoardTag::GroundBase, cell)), nullptr) << cell;
    for (int i = 0; i < 2; ++i) {
        BoardFixture::resolution(*b).burstItem(b->itemOf(51));
        b->model().setBoardSettled(false);
        h.runner().advanceSeconds(1.0);
    }
    ASSERT_EQ(b->getChildByTag(boardTag(BoardTag::IceBase, 51)), nullptr);
    // The end of a move frees the monsters.
    play(h, {52, 60, 61}, 0.15 * 3 + 0.2);
    EXPECT_EQ(b->getChildByTag(boardTag(BoardTag::GroundBase, 42)), nullptr);
    EXPECT_EQ(b->getChildByTag(boardTag(BoardTag::GroundBase, 50)), nullptr);
    EXPECT_NE(b->getChildByTag(boardTag(BoardTag::GroundBase, 43)), nullptr);
    EXPECT_NE(b->getChildByTag(boardTag(BoardTag::GroundBase, 51)), nullptr);
    EXPECT_EQ(b->model().cell(42).layer, 0);
    EXPECT_EQ(b->model().cell(43).layer, 5);
    int monsters = 0;
    for (const auto& child : b->getChildren())
        monsters += BoardEffects::armatureNameOf(child.get()) == "BlueMonsterAnimation";
    EXPECT_EQ(monsters, 2);
    BoardFixture::obstacles(*b).freeBlueMonsters();
    EXPECT_EQ(b->getChildByTag(boardTag(BoardTag::GroundBase, 43)), nullptr);
    EXPECT_EQ(b->getChildByTag(boardTag(BoardTag::GroundBase, 51)), nullptr);
    h.runner().advanceSeconds(1.2); // not a target: they fade away
    monsters = 0;
    for (const auto& child : b->getChildren())
        monsters += BoardEffects::armatureNameOf(child.get()) == "BlueMonsterAnimation";
    EXPECT_EQ(monsters, 0);
}

// --- bees ------------------------------------------------------------------------------

namespace {

// The picker is called directly, without a bee. allowed holds every cell it may return on this
// board, so one pick outside it fails the case.
struct BeeTargetCase {
    const char* name;
    std::string targets;
    std::map<int, std::string> tokens;
    std::vector<int> coverCells, bombCells; // marked by hand after the set-up
    std::set<int> allowed;
};

// Cases print by name, not as raw bytes, in test listings.
void PrintTo(const BeeTargetCase& c, std::ostream* os) {
    *os << c.name;
}

class BeeTargetTest : public ::testing::TestWithParam<BeeTargetCase> {};

} // namespace

TEST_P(BeeTargetTest, BeesPickOnlyTheseCells) {
    const BeeTargetCase& c = GetParam();
    BoardHarness h({boardWith(c.tokens, c.targets)});
    h.open();
    PlayingGameScene* b = h.board();
    for (int cell : c.coverCells)
        b->itemOf(cell)->addChild(grove::Sprite::create("WaiPiece.png"), 1, tag(ItemTag::Cover));
    for (int cell : c.bombCells)
        b->itemOf(cell)->addChild(grove::Sprite::create("Bomb_Num_15.png"), 1,
                                  tag(ItemTag::BombNumber));
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        const int t = BoardFixture::obstacles(*b).beeTarget();
        EXPECT_TRUE(c.allowed.count(t)) << t;
        seen.insert(t);
    }
    EXPECT_GE(seen.size(), std::min<size_t>(c.allowed.size(), 2));
}

// On a score level, obstacles and guarded fruits come first. Without them the choice falls to the
// diagonal, the multiples of 9 from 0 to 63, less 27, which holds the token 15. The target 2,10
// asks for kind 2, and the checkerboard has only 1 and 3, so the three placed fruits are the whole
// choice.
INSTANTIATE_TEST_SUITE_P(
    Levels, BeeTargetTest,
    ::testing::Values(
        BeeTargetCase{"ScoreLevelObstaclesAndGuardedFruits",
                      "5000",
                      {{12, "-7"}, {20, "8"}, {33, "1/1"}, {45, "-10"}, {60, "-1"}},
                      {40},
                      {50},
                      {12, 20, 33, 45, 60, 40, 50}},
        BeeTargetCase{"ScoreLevelWithoutThemADiagonalCell",
                      "5000",
                      {{27, "15"}},
                      {},
                      {},
                      {0, 9, 18, 36, 45, 54, 63}},
        BeeTargetCase{
            "FruitTargetLevel", "2,10", {{5, "2"}, {30, "2"}, {66, "2"}}, {}, {}, {5, 30, 66}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Bees, BeeFruitInAChainSendsABeeThatBurstsTheStoneAndItsNeighbours) {
    // The stone at 12 is the only candidate on this score level.
    BoardHarness h({boardWith({{12, "-7"}, {56, "2"}, {57, "2"}, {58, "2"}})});
    h.open();
    PlayingGameScene* b = h.board();
    b->itemOf(58)->setOpacity(254); // a bee fruit
    std::map<int, grove::Node*> around;
    for (int cell : {11, 13, 4, 20})
        around[cell] = b->itemOf(cell);
    play(h, {56, 57, 58}, 0.3);
    b->unschedule("Check_Blank_Data");
    grove::Node* bee = b->getChildByTag(boardTag(BoardTag::BeeBase, 12));
    ASSERT_NE(bee, nullptr);
    EXPECT_EQ(BoardEffects::armatureNameOf(bee), "BeeAnimation");
    EXPECT_EQ(BoardEffects::playedAnimationOf(bee), 1); // kind 2
    EXPECT_EQ(b->model().pendingFlights(), 1);
    EXPECT_EQ(h.dump()["board"]["pendingFlights"], 1);
    h.sounds();
    h.runner().advanceSeconds(0.55 + 0.4 + 1.5);
    EXPECT_EQ(b->getChildByTag(boardTag(BoardTag::BeeBase, 12)), nullptr);
    EXPECT_EQ(b->model().pendingFlights(), 0);
    EXPECT_EQ(soundCount(h, "Music/Bee_Bow.mp3"), 1);
    EXPECT_EQ(b->model().cell(12).kind, -6);
    for (const auto& [cell, fruit] : around) {
        EXPECT_EQ(b->model().cell(cell).state, 0) << cell;
        EXPECT_EQ(b->model().items().count(fruit), 0u) << cell;
    }
    // The strike ends like a booster: the end of the move and its check.
    h.runner().advanceSeconds(0.5);
    EXPECT_EQ(b->model().boardBusy(), 0);
    EXPECT_TRUE(b->isScheduled("CheckTargetOver"));
}

TEST(Bees, BeeWhoseTargetVanishedFindsAnotherAndNothingStaysPending) {
    BoardHarness h({boardWith({{12, "-5"}})});
    h.open();
    PlayingGameScene* b = h.board();
    b->unschedule("Check_Blank_Data");
    BoardFixture::obstacles(*b).launchBee(b->cellPosition(60), 2);
    ASSERT_NE(b->getChildByTag(boardTag(BoardTag::BeeBase, 12)), nullptr);
    BoardFixture::obstacles(*b).hitObstacle(12); // the only candidate goes
    h.runner().advanceSeconds(0.55 + 0.4 + 1.5 + 0.05);
    EXPECT_EQ(b->getChildByTag(boardTag(BoardTag::BeeBase, 12)), nullptr);
    grove::Node* bee = nullptr;
    for (int cell = 0; cell < kTagCells && !bee; ++cell)
        bee = b->getChildByTag(boardTag(BoardTag::BeeBase, cell));
    ASSERT_NE(bee, nullptr); // on its way to a diagonal cell now
    EXPECT_EQ(boardIndex(BoardTag::BeeBase, bee->getTag()) % 9, 0);
    EXPECT_EQ(b->model().pendingFlights(), 1);
    h.runner().advanceSeconds(1.7);
    EXPECT_EQ(b->model().pendingFlights(), 0);
    for (int cell = 0; cell < kTagCells; ++cell)
        EXPECT_EQ(b->getChildByTag(boardTag(BoardTag::BeeBase, cell)), nullptr);
}

// --- counts the targets read ---------------------------------------------------

TEST(TargetCounts, LaidLayersIceAndGround) {
    BoardHarness h({boardWith({{0, "-7"},
                               {1, "-6"},
                               {2, "-5"},
                               {3, "-8"},
                               {4, "-9"},
                               {5, "-3"},
                               {6, "-2"},
                               {7, "-1"},
                               {8, "-4"},
                               {17, "1/1"},
                               {18, "1/3"},
                               {19, "1/5"},
                               {20, "1/6"}})});
    h.open();
    PlayingGameScene* b = h.board();
    EXPECT_EQ(b->model().stoneCounts(), (std::array<int, 3>{5, 4, 1}));
    EXPECT_EQ(b->model().dropCounts(), (std::array<int, 3>{4, 3, 1}));
    EXPECT_EQ(b->model().iceCount(), 6);
    EXPECT_EQ(b->model().groundCount(), 2);
    const nlohmann::json board = h.dump()["board"];
    EXPECT_EQ(board["stoneCounts"], nlohmann::json({5, 4, 1}));
    EXPECT_EQ(board["dropCounts"], nlohmann::json({4, 3, 1}));
    EXPECT_EQ(board["iceCount"], 6);
    EXPECT_EQ(board["groundCount"], 2);
}

namespace {

// Every piece a hit breaks off (a layer, a cube, a piece of ice, a freed
// monster) flies to its counter and counts there once.
struct FeedCase {
    const char* name;
    std::string targets;
    std::map<int, std::string> tokens;
    int cell;
    int hits;
    std::vector<int> remaining;
};

// Cases print by name, not as raw bytes, in test listings.
void PrintTo(const FeedCase& c, std::ostream* os) {
    *os << c.name;
}

class TargetFeedTest : public ::testing::TestWithParam<FeedCase> {};

} // namespace

TEST_P(TargetFeedTest, EveryBrokenLayerCountsForItsTarget) {
    const FeedCase& c = GetParam();
    BoardHarness h({boardWith(c.tokens, c.targets)});
    h.open();
    PlayingGameScene* b = h.board();
    for (int i = 0; i < c.hits; ++i) {
        if (b->model().cell(c.cell).kind < 0)
            BoardFixture::obstacles(*b).hitObstacle(c.cell);
        else
            BoardFixture::resolution(*b).burstItem(b->itemOf(c.cell));
        b->model().setBoardSettled(false);
        h.runner().advanceSeconds(1.5);
    }
    BoardFixture::obstacles(*b).freeBlueMonsters();
    h.runner().advanceSeconds(2.5);
    for (size_t i = 0; i < c.remaining.size(); ++i)
        EXPECT_EQ(b->model().targetRemaining(i), c.remaining[i]) << "target " << i;
    EXPECT_EQ(b->model().pendingFlights(), 0);
}

// Three hits on the -7 stone break a -7, a -6 and a -5 layer in turn, one for each of its targets.
// The cube case asks for two and destroys one, so 1 remains, which shows that the count isn't
// simply cleared.
INSTANTIATE_TEST_SUITE_P(
    Pieces, TargetFeedTest,
    ::testing::Values(FeedCase{"StoneLayers", "-7,1,-6,1,-5,1", {{20, "-7"}}, 20, 3, {0, 0, 0}},
                      FeedCase{"DropLayers", "-3,1,-2,1,-1,1", {{20, "-3"}}, 20, 3, {0, 0, 0}},
                      FeedCase{"SpreadingCube", "-10,2", {{20, "-10"}, {30, "-10"}}, 20, 1, {1}},
                      FeedCase{"DoubleIce", "20,2", {{20, "1/3"}}, 20, 2, {0}},
                      FeedCase{"BlueMonster", "16,1", {{20, "1/5"}}, 20, 1, {0}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- two moves whose ends overlap --------------------------------------------

namespace {

struct OverlapCase {
    const char* name;
    double pauseSec; // inside the second chain, after its second fruit
};

// Cases print by name, not as raw bytes, in test listings.
void PrintTo(const OverlapCase& c, std::ostream* os) {
    *os << c.name;
}

class OverlappingMovesTest : public ::testing::TestWithParam<OverlapCase> {};

} // namespace

TEST_P(OverlappingMovesTest, EachMoveEndsOnceWithItsOwnCounts) {
    // Chain A along the bottom, chain B in row 5; A's end falls due 0.55 s
    // after its release, while B is drawn or after B's release.
    const std::map<int, std::string> chains = {{56, "2"}, {57, "2"}, {58, "2"}, {40, "4"},
                                               {41, "4"}, {42, "4"}, {43, "4"}};
    std::map<int, std::string> withCube = chains;
    withCube[9] = "-10";
    Level bombs = boardWith(chains);
    bombs.bomb = 1;
    for (const Level& level : {bombs, boardWith(withCube)}) {
        BoardHarness h({level});
        h.open();
        PlayingGameScene* b = h.board();
        const int countdown = b->model().bombCountdown(0);
        std::vector<grove::RefPtr<grove::Node>> second;
        for (int cell : {40, 41, 42, 43})
            second.emplace_back(b->itemOf(cell));
        h.drawPath({56, 57, 58});
        h.lift();
        h.drawPath({40, 41});
        h.runner().advanceSeconds(GetParam().pauseSec);
        ASSERT_EQ(h.runner().touchMove(0, h.centre(42)), "");
        h.runner().advanceSeconds(0.06);
        ASSERT_EQ(h.runner().touchMove(0, h.centre(43)), "");
        h.runner().advanceSeconds(0.06);
        h.lift();
        EXPECT_EQ(b->model().movesLeft(), 18);
        h.runner().advanceSeconds(0.15 * 4 + 0.2);
        for (const auto& fruit : second)
            EXPECT_EQ(b->model().items().count(fruit.get()), 0u) << "the second chain burst whole";
        EXPECT_EQ(b->model().score(), 30 + 40);
        if (level.bomb) {
            EXPECT_EQ(b->model().bombCountdown(0), countdown - 2);
        } else {
            EXPECT_EQ(cubeCount(b), 3);
        }
        EXPECT_EQ(b->model().chainCount(), 0);
        EXPECT_TRUE(b->isScheduled("CheckTargetOver"));
        EXPECT_EQ(b->model().boardBusy(), 0);
    }
}

TEST(OverlappingMoves, BeeStrikingWhileTheNextChainIsDrawnLeavesThatChainWhole) {
    // Chain A (with the bee fruit) on the right, chain B on the left, so
    // that A's refill leaves B's fruits where they are.
    BoardHarness h({boardWith(
        {{12, "-7"}, {61, "2"}, {62, "2"}, {63, "2"}, {40, "4"}, {41, "4"}, {42, "4"}})});
    h.open();
    PlayingGameScene* b = h.board();
    b->itemOf(63)->setOpacity(254);
    std::vector<grove::RefPtr<grove::Node>> second;
    for (int cell : {40, 41, 42})
        second.emplace_back(b->itemOf(cell));
    play(h, {61, 62, 63}, 2.0);
    ASSERT_EQ(b->model().pendingFlights(), 1);
    // The bee strikes 2.69 s after the release and asks for an end 0.4 s later.
    h.drawPath({40, 41});
    h.runner().advanceSeconds(1.2);
    ASSERT_EQ(b->model().pendingFlights(), 0);
    ASSERT_FALSE(b->isScheduled("SetStartDrop"));
    EXPECT_EQ(b->model().chainCount(), 2);
    ASSERT_EQ(h.runner().touchMove(0, h.centre(42)), "");
    h.runner().advanceSeconds(0.06);
    h.lift();
    EXPECT_EQ(b->model().movesLeft(), 18);
    h.runner().advanceSeconds(0.6);
    for (const auto& fruit : second)
        EXPECT_EQ(b->model().items().count(fruit.get()), 0u);
}

INSTANTIATE_TEST_SUITE_P(Timings, OverlappingMovesTest,
                         ::testing::Values(OverlapCase{"SecondReleasedBeforeFirstEnd", 0.0},
                                           OverlapCase{"FirstEndsWhileSecondIsDrawn", 0.5}),
                         [](const auto& info) { return std::string(info.param.name); });
