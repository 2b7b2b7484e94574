// Refilling the board one item per pass, blanks under fixed obstacles,
// bombs falling with their countdown, the possible-move check and the reorder.

#include "common/BoardTags.h"
#include "tests/board/BoardFixture.h"
#include "tests/board/BoardTestSupport.h"

#include "app/AppDelegate.h"
#include "board/BoardHarness.h"
#include "common/ItemKind.h"
#include "engine/actions/Actions.h"
#include "engine/harness/Script.h"
#include "record/GlobalData.h"

#include <fstream>
#include <map>
#include <sstream>

using namespace boardtest;

namespace {

// Column 0 from the top: five kind-3 fruits, a kind-4 fruit, three kind-1
// fruits to burst; other columns alternate 5 and 6 so nothing joins them.
Level columnLevel(const std::string& aboveChain = "4") {
    Level level;
    for (int r = 0; r < 9; ++r) {
        std::string first = r < 5 ? "3" : r == 5 ? aboveChain : "1";
        std::string row = first;
        for (int c = 1; c < 8; ++c)
            row += (r + c) % 2 ? " 5" : " 6";
        level.rows.push_back(row);
    }
    return level;
}

// Releases the bottom three of column 0 and waits for the end of the move,
// with the gravity pass left to the test.
void burstBottomOfColumnZero(BoardHarness& h) {
    h.board()->unschedule("Check_Blank_Data");
    h.drawPath({48, 56, 64});
    h.lift();
    h.runner().advanceSeconds(0.15 * 3 + 0.15);
    ASSERT_EQ(h.board()->model().boardBusy(), 0);
    ASSERT_EQ(h.board()->model().boardSettled(), 0);
}

int blanks(PlayingGameScene* b) {
    int n = 0;
    for (const CellRecord& c : b->model().cells())
        n += c.state == 0;
    return n;
}

// No fruit has a same-kind neighbour: four kinds in 2 x 2 blocks. Code 7 is a
// locked kind-1 fruit.
Level noMoveLevel() {
    Level level;
    for (int r = 0; r < 9; ++r) {
        std::string row;
        for (int c = 0; c < 8; ++c) {
            int kind = 1 + (r % 2) * 2 + (c % 2);
            std::string token = std::to_string(kind);
            if (kind == 1 && (r + c) % 4 == 0) token = "7";
            row += (c ? " " : "") + token;
        }
        level.rows.push_back(row);
    }
    level.bomb = 1;
    return level;
}

} // namespace

TEST(GravityPass, MovesOrCreatesOneItemPerPass) {
    BoardHarness h({columnLevel()});
    h.open();
    burstBottomOfColumnZero(h);
    PlayingGameScene* b = h.board();
    grove::Node* fromRow5 = b->model().cell(40).sprite;
    std::map<int, grove::Node*> before;
    for (int pass = 1; pass <= 9; ++pass) {
        for (int c = 0; c < 72; ++c)
            before[c] = b->model().cell(c).sprite;
        BoardFixture::gravity(*b).gravityPass(0.07f);
        int changedFilled = 0;
        for (int c = 0; c < 72; ++c)
            if (b->model().cell(c).sprite != before[c] && b->model().cell(c).sprite)
                ++changedFilled;
        EXPECT_EQ(changedFilled, 1) << "pass " << pass;
        EXPECT_EQ(b->model().boardSettled(), 0) << "pass " << pass;
        if (pass == 1) {
            EXPECT_EQ(b->model().cell(64).sprite, fromRow5);
            EXPECT_EQ(b->model().cell(64).kind, 4);
            EXPECT_EQ(b->model().cell(40).state, 0);
            EXPECT_EQ(fromRow5->getTag(), 64);
        }
        // Passes 7 to 9 create fruits that enter straight into rows 2, 1, 0.
        if (pass >= 7) {
            EXPECT_EQ(b->model().cell(8 * (9 - pass)).state, 1) << "pass " << pass;
        }
    }
    EXPECT_EQ(blanks(b), 0);
    BoardFixture::gravity(*b).gravityPass(0.07f);
    EXPECT_EQ(b->model().boardSettled(), 1);
    // New fruits come from the level's kinds and fade in.
    grove::Node* fresh = b->model().cell(0).sprite;
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(b->model().items().count(fresh), 1u);
    const int kind = b->model().cell(0).kind;
    EXPECT_NE(std::find(b->model().levelKinds().begin(), b->model().levelKinds().end(), kind),
              b->model().levelKinds().end());
    h.runner().advanceSeconds(0.5);
    EXPECT_EQ(fresh->getOpacity(), 255);
    EXPECT_EQ(fresh->getPosition(), b->cellPosition(0));
}

