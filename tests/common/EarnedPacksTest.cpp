// The desktop edition's coin shop and special offer: nothing is bought, each
// pack is earned by its rule (one a day, one per 100 or 300 stars, the offer
// once at 60 stars), taken at most as often as its rule allows, with the
// reward the store item gives, and a tip instead of the store's error when
// it is not ready.

#include "common/EarnedPacks.h"
#include "tests/meta/ShopTestSupport.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using shoptest::ShopGame;

constexpr const char* kShopButton = "CoinShop_Open_0.png";
constexpr const char* kClose = "OG_CloseBtn_1.png";
const char* const kPackButtons[] = {"", "CoinShop_Btn2_0.png", "CoinShop_Btn3_0.png",
                                    "CoinShop_Btn4_0.png"};

class EarnedPacksTest : public ::testing::Test {
  protected:
    void openShop(std::vector<std::pair<std::string, int>> stored = {}) {
        game.runner().setDate(2027, 1, 3);
        game.openMap(std::move(stored));
        game.press(kShopButton);
        ASSERT_EQ(game.dialogs(), nlohmann::json::array({"ShopBuyLayer"}));
        ASSERT_EQ(shop()["packsEarned"], true);
        game.services();
    }
    nlohmann::json shop() { return game.runner().dump()["ShopBuyLayer"]; }
    // Taps pack item, lets every piece land; the coins it added.
    int take(int item) {
        const int before = game.coins();
        game.tapButton(kPackButtons[item]);
        game.runUntil([&] { return game.runner().dump()["coinFlights"].empty(); }, 6);
        game.runner().advanceSeconds(1.5); // any tip has gone again
        return game.coins() - before;
    }
    ShopGame game;
};

TEST_F(EarnedPacksTest, TheDailyPackIsGivenOnceADay) {
    openShop();
    EXPECT_EQ(shop()["packs"][0]["ready"], true);
    EXPECT_EQ(take(1), 100);
    EXPECT_EQ(game.stored(EarnedPacks::kDailyDayKey), 20270103) << "saved at once";
    EXPECT_EQ(shop()["packs"][0]["ready"], false);

    game.tapButton(kPackButtons[1]);
    game.runner().advanceSeconds(0.3);
    EXPECT_EQ(shop()["error"], true) << "the tip says to come back tomorrow";
    game.runner().advanceSeconds(1.5);
    EXPECT_EQ(game.coins(), 100) << "a second one the same day pays nothing";

    game.runner().setDate(2027, 1, 4);
    EXPECT_EQ(take(1), 100) << "the next day brings another";
    EXPECT_EQ(game.calls("BillPayButtonCall"), 0) << "nothing goes to a store";
}

TEST_F(EarnedPacksTest, StarPacksComeOnePerHundredOrThreeHundredStars) {
    openShop({{"Mode1_Stars", 250}});
    // 250 stars: two 600-coin packs (at 100 and 200), no 1300-coin pack yet.
    EXPECT_EQ(shop()["packs"][1]["starsNeeded"], 100);
    EXPECT_EQ(shop()["packs"][2]["starsNeeded"], 300);
    EXPECT_EQ(shop()["packs"][2]["ready"], false);
    EXPECT_EQ(take(2), 600);
    EXPECT_EQ(take(2), 600);
    EXPECT_EQ(shop()["packs"][1]["starsNeeded"], 300) << "the next one needs 300 stars";
    EXPECT_EQ(take(2), 0) << "a third is beyond 250 stars";
    EXPECT_EQ(take(3), 0);
    EXPECT_EQ(game.stored(EarnedPacks::kItem2TakenKey), 2);
    EXPECT_EQ(game.stored(EarnedPacks::kItem3TakenKey), -1) << "never written";
    EXPECT_EQ(game.calls("BillPayButtonCall"), 0);
}

TEST_F(EarnedPacksTest, APackTakenStaysTakenAfterARestart) {
    testsupport::TempFolder data;
    {
        ShopGame first(data.path.string());
        first.runner().setDate(2027, 1, 3);
        first.openMap({{"Mode1_Stars", 300}});
        first.press(kShopButton);
        first.tapButton(kPackButtons[3]);
        first.runUntil([&] { return first.runner().dump()["coinFlights"].empty(); }, 6);
        EXPECT_EQ(first.coins(), 1300);
    }
    ShopGame second(data.path.string());
    second.runner().setDate(2027, 1, 3);
    second.launchToMenu();
    ASSERT_EQ(second.runner().gotoScreen("map"), "");
    second.runner().advanceSeconds(1);
    second.press(kShopButton);
    const auto packs = second.runner().dump()["ShopBuyLayer"]["packs"];
    EXPECT_EQ(packs[2]["ready"], false);
    EXPECT_EQ(packs[2]["starsNeeded"], 600);
    second.tapButton(kPackButtons[3]);
    second.runner().advanceSeconds(2);
    EXPECT_EQ(second.coins(), 1300);
}

class EarnedOfferTest : public ::testing::Test {
  protected:
    void openOffer(int stars) {
        game.openMap({{"Mode1_Stars", stars}});
        game.press("SuperDeal_Btn_1.png");
        ASSERT_EQ(game.dialogs(), nlohmann::json::array({"GiftSpecialOfferLayer"}));
        ASSERT_EQ(deal()["earned"], true);
        game.services();
    }
    nlohmann::json deal() { return game.runner().dump()["GiftSpecialOfferLayer"]; }
    ShopGame game;
};

TEST_F(EarnedOfferTest, BelowSixtyStarsItStaysOnSaleAndSaysWhy) {
    openOffer(59);
    EXPECT_EQ(deal()["offer"]["ready"], false);
    EXPECT_EQ(deal()["offer"]["starsNeeded"], 60);
    game.tapButton("Gift_blankArea.png");
    game.runner().advanceSeconds(0.3);
    EXPECT_EQ(deal()["error"], true);
    game.runner().advanceSeconds(2);
    EXPECT_EQ(game.record()["giftPackShow"], 1);
    EXPECT_EQ(game.coins(), 0);
    EXPECT_EQ(game.dialogs(), nlohmann::json::array({"GiftSpecialOfferLayer"}));
    game.press(kClose);
    EXPECT_EQ(game.dialogs(), nlohmann::json::array());
}

TEST_F(EarnedOfferTest, AtSixtyStarsItIsTakenOnceWithItsWholeReward) {
    openOffer(60);
    EXPECT_EQ(deal()["offer"]["ready"], true);
    game.tapButton("Gift_blankArea.png");
    game.runner().advanceSeconds(0.3);
    EXPECT_EQ(game.record()["giftPackShow"], 0);
    EXPECT_EQ(game.stored("m_iQianBi"), 1300);
    game.runner().advanceSeconds(10);
    auto d = game.runner().dump();
    EXPECT_EQ(d["dialogs"], nlohmann::json::array());
    EXPECT_EQ(d["record"]["coins"], 1300);
    EXPECT_EQ(d["record"]["toolNums"], (std::vector<int>{0, 3, 3, 3}));
    EXPECT_FALSE(game.button("SuperDeal_Btn_1.png")) << "taken once, then gone";
    EXPECT_EQ(game.calls("BillPayButtonCall"), 0);
}

} // namespace
