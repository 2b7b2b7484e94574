// The reward doubling through the harness: every way of taking pays its
// opener once and plainly; the video doubles whether watched or closed
// early, and once its outcome is known nothing pays twice; without a video,
// or with one that never ends, taking still works; the map pays what the
// doubling hands back.

#include "common/WatchVideoDoubleLayer.h"
#include "common/RewardFlow.h"
#include "meta/LevelChooseLayer.h"
#include "record/GlobalData.h"
#include "tests/meta/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using metatest::ServicesHarness;

const std::string kTake = "LuckyBonus_GotBtn_0.png";
const std::string kTakeArea = "Gift_blankArea.png";
const std::string kDouble = "LuckyBonus_VideoBtn_0.png";
const std::string kClose = "OG_CloseBtn_1.png";

class WatchVideoDoubleLayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(game.runner().storeInteger("Mode1_Level", 3), "");
        game.launchToMenu();
        ASSERT_EQ(game.runner().gotoScreen("map"), "");
        game.runner().advanceSeconds(1.0);
    }
    // Opens the doubling over the map with this reward and opener code; what
    // the reward callback and the close callback get lands in rewards and
    // results.
    void open(int type, int amount, int windowType = 8) {
        GlobalData* record = GlobalData::instance();
        record->setDoubleType(type);
        record->setDoubleCoin(amount);
        record->setWindowType(windowType);
        auto doubling = WatchVideoDoubleLayer::create();
        doubling->setOnReward([this](int taken) { rewards.push_back(taken); });
        doubling->setOnClose([this](int result) { results.push_back(result); });
        doubling->openIn(LevelChooseLayer::running(), 2);
        game.runner().advanceSeconds(0.5); // dropped in
    }
    nlohmann::json dump() { return game.runner().dump(); }
    nlohmann::json dialogs() { return dump()["dialogs"]; }

    ServicesHarness game;
    std::vector<int> rewards;
    std::vector<int> results;
};

TEST_F(WatchVideoDoubleLayerTest, EveryWayOfTakingPaysOncePlainly) {
    const char* ways[] = {"take button", "take area", "close button", "back key"};
    for (const std::string way : ways) {
        SCOPED_TRACE(way);
        rewards.clear();
        results.clear();
        open(0, 30);
        const auto offer = dump()["WatchVideoDoubleLayer"];
        EXPECT_EQ(offer["doubleType"], 0);
        EXPECT_EQ(offer["doubleCoin"], 30);
        EXPECT_EQ(offer["video"], true);
        if (way == "back key") {
            game.runner().backKey();
        } else {
            const std::string name = way == "take button" ? kTake
                                     : way == "take area" ? kTakeArea
                                                          : kClose;
            game.tapButton(name);
            game.tapButton(name); // a second tap while it leaves
        }
        game.runner().advanceFrames(1);
        EXPECT_EQ(rewards, std::vector<int>{WatchVideoDoubleLayer::kTakePlain})
            << "paid at once, while the board leaves";
        EXPECT_TRUE(results.empty());
        game.runner().advanceSeconds(0.4);
        EXPECT_EQ(rewards, std::vector<int>{WatchVideoDoubleLayer::kTakePlain});
        EXPECT_EQ(results, std::vector<int>{WatchVideoDoubleLayer::kTakePlain});
        EXPECT_EQ(dialogs(), nlohmann::json::array());
    }
}

