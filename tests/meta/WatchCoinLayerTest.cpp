// The map's free-coins offer with scripted videos: a video that ends either
// way pays through the map, closing pays nothing, and the play button
// follows video readiness.

#include "meta/WatchCoinLayer.h"
#include "meta/LevelChooseLayer.h"
#include "tests/meta/ShopTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using shoptest::ShopGame;

constexpr const char* kFreeCoinsButton = "Bonus_Btn_1.png";
constexpr const char* kPlay = "Bonus_Play_1.png";

class WatchCoinLayerTest : public ::testing::Test {
  protected:
    // The map shows its free-coins button only while a video is ready.
    void openOffer() {
        game().openMap({{"m_iQianBi", 3}});
        game().runner().advanceSeconds(4.5);
        game().press(kFreeCoinsButton);
        ASSERT_EQ(game().dialogs(), nlohmann::json::array({"WatchCoinLayer"}));
        game().services();
    }
    nlohmann::json offer() { return game().runner().dump()["WatchCoinLayer"]; }
    // A new launch with an empty store (one runner at a time).
    void restart() {
        game_.reset();
        game_ = std::make_unique<ShopGame>();
    }
    std::unique_ptr<ShopGame> game_ = std::make_unique<ShopGame>();
    ShopGame& game() { return *game_; }
};

TEST_F(WatchCoinLayerTest, AVideoPaysWhetherWatchedOrClosedEarly) {
    for (const char* ending : {"1", "2"}) {
        SCOPED_TRACE(std::string("video-result ") + ending);
        restart();
        openOffer();
        EXPECT_EQ(offer()["playEnabled"], true);
        EXPECT_EQ(offer()["windowType"], 0);
        game().service("video-result", ending);
        game().tapButton(kPlay);
        // With no video left to double, the map flies the coins at once.
        game().service("video-ready", "0");
        const auto calls = game().services();
        EXPECT_EQ(calls, (std::vector<testsupport::Service>{{"UmengLevelCount", {4, 1}},
                                                            {"PlayVideoAD", {}}}));
        game().runner().advanceSeconds(0.6);
        EXPECT_EQ(offer()["videosWatched"], 1);
        EXPECT_EQ(offer()["playEnabled"], false);
        game().runner().backKey(); // ignored: the payment is on its way
        game().runner().advanceSeconds(1.0);
        EXPECT_EQ(game().dialogs(), nlohmann::json::array());
        game().runner().advanceSeconds(4);
        const int paid = game().coins() - 3;
        EXPECT_TRUE(paid == 2 || paid == 4 || paid == 6 || paid == 10) << paid;
        EXPECT_EQ(game().runner().dump()["map"]["coins"], 3 + paid);
    }
}

TEST_F(WatchCoinLayerTest, ClosingPaysNothing) {
    openOffer();
    game().press("OG_CloseBtn_1.png");
    game().runner().advanceSeconds(3);
    EXPECT_EQ(game().calls("PlayVideoAD"), 0);
    EXPECT_EQ(game().dialogs(), nlohmann::json::array());
    EXPECT_EQ(game().coins(), 3);
}

TEST_F(WatchCoinLayerTest, ThePlayButtonWaitsForAVideo) {
    openOffer();
    game().runner().advanceSeconds(0.1);
    game().service("video-ready", "0");
    game().runner().advanceSeconds(5);
    EXPECT_EQ(offer()["playEnabled"], true) << "the check never disables it";

    restart();
    game().service("video-ready", "0");
    game().openMap();
    // No video: the map keeps its button off screen, so open the offer as it would.
    WatchCoinLayer::create()->openIn(LevelChooseLayer::running(), 4, 800);
    game().runner().advanceSeconds(0.6);
    EXPECT_EQ(offer()["playEnabled"], false);
    game().service("video-ready", "1");
    game().runner().advanceSeconds(5);
    EXPECT_EQ(offer()["playEnabled"], true);
}

} // namespace
