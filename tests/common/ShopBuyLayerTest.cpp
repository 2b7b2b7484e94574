// The coin shop opened from the level map, its packs bought in the phone
// edition (--show-ads) with scripted store answers: the packs paid as coin
// flights, close ignored while pieces fly, failed and pending purchases, a
// purchase completing after the shop closed; and the video coins offered for
// doubling (the desktop edition's bonus clip).

#include "common/ShopBuyLayer.h"
#include "meta/LevelChooseLayer.h"
#include "tests/meta/ShopTestSupport.h"

#include <gtest/gtest.h>

namespace {

using shoptest::ShopGame;

constexpr const char* kShopButton = "CoinShop_Open_0.png";
constexpr const char* kClose = "OG_CloseBtn_1.png";

class ShopBuyLayerTest : public ::testing::Test {
  protected:
    // The packs' tests buy through the phone edition's store; the video
    // coins are the same in both editions (a bonus clip on the desktop).
    void openShop(std::vector<std::pair<std::string, int>> stored = {}, bool phone = true) {
        if (phone) game.phoneEdition();
        game.openMap(std::move(stored));
        game.press(kShopButton);
        ASSERT_EQ(game.dialogs(), nlohmann::json::array({"ShopBuyLayer"}));
        game.services();
    }
    nlohmann::json shop() { return game.runner().dump()["ShopBuyLayer"]; }
    ShopGame game;
};

TEST_F(ShopBuyLayerTest, EachPackFliesItsPiecesAndAddsExactlyItsCoins) {
    struct Case {
        const char* button;
        int item, coins, pieces, pieceValue;
    };
    const Case cases[] = {
        {"CoinShop_Btn2_0.png", 1, 100, 10, 10},
        {"CoinShop_Btn3_0.png", 2, 600, 10, 60},
        {"CoinShop_Btn4_0.png", 3, 1300, 13, 100},
    };
    openShop({{"m_iQianBi", 5}});
    int expected = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        game.tapButton(c.button);
        EXPECT_EQ(game.services(),
                  (std::vector<testsupport::Service>{{"BillPayButtonCall", {c.item}}}));
        game.runner().advanceSeconds(0.5);
        auto d = game.runner().dump();
        ASSERT_EQ(d["coinFlights"].size(), 1u);
        EXPECT_EQ(d["coinFlights"][0]["owner"], "ShopBuyLayer");
        EXPECT_EQ(d["coinFlights"][0]["pieces"], c.pieces);
        EXPECT_EQ(d["coinFlights"][0]["value"], c.pieceValue);
        EXPECT_EQ(d["ShopBuyLayer"]["pendingItem"], -1);
        // A crash mid-flight must not lose part of a paid pack.
        EXPECT_EQ(d["store"]["m_iQianBi"], expected + c.coins) << "saved whole when bought";
        EXPECT_LT(d["ShopBuyLayer"]["coins"], expected + c.coins)
            << "the purse label counts the pieces in";

        // Close is ignored while pieces fly; the purse stays saved whole, and
        // the shop's and the map's purse labels follow.
        game.tapButton(kClose);
        const int before = expected;
        ASSERT_TRUE(game.runUntil(
            [&] {
                const auto now = game.runner().dump();
                const int coins = now["record"]["coins"];
                EXPECT_EQ((coins - before) % c.pieceValue, 0);
                EXPECT_EQ(now["store"]["m_iQianBi"], coins);
                EXPECT_EQ(now["dialogs"], nlohmann::json::array({"ShopBuyLayer"}));
                return now["coinFlights"].empty();
            },
            5));
        expected += c.coins;
        d = game.runner().dump();
        EXPECT_EQ(d["record"]["coins"], expected);
        EXPECT_EQ(d["ShopBuyLayer"]["coins"], expected);
        EXPECT_EQ(d["map"]["coins"], expected);
    }
    game.press(kClose);
    EXPECT_EQ(game.dialogs(), nlohmann::json::array()) << "closes once every piece has landed";
    EXPECT_EQ(game.coins(), 5 + 100 + 600 + 1300);
}