TEST(GravityPass, WaitsForAFallingItem) {
    BoardHarness h({columnLevel()});
    h.open();
    burstBottomOfColumnZero(h);
    PlayingGameScene* b = h.board();
    BoardFixture::gravity(*b).gravityPass(0.07f); // row 5 falls to row 8
    // Shortcut the next pass onto the falling item: cell 56 looks up through
    // 48, 40 (blank) to 32; make 32 the one still falling.
    b->model()
        .cell(32)
        .sprite->runAction(grove::DelayTime::create(1.0f))
        ->setTag(tag(ActionTag::Fall));
    const int blanksBefore = blanks(b);
    BoardFixture::gravity(*b).gravityPass(0.07f);
    EXPECT_EQ(blanks(b), blanksBefore);
}

TEST(GravityPass, BlanksUnderAFixedObstacleStayAndSettle) {
    // A stone and a locked fruit (code 10: kind 4 under a lock) both hold. The
    // stone is one that no hit breaks, since the chain bursts right under it.
    const std::pair<std::string, int> blockers[] = {{"-8", -8}, {"10", 4}};
    for (const auto& [code, kind] : blockers) {
        BoardHarness h({columnLevel(code)});
        h.open();
        burstBottomOfColumnZero(h);
        PlayingGameScene* b = h.board();
        grove::Node* blocker = b->model().cell(40).sprite;
        for (int pass = 0; pass < 3; ++pass)
            BoardFixture::gravity(*b).gravityPass(0.07f);
        EXPECT_EQ(b->model().boardSettled(), 1) << code;
        for (int cell : {48, 56, 64})
            EXPECT_EQ(b->model().cell(cell).state, 0) << code << " cell " << cell;
        EXPECT_EQ(b->model().cell(40).kind, kind) << code;
        EXPECT_EQ(b->model().cell(40).sprite, blocker) << code;
    }
}

TEST(GravityPass, BombFallsWithItsCountdown) {
    Level level = columnLevel();
    level.bomb = 1;
    BoardHarness h({level});
    h.open();
    burstBottomOfColumnZero(h);
    PlayingGameScene* b = h.board();
    const int countdown = b->model().bombCountdown(40);
    ASSERT_GE(countdown, 14);
    BoardFixture::gravity(*b).gravityPass(0.07f);
    EXPECT_EQ(b->model().bombCountdown(64), countdown);
    EXPECT_EQ(b->model().bombCountdown(40), -1);
    EXPECT_NE(b->model().cell(64).sprite->getChildByTag(tag(ItemTag::BombNumber)), nullptr);
}

TEST(GravityPass, RefillRunsByItselfUntilSettled) {
    BoardHarness h({columnLevel()});
    h.open();
    h.drawPath({48, 56, 64});
    h.lift();
    h.runner().advanceSeconds(0.6 + 9 * 0.07 + 0.5);
    PlayingGameScene* b = h.board();
    EXPECT_EQ(blanks(b), 0);
    EXPECT_EQ(b->model().boardSettled(), 1);
    EXPECT_EQ(h.dump()["board"]["boardSettled"], 1);
}

