// A lost level: the continue offers, what each continue grants, and the end
// of the level when an offer is declined. The failures are set up as the end
// check leaves them (gameOver, fail type) before the board's continue step.

#include "board/BoardProbe.h"
#include "engine/ui/Menu.h"
#include "tests/board/BoardFixture.h"
#include "tests/level/LevelDialogTestSupport.h"
#include <algorithm>

using namespace leveltest;

using Names = std::vector<std::string>;

TEST(CoinContinue, ShortCoinsOpenTheShopWhoseReturnComesBackToTheOffer) {
    LevelHarness h({plainLevel()}, 7, {{"m_iQianBi", 39}});
    h.service("video-ready", "0");
    h.open();
    PlayingGameScene* b = h.board();
    const int moves = b->model().movesLeft();
    h.fail(1);
    EXPECT_EQ(h.dialogs(), Names{"RelifeTimeLayer"});
    nlohmann::json offer = h.dump()["RelifeTimeLayer"];
    EXPECT_EQ(offer["tier"], 1);
    EXPECT_EQ(offer["price"], 40);
    EXPECT_EQ(offer["coins"], 39);
    EXPECT_EQ(BoardProbe(*b).continueTier(), 1);
    EXPECT_EQ(GlobalData::instance()->getContinueTier(), 1);

    // 39 coins: the shop opens over the offer and nothing is spent.
    ASSERT_TRUE(h.press("Continue_BuyBtn_0.png"));
    h.runner().advanceSeconds(0.5);
    EXPECT_EQ(h.dialogs(), (Names{"RelifeTimeLayer", "ShopBuyLayer"}));
    EXPECT_EQ(GlobalData::instance()->getWindowType(), 4);
    EXPECT_EQ(h.stored("m_iQianBi"), 39);
    EXPECT_EQ(b->model().gameOver(), 1);

    // The shop sells one coin; closing it shows the new purse on the offer.
    GlobalData::instance()->setTotalCoin(1);
    ASSERT_TRUE(h.press("OG_CloseBtn_1.png")); // the shop's, top-most first
    h.runner().advanceSeconds(0.5);
    EXPECT_EQ(h.dialogs(), Names{"RelifeTimeLayer"});
    EXPECT_EQ(h.dump()["RelifeTimeLayer"]["coins"], 40);

    // 40 coins: paid at once, and play resumes with 5 more moves.
    ASSERT_TRUE(h.press("Continue_BuyBtn_0.png"));
    EXPECT_EQ(h.stored("m_iQianBi"), 0);
    h.runner().advanceSeconds(0.7);
    EXPECT_EQ(h.dialogs(), Names{});
    EXPECT_EQ(b->model().movesLeft(), moves + 5);
    EXPECT_EQ(BoardProbe(*b).statusPanel()->getMovesLeft(), moves + 5);
    EXPECT_EQ(GlobalData::instance()->getTotalCoin(), 0);
    EXPECT_EQ(b->model().gameOver(), 0);
    EXPECT_EQ(BoardProbe(*b).moveOutRecheck(), 0);
    EXPECT_TRUE(b->isTouchEnabled());
    EXPECT_TRUE(b->isScheduled("Check_Fruit_Cut"));
}

// Once paid, nothing on the offer can pay again or decline.
TEST(CoinContinue, BuyingTwiceInARowPaysOnce) {
    LevelHarness h({plainLevel()}, 7, {{"m_iQianBi", 100}});
    h.service("video-ready", "0");
    h.open();
    h.fail(1);
    ASSERT_TRUE(h.press("Continue_BuyBtn_0.png"));
    h.press("Continue_BuyBtn_0.png");
    h.press("OG_CloseBtn_1.png");
    h.runner().backKey();
    h.runner().advanceSeconds(0.7);
    EXPECT_EQ(GlobalData::instance()->getTotalCoin(), 60);
    EXPECT_EQ(h.board()->model().gameOver(), 0);
    EXPECT_EQ(h.dialogs(), Names{});
}

