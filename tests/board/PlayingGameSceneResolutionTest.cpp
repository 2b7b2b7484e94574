// Releasing a chain: what bursts when, the points, praise and the end of the
// move, short chains, locks and covers, light markers, bombs counting down.

#include "board/BoardProbe.h"
#include "common/BoardEffects.h"
#include "common/BoardTags.h"
#include "tests/board/BoardTestSupport.h"

using namespace boardtest;

namespace {

// Rows 3 to 5 are kind 2 (a long snake for chains); the rest alternates so
// that nothing else joins.
Level resolutionLevel() {
    Level level;
    level.rows = {"1 3 1 3 1 3 1 3", "3 1 3 1 3 1 3 1", "1 3 1 3 1 3 1 3",
                  "2 2 2 2 2 2 2 2", "2 2 2 2 2 2 2 2", "2 2 2 2 2 2 2 2",
                  "1 3 1 3 1 3 1 3", "3 1 3 1 3 1 3 1", "1 3 1 3 1 3 1 3"};
    return level;
}

// The snake runs along row 3 from 24 to 31, steps straight down to 39 and comes back along row 4
// to 34. Its 14 cells touch one after the other, so a prefix of up to 14 can be drawn as one
// chain.
const std::vector<int> kSnake = {24, 25, 26, 27, 28, 29, 30, 31, 39, 38, 37, 36, 35, 34};

// Points of the k-th burst, counted from 1: bursts 1 to 4 give 10, 5 to 9 give 20, 10 to 14 give
// 30, and from 25 on the value stays at 60. A chain of 8 therefore makes 4 * 10 + 4 * 20 = 120.
int pointsFor(int k) {
    return 10 * (std::min(k / 5, 5) + 1);
}

// Searches the board's direct children by armature name and gives null when no praise is showing.
// The pointer is borrowed from the board, so use it before the clock runs on.
grove::Node* praiseNode(PlayingGameScene* b) {
    for (const auto& child : b->getChildren())
        if (BoardEffects::armatureNameOf(child.get()) == "dh_ziti") return child.get();
    return nullptr;
}

struct ReleaseCase {
    int length;
    // A literal checked next to the running sum of pointsFor: 12 fruits make 40 + 100 + 90 = 230.
    int totalPoints;
    int praiseAnimation; // -1 none
    const char* praiseSound;
};

class ReleaseTest : public ::testing::TestWithParam<ReleaseCase> {};

} // namespace

TEST_P(ReleaseTest, BurstsEveryTwelveHundredthsThenEndsTheMove) {
    const ReleaseCase& c = GetParam();
    BoardHarness h({resolutionLevel()});
    h.open();
    h.board()->unschedule("Check_Blank_Data"); // keep the blanks for counting
    std::vector<int> path(kSnake.begin(), kSnake.begin() + c.length);
    h.drawPath(path);
    h.sounds();
    h.lift();
    PlayingGameScene* b = h.board();
    EXPECT_EQ(b->model().movesLeft(), 19);
    EXPECT_EQ(BoardProbe(*b).statusPanel()->getMovesLeft(), 19);
    EXPECT_EQ(b->model().boardBusy(), 1);
    EXPECT_TRUE(h.chain().empty());

    int expected = 0;
    for (int k = 1; k <= c.length; ++k) {
        expected += pointsFor(k);
        // Burst k - 1 happens 0.12 s after burst k - 2: look half-way to the next.
        h.runner().advanceSeconds(k == 1 ? 0.06 : 0.12);
        EXPECT_EQ(b->model().score(), expected) << "after burst " << k;
        EXPECT_EQ(b->model().cell(path[k - 1]).state, 0) << "after burst " << k;
        if (k < c.length) {
            EXPECT_EQ(b->model().cell(path[k]).state, 1) << "before burst " << k + 1;
        }
    }
    EXPECT_EQ(b->model().score(), c.totalPoints);
    EXPECT_EQ(BoardProbe(*b).statusPanel()->getScoreTotal(), c.totalPoints);

    const double endSec = 0.15 * c.length + 0.1;
    const double now = 0.06 + 0.12 * (c.length - 1);
    h.runner().advanceSeconds(endSec - now - 0.03);
    EXPECT_EQ(b->model().boardBusy(), 1);
    EXPECT_EQ(praiseNode(b), nullptr);
    h.runner().advanceSeconds(0.06);
    EXPECT_EQ(b->model().boardBusy(), 0);
    EXPECT_EQ(b->model().chainCount(), 0);
    EXPECT_TRUE(b->isScheduled("CheckTargetOver"));
    grove::Node* praise = praiseNode(b);
    auto sounds = h.sounds();
    if (c.praiseAnimation < 0) {
        EXPECT_EQ(praise, nullptr);
    } else {
        ASSERT_NE(praise, nullptr);
        EXPECT_EQ(BoardEffects::playedAnimationOf(praise), c.praiseAnimation);
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), c.praiseSound), sounds.end());
    }
}

