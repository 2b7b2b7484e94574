// The idle hint: a possible chain pulses after six idle seconds on a settled
// board, not before; it is a chain the player can draw; a touch (on the board
// or on a booster), a dialog or a change of the board stops it and gives the
// fruits their scale back; the switch, the first level and a tutorial tip keep it away.

#include "board/IdleHint.h"
#include "common/BoardTags.h"
#include "tests/board/BoardFixture.h"
#include "tests/board/BoardTestSupport.h"

#include <cstdlib>

using namespace boardtest;

namespace {

// Four kinds in 2 x 2 blocks, so no fruit touches one of its kind, except
// the only chain on the board: kind 5 on cells 33, 34 and 42.
Level oneChainLevel() {
    Level level;
    for (int r = 0; r < 9; ++r) {
        std::string row;
        for (int c = 0; c < 8; ++c) {
            const int cell = r * 8 + c;
            const int kind = cell == 33 || cell == 34 || cell == 42 ? 5 : 1 + (r % 2) * 2 + (c % 2);
            row += (c ? " " : "") + std::to_string(kind);
        }
        level.rows.push_back(row);
    }
    return level;
}

// Index 0 is the first level, which never hints: the suites play index 1.
constexpr int kHintLevel = 1;

std::vector<int> hinted(BoardHarness& h) {
    return h.dump()["board"]["idleHint"].get<std::vector<int>>();
}

bool pulsing(BoardHarness& h, int cell) {
    grove::Node* fruit = h.board()->itemOf(cell);
    return fruit && fruit->getActionByTag(tag(ActionTag::IdleHint)) != nullptr;
}

// No hinted cell pulses any more, and each fruit is back at its own size.
void expectAtRest(BoardHarness& h, const std::vector<int>& cells) {
    for (int cell : cells) {
        SCOPED_TRACE(cell);
        EXPECT_FALSE(pulsing(h, cell));
        EXPECT_EQ(h.board()->itemOf(cell)->getScale(), 1.0f);
    }
}

} // namespace

TEST(IdleHint, AppearsAfterSixIdleSecondsAndIsAChainThePlayerCanDraw) {
    BoardHarness h({oneChainLevel(), oneChainLevel()});
    h.open(kHintLevel, 0);
    h.runner().advanceSeconds(IdleHint::kIdleSec - 0.3);
    EXPECT_EQ(hinted(h), std::vector<int>{});
    expectAtRest(h, {33, 34, 42});

    h.runner().advanceSeconds(0.6);
    const std::vector<int> cells = hinted(h);
    ASSERT_EQ(cells, (std::vector<int>{42, 33, 34}));
    // A chain by the board's rules: one fruit kind, each cell touching the next.
    const nlohmann::json board = h.dump()["board"];
    for (size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(cells[i]);
        EXPECT_EQ(board["cells"][cells[i]]["item"], "fruit");
        EXPECT_EQ(board["cells"][cells[i]]["kind"], board["cells"][cells[0]]["kind"]);
        EXPECT_TRUE(pulsing(h, cells[i]));
        if (i > 0) {
            EXPECT_LE(std::abs(cells[i] / 8 - cells[i - 1] / 8), 1);
            EXPECT_LE(std::abs(cells[i] % 8 - cells[i - 1] % 8), 1);
        }
    }
    // It moves: a quarter pulse in, the fruits are larger than at rest.
    h.runner().advanceSeconds(IdleHint::kPulseSec / 2);
    EXPECT_GT(h.board()->itemOf(cells[0])->getScale(), 1.0f);
    // It holds until touched.
    h.runner().advanceSeconds(10);
    EXPECT_EQ(hinted(h), cells);

    // Drawn as shown, it bursts as one move; the finger down ends the hint.
    const int moves = h.board()->model().movesLeft();
    h.drawPath(cells);
    EXPECT_EQ(hinted(h), std::vector<int>{});
    h.lift();
    EXPECT_EQ(h.board()->model().movesLeft(), moves - 1);
}