TEST(CoinContinue, EachFailureOffersTheNextTierAndTheSixthTier5Again) {
    struct Step {
        int tier, price, moves, lollipops, rainbows;
    };
    const Step steps[] = {{1, 40, 5, 0, 0},  {2, 80, 5, 0, 0},  {3, 150, 8, 2, 0},
                          {4, 220, 8, 2, 2}, {5, 300, 8, 2, 4}, {5, 300, 8, 2, 6}};
    LevelHarness h({plainLevel()}, 7, {{"m_iQianBi", 1090}});
    h.service("video-ready", "0");
    h.open();
    PlayingGameScene* b = h.board();
    int coins = 1090;
    for (const Step& step : steps) {
        SCOPED_TRACE("tier " + std::to_string(step.tier));
        const int moves = b->model().movesLeft();
        h.fail(1);
        const nlohmann::json offer = h.dump()["RelifeTimeLayer"];
        ASSERT_FALSE(offer.is_null());
        EXPECT_EQ(offer["tier"], step.tier);
        EXPECT_EQ(offer["price"], step.price);
        ASSERT_TRUE(h.press("Continue_BuyBtn_0.png"));
        h.runner().advanceSeconds(0.7);
        coins -= step.price;
        EXPECT_EQ(h.stored("m_iQianBi"), coins);
        EXPECT_EQ(b->model().movesLeft(), moves + step.moves);
        EXPECT_EQ(h.stored("TOOLNUM_1"), step.lollipops == 0 ? -1 : step.lollipops);
        EXPECT_EQ(BoardProbe(*b).toolCounts()[1], step.rainbows);
        EXPECT_EQ(GlobalData::instance()->getToolNum(2), step.rainbows);
        EXPECT_EQ(BoardProbe(*b).statusPanel()->getToolCount(2), step.rainbows);
        EXPECT_EQ(b->model().gameOver(), 0);
    }
    EXPECT_EQ(coins, 0);
}

// The boosters a continue buys are saved with its price when it is paid, not
// when play resumes, so a kill in between cannot keep the price alone; and
// they are granted once.
TEST(CoinContinue, ThePriceAndTheBoostersItBuysAreSavedTogether) {
    struct Case {
        int failType, tier, price;
        const char* key;
        int before, after;
    };
    const Case cases[] = {{1, 3, 150, "TOOLNUM_1", 0, 2},
                          {0, 4, 220, "TOOLNUM_2", 3, 5},
                          // The spreading-cube continue grants no boosters.
                          {2, 3, 150, "TOOLNUM_1", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " tier " + std::to_string(c.tier));
        LevelHarness h({plainLevel()}, 7, {{"m_iQianBi", 500}, {c.key, c.before}});
        h.service("video-ready", "0");
        h.open();
        PlayingGameScene* b = h.board();
        BoardFixture::continueOffers(*b).setTier(c.tier - 1);
        h.fail(c.failType);
        ASSERT_EQ(h.dump()["RelifeTimeLayer"]["tier"], c.tier);
        ASSERT_TRUE(h.press("Continue_BuyBtn_0.png"));
        EXPECT_EQ(h.stored("m_iQianBi"), 500 - c.price);
        EXPECT_EQ(h.stored(c.key), c.after);
        h.runner().advanceSeconds(0.7);
        EXPECT_EQ(h.dialogs(), Names{});
        EXPECT_EQ(h.stored(c.key), c.after);
        const int booster = c.key[8] - '0';
        EXPECT_EQ(GlobalData::instance()->getToolNum(booster), c.after);
        if (c.failType != 2) {
            EXPECT_EQ(BoardProbe(*b).toolCounts()[booster - 1], c.after);
        }
    }
}

TEST(CoinContinue, ClosingEndsTheLevelAsLost) {
    LevelHarness h({plainLevel()}, 7, {{"m_iQianBi", 500}});
    h.service("video-ready", "0");
    h.open();
    h.fail(1);
    ASSERT_TRUE(h.press("OG_CloseBtn_1.png"));
    h.runner().advanceSeconds(0.6);
    EXPECT_EQ(h.dialogs(), Names{"CompleteGameLayer"});
    EXPECT_EQ(h.dump()["CompleteGameLayer"]["win"], false);
    EXPECT_EQ(GlobalData::instance()->getTotalCoin(), 500);
    EXPECT_EQ(h.board()->model().gameOver(), 1);
}

