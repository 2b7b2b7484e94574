// The lucky wheel on the level map, driven through the harness: the daily
// free spin and the paid spin, the spin counter and the chest, the sector
// under the pointer and the prize it offers, paying prizes single and doubled
// as coin and booster flights, closing while something is still owed, and
// the special offer after a daily wheel.

#include "meta/LuckyWheelLayer.h"
#include "meta/LevelChooseLayer.h"
#include "record/GlobalData.h"
#include "tests/meta/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using apptest::Service;
using metatest::ServicesHarness;

const std::string kFreeSpin = "LuckyWheel_VideoBtn_0.png";
const std::string kPaidSpin = "LuckyWheel_BuyBtn_0.png";
const std::string kChest = "LuckyWheel_Gift_After.png";
const std::string kClose = "OG_CloseBtn_1.png";
const std::string kTake = "LuckyBonus_GotBtn_0.png";
const std::string kDouble = "LuckyBonus_VideoBtn_0.png";
const std::string kHub = "LuckyWheel_pointer.png";
// The longest spin (4.7 + 0.2 x 3 s) and the doubling's drop-in (0.4 s).
constexpr double kLongestSpinSec = 6;
// Every piece of a flight of 20 has landed (0.2 x 19 + 1.4 + 0.5) and the booster
// panel of a booster prize has come and gone (0.4 + 0.5 + 1 + 0.5 + 1.3).
constexpr double kPayoutSec = 6;

// gtest builds a new fixture for each test, so each starts with its own harness and no stored
// values from another. The tests share one pattern: seed the store, open the wheel, tap buttons by
// image name, advance the clock, then compare snapshots from dump(). Time moves only through the
// advance calls, so each wait must be long enough for the step it covers.
class LuckyWheelLayerTest : public ::testing::Test {
  protected:
    // A map with `unlocked` levels on `date`, with the stored values given.
    void openMap(int unlocked, std::vector<std::pair<std::string, int>> stored, int month = 3,
                 int day = 10) {
        // The values are stored before launchToMenu, so the launch already finds them. A failed
        // ASSERT here leaves only this helper, not the test that called it.
        ASSERT_EQ(game.runner().storeInteger("Mode1_Level", unlocked), "");
        for (const auto& [key, value] : stored)
            ASSERT_EQ(game.runner().storeInteger(key, value), "");
        game.launchToMenu();
        // The date has to be set before the map opens, because the daily check runs shortly after
        // that.
        game.runner().setDate(2026, month, day);
        ASSERT_EQ(game.runner().gotoScreen("map"), "");
        game.runner().advanceSeconds(1.0); // past the daily check at 0.7 s
    }
    // The wheel from the map's button (no daily check below 5 levels).
    void openWheelFromMap(std::vector<std::pair<std::string, int>> stored) {
        openMap(1, std::move(stored));
        game.tapButton("LuckyWheel_Btn_1.png");
        game.runner().advanceSeconds(0.5);
        // Dialog lists are compared whole and in order, so an unexpected extra dialog fails the
        // check too.
        ASSERT_EQ(dialogs(), nlohmann::json::array({"LuckyWheelLayer"}));
    }
    // Each call takes a new snapshot. A value kept from an earlier call does not follow the game,
    // so read again after each tap or wait.
    nlohmann::json dump() { return game.runner().dump(); }
    nlohmann::json dialogs() { return dump()["dialogs"]; }
    nlohmann::json wheel() { return dump()["LuckyWheelLayer"]; }
    int coins() { return dump()["record"]["coins"]; }
    // Indexed by prize type: a prize of type 3 raises element 3. Type 0 is coins and is paid into
    // the purse instead.
    std::vector<int> tools() { return dump()["record"]["toolNums"]; }
    // The wheel's coin flights under way, as the dump lists them: piece
    // value, pieces and total of each.
    std::vector<std::vector<int>> wheelFlights() {
        std::vector<std::vector<int>> out;
        // The snapshot needs a name here: a loop directly over dump()["coinFlights"] would hold a
        // reference into a temporary that is already destroyed.
        const nlohmann::json d = dump();
        for (const auto& f : d["coinFlights"])
            if (f["owner"] == "LuckyWheelLayer")
                out.push_back(
                    {f["value"].get<int>(), f["pieces"].get<int>(), f["total"].get<int>()});
        return out;
    }
    // Taps the spin button shown and waits until the circle stops and the
    // doubling offers the prize. Returns the sector landed.
    int spin(const std::string& button) {
        game.tapButton(button);
        // The wait is fixed at the longest spin, 19 s plus half a second, so a shorter spin has
        // simply been showing its offer for a while. The prize is still unpaid on return, and the
        // caller must take or double it before spinning again.
        game.runner().advanceSeconds(kLongestSpinSec);
        const auto w = wheel();
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(w["spinning"], false);
        EXPECT_EQ(dialogs(), nlohmann::json::array({"LuckyWheelLayer", "WatchVideoDoubleLayer"}));
        return w["sector"];
    }
    // Paid spins, taking each prize plainly, until `sector` is offered.
    int spinUntil(int sector, int limit = 80) {
        // On success the wanted offer is left open and unpaid, for the test to take or double.
        // Each try costs 50 coins, so the default 80 tries need at most 4000, which the callers'
        // 5000 covers even without any winnings.
        for (int i = 0; i < limit; ++i) {
            if (spin(kPaidSpin) == sector) return i + 1;
            game.tapButton(kTake);
            game.runner().advanceSeconds(kPayoutSec);
        }
        // The return value alone cannot tell a miss from a hit on the last try; this recorded
        // failure does. After a miss the last prize has been taken and no offer is open.
        ADD_FAILURE() << "sector " << sector << " never came up in " << limit << " spins";
        return limit;
    }

