// The coin flight on the level map: the pieces a total flies as (the last one
// carrying the remainder), each saved into the purse as it lands, flights
// running at once each paying their own total, the coin sound for as long as
// pieces fly, and a screen left mid-flight still paying everything.

#include "common/CoinFlight.h"
#include "meta/LevelChooseLayer.h"
#include "record/GlobalData.h"
#include "tests/app/AppTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace {

using apptest::GameHarness;

const std::string kCoinSound = "Music/GetCoin.mp3";
// Long enough for any flight of up to 13 pieces: 0.2 s apart, a jump of at
// most 1.4 s, 0.5 s to the purse.
constexpr double kFlightSec = 0.2 * 12 + 1.4 + 0.5 + 0.1;

class CoinFlightTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(game.runner().storeInteger("m_iQianBi", kStartCoins), "");
        game.launchToMenu();
        ASSERT_EQ(game.runner().gotoScreen("map"), "");
        game.runner().advanceSeconds(1);
        ASSERT_NE(LevelChooseLayer::running(), nullptr);
        game.effects();
    }

    // A flight on the map with the shop's look, recording what each landing
    // saw in the record and in the settings store.
    grove::RefPtr<CoinFlight> fly(int value, int total, grove::Node* parent = nullptr) {
        CoinFlight::Params p;
        p.pieceValue = value;
        p.total = total;
        p.purse = {50, 750};
        p.onPieceLanded = [this](int amount) {
            landings.push_back(amount);
            purseSeen.push_back(GlobalData::instance()->getTotalCoin());
            storeSeen.push_back(game.runner().dump()["store"]["m_iQianBi"].get<int>());
        };
        p.onDone = [this](const CoinFlight& f) {
            ++doneCalls;
            EXPECT_EQ(f.piecesFlying(), 0);
            EXPECT_EQ(f.paid(), f.total());
        };
        return CoinFlight::start(parent ? parent : LevelChooseLayer::running(), std::move(p));
    }
    int coins() { return game.record()["coins"].get<int>(); }
    int storedCoins() { return game.runner().dump()["store"]["m_iQianBi"].get<int>(); }
    long coinSounds() {
        const auto played = game.effects();
        return std::count(played.begin(), played.end(), kCoinSound);
    }

    static constexpr int kStartCoins = 25;
    GameHarness game;
    std::vector<int> landings, purseSeen, storeSeen;
    int doneCalls = 0;
};

TEST_F(CoinFlightTest, EachPieceIsSavedAsItLandsAndTheTotalArrivesWhole) {
    struct Case {
        int value, total;
        std::vector<int> pieces;
    };
    const Case cases[] = {
        {100, 1300, std::vector<int>(13, 100)}, // the shop's biggest pack
        {60, 600, std::vector<int>(10, 60)},
        {2, 7, {2, 2, 3}}, // the remainder rides on the last piece
        {10, 25, {10, 15}},
        {10, 5, {5}},  // less than one piece: one piece of the total
        {0, 12, {12}}, // no piece value: one piece, nothing lost
    };
    int expected = kStartCoins;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " as " + std::to_string(c.value));
        landings.clear();
        purseSeen.clear();
        storeSeen.clear();
        doneCalls = 0;
        auto flight = fly(c.value, c.total);
        ASSERT_TRUE(flight);
        EXPECT_EQ(flight->pieceAmounts(), c.pieces);
        game.runner().advanceSeconds(kFlightSec);
        EXPECT_EQ(landings, c.pieces);
        std::vector<int> running;
        for (int amount : c.pieces)
            running.push_back(expected += amount);
        EXPECT_EQ(purseSeen, running) << "the purse holds each piece as it lands";
        EXPECT_EQ(storeSeen, running) << "and the store has it saved";
        EXPECT_EQ(doneCalls, 1);
        EXPECT_EQ(flight->getParent(), nullptr) << "a finished flight leaves";
        EXPECT_EQ(coins(), expected);
    }
}

TEST_F(CoinFlightTest, NothingToPayFliesNothing) {
    EXPECT_FALSE(fly(2, 0));
    EXPECT_FALSE(fly(2, -4));
    game.runner().advanceSeconds(1);
    EXPECT_EQ(coinSounds(), 0);
    EXPECT_EQ(coins(), kStartCoins);
}