TEST_F(ShopBuyLayerTest, AFailedPurchaseShowsTheErrorAndPaysNothing) {
    struct Case {
        const char* how;
        const char* service;
        const char* value;
    };
    const Case cases[] = {
        {"declined", "purchase-result", "0"},
        {"no purchase service", "missing", "GetBillPayBack"},
    };
    openShop({{"m_iQianBi", 40}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        game.service(c.service, c.value);
        game.tapButton("CoinShop_Btn3_0.png");
        game.runner().advanceSeconds(0.3);
        EXPECT_EQ(shop()["error"], true);
        EXPECT_EQ(shop()["pendingItem"], -1);
        game.runner().advanceSeconds(1.5);
        EXPECT_EQ(shop()["error"], false) << "gone after 1.3 s";
        EXPECT_EQ(game.coins(), 40);
        EXPECT_EQ(game.dialogs(), nlohmann::json::array({"ShopBuyLayer"}));
    }
    // A touch anywhere on the shop takes the error away sooner.
    game.tapButton("CoinShop_Btn2_0.png");
    game.runner().advanceSeconds(0.3);
    ASSERT_EQ(shop()["error"], true);
    game.tap(240, 60);
    game.runner().advanceSeconds(0.2);
    EXPECT_EQ(shop()["error"], false);
}

TEST_F(ShopBuyLayerTest, APendingPurchaseKeepsPollingWhileTheShopStaysUsable) {
    openShop();
    game.service("purchase-result", "pending");
    game.tapButton("CoinShop_Btn2_0.png");
    game.runner().advanceSeconds(3);
    EXPECT_GE(game.calls("GetBillPayBack"), 25) << "polled every 0.1 s";
    EXPECT_EQ(shop()["purchasePending"], true);
    EXPECT_EQ(shop()["pendingItem"], 1);
    EXPECT_EQ(shop()["error"], false);
    EXPECT_EQ(game.coins(), 0);

    // Still usable: another pack replaces the pending purchase.
    game.tapButton("CoinShop_Btn4_0.png");
    game.runner().advanceSeconds(1);
    EXPECT_EQ(shop()["pendingItem"], 3);
    game.service("purchase-result", "1");
    game.runner().advanceSeconds(5);
    EXPECT_EQ(game.coins(), 1300) << "only the latest purchase is paid";
    EXPECT_EQ(shop()["purchasePending"], false);
}

TEST_F(ShopBuyLayerTest, ClosedWhilePendingTheShopGoesAndALatePurchaseStillPays) {
    openShop({{"m_iQianBi", 7}});
    game.service("purchase-result", "pending");
    game.tapButton("CoinShop_Btn3_0.png");
    game.runner().advanceSeconds(1);
    game.press(kClose);
    EXPECT_EQ(game.dialogs(), nlohmann::json::array()) << "closable while pending";
    game.runner().advanceSeconds(2);
    EXPECT_GE(game.calls("GetBillPayBack"), 15) << "the wait goes on without the shop";
    game.service("purchase-result", "1");
    game.runner().advanceSeconds(0.3);
    auto d = game.runner().dump();
    EXPECT_EQ(d["record"]["coins"], 607);
    EXPECT_EQ(d["store"]["m_iQianBi"], 607);
    EXPECT_EQ(d["map"]["coins"], 607) << "the map heard of it";
    game.services();
    game.runner().advanceSeconds(2);
    EXPECT_EQ(game.calls("GetBillPayBack"), 0) << "the poll has ended";
    EXPECT_EQ(game.coins(), 607) << "paid once";
}

// On the desktop edition: the bonus clip pays the video coins of the phone's
// rewarded video, and is offered only as often as a video would be.
TEST_F(ShopBuyLayerTest, VideoCoinsAreOfferedForDoublingAndPaidAsTwoCoinPieces) {
    game.service("video-ready", "0");
    openShop({}, /*phone=*/false);
    ASSERT_EQ(shop()["packsEarned"], true);
    EXPECT_EQ(shop()["videoEnabled"], false);
    game.service("video-ready", "1");
    game.runner().advanceSeconds(5);
    EXPECT_EQ(shop()["videoEnabled"], true) << "re-checked every 5 s";

    // Closed early: nothing, and the button waits for the next check.
    game.service("video-result", "2");
    game.tapButton("CoinShop_Btn1_0.png");
    game.runner().advanceSeconds(0.5);
    EXPECT_EQ(shop()["videoEnabled"], false);
    EXPECT_EQ(game.dialogs(), nlohmann::json::array({"ShopBuyLayer"}));
    game.runner().advanceSeconds(5);
    ASSERT_EQ(shop()["videoEnabled"], true);

    game.service("video-result", "1");
    GlobalData::instance()->setWindowType(7);
    game.tapButton("CoinShop_Btn1_0.png");
    game.runner().advanceSeconds(0.5);
    auto d = game.runner().dump();
    EXPECT_EQ(d["dialogs"], nlohmann::json::array({"ShopBuyLayer", "WatchVideoDoubleLayer"}));
    EXPECT_EQ(d["record"]["windowType"], 0);
    EXPECT_EQ(d["record"]["doubleType"], 0);
    const int offered = d["record"]["doubleCoin"];
    EXPECT_TRUE(offered == 2 || offered == 4 || offered == 6 || offered == 10) << offered;
    EXPECT_EQ(d["ShopBuyLayer"]["windowType"], 0) << "the shop keeps its own opener code";

    game.runner().backKey(); // takes the offer single
    game.runner().advanceSeconds(0.5);
    d = game.runner().dump();
    ASSERT_EQ(d["coinFlights"].size(), 1u);
    EXPECT_EQ(d["coinFlights"][0]["value"], 2);
    EXPECT_EQ(d["coinFlights"][0]["total"], offered);
    game.runner().advanceSeconds(4);
    EXPECT_EQ(game.coins(), offered);
}

TEST_F(ShopBuyLayerTest, TheOpenerIsCalledBackOnceAfterTheShopHasLeft) {
    // As the board opens it (opener code 1) and resumes play when it closes.
    game.openMap();
    GlobalData::instance()->setWindowType(1);
    auto shop = ShopBuyLayer::create();
    int closed = 0, refreshed = 0;
    shop->setOnClose([&](int) {
        ++closed;
        EXPECT_EQ(shop->getParent(), nullptr);
    });
    shop->setOnCoinsChanged([&] { ++refreshed; });
    shop->openIn(LevelChooseLayer::running(), 4, 800);
    game.runner().advanceSeconds(0.6);
    EXPECT_EQ(game.runner().dump()["ShopBuyLayer"]["windowType"], 1);
    game.tapButton("CoinShop_Btn2_0.png");
    game.runner().advanceSeconds(4);
    EXPECT_EQ(refreshed, 10) << "once per landed piece";
    game.runner().backKey();
    game.runner().advanceSeconds(0.5);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(game.dialogs(), nlohmann::json::array());
}

} // namespace