    ServicesHarness game;
};

TEST_F(LuckyWheelLayerTest, PrizeTableAndTheSectorUnderThePointer) {
    // Each entry is {type, amount}, in sector order. Sectors 6 and 8 hold the same prize, so a
    // prize does not identify its sector.
    const LuckyWheelLayer::Prize table[10] = {{2, 1}, {0, 20}, {0, 30}, {3, 1}, {0, 40},
                                              {0, 2}, {1, 1},  {0, 10}, {1, 1}, {0, 100}};
    // Sector a spans 36 degrees from 36a, and a spin lands on its middle. Sector 3 runs from 108
    // to 144 with its middle at 126; seven turns on that is 2646, three turns back it is -954, and
    // both must still give 3.
    for (int a = 0; a < 10; ++a) {
        SCOPED_TRACE("sector " + std::to_string(a));
        EXPECT_EQ(LuckyWheelLayer::prizeOfSector(a).type, table[a].type);
        EXPECT_EQ(LuckyWheelLayer::prizeOfSector(a).amount, table[a].amount);
        // The landing angle of a spin, and the same within a turn either way.
        for (float turns : {7.0f, 0.0f, -3.0f})
            EXPECT_EQ(LuckyWheelLayer::sectorAtRotation(360 * turns + 18 + 36.0f * a), a);
        // These two probes lie one degree inside either edge, 109 and 143 for sector 3. The exact
        // edge angle is not tested.
        EXPECT_EQ(LuckyWheelLayer::sectorAtRotation(36.0f * a + 1), a) << "just past its edge";
        EXPECT_EQ(LuckyWheelLayer::sectorAtRotation(36.0f * a + 35), a) << "up to the next";
    }
    // -18 is the same angle as 342, which falls in the last sector, 324 to 360.
    EXPECT_EQ(LuckyWheelLayer::sectorAtRotation(-18), 9) << "the wheel at rest";
    // Out-of-range sectors must give an amount of 0; their type is not checked.
    EXPECT_EQ(LuckyWheelLayer::prizeOfSector(10).amount, 0);
    EXPECT_EQ(LuckyWheelLayer::prizeOfSector(-1).amount, 0);
}