// The video continue after each kind of failure: out of moves gets 3 moves,
// a bomb none; both wind the bombs about to explode back to 5.
struct VideoCase {
    const char* name;
    int failType;
    int movesAdded;
};
void PrintTo(const VideoCase& c, std::ostream* os) {
    *os << c.name;
}

class VideoContinue : public ::testing::TestWithParam<VideoCase> {};

TEST_P(VideoContinue, GrantsItsMovesAndResetsBombsAt1To4) {
    const VideoCase& c = GetParam();
    LevelHarness h({plainLevel()});
    h.service("video-ready", "1");
    h.service("video-result", "1");
    h.open();
    PlayingGameScene* b = h.board();
    b->model().bombCountdown(0) = 1;
    b->model().bombCountdown(1) = 4;
    b->model().bombCountdown(2) = 5;
    b->model().bombCountdown(3) = 7;
    const int moves = b->model().movesLeft();
    h.fail(c.failType);
    EXPECT_EQ(h.dialogs(), Names{"WatchAdLayer"});
    EXPECT_EQ(h.dump()["WatchAdLayer"]["failType"], c.failType);
    EXPECT_EQ(BoardProbe(*b).continueTier(), 0);
    ASSERT_TRUE(h.press("OG_VideoAd_WatchBtn_1.png"));
    EXPECT_TRUE(h.called("PlayVideoAD()"));
    h.runner().advanceSeconds(1.0);
    EXPECT_EQ(h.dialogs(), Names{});
    EXPECT_EQ(b->model().movesLeft(), moves + c.movesAdded);
    EXPECT_EQ(b->model().bombCountdown(0), 5);
    EXPECT_EQ(b->model().bombCountdown(1), 5);
    EXPECT_EQ(b->model().bombCountdown(2), 5);
    EXPECT_EQ(b->model().bombCountdown(3), 7);
    EXPECT_EQ(b->model().gameOver(), 0);
    EXPECT_TRUE(b->isTouchEnabled());

    // The next failure goes on to the coin offer at tier 1.
    h.fail(c.failType);
    EXPECT_EQ(h.dialogs(), Names{"RelifeTimeLayer"});
    EXPECT_EQ(h.dump()["RelifeTimeLayer"]["tier"], 1);
}

