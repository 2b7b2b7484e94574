// The map's special offer in the phone edition (--show-ads) with scripted
// store answers: sold once, the map's
// button hidden at once and after a restart on the same data, the coins and
// boosters paid through the map; a failed purchase leaves it on sale; a
// purchase completed after the dialog closed is still delivered; its purse
// stays on screen.

#include "meta/GiftSpecialOfferLayer.h"
#include "tests/meta/ShopTestSupport.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using shoptest::ShopGame;

// Buys the map's special offer with scripted store answers and checks the dialog, the record, the
// saved values and the map's button. A test opens the offer through openOffer(), sets the store's
// answer where it matters, taps the buy area and lets time pass before it reads the state. The
// game saves into a temporary folder that outlives it, so restart() can launch again on the same
// data. Buttons are found by their image names.
constexpr const char* kDealButton = "SuperDeal_Btn_1.png";
constexpr const char* kBuy = "Gift_blankArea.png";
constexpr const char* kClose = "OG_CloseBtn_1.png";

class GiftSpecialOfferLayerTest : public ::testing::Test {
  protected:
    void openOffer() {
        game().phoneEdition();
        game().openMap();
        game().press(kDealButton);
        ASSERT_EQ(game().dialogs(), nlohmann::json::array({"GiftSpecialOfferLayer"}));
        game().services();
    }
    nlohmann::json deal() { return game().runner().dump()["GiftSpecialOfferLayer"]; }
    bool dealButtonShown() { return game().runner().dump()["map"]["superDeal"].get<bool>(); }
    // A new launch on the same data folder.
    void restart() {
        game_.reset();
        game_ = std::make_unique<ShopGame>(data.path.string());
    }
    ShopGame& game() { return *game_; }

    // Declared before the game because members are built in this order and destroyed in reverse,
    // so the folder is there for the game's whole life.
    testsupport::TempFolder data;
    std::unique_ptr<ShopGame> game_ = std::make_unique<ShopGame>(data.path.string());
};

TEST_F(GiftSpecialOfferLayerTest, BoughtOnceTheOfferIsGoneNowAndAfterARestart) {
    openOffer();
    EXPECT_EQ(deal()["windowType"], 0);
    game().tapButton(kBuy);
    EXPECT_EQ(game().calls("BillPayButtonCall"), 1);
    game().runner().advanceSeconds(0.3);
    EXPECT_EQ(game().record()["giftPackShow"], 0) << "sold the moment it is bought";
    EXPECT_EQ(game().stored("m_iDALIBAOXIANSHI"), 0);
    // Saved with the sale, before anything flies: a crash now keeps them.
    EXPECT_EQ(game().stored("m_iQianBi"), 1300);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(game().stored("TOOLNUM_" + std::to_string(i)), 3) << "booster " << i;
    game().runner().advanceSeconds(0.7);
    EXPECT_EQ(game().dialogs(), nlohmann::json::array());
    EXPECT_FALSE(dealButtonShown()) << "hidden at once";
    // Long enough for the coins and boosters to fly; the totals stay at 1300 and 3, so the flights
    // do not pay a second time.
    game().runner().advanceSeconds(10);
    auto d = game().runner().dump();
    EXPECT_EQ(d["record"]["coins"], 1300);
    // Indexed by booster number, so entry 0 belongs to no booster and stays 0.
    EXPECT_EQ(d["record"]["toolNums"], (std::vector<int>{0, 3, 3, 3}));

    restart();
    game().launchToMenu();
    ASSERT_EQ(game().runner().gotoScreen("map"), "");
    game().runner().advanceSeconds(1);
    EXPECT_FALSE(dealButtonShown()) << "and on every later visit";
    EXPECT_FALSE(game().button(kDealButton));
    EXPECT_EQ(game().coins(), 1300);
}

TEST_F(GiftSpecialOfferLayerTest, AFailedPurchaseLeavesItOnSaleAndOpen) {
    openOffer();
    game().service("purchase-result", "0");
    game().tapButton(kBuy);
    // The error is up at 0.4 s and gone by 1.9 s, and -1 means that no purchase is waiting.
    game().runner().advanceSeconds(0.4);
    EXPECT_EQ(deal()["error"], true);
    EXPECT_EQ(deal()["pendingItem"], -1);
    game().runner().advanceSeconds(1.5);
    EXPECT_EQ(deal()["error"], false);
    EXPECT_EQ(game().dialogs(), nlohmann::json::array({"GiftSpecialOfferLayer"}));
    EXPECT_EQ(game().record()["giftPackShow"], 1);
    EXPECT_TRUE(dealButtonShown());
    game().press(kClose);
    EXPECT_EQ(game().dialogs(), nlohmann::json::array());
    EXPECT_EQ(game().coins(), 0);
}

TEST_F(GiftSpecialOfferLayerTest, BoughtAfterTheDialogClosedItIsStillSoldAndDelivered) {
    openOffer();
    // Holds the answer back: item 4 is still waiting after 2 s and stays so when the dialog
    // closes, until the answer "1" below completes it.
    game().service("purchase-result", "pending");
    game().tapButton(kBuy);
    game().runner().advanceSeconds(2);
    EXPECT_EQ(deal()["pendingItem"], 4);
    game().press(kClose);
    EXPECT_EQ(game().dialogs(), nlohmann::json::array());
    EXPECT_TRUE(dealButtonShown());
    game().service("purchase-result", "1");
    game().runner().advanceSeconds(0.3);
    EXPECT_EQ(game().record()["giftPackShow"], 0);
    EXPECT_FALSE(dealButtonShown());
    game().runner().advanceSeconds(10);
    EXPECT_EQ(game().coins(), 1300);
}

TEST_F(GiftSpecialOfferLayerTest, ItsPurseIsInsideTheScreen) {
    openOffer();
    const auto d = deal();
    EXPECT_GT(d["purseY"].get<float>(), 0);
    // The extra 20 asks for room above the purse's point: y has to be below 780, not just below
    // 800.
    EXPECT_LT(d["purseY"].get<float>() + 20, 800) << d.dump();
    EXPECT_GT(d["purseX"].get<float>(), 0);
    EXPECT_LT(d["purseX"].get<float>(), 480);
}

} // namespace