TEST_F(LuckyWheelLayerTest, FirstSpinOfANewDayIsFreeThenPaid) {
    // The free spin flag is stored as 0, so the free spin expected below has to come from the new
    // day. With 5 levels the wheel opens without a tap on the map.
    openMap(5, {{"m_iQianBi", 120}, {"m_iLWMianFei", 0}}, 3, 10);
    ASSERT_EQ(dialogs(), nlohmann::json::array({"LuckyWheelLayer"})) << "the daily check opened it";
    EXPECT_EQ(wheel()["freeSpin"], true);
    EXPECT_EQ(dump()["record"]["windowType"], 1);
    ASSERT_TRUE(game.button(kFreeSpin));
    EXPECT_FALSE(game.button(kPaidSpin));
    game.effects();

    game.tapButton(kFreeSpin);
    game.runner().advanceSeconds(0.2);
    const auto played = game.effects();
    EXPECT_NE(std::find(played.begin(), played.end(), "Music/Wheel_Spin.mp3"), played.end());
    auto w = wheel();
    EXPECT_EQ(w["freeSpin"], false);
    EXPECT_EQ(w["spinning"], true);
    EXPECT_EQ(w["spinCount"], 1);
    EXPECT_EQ(dump()["store"]["m_iLWXUANCHUANCISHU"], 1) << "saved as it changes";
    EXPECT_EQ(coins(), 120) << "the free spin costs nothing";
    EXPECT_TRUE(dump()["buttons"].empty()) << "nothing to press while the circle turns";
    game.runner().advanceSeconds(1);
    EXPECT_EQ(dump()["store"]["m_iLWMianFei"], 0);

    game.runner().advanceSeconds(kLongestSpinSec);
    EXPECT_EQ(dump()["record"]["windowType"], 8) << "the prize goes to the doubling";
    game.tapButton(kTake);
    game.runner().advanceSeconds(kPayoutSec);
    EXPECT_TRUE(game.button(kPaidSpin));
    EXPECT_FALSE(game.button(kFreeSpin));
    // The first prize depends on the drawn sector, so the price is measured from the purse after
    // it. With a 20 coin prize, 120 becomes 140 and the paid spin leaves 90.
    const int afterFirst = coins();
    game.tapButton(kPaidSpin);
    game.runner().advanceSeconds(0.1);
    // Only 0.1 s into the spin, so the price is taken at the start and not when the circle stops.
    EXPECT_EQ(coins(), afterFirst - 50);
    EXPECT_EQ(wheel()["coins"], afterFirst - 50);
    EXPECT_EQ(dump()["map"]["coins"], afterFirst - 50) << "the map's purse follows";
    EXPECT_EQ(wheel()["spinCount"], 2);
}

// The pointer's hub is a button that does what the spin button below it does.
TEST_F(LuckyWheelLayerTest, TheHubSpinsAsTheSpinButtonDoes) {
    struct Case {
        const char* name;
        int free;  // the free-spin flag
        int coins; // in the purse
        bool spins;
        int coinsAfter;
    };
    for (const Case& c : {Case{"free spin", 1, 120, true, 120}, Case{"paid spin", 0, 120, true, 70},
                          Case{"too few coins", 0, 49, false, 49}}) {
        SCOPED_TRACE(c.name);
        ServicesHarness fresh;
        ASSERT_EQ(fresh.runner().storeInteger("Mode1_Level", 1), "");
        ASSERT_EQ(fresh.runner().storeInteger("m_iQianBi", c.coins), "");
        ASSERT_EQ(fresh.runner().storeInteger("m_iLWMianFei", c.free), "");
        fresh.launchToMenu();
        fresh.runner().setDate(2026, 3, 10);
        ASSERT_EQ(fresh.runner().gotoScreen("map"), "");
        fresh.runner().advanceSeconds(1.0);
        fresh.tapButton("LuckyWheel_Btn_1.png");
        fresh.runner().advanceSeconds(0.5);
        ASSERT_TRUE(fresh.button(kHub)) << "the hub is a button";
        fresh.tapButton(kHub);
        fresh.runner().advanceSeconds(0.2);
        auto d = fresh.dump();
        EXPECT_EQ(d["LuckyWheelLayer"]["spinning"], c.spins);
        EXPECT_EQ(d["LuckyWheelLayer"]["freeSpin"], false);
        EXPECT_EQ(d["record"]["coins"], c.coinsAfter);
        EXPECT_EQ(d["dialogs"], c.spins
                                    ? nlohmann::json::array({"LuckyWheelLayer"})
                                    : nlohmann::json::array({"LuckyWheelLayer", "ShopBuyLayer"}));
        if (!c.spins) continue;
        EXPECT_FALSE(fresh.button(kHub)) << "not while the circle turns";
        fresh.runner().advanceSeconds(kLongestSpinSec);
        EXPECT_EQ(fresh.dump()["dialogs"],
                  nlohmann::json::array({"LuckyWheelLayer", "WatchVideoDoubleLayer"}));
    }
}