TEST_F(CoinFlightTest, PiecesOfAHundredLandOneAtATime) {
    auto flight = fly(100, 1300);
    game.runner().advanceSeconds(1.0);
    EXPECT_EQ(flight->landedCount(), 0) << "every jump takes at least a second";
    auto d = game.runner().dump();
    ASSERT_EQ(d["coinFlights"].size(), 1u);
    EXPECT_EQ(d["coinFlights"][0]["owner"], "LevelChooseLayer");
    EXPECT_EQ(d["coinFlights"][0]["pieces"], 13);
    EXPECT_EQ(d["coinFlights"][0]["flying"], 13);
    EXPECT_EQ(d["map"]["coinsFlying"], 13);
    // Pieces jump for different times, so two may land in one frame; each
    // landing adds exactly its 100.
    while (!flight->isDone()) {
        game.runner().advanceFrames(1);
        ASSERT_EQ(coins(), kStartCoins + 100 * flight->landedCount());
        ASSERT_LT(game.runner().dump()["t"].get<double>(), 10.0);
    }
    EXPECT_EQ(coins(), kStartCoins + 1300);
    EXPECT_EQ(game.runner().dump()["coinFlights"], nlohmann::json::array());
}

TEST_F(CoinFlightTest, FlightsAtOnceEachPayTheirOwnTotal) {
    // Two on one parent (as the wheel's and the map's would be) and one on a
    // child node.
    auto child = grove::Node::create();
    LevelChooseLayer::running()->addChild(child.get(), 5);
    auto big = fly(100, 1300);
    game.runner().advanceSeconds(0.3);
    auto small = fly(2, 7);
    auto other = fly(10, 105, child.get());
    EXPECT_EQ(game.runner().dump()["coinFlights"].size(), 3u);
    game.runner().advanceSeconds(kFlightSec);
    EXPECT_EQ(doneCalls, 3);
    EXPECT_EQ(coins(), kStartCoins + 1300 + 7 + 105);
    EXPECT_EQ(storedCoins(), kStartCoins + 1300 + 7 + 105);
    EXPECT_EQ(std::accumulate(landings.begin(), landings.end(), 0), 1300 + 7 + 105);
}

TEST_F(CoinFlightTest, CoinSoundPlaysAtOnceAndEveryThirdOfASecondUntilTheLastLands) {
    auto flight = fly(2, 4);
    game.runner().advanceFrames(1);
    EXPECT_EQ(coinSounds(), 1) << "at once";
    // A short flight next to a long one: the short one's end stops only its
    // own sound.
    auto big = fly(100, 1300);
    EXPECT_EQ(coinSounds(), 1);
    while (!flight->isDone())
        game.runner().advanceFrames(1);
    const double smallEnd = game.runner().dump()["t"].get<double>();
    game.effects();
    game.runner().advanceSeconds(0.9);
    const long during = coinSounds();
    EXPECT_GE(during, 2) << "the long flight's sound goes on";
    EXPECT_LE(during, 3) << "alone";
    while (!big->isDone())
        game.runner().advanceFrames(1);
    const double bigEnd = game.runner().dump()["t"].get<double>();
    EXPECT_GT(bigEnd, smallEnd + 1);
    game.effects();
    game.runner().advanceSeconds(1);
    EXPECT_EQ(coinSounds(), 0) << "silence once every piece has landed";
}

TEST_F(CoinFlightTest, LeavingTheScreenMidFlightStillPaysEveryCoin) {
    fly(100, 1300);
    fly(2, 7);
    game.runner().advanceSeconds(2.0);
    const int landedSoFar = coins() - kStartCoins;
    EXPECT_GT(landedSoFar, 0);
    EXPECT_LT(landedSoFar, 1307);
    ASSERT_EQ(game.runner().gotoScreen("menu"), "");
    game.runner().advanceSeconds(1);
    EXPECT_EQ(coins(), kStartCoins + 1307);
    EXPECT_EQ(storedCoins(), kStartCoins + 1307);
    EXPECT_EQ(doneCalls, 0) << "no callback reaches a screen that is gone";
    game.effects();
    game.runner().advanceSeconds(1);
    EXPECT_EQ(coinSounds(), 0);
}

// A purchase saved whole before its flight: the pieces only show it, landed or
// cut short by leaving the screen, and the map's purse label counts them in.
TEST_F(CoinFlightTest, APrepaidFlightShowsCoinsWithoutPayingThemAgain) {
    GlobalData::instance()->setTotalCoin(1300);
    LevelChooseLayer::running()->setCoinFlyNum(100, 1300, /*prepaid=*/true);
    game.runner().advanceSeconds(2.0);
    EXPECT_EQ(coins(), kStartCoins + 1300);
    EXPECT_EQ(storedCoins(), kStartCoins + 1300);
    const int shown = game.runner().dump()["map"]["coins"].get<int>();
    EXPECT_GT(shown, kStartCoins);
    EXPECT_LT(shown, kStartCoins + 1300) << "the label has only what has landed";
    ASSERT_EQ(game.runner().gotoScreen("menu"), "");
    game.runner().advanceSeconds(1);
    EXPECT_EQ(coins(), kStartCoins + 1300);
    EXPECT_EQ(storedCoins(), kStartCoins + 1300);
}

} // namespace