INSTANTIATE_TEST_SUITE_P(Failures, VideoContinue,
                         ::testing::Values(VideoCase{"OutOfMoves", 1, 3}, VideoCase{"Bomb", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Declining the video offer, by its close button, the back key or by
// closing the video early, moves on to the coin offer at tier 1.
enum class Decline { CloseButton, BackKey, VideoClosedEarly };

class VideoDeclined : public ::testing::TestWithParam<Decline> {};

TEST_P(VideoDeclined, OffersTheCoinContinueAtTier1) {
    LevelHarness h({plainLevel()});
    h.service("video-ready", "1");
    h.service("video-result", "2");
    h.open();
    const int moves = h.board()->model().movesLeft();
    h.fail(1);
    switch (GetParam()) {
    case Decline::CloseButton:
        ASSERT_TRUE(h.press("OG_CloseBtn_1.png"));
        break;
    case Decline::BackKey:
        h.runner().backKey();
        break;
    case Decline::VideoClosedEarly:
        ASSERT_TRUE(h.press("OG_VideoAd_WatchBtn_1.png"));
        break;
    }
    h.runner().advanceSeconds(1.2);
    EXPECT_EQ(h.dialogs(), Names{"RelifeTimeLayer"});
    const nlohmann::json offer = h.dump()["RelifeTimeLayer"];
    EXPECT_EQ(offer["tier"], 1);
    EXPECT_EQ(offer["price"], 40);
    EXPECT_EQ(h.board()->model().movesLeft(), moves);
    EXPECT_EQ(h.board()->model().gameOver(), 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, VideoDeclined,
                         ::testing::Values(Decline::CloseButton, Decline::BackKey,
                                           Decline::VideoClosedEarly),
                         [](const auto& info) {
                             switch (info.param) {
                             case Decline::CloseButton:
                                 return std::string("CloseButton");
                             case Decline::BackKey:
                                 return std::string("BackKey");
                             default:
                                 return std::string("VideoClosedEarly");
                             }
                         });

TEST(CubeFailure, WithoutAVideoEndsTheLevelAtOnce) {
    LevelHarness h({plainLevel()}, 7, {{"m_iQianBi", 500}});
    h.service("video-ready", "0");
    h.open();
    h.fail(2);
    EXPECT_EQ(h.dialogs(), Names{"CompleteGameLayer"});
    EXPECT_EQ(h.dump()["CompleteGameLayer"]["win"], false);
    EXPECT_EQ(BoardProbe(*h.board()).continueTier(), -1);
}

TEST(CubeFailure, ClosingTheVideoOfferEndsTheLevelAndWatchingPutsACubeBack) {
    {
        LevelHarness h({plainLevel()});
        h.service("video-ready", "1");
        h.open();
        h.fail(2);
        EXPECT_EQ(h.dialogs(), Names{"WatchAdLayer"});
        ASSERT_TRUE(h.press("OG_CloseBtn_1.png"));
        h.runner().advanceSeconds(0.6);
        EXPECT_EQ(h.dialogs(), Names{"CompleteGameLayer"});
    }
    {
        LevelHarness h({plainLevel()});
        h.service("video-ready", "1");
        h.service("video-result", "1");
        h.open();
        PlayingGameScene* b = h.board();
        const int moves = b->model().movesLeft();
        h.fail(2);
        ASSERT_TRUE(h.press("OG_VideoAd_WatchBtn_1.png"));
        h.runner().advanceSeconds(1.0);
        EXPECT_EQ(h.dialogs(), Names{});
        EXPECT_EQ(b->model().movesLeft(), moves);
        EXPECT_TRUE(BoardProbe(*b).toolMenu()->isEnabled());
        EXPECT_EQ(b->model().gameOver(), 0);
        // Every later cube failure is offered the video again.
        h.fail(2);
        EXPECT_EQ(h.dialogs(), Names{"WatchAdLayer"});
    }
}

// A loss decided under the booster purchase dialog (six fruits, no chain,
// moves left) must stay decided when the dialog closes: handed back, the
// board decided it again under the offer and opened a second one over it
// (deep monkey run, seed 4, level 400).
TEST(CoinContinue, ALossDecidedUnderTheBoosterPurchaseIsOfferedOnce) {
    Level level;
    level.rows = {"1 2 3", "4 5 6"};
    LevelHarness h({level}, 4, {{"m_iQianBi", 500}, {"Mode1_Level", 30}, {"TOOLNUM_1", 0}});
    h.service("video-ready", "0");
    h.open();
    PlayingGameScene* b = h.board();
    ASSERT_EQ(h.runner().tap({145, 90}), ""); // the lollipop, none left
    h.runner().advanceSeconds(3.3);
    ASSERT_EQ(h.dialogs(), Names{"ToolBuyLayer"});
    ASSERT_EQ(b->model().gameOver(), 1) << "decided under the dialog";

    ASSERT_TRUE(h.press("OG_CloseBtn_1.png"));
    h.runner().advanceSeconds(0.5);
    ASSERT_EQ(h.dialogs(), Names{});
    EXPECT_EQ(b->model().gameOver(), 1);
    EXPECT_FALSE(b->isTouchEnabled()) << "no chains on a lost board";

    // The offer opens once and stays alone for as long as it is open.
    for (int step = 0; step < 100; ++step) {
        h.runner().advanceSeconds(0.1);
        const Names open = h.dialogs();
        ASSERT_LE(std::count(open.begin(), open.end(), "RelifeTimeLayer"), 1) << step;
    }
    EXPECT_EQ(h.dialogs(), Names{"RelifeTimeLayer"});

    // Bought: play comes back with the tier's moves, and the board, still
    // without a chain, decides the loss once more with the next tier.
    ASSERT_TRUE(h.press("Continue_BuyBtn_0.png"));
    h.runner().advanceSeconds(0.7);
    EXPECT_EQ(b->model().gameOver(), 0);
    EXPECT_TRUE(b->isTouchEnabled());
    h.runner().advanceSeconds(10);
    EXPECT_EQ(h.dialogs(), Names{"RelifeTimeLayer"});
    EXPECT_EQ(h.dump()["RelifeTimeLayer"]["tier"], 2);
}