// The wait starts over after each touch: six idle seconds are needed again.
TEST(IdleHint, TouchStopsItRestoresTheFruitsAndRestartsTheWait) {
    BoardHarness h({oneChainLevel(), oneChainLevel()});
    h.open(kHintLevel, 0);
    h.runner().advanceSeconds(IdleHint::kIdleSec + IdleHint::kPulseSec * 0.5);
    ASSERT_EQ(hinted(h).size(), 3u);
    ASSERT_GT(h.board()->itemOf(42)->getScale(), 1.0f);

    // A finger down away from the chain, then up: a short chain, no move.
    ASSERT_EQ(h.runner().touchDown(0, h.centre(0)), "");
    h.runner().advanceFrames(1);
    EXPECT_EQ(hinted(h), std::vector<int>{});
    expectAtRest(h, {33, 34, 42});
    h.lift();
    h.runner().advanceSeconds(IdleHint::kIdleSec - 0.5);
    EXPECT_EQ(hinted(h), std::vector<int>{});
    h.runner().advanceSeconds(1.0);
    EXPECT_EQ(hinted(h).size(), 3u);
}

// Touches that never reach the board stop it too: a booster armed, the pause
// dialog opened over the board.
TEST(IdleHint, BoosterAndPauseStopIt) {
    struct Case {
        const char* button;
    };
    for (const Case& c : {Case{"Booster_lollipop_1.png"}, Case{"OG_Game_StopBtn_1.png"}}) {
        SCOPED_TRACE(c.button);
        // The lollipop opens above 13 unlocked levels.
        BoardHarness h({oneChainLevel(), oneChainLevel()}, 7,
                       {{"Mode1_Level", 20}, {"TOOLNUM_1", 3}});
        h.open(kHintLevel, 0);
        h.runner().advanceSeconds(IdleHint::kIdleSec + 0.5);
        ASSERT_EQ(hinted(h).size(), 3u);
        h.tapButton(c.button);
        h.runner().advanceFrames(2);
        EXPECT_EQ(hinted(h), std::vector<int>{});
        expectAtRest(h, {33, 34, 42});
        h.runner().advanceSeconds(IdleHint::kIdleSec + 1);
        EXPECT_EQ(hinted(h), std::vector<int>{});
    }
}

// The board changing under a hint without a touch (here the reorder, as the
// booster or the no-moves check starts it) ends it the same way.
TEST(IdleHint, AReorderUnderItStopsIt) {
    BoardHarness h({oneChainLevel(), oneChainLevel()});
    h.open(kHintLevel, 0);
    h.runner().advanceSeconds(IdleHint::kIdleSec + IdleHint::kPulseSec * 0.5);
    ASSERT_EQ(hinted(h).size(), 3u);
    std::vector<grove::RefPtr<grove::Node>> fruits;
    for (int cell : hinted(h))
        fruits.emplace_back(h.board()->itemOf(cell));
    BoardFixture::gravity(*h.board()).reorderBoard();
    h.runner().advanceFrames(1);
    EXPECT_EQ(hinted(h), std::vector<int>{});
    for (const auto& fruit : fruits) {
        EXPECT_EQ(fruit->getActionByTag(tag(ActionTag::IdleHint)), nullptr);
        EXPECT_EQ(fruit->getScale(), 1.0f);
    }
}

TEST(IdleHint, NeverWithTheSwitchOffOnTheFirstLevelOrUnderATutorialTip) {
    struct Case {
        const char* name;
        int level;
        int switchValue;
        bool tip;
    };
    for (const Case& c :
         {Case{"switched off", kHintLevel, 0, false}, Case{"first level", 0, 1, false},
          Case{"first level with its tip", 0, 1, true},
          Case{"tip up on another level", kHintLevel, 1, true}}) {
        SCOPED_TRACE(c.name);
        Level level = oneChainLevel();
        if (c.tip) level.tips = "42,33,34";
        BoardHarness h({level, level}, 7, {{GlobalData::kIdleHintKey, c.switchValue}});
        h.open(c.level, 0);
        h.runner().advanceSeconds(3 * IdleHint::kIdleSec);
        EXPECT_EQ(hinted(h), std::vector<int>{});
        expectAtRest(h, {33, 34, 42});
        if (c.tip) {
            EXPECT_FALSE(h.dump()["board"]["tipPicture"].is_null());
        }
    }
}