TEST_F(WatchVideoDoubleLayerTest, TheVideoDoublesWatchedOrClosedEarly) {
    struct Case {
        const char* videoResult;
        int windowType;
        double goneBySec; // after the tap; paid by 1.3 s
    };
    const Case cases[] = {
        {"1", 8, 1.4},  // poll at 0.5 s, wait 0.5 s, rise 0.3 s
        {"2", 8, 1.4},  // closed early counts too
        {"1", 11, 1.7}, // the result screen's board also slides out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("video-result ") + c.videoResult + ", opener " +
                     std::to_string(c.windowType));
        rewards.clear();
        results.clear();
        game.service("video-result", c.videoResult);
        open(3, 1, c.windowType);
        game.services();
        game.tapButton(kDouble);
        game.runner().advanceSeconds(0.1);
        const auto calls = game.services();
        const int unlocked = GlobalData::instance()->getUnlockedLevels();
        EXPECT_EQ(calls, (std::vector<apptest::Service>{{"UmengLevelCount", {4, unlocked}},
                                                        {"PlayVideoAD", {}}}));
        game.runner().advanceSeconds(1.1); // 1.2 s after the tap
        EXPECT_TRUE(rewards.empty()) << "paid when the board has risen";
        EXPECT_EQ(dump()["WatchVideoDoubleLayer"]["video"], false) << "used once";
        game.runner().backKey(); // a take, too late: the doubled reward is decided
        game.runner().advanceSeconds(0.2);
        EXPECT_EQ(rewards, std::vector<int>{WatchVideoDoubleLayer::kTakeDouble});
        game.runner().advanceSeconds(c.goneBySec - 1.4 + 0.05);
        EXPECT_EQ(rewards, std::vector<int>{WatchVideoDoubleLayer::kTakeDouble});
        EXPECT_EQ(results, std::vector<int>{WatchVideoDoubleLayer::kTakeDouble});
        EXPECT_EQ(dialogs(), nlohmann::json::array());
    }
}

TEST_F(WatchVideoDoubleLayerTest, WithoutAVideoOnlyTakingWorks) {
    game.service("video-ready", "0");
    open(0, 10);
    EXPECT_EQ(dump()["WatchVideoDoubleLayer"]["video"], false);
    game.tapButton(kDouble); // disabled
    game.runner().advanceSeconds(2);
    EXPECT_TRUE(rewards.empty());
    EXPECT_EQ(dump()["WatchVideoDoubleLayer"]["waitingForVideo"], false);
    game.tapButton(kTake);
    game.runner().advanceSeconds(0.4);
    EXPECT_EQ(rewards, std::vector<int>{WatchVideoDoubleLayer::kTakePlain});
    EXPECT_EQ(results, std::vector<int>{WatchVideoDoubleLayer::kTakePlain});
}

TEST_F(WatchVideoDoubleLayerTest, AVideoThatNeverEndsLeavesTakingWorking) {
    game.service("missing", "GetVideoADPlayStatus");
    open(0, 40);
    game.tapButton(kDouble);
    game.runner().advanceSeconds(10);
    EXPECT_EQ(dump()["WatchVideoDoubleLayer"]["waitingForVideo"], true);
    EXPECT_TRUE(rewards.empty());
    game.service("present", "GetVideoADPlayStatus");
    game.tapButton(kTake);
    game.runner().advanceSeconds(3);
    EXPECT_EQ(rewards, std::vector<int>{WatchVideoDoubleLayer::kTakePlain})
        << "the video ending after the take pays nothing more";
}

TEST_F(WatchVideoDoubleLayerTest, TheMapFliesWhatTheDoublingHandsBack) {
    for (bool doubled : {false, true}) {
        SCOPED_TRACE(doubled ? "doubled" : "taken");
        const int before = dump()["record"]["coins"];
        LevelChooseLayer::running()->getCoinContinuePlayGame();
        game.runner().advanceSeconds(0.5);
        const auto d = dump();
        ASSERT_EQ(d["dialogs"], nlohmann::json::array({"WatchVideoDoubleLayer"}));
        EXPECT_EQ(d["WatchVideoDoubleLayer"]["windowType"], 1);
        const int offered = d["WatchVideoDoubleLayer"]["doubleCoin"];
        game.tapButton(doubled ? kDouble : kTake);
        game.runner().advanceSeconds(6);
        EXPECT_EQ(dump()["record"]["coins"], before + (doubled ? 2 : 1) * offered);
        EXPECT_EQ(dump()["map"]["coins"], before + (doubled ? 2 : 1) * offered);
    }
}