// A spin is over in about 5 s and slows down so that the pointer can be
// followed: it still turns in its last second, and it never goes backwards.
TEST_F(LuckyWheelLayerTest, ASpinTakesAboutFiveSecondsAndSlowsDownVisibly) {
    openWheelFromMap({{"m_iQianBi", 1000}, {"m_iLWMianFei", 0}});
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("spin " + std::to_string(i));
        game.tapButton(kPaidSpin);
        std::vector<float> rotation; // every 0.1 s
        double spinSec = 0;
        while (wheel()["spinning"] == true && spinSec < 20) {
            rotation.push_back(wheel()["rotation"]);
            game.runner().advanceSeconds(0.1);
            spinSec += 0.1;
        }
        rotation.push_back(wheel()["rotation"]);
        EXPECT_GE(spinSec, 4.7 - 0.05);
        EXPECT_LE(spinSec, 5.3 + 0.15);
        for (size_t k = 1; k < rotation.size(); ++k)
            EXPECT_GE(rotation[k], rotation[k - 1] - 0.01f) << "at " << k * 0.1 << " s";
        ASSERT_GE(rotation.size(), 12u);
        const float lastSecond = rotation.back() - rotation[rotation.size() - 11];
        EXPECT_GT(lastSecond, 90) << "still turning a quarter turn in its last second";
        EXPECT_LT(lastSecond, 400) << "but slowing down";
        const float firstSecond = rotation[10] - rotation[0];
        EXPECT_GT(firstSecond, 540) << "fast at first";
        game.runner().advanceSeconds(0.5); // the doubling drops in
        game.tapButton(kTake);
        game.runner().advanceSeconds(kPayoutSec);
    }
}

TEST_F(LuckyWheelLayerTest, TooFewCoinsOpenTheShopInsteadOfSpinning) {
    // One coin short of the price of 50, the largest purse that must be refused.
    openWheelFromMap({{"m_iQianBi", 49}, {"m_iLWMianFei", 0}});
    game.tapButton(kPaidSpin);
    game.runner().advanceSeconds(0.5);
    EXPECT_EQ(dialogs(), nlohmann::json::array({"LuckyWheelLayer", "ShopBuyLayer"}));
    const auto d = dump();
    EXPECT_EQ(d["record"]["windowType"], 5);
    EXPECT_EQ(d["record"]["coins"], 49);
    EXPECT_EQ(d["LuckyWheelLayer"]["spinning"], false);
    // A refused spin must not count towards the chest.
    EXPECT_EQ(d["LuckyWheelLayer"]["spinCount"], 0);
    game.runner().backKey(); // closes the shop only
    game.runner().advanceSeconds(0.5);
    EXPECT_EQ(dialogs(), nlohmann::json::array({"LuckyWheelLayer"}));
}

