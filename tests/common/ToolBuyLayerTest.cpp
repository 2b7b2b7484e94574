// The booster purchase as the board opens it: the price taken from the purse
// (exactly enough leaves 0), too few coins handing over to the coin shop
// without taking anything, and closing.

#include "common/ToolBuyLayer.h"
#include "common/ShopBuyLayer.h"
#include "meta/LevelChooseLayer.h"
#include "tests/meta/ShopTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using shoptest::ShopGame;

constexpr const char* kClose = "OG_CloseBtn_1.png";

class ToolBuyLayerTest : public ::testing::Test {
  protected:
    // Opens the purchase for booster type the way the board does, over the
    // map; on kNoCoins it opens the coin shop with opener code 1, as the
    // board does.
    void openPurchase(int coins, int type) {
        game().openMap({{"m_iQianBi", coins}});
        GlobalData::instance()->setBuyType(type);
        GlobalData::instance()->setWindowType(1);
        auto dialog = ToolBuyLayer::create();
        dialog->setOnClose([this](int r) {
            results.push_back(r);
            if (r != ToolBuyLayer::kNoCoins) return;
            GlobalData::instance()->setWindowType(1);
            ShopBuyLayer::create()->openIn(LevelChooseLayer::running(), 4, 800);
        });
        dialog->openIn(LevelChooseLayer::running(), 4, 800);
        game().runner().advanceSeconds(0.6);
        ASSERT_EQ(game().dialogs(), nlohmann::json::array({"ToolBuyLayer"}));
        game().services();
        game().effects();
    }
    // A new launch with an empty store (one runner at a time).
    void restart() {
        game_.reset();
        game_ = std::make_unique<ShopGame>();
    }
    ShopGame& game() { return *game_; }
    std::unique_ptr<ShopGame> game_ = std::make_unique<ShopGame>();
    std::vector<int> results;
};

TEST_F(ToolBuyLayerTest, ExactlyThePriceBuysAndLeavesNothing) {
    struct Case {
        int type, coins, price;
    };
    const Case cases[] = {{1, 60, 60}, {2, 110, 110}, {3, 95, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE("booster " + std::to_string(c.type));
        restart();
        results.clear();
        openPurchase(c.coins, c.type);
        auto d = game().runner().dump();
        EXPECT_EQ(d["ToolBuyLayer"]["price"], c.price);
        EXPECT_EQ(d["ToolBuyLayer"]["buyType"], c.type);
        game().tapButton("Booster_BuyButton_" + std::to_string(c.type) + ".png");
        EXPECT_EQ(game().effects(), std::vector<std::string>{shoptest::kClick});
        EXPECT_EQ(game().coins(), c.coins - c.price) << "taken at once";
        EXPECT_EQ(game().stored("m_iQianBi"), c.coins - c.price);
        EXPECT_EQ(game().stored("TOOLNUM_" + std::to_string(c.type)), ToolBuyLayer::kPackCount)
            << "the boosters are saved with the coins that buy them";
        EXPECT_EQ(game().runner().dump()["ToolBuyLayer"]["coins"], c.coins - c.price);
        game().runner().advanceSeconds(0.5);
        // Leaving, it gives the ad space back to the banner.
        EXPECT_EQ(game().services(), (std::vector<testsupport::Service>{
                                         {"GoogleHideNative", {}}, {"GoogleShowBanner", {0}}}));
        EXPECT_EQ(results, std::vector<int>{ToolBuyLayer::kBought});
        EXPECT_EQ(game().dialogs(), nlohmann::json::array());
    }
}

TEST_F(ToolBuyLayerTest, TooFewCoinsTakeNothingAndOpenTheShop) {
    openPurchase(109, 2);
    game().tapButton("Booster_BuyButton_2.png");
    game().runner().advanceSeconds(0.5);
    EXPECT_EQ(results, std::vector<int>{ToolBuyLayer::kNoCoins});
    EXPECT_EQ(game().coins(), 109);
    game().runner().advanceSeconds(0.5);
    auto d = game().runner().dump();
    EXPECT_EQ(d["dialogs"], nlohmann::json::array({"ShopBuyLayer"}));
    EXPECT_EQ(d["ShopBuyLayer"]["windowType"], 1);
}

TEST_F(ToolBuyLayerTest, ClosingBuysNothing) {
    openPurchase(500, 3);
    game().tapButton(kClose);
    game().runner().advanceSeconds(0.5);
    EXPECT_EQ(results, std::vector<int>{ToolBuyLayer::kClosed});
    EXPECT_EQ(game().coins(), 500);
    EXPECT_EQ(game().dialogs(), nlohmann::json::array());
}

} // namespace