// Paid before the board leaves: a screen replaced at that moment still pays.
TEST_F(WatchVideoDoubleLayerTest, LeavingTheMapRightAfterTakingLosesNoCoins) {
    const int before = dump()["record"]["coins"];
    LevelChooseLayer::running()->getCoinContinuePlayGame();
    game.runner().advanceSeconds(0.5);
    const int offered = dump()["WatchVideoDoubleLayer"]["doubleCoin"];
    game.tapButton(kTake);
    ASSERT_EQ(game.runner().gotoScreen("menu"), "");
    game.runner().advanceSeconds(1);
    EXPECT_EQ(dump()["scene"], "EntryGameLayer");
    EXPECT_EQ(dump()["record"]["coins"], before + offered);
    EXPECT_EQ(dump()["store"]["m_iQianBi"], before + offered);
}

} // namespace

// The shared reward flow over the doubling: it stores the offer for the
// dialog, and pays the reward once, as offered or doubled, with its type.
TEST_F(WatchVideoDoubleLayerTest, RewardFlowPaysTheOfferPlainOrDoubled) {
    struct Case {
        const char* button;
        RewardFlow::Reward offer;
        int paidAmount;
    };
    const Case cases[] = {{kTake.c_str(), {0, 6}, 6}, {kDouble.c_str(), {2, 1}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        std::vector<RewardFlow::Reward> paid;
        game.service("video-result", "1");
        WatchVideoDoubleLayer* doubling = RewardFlow::offerDoubling(
            LevelChooseLayer::running(), c.offer, 8, 2, grove::DialogLayer::kDefaultTag,
            [&](RewardFlow::Reward taken) { paid.push_back(taken); });
        ASSERT_NE(doubling, nullptr);
        EXPECT_EQ(doubling->getDoubleType(), c.offer.type);
        EXPECT_EQ(doubling->getDoubleCoin(), c.offer.amount);
        EXPECT_EQ(doubling->getWindowType(), 8);
        game.runner().advanceSeconds(0.5);
        game.tapButton(c.button);
        game.runner().advanceSeconds(2.0);
        ASSERT_EQ(paid.size(), 1u);
        EXPECT_EQ(paid[0].type, c.offer.type);
        EXPECT_EQ(paid[0].amount, c.paidAmount);
        EXPECT_EQ(dialogs(), nlohmann::json::array());
    }
}

TEST(RewardFlow, FreeCoinsAreTwoFourSixOrTen) {
    for (int i = 0; i < 200; ++i) {
        const int coins = RewardFlow::drawFreeCoins();
        EXPECT_TRUE(coins == 2 || coins == 4 || coins == 6 || coins == 10) << coins;
    }
}

// A second offer while one is open (the map's free coins under the wheel,
// then the wheel's prize) never opens a second doubling: it is paid as it
// stands at once, and the open one still pays its own reward.
TEST_F(WatchVideoDoubleLayerTest, ASecondOfferWhileOneIsOpenIsPaidPlainly) {
    std::vector<RewardFlow::Reward> paid;
    const auto pay = [&](RewardFlow::Reward taken) { paid.push_back(taken); };
    ASSERT_NE(RewardFlow::offerDoubling(LevelChooseLayer::running(), {0, 6}, 1, 2,
                                        grove::DialogLayer::kDefaultTag, pay),
              nullptr);
    game.runner().advanceSeconds(0.5);
    EXPECT_EQ(RewardFlow::offerDoubling(LevelChooseLayer::running(), {2, 1}, 8, 3,
                                        grove::DialogLayer::kDefaultTag, pay),
              nullptr);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].type, 2);
    EXPECT_EQ(paid[0].amount, 1);
    game.runner().advanceSeconds(0.5);
    EXPECT_EQ(dialogs(), nlohmann::json::array({"WatchVideoDoubleLayer"}));

    game.tapButton(kTake);
    game.runner().advanceSeconds(1.0);
    ASSERT_EQ(paid.size(), 2u);
    EXPECT_EQ(paid[1].type, 0) << "the open offer pays its own reward";
    EXPECT_EQ(paid[1].amount, 6);
    EXPECT_EQ(dialogs(), nlohmann::json::array());
}