TEST_F(LuckyWheelLayerTest, TheCounterStopsAtTenUntilTheChestResetsIt) {
    // Starting from 9 makes the very next spin the tenth, so the limit is reached without playing
    // the first nine.
    openWheelFromMap({{"m_iQianBi", 500}, {"m_iLWMianFei", 0}, {"m_iLWXUANCHUANCISHU", 9}});
    EXPECT_EQ(wheel()["chest"], false);
    spin(kPaidSpin); // the tenth
    EXPECT_EQ(wheel()["spinCount"], 10);
    EXPECT_EQ(wheel()["chest"], true);
    game.tapButton(kTake);
    game.runner().advanceSeconds(kPayoutSec);
    spin(kPaidSpin); // the eleventh
    EXPECT_EQ(wheel()["spinCount"], 10);
    EXPECT_EQ(dump()["store"]["m_iLWXUANCHUANCISHU"], 10);
    game.tapButton(kTake);
    game.runner().advanceSeconds(kPayoutSec);

    // Read after both spin prizes have been paid, so the differences below come from the chest
    // alone.
    const int coinsBefore = coins();
    const std::vector<int> toolsBefore = tools();
    game.tapButton(kChest);
    // One frame is enough: the counter, its stored copy and the coin flight all change with the
    // tap, long before anything lands.
    game.runner().advanceFrames(1);
    EXPECT_EQ(wheel()["spinCount"], 0);
    EXPECT_EQ(wheel()["chest"], false);
    EXPECT_EQ(dump()["store"]["m_iLWXUANCHUANCISHU"], 0);
    EXPECT_EQ(wheelFlights(), (std::vector<std::vector<int>>{{10, 5, 50}}));
    // Tapped while the coins fly, and ignored. The five pieces need 0.2 x 4 + 1.4 + 0.5 = 2.7 s,
    // so the 2.8 s below just covers them.
    game.tapButton(kClose);
    game.runner().advanceSeconds(2.8); // the coins have landed; the boosters have not
    EXPECT_EQ(coins(), coinsBefore + 50);
    EXPECT_EQ(dialogs(), nlohmann::json::array({"LuckyWheelLayer"}));
    // The coins are in, so only the boosters can hold the wheel open now.
    game.tapButton(kClose);
    game.runner().advanceSeconds(0.5);
    EXPECT_EQ(dialogs(), nlohmann::json::array({"LuckyWheelLayer"}))
        << "closing waits for the boosters";
    game.runner().advanceSeconds(kPayoutSec);
    std::vector<int> expected = toolsBefore;
    // Besides the 50 coins the chest gives one booster of type 1 and one of type 3.
    expected[1] += 1;
    expected[3] += 1;
    EXPECT_EQ(tools(), expected);
    EXPECT_EQ(wheel()["toolPanel"], false);
    // The two ignored taps were not remembered: the wheel is still open once all is paid, and it
    // takes a new tap to close it.
    game.tapButton(kClose);
    game.runner().advanceSeconds(0.5);
    EXPECT_EQ(dialogs(), nlohmann::json::array());
}

// Every spin ends on the drawn sector's landing angle and offers that
// sector's prize; taken plainly, exactly that prize arrives.
TEST_F(LuckyWheelLayerTest, EachSpinLandsItsSectorAndPaysItsPrize) {
    openWheelFromMap({{"m_iQianBi", 2000}, {"m_iLWMianFei", 0}});
    std::vector<bool> seen(10, false);
    for (int i = 0; i < 12; ++i) {
        const int sector = spin(kPaidSpin);
        ASSERT_GE(sector, 0);
        ASSERT_LT(sector, 10);
        seen[sector] = true;
        SCOPED_TRACE("sector " + std::to_string(sector));
        const float rotation = wheel()["rotation"];
        EXPECT_EQ(LuckyWheelLayer::sectorAtRotation(rotation), sector);
        // 2538 is 7 x 360 + 18, so sector 4 ends at 2682. The angle is the same whichever spin
        // this is, so turns must not add up from one spin to the next.
        EXPECT_NEAR(rotation, 2538 + 36 * sector, 0.01) << "seven turns and the sector's angle";
        const LuckyWheelLayer::Prize prize = LuckyWheelLayer::prizeOfSector(sector);
        const auto offer = dump()["WatchVideoDoubleLayer"];
        EXPECT_EQ(offer["windowType"], 8);
        EXPECT_EQ(offer["doubleType"], prize.type);
        EXPECT_EQ(offer["doubleCoin"], prize.amount);

        const int coinsBefore = coins();
        // Taken before the prize is accepted. The whole list is compared later, so a booster added
        // to the wrong type fails as well.
        std::vector<int> toolsExpected = tools();
        game.tapButton(kTake);
        game.runner().advanceSeconds(kPayoutSec);
        if (prize.type == 0) {
            EXPECT_EQ(coins(), coinsBefore + prize.amount);
        } else {
            EXPECT_EQ(coins(), coinsBefore);
            // Adding 1 is enough because each booster sector in the table has an amount of 1.
            toolsExpected[prize.type] += 1;
        }
        EXPECT_EQ(tools(), toolsExpected);
        EXPECT_EQ(wheel()["coinsFlying"], 0);
    }
    // The draw is random and repeats are normal, so twelve spins are asked for only four different
    // sectors.
    EXPECT_GE(std::count(seen.begin(), seen.end(), true), 4) << "the sector is drawn, not fixed";
}