INSTANTIATE_TEST_SUITE_P(Chains, ReleaseTest,
                         ::testing::Values(ReleaseCase{3, 30, -1, ""},
                                           ReleaseCase{8, 120, 0, "Music/Great.mp3"},
                                           ReleaseCase{10, 170, 1, "Music/Cool.mp3"},
                                           ReleaseCase{12, 230, 2, "Music/Awesome.mp3"}),
                         [](const auto& info) {
                             return "length" + std::to_string(info.param.length);
                         });

TEST(ChainRelease, ChainOfTwoSpendsNoMoveAndIsUndone) {
    BoardHarness h({resolutionLevel()});
    h.open();
    h.drawPath({24, 25});
    h.lift();
    PlayingGameScene* b = h.board();
    EXPECT_EQ(b->model().movesLeft(), 20);
    EXPECT_EQ(b->model().chainCount(), 0);
    EXPECT_TRUE(h.chain().empty());
    EXPECT_EQ(b->model().spreadArmed(), 0);
    EXPECT_EQ(b->getChildByTag(boardTag(BoardTag::SegmentBase, 1)), nullptr);
    EXPECT_TRUE(b->isScheduled("SetStartDrop"));
    h.runner().advanceSeconds(0.3);
    for (int cell : {24, 25}) {
        grove::Node* fruit = b->itemOf(cell);
        ASSERT_NE(fruit, nullptr);
        EXPECT_EQ(b->model().cell(cell).state, 1);
        EXPECT_EQ(fruit->getChildByTag(tag(ItemTag::Highlight)), nullptr);
        EXPECT_EQ(fruit->getActionByTag(tag(ActionTag::Wobble)), nullptr);
        EXPECT_FLOAT_EQ(fruit->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(fruit->getScaleY(), 1.0f);
    }
    EXPECT_EQ(b->model().score(), 0);
    // The end-of-move step ran 0.1 s after the release and re-armed spreading.
    EXPECT_FALSE(b->isScheduled("SetStartDrop"));
    EXPECT_EQ(b->model().spreadArmed(), 1);
    EXPECT_TRUE(b->isScheduled("CheckTargetOver"));
}

TEST(ChainRelease, LocksAndCoversOnlyBreak) {
    Level locks;
    locks.rows = resolutionLevel().rows;
    locks.rows[3] = "8 8 8 2 2 2 2 2"; // locked kind 2
    Level covers = resolutionLevel();
    covers.fruitLock = 1;
    for (const Level& level : {locks, covers}) {
        BoardHarness h({level});
        h.open();
        h.drawPath({24, 25, 26});
        h.lift();
        h.runner().advanceSeconds(1.0);
        PlayingGameScene* b = h.board();
        EXPECT_EQ(b->model().score(), 0);
        EXPECT_EQ(b->model().movesLeft(), 19);
        for (int cell : {24, 25, 26}) {
            grove::Node* fruit = b->itemOf(cell);
            ASSERT_NE(fruit, nullptr) << cell;
            EXPECT_EQ(b->model().cell(cell).state, 1);
            EXPECT_EQ(fruit->getChildByTag(tag(ItemTag::Lock)), nullptr);
            EXPECT_EQ(fruit->getChildByTag(tag(ItemTag::Cover)), nullptr);
            EXPECT_EQ(fruit->getChildByTag(tag(ItemTag::Highlight)), nullptr);
            EXPECT_EQ(b->model().items().count(fruit), 1u);
        }
        // Broken free, they burst on the next chain.
        h.drawPath({24, 25, 26});
        h.lift();
        h.runner().advanceSeconds(0.5);
        EXPECT_EQ(b->model().score(), 30);
    }
}

TEST(ChainRelease, SeventhFruitGetsALightAndReleasesAFairy) {
    BoardHarness h({resolutionLevel(), resolutionLevel(), resolutionLevel()});
    h.open(2);
    std::vector<int> seven(kSnake.begin(), kSnake.begin() + 7);
    h.drawPath(seven);
    h.runner().advanceSeconds(0.1);
    PlayingGameScene* b = h.board();
    grove::Node* seventh = b->itemOf(30);
    const bool light15 = seventh->getChildByTag(tag(ItemTag::HorizontalLight)) != nullptr;
    const bool light25 = seventh->getChildByTag(tag(ItemTag::VerticalLight)) != nullptr;
    // Either direction may be drawn for the light, but a fruit gets exactly one of the two. The
    // direction found here decides which marker tag is looked for after the release.
    EXPECT_TRUE(light15 != light25);
    EXPECT_EQ(b->itemOf(29)->getChildByTag(tag(ItemTag::HorizontalLight)), nullptr);
    h.lift();
    // The seventh burst comes 6 * 0.12 = 0.72 s after the release; the extra 0.05 s gives the
    // fairy time to appear.
    h.runner().advanceSeconds(0.12 * 6 + 0.05);
    grove::Node* fairy = b->getChildByTag(
        markerTag(light15 ? LineDirection::Horizontal : LineDirection::Vertical, 0));
    ASSERT_NE(fairy, nullptr);
    const float y = fairy->getPositionY();
    h.runner().advanceSeconds(0.16);
    // The climb is checked just for a fairy that starts below 630.
    if (y < 630) {
        EXPECT_GT(fairy->getPositionY(), y);
    }
}

// What a chain earned does not hang on the 0.08 s tick's phase: a chain of
// seven lifted right after its seventh fruit (as the harness's chain, or a fast
// swipe, does) still lights that fruit and releases its fairy, at every phase.
TEST(ChainRelease, AChainLiftedRightAfterItsSeventhFruitStillReleasesItsFairy) {
    for (int extraFrames = 0; extraFrames <= 5; ++extraFrames) {
        SCOPED_TRACE("extra frames before the chain: " + std::to_string(extraFrames));
        BoardHarness h({resolutionLevel(), resolutionLevel(), resolutionLevel()});
        h.open(2);
        h.runner().advanceFrames(extraFrames);
        std::vector<int> seven(kSnake.begin(), kSnake.begin() + 7);
        h.drawPath(seven);
        h.lift();
        PlayingGameScene* b = h.board();
        bool fairy = false;
        for (int frame = 0; frame < 90 && !fairy; ++frame) {
            h.runner().advanceFrames(1);
            fairy = b->getChildByTag(markerTag(LineDirection::Horizontal, 0)) ||
                    b->getChildByTag(markerTag(LineDirection::Vertical, 0));
        }
        EXPECT_TRUE(fairy);
    }
}

TEST(ChainRelease, NoLightsOnTheFirstTwoLevels) {
    BoardHarness h({resolutionLevel(), resolutionLevel()});
    h.open(1);
    std::vector<int> seven(kSnake.begin(), kSnake.begin() + 7);
    h.drawPath(seven);
    h.runner().advanceSeconds(0.1);
    EXPECT_EQ(h.board()->itemOf(30)->getChildByTag(tag(ItemTag::HorizontalLight)), nullptr);
    EXPECT_EQ(h.board()->itemOf(30)->getChildByTag(tag(ItemTag::VerticalLight)), nullptr);
}

TEST(ChainRelease, LastMoveSwitchesTouchOffAtRelease) {
    Level level = resolutionLevel();
    level.moves = 1;
    BoardHarness h({level});
    h.open();
    h.drawPath({24, 25, 26});
    h.lift();
    EXPECT_EQ(h.board()->model().movesLeft(), 0);
    EXPECT_FALSE(h.board()->isTouchEnabled());
    EXPECT_EQ(h.board()->model().cell(26).state, 1); // the bursts are still to come
}

TEST(ChainRelease, BombsCountDownOnlyInMovesThatBurst) {
    Level level = resolutionLevel();
    level.bomb = 1;
    BoardHarness h({level});
    h.open();
    PlayingGameScene* b = h.board();
    const int before = b->model().bombCountdown(0);
    ASSERT_GE(before, 15);
    h.drawPath({24, 25});
    h.lift();
    h.runner().advanceSeconds(0.3);
    EXPECT_EQ(b->model().bombCountdown(0), before);
    h.drawPath({24, 25, 26});
    h.lift();
    h.runner().advanceSeconds(0.15 * 3 + 0.15);
    EXPECT_EQ(b->model().bombCountdown(0), before - 1);
    EXPECT_NE(b->itemOf(0)->getChildByTag(tag(ItemTag::BombNumber)), nullptr);
}