TEST(PossibleMoves, BoardWithAMoveIsLeftAlone) {
    BoardHarness h({columnLevel()});
    h.open();
    h.runner().advanceSeconds(3.1);
    EXPECT_EQ(h.board()->getChildByTag(tag(BoardTag::Caption)), nullptr);
    EXPECT_TRUE(h.board()->isScheduled("Switch_Check_Blank"));
}

TEST(PossibleMoves, BoardWithoutMovesIsReDealtKeepingLocksAndBombNumbers) {
    BoardHarness h({noMoveLevel()});
    h.open();
    PlayingGameScene* b = h.board();
    std::array<int, 72> countdowns{};
    std::array<bool, 72> locked{};
    for (int c = 0; c < 72; ++c)
        countdowns[c] = b->model().bombCountdown(c);
    for (int c = 0; c < 72; ++c)
        locked[c] = b->itemOf(c)->getChildByTag(tag(ItemTag::Lock)) != nullptr;
    ASSERT_TRUE(std::count(locked.begin(), locked.end(), true) > 0);

    h.runner().advanceSeconds(3.0);
    ASSERT_NE(b->getChildByTag(tag(BoardTag::Caption)), nullptr);
    ASSERT_NE(b->getChildByTag(tag(BoardTag::Spinner)), nullptr);
    EXPECT_FALSE(b->isScheduled("Switch_Check_Blank"));
    h.runner().advanceSeconds(0.5);
    for (int c = 0; c < 72; ++c) {
        grove::Node* fruit = b->itemOf(c);
        ASSERT_NE(fruit, nullptr) << c;
        EXPECT_EQ(b->model().cell(c).sprite, fruit);
        EXPECT_EQ(fruit->getChildByTag(tag(ItemTag::Lock)) != nullptr, locked[c]) << c;
        EXPECT_EQ(b->model().bombCountdown(c), countdowns[c]) << c;
        EXPECT_EQ(fruit->getChildByTag(tag(ItemTag::BombNumber)) != nullptr, countdowns[c] > 0)
            << c;
        EXPECT_EQ(b->model().items().find(fruit)->second.kind, b->model().cell(c).kind);
        EXPECT_EQ(fruit->getPosition(), grove::Vec2(240, 400));
    }
    h.runner().advanceSeconds(2.0);
    EXPECT_EQ(b->getChildByTag(tag(BoardTag::Caption)), nullptr);
    EXPECT_TRUE(b->isScheduled("Switch_Check_Blank"));
    for (int c = 0; c < 72; ++c)
        EXPECT_EQ(b->itemOf(c)->getPosition(), b->cellPosition(c)) << c;
}

namespace {

// A red monster above a portal cell at the bottom of column 0.
Level portalLevel(const std::string& targets) {
    Level level = columnLevel();
    level.rows[7] = "15" + level.rows[7].substr(1);
    level.rows[8] = "1/2 1 1" + level.rows[8].substr(5);
    level.targets = targets;
    return level;
}

} // namespace

TEST(RedMonster, LeavesThroughThePortalItLandsOn) {
    for (const std::string targets : {"1,30", "15,1"}) {
        BoardHarness h({portalLevel(targets)});
        h.open();
        PlayingGameScene* b = h.board();
        ASSERT_EQ(b->model().cell(56).kind, 15);
        ASSERT_EQ(b->model().cell(64).layer, 2);
        grove::RefPtr<grove::Node> monster = b->itemOf(56);
        h.drawPath({64, 65, 66});
        h.lift();
        // End of the move, then the first pass drops the monster onto the
        // portal; it leaves as it lands.
        h.runner().advanceSeconds(0.15 * 3 + 0.1 + 0.1 + 0.6);
        EXPECT_FALSE(b->model().cell(64).kind == 15 && b->itemOf(64) == monster.get()) << targets;
        if (targets == "1,30") {
            EXPECT_EQ(monster->getTag(), tag(BoardTag::Detached)) << "fades off the cell's tag";
        } else {
            EXPECT_EQ(monster->getParent(), nullptr) << "replaced by the flying monster";
        }
        h.runner().advanceSeconds(3.0);
        EXPECT_EQ(monster->getParent(), nullptr) << targets;
        EXPECT_EQ(b->model().cell(64).state, 1) << targets;
        EXPECT_NE(b->model().cell(64).kind, 15) << targets;
    }
}