TEST_F(LuckyWheelLayerTest, HundredCoinsDoubledFlyTwentyPiecesOfTen) {
    openWheelFromMap({{"m_iQianBi", 5000}, {"m_iLWMianFei", 0}});
    // Sector 9 is the 100 coin prize; its offer stays open for the double button.
    spinUntil(9);
    ASSERT_EQ(game.runner().setService("video-ready", "1"), "");
    ASSERT_EQ(game.runner().setService("video-result", "1"), "");
    // The last spin's price is already paid and its prize is not, so the purse must grow by
    // exactly the doubled 200.
    const int before = coins();
    game.tapButton(kDouble);
    // The poll (0.5 s), the wait (0.5 s) and the board's rise (0.3 s).
    game.runner().advanceSeconds(1.4);
    EXPECT_EQ(dialogs(), nlohmann::json::array({"LuckyWheelLayer"}));
    // Doubling makes one flight of 200 coins, not two of 100: 20 pieces worth 10 each.
    EXPECT_EQ(wheelFlights(), (std::vector<std::vector<int>>{{10, 20, 200}}));
    EXPECT_EQ(wheel()["coinsFlying"], 20);
    game.tapButton(kClose);
    game.runner().advanceSeconds(0.5);
    EXPECT_EQ(dialogs(), nlohmann::json::array({"LuckyWheelLayer"})) << "ignored while coins fly";
    game.runner().advanceSeconds(kPayoutSec);
    EXPECT_EQ(coins(), before + 200);
    EXPECT_EQ(wheel()["coins"], before + 200);
    EXPECT_EQ(dump()["map"]["coins"], before + 200);
    game.tapButton(kClose);
    game.runner().advanceSeconds(0.5);
    EXPECT_EQ(dialogs(), nlohmann::json::array());
}

TEST_F(LuckyWheelLayerTest, TenCoinsTakenSingleFlyFivePiecesOfTwo) {
    openWheelFromMap({{"m_iQianBi", 5000}, {"m_iLWMianFei", 0}});
    spinUntil(7);
    const int before = coins();
    game.tapButton(kTake);
    game.runner().advanceSeconds(0.4); // the doubling has gone
    // A small prize still flies as five pieces; the value of a piece drops to 2 to give the total
    // of 10.
    EXPECT_EQ(wheelFlights(), (std::vector<std::vector<int>>{{2, 5, 10}}));
    game.runner().advanceSeconds(kPayoutSec);
    EXPECT_EQ(coins(), before + 10);
}

TEST_F(LuckyWheelLayerTest, BoostersDoubledArriveTwice) {
    openWheelFromMap({{"m_iQianBi", 5000}, {"m_iLWMianFei", 0}});
    spinUntil(3); // a reorder booster
    std::vector<int> expected = tools();
    // Sector 3 gives one booster of type 3, and doubling makes it two.
    expected[3] += 2;
    game.tapButton(kDouble);
    // 1.4 s for the doubling to finish and go, as with the doubled coins, then 1 s more so that
    // the booster panel is up.
    game.runner().advanceSeconds(1.4 + 1.0);
    EXPECT_EQ(wheel()["toolPanel"], true);
    game.tapButton(kClose);
    game.runner().advanceSeconds(0.5);
    EXPECT_EQ(dialogs(), nlohmann::json::array({"LuckyWheelLayer"})) << "ignored while it flies";
    game.runner().advanceSeconds(kPayoutSec);
    EXPECT_EQ(tools(), expected);
    EXPECT_EQ(dump()["store"]["TOOLNUM_3"], expected[3]);
}

TEST_F(LuckyWheelLayerTest, NothingClosesTheWheelWhileTheCircleTurns) {
    openWheelFromMap({{"m_iQianBi", 100}, {"m_iLWMianFei", 0}});
    game.tapButton(kPaidSpin);
    game.runner().advanceSeconds(1);
    EXPECT_TRUE(dump()["buttons"].empty());
    game.runner().backKey();
    // The tap goes by position because no button is listed during a spin, so there is no name to
    // press.
    game.tap(420, 720); // where the close button sits
    game.runner().advanceSeconds(1);
    EXPECT_EQ(dialogs(), nlohmann::json::array({"LuckyWheelLayer"}));
    EXPECT_EQ(wheel()["spinning"], true);
    // The spin must run on to its usual offer, which shows that neither the back key nor the tap
    // cut it short or closed the wheel afterwards.
    game.runner().advanceSeconds(kLongestSpinSec);
    EXPECT_EQ(dialogs(), nlohmann::json::array({"LuckyWheelLayer", "WatchVideoDoubleLayer"}));
}

