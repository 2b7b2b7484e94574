// The rating prompt through the harness: when a win asks for it, closing
// without rating (it comes back), rating (the store page through the bridge,
// then never again), and that nothing under it reacts while it is open.

#include "common/RateStarsLayer.h"
#include "meta/LevelChooseLayer.h"
#include "record/GlobalData.h"
#include "tests/meta/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using metatest::ServicesHarness;

const std::string kRate = "RANK_Button_1.png";
const std::string kClose = "OG_CloseBtn_1.png";

class RateStarsLayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(game.runner().storeInteger("Mode1_Level", 40), "");
        game.launchToMenu();
    }
    void openMap() {
        ASSERT_EQ(game.runner().gotoScreen("map"), "");
        game.runner().advanceSeconds(1.0);
        // From 5 levels on, the first visit of the day brings the wheel and
        // then the special offer: out of the way first.
        for (int i = 0; i < 2 && !dialogs().empty(); ++i) {
            game.runner().backKey();
            game.runner().advanceSeconds(0.5);
        }
        ASSERT_EQ(dialogs(), nlohmann::json::array());
    }
    // Opens the prompt over the map as the result screen would (z-order 3).
    void openPrompt() {
        auto prompt = RateStarsLayer::create();
        prompt->setOnClose([this](int result) { results.push_back(result); });
        prompt->openIn(LevelChooseLayer::running(), 3);
        game.runner().advanceSeconds(0.6); // dropped in
    }
    nlohmann::json dump() { return game.runner().dump(); }
    nlohmann::json dialogs() { return dump()["dialogs"]; }
    bool asked(int level, int stars) {
        GlobalData::instance()->setCurrentLevel(level);
        return RateStarsLayer::shouldAsk(stars);
    }

    ServicesHarness game;
    std::vector<int> results;
};

TEST_F(RateStarsLayerTest, AskedAfterEverySixthLevelWonWithAStarUntilRated) {
    struct Case {
        int level, stars;
        bool asked;
    };
    const Case cases[] = {
        {0, 3, false}, {1, 1, false}, {5, 2, false}, {6, 1, true},   {6, 3, true},    {6, 0, false},
        {7, 3, false}, {12, 2, true}, {18, 1, true}, {396, 1, true}, {397, 3, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(asked(c.level, c.stars), c.asked) << "level " << c.level << ", " << c.stars;
    GlobalData::instance()->setRateFlag(1);
    for (const Case& c : cases)
        EXPECT_FALSE(asked(c.level, c.stars)) << "rated; level " << c.level;
}

TEST_F(RateStarsLayerTest, ClosingWithoutRatingBringsItBackRatingEndsIt) {
    openMap();
    ASSERT_TRUE(asked(6, 1));
    openPrompt();
    EXPECT_EQ(dialogs(), nlohmann::json::array({"RateStarsLayer"}));
    game.runner().backKey(); // ignored
    game.runner().advanceSeconds(0.5);
    EXPECT_EQ(dialogs(), nlohmann::json::array({"RateStarsLayer"}));
    EXPECT_EQ(dump()["scene"], "LevelChooseLayer");

    game.tapButton(kClose);
    game.runner().advanceSeconds(0.35);
    EXPECT_EQ(dialogs(), nlohmann::json::array());
    EXPECT_EQ(results, std::vector<int>{RateStarsLayer::kNotRated});
    EXPECT_EQ(dump()["record"]["rated"], 0);
    EXPECT_TRUE(asked(12, 1)) << "the next qualifying win asks again";

    results.clear();
    openPrompt();
    const auto rate = game.button(kRate);
    ASSERT_TRUE(rate);
    game.services();
    // Tapped twice, the second time while it leaves.
    for (int i = 0; i < 2; ++i)
        game.tap((*rate)["x"].get<float>(), (*rate)["y"].get<float>());
    game.runner().advanceSeconds(0.35);
    const auto calls = game.services();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), apptest::Service{"GoogleLike", {}}), 1);
    EXPECT_EQ(results, std::vector<int>{RateStarsLayer::kRated});
    const auto d = dump();
    EXPECT_EQ(d["dialogs"], nlohmann::json::array());
    EXPECT_EQ(d["record"]["rated"], 1);
    EXPECT_EQ(d["store"]["m_GivenStar"], 1);
    EXPECT_FALSE(asked(12, 3));
    EXPECT_FALSE(asked(18, 3));
}

TEST_F(RateStarsLayerTest, NothingUnderThePromptReacts) {
    openMap();
    const auto levels = dump()["map"]["buttons"];
    ASSERT_FALSE(levels.empty());
    openPrompt();
    const auto buttons = dump()["buttons"];
    ASSERT_EQ(buttons.size(), 2u) << buttons.dump();
    for (const auto& b : buttons)
        EXPECT_EQ(b["owner"], "RateStarsLayer");
    game.effects();

    // A level button, the wheel's button and a swipe of the pages.
    game.tap(levels[0]["x"].get<float>(), levels[0]["y"].get<float>());
    game.tap(40, 705);
    auto& r = game.runner();
    ASSERT_EQ(r.touchDown(0, {400, 300}), "");
    for (int step = 1; step <= 6; ++step) {
        r.advanceFrames(1);
        ASSERT_EQ(r.touchMove(0, {400 - 50.0f * step, 300}), "");
    }
    ASSERT_EQ(r.touchUp(0), "");
    r.advanceSeconds(0.8);
    const auto d = dump();
    EXPECT_EQ(d["scene"], "LevelChooseLayer");
    EXPECT_EQ(d["dialogs"], nlohmann::json::array({"RateStarsLayer"}));
    EXPECT_EQ(d["map"]["page"], 1) << "the map stayed on the page of level 40";
    EXPECT_TRUE(game.effects().empty());
    EXPECT_TRUE(results.empty());
}

} // namespace