TEST(PossibleMoves, TooFewFruitsForAnyChainLoseTheLevelInsteadOfWaiting) {
    Level level;
    level.rows = {"1 2 3", "4 5 6"}; // six fruits, no two alike
    BoardHarness h({level});
    h.open();
    PlayingGameScene* b = h.board();
    ASSERT_GT(b->model().movesLeft(), 0);
    h.runner().advanceSeconds(3.1);
    EXPECT_EQ(b->getChildByTag(tag(BoardTag::Caption)), nullptr) << "no re-deal of six fruits";
    EXPECT_EQ(b->model().gameOver(), 1);
    EXPECT_EQ(GlobalData::instance()->getFailType(), 1);
    h.runner().advanceSeconds(3.0);
    EXPECT_TRUE(h.dump()["dialogs"].dump().find("RelifeTimeLayer") != std::string::npos)
        << h.dump()["dialogs"].dump();
}

TEST(PossibleMoves, DealAfterDealWithoutAChainLosesTheLevelAfterTheThird) {
    // Eight fruits, one a column, each cut off from the next by a column of
    // holes: no deal can put three alike side by side.
    Level level;
    level.rows = {"1 x 2 x 3 x 4 x", "x x x x x x x x", "5 x 6 x 1 x 2 x"};
    BoardHarness h({level});
    h.open();
    PlayingGameScene* b = h.board();
    for (int deal = 1; deal <= 3; ++deal) {
        h.runner().advanceSeconds(3.05);
        ASSERT_NE(b->getChildByTag(tag(BoardTag::Caption)), nullptr) << "deal " << deal;
        EXPECT_EQ(b->model().gameOver(), 0);
        h.runner().advanceSeconds(2.5);
    }
    h.runner().advanceSeconds(3.05);
    EXPECT_EQ(b->getChildByTag(tag(BoardTag::Caption)), nullptr) << "no fourth deal";
    EXPECT_EQ(b->model().gameOver(), 1);
}

namespace {

// The board of a level file of the fixtures, with the game's screens and hooks.
class FixtureLevels : public testsupport::GameRunner {
  public:
    FixtureLevels(const std::string& levels, long seed)
        : GameRunner(boardtest::optionsFor(levels, seed)) {
        GlobalData::instance()->loadPlayerData();
        AppDelegate::registerScreens();
        orchard::installBoardHooks(runner_.hooks());
    }
};

} // namespace

// A reorder flies every fruit back to its cell while new fruits may still be
// falling into cells the last chain emptied: the fall and the fly-back must
// not add up. (Replayed bot run: two fruits ended 66 and 134 points below
// their cells once the board said it had settled, and stayed there.)
TEST(BoardReorder, FruitsFallingWhileTheBoardFliesBackEndOnTheirCells) {
    FixtureLevels game(ORCHARD_SOURCE_DIR "/tests/fixtures/levels/before-retune.plist", 46);
    std::ifstream script(ORCHARD_SOURCE_DIR "/tests/fixtures/levels/reorder-refill-125-46.script");
    ASSERT_TRUE(script.is_open());
    std::ostringstream out, err;
    ASSERT_EQ(grove::Script::run(
                  script, game.runner(), [] { return true; }, out, err),
              0)
        << err.str();
    PlayingGameScene* board = PlayingGameScene::running();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(board->model().boardSettled());
    for (int cell = 0; cell < PlayingGameScene::kCellCount; ++cell) {
        const auto& record = board->model().cell(cell);
        if (record.state != 1 || !record.sprite || isMonster(record.kind)) continue;
        const grove::Vec2 at = record.sprite->getPosition();
        EXPECT_NEAR(at.x, record.x, 1.0) << "cell " << cell;
        EXPECT_NEAR(at.y, record.y, 1.0) << "cell " << cell;
    }
}