TEST_F(LuckyWheelLayerTest, ADailyWheelClosedWithoutASpinOpensTheSpecialOffer) {
    struct Case {
        const char* name;
        int unlocked;   // 5: the daily check opens the wheel; 1: its button does
        int giftOnSale; // the special offer's flag
        bool spinFirst; // a free spin before closing
        bool offer;     // the special offer follows
    };
    // The offer needs a wheel opened by the daily check, no spin, and the flag at 1. The first row
    // meets all three and each later row breaks just one.
    const Case cases[] = {
        {"daily, no spin", 5, 1, false, true},
        {"daily, after a spin", 5, 1, true, false},
        {"daily, offer bought", 5, 0, false, false},
        {"map button", 1, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own harness, so no stored value or open dialog carries over from the
        // case before. The fixture's own game is not used here.
        ServicesHarness fresh;
        ASSERT_EQ(fresh.runner().storeInteger("Mode1_Level", c.unlocked), "");
        ASSERT_EQ(fresh.runner().storeInteger("m_iDALIBAOXIANSHI", c.giftOnSale), "");
        fresh.launchToMenu();
        fresh.runner().setDate(2026, 6, 1);
        ASSERT_EQ(fresh.runner().gotoScreen("map"), "");
        fresh.runner().advanceSeconds(1.0);
        // Below 5 levels the daily check does not open the wheel, so this case opens it by hand.
        if (c.unlocked < 5) fresh.tapButton("LuckyWheel_Btn_1.png");
        fresh.runner().advanceSeconds(0.5);
        ASSERT_EQ(fresh.dump()["dialogs"], nlohmann::json::array({"LuckyWheelLayer"}));
        if (c.spinFirst) {
            fresh.tapButton(kFreeSpin);
            fresh.runner().advanceSeconds(kLongestSpinSec);
            fresh.tapButton(kTake);
            fresh.runner().advanceSeconds(kPayoutSec);
        }
        fresh.tapButton(kClose);
        fresh.runner().advanceSeconds(0.5);
        const auto d = fresh.dump();
        EXPECT_EQ(d["dialogs"], c.offer ? nlohmann::json::array({"GiftSpecialOfferLayer"})
                                        : nlohmann::json::array());
        // The inner {0} becomes an array with the single element 0. The call may stand anywhere in
        // the service list and is required in all four cases, with or without the offer.
        const nlohmann::json banner = {{"method", "GoogleShowBanner"}, {"args", {0}}};
        EXPECT_NE(std::find(d["services"].begin(), d["services"].end(), banner),
                  d["services"].end())
            << "the banner comes back: " << d["services"].dump();
    }
}

} // namespace

// The chest's boosters are still flying onto their panel when a spin started
// right after it lands: the doubling then opened covers the panel, so a tap
// reaches only the doubling's own buttons.
TEST_F(LuckyWheelLayerTest, TheDoublingCoversTheChestsBoosterPanel) {
    openWheelFromMap({{"m_iQianBi", 500}, {"m_iLWMianFei", 0}, {"m_iLWXUANCHUANCISHU", 10}});
    game.tapButton(kChest);
    game.runner().advanceFrames(2);
    game.tapButton(kPaidSpin);
    // Until the circle stops and the doubling has dropped in.
    for (int i = 0; i < 60 && dialogs().size() < 2; ++i)
        game.runner().advanceSeconds(0.1);
    game.runner().advanceSeconds(0.4);
    ASSERT_EQ(dialogs(), nlohmann::json::array({"LuckyWheelLayer", "WatchVideoDoubleLayer"}));
    ASSERT_EQ(wheel()["toolPanel"], true) << "the chest's panel is still up";
    const nlohmann::json buttons = dump()["buttons"];
    ASSERT_FALSE(buttons.empty());
    for (const auto& b : buttons)
        EXPECT_EQ(b["owner"], "WatchVideoDoubleLayer") << b.dump();
}
