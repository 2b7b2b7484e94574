// The player record: what a fresh install starts with, what wins save and
// upload, the purse, best scores, the rating test, and that every saved value
// is in the store the moment the call returns.

#include "record/GlobalData.h"

#include "engine/actions/ReducedMotion.h"
#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"
#include "tests/support/KilledChild.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <random>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

class GlobalDataTest : public ::testing::Test {
  protected:
    // The record needs only a settings store and, for uploads, a callback.
    void SetUp() override {
        ASSERT_TRUE(settings_.open(folder_.path.string()));
        grove::SettingsStore::setInstance(&settings_);
        gd->setStarUpload([this](int total) { uploaded_.push_back(total); });
        gd->loadPlayerData();
    }
    void TearDown() override {
        gd->setStarUpload(nullptr);
        grove::SettingsStore::setInstance(nullptr);
    }

    int stored(const std::string& key, int fallback = -999) {
        return grove::SettingsStore::getInstance()->getInteger(key, fallback);
    }
    void store(const std::string& key, int value) { settings_.setInteger(key, value); }
    // Star totals handed to the upload since the last look.
    std::vector<int> uploads() { return std::exchange(uploaded_, {}); }
    // Plays level as a won level with stars, the way the result screen does.
    void win(int level, int stars) {
        gd->setCurrentLevel(level);
        gd->saveUnlockedLevels();
        gd->setLevelStar(stars);
    }

    testsupport::TempFolder folder_;
    grove::SettingsStore settings_;
    GlobalData* gd = GlobalData::instance();
    std::vector<int> uploaded_;
};

// Whatever a damaged store holds (SQL values written behind the game's back)
// is brought into range on read, warned about once by key, and written back.
TEST_F(GlobalDataTest, StoredValuesOutOfRangeAreRepairedOnRead) {
    struct Case {
        const char* key;
        const char* sqlValue;
        int repaired; // -1: the value is in range and left alone; -2: no number
    };
    const Case cases[] = {
        {"Mode1_Level", "0", 1},
        {"Mode1_Level", "-1", 1},
        {"Mode1_Level", "-2147483648", 1},
        // Not numbers: the store names them and the record starts from its default.
        {"Mode1_Level", "'many'", -2},
        {"Mode1_Level", "'12abc'", -2},
        {"Mode1_Level", "NULL", -2},
        {"Mode1_Level", "x'0102'", -2},
        {"Mode1_Level", "401", 400},
        {"Mode1_Level", "2147483647", 400},
        {"Mode1_Level", "'37'", -1},
        {"Mode1_Stars", "-5", 0},
        {"m_iQianBi", "-1", 0},
        {"TOOLNUM_2", "-3", 0},
        {"m_iLWXUANCHUANCISHU", "-1", 0},
        {"m_GivenStar", "2", 1},
        {"m_iDALIBAOXIANSHI", "-1", 0},
        {"m_iLWMianFei", "7", 1},
        {"CalmMode", "3", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.sqlValue);
        testsupport::TempFolder folder;
        {
            grove::SettingsStore fresh; // makes the table
            ASSERT_TRUE(fresh.open(folder.path.string()));
        }
        sqlite3* db = nullptr;
        const auto file = (folder.path / grove::SettingsStore::kFileName).string();
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        const std::string sql =
            std::string("INSERT INTO settings VALUES ('") + c.key + "', " + c.sqlValue + ");";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);

        std::vector<std::string> warnings;
        grove::setWarningObserver([&](const std::string& w) { warnings.push_back(w); });
        grove::SettingsStore damaged;
        ASSERT_TRUE(damaged.open(folder.path.string()));
        grove::SettingsStore::setInstance(&damaged);
        gd->loadPlayerData();
        gd->loadPlayerData(); // the repaired value reads back quietly
        grove::setWarningObserver({});
        if (c.repaired == -1) {
            EXPECT_TRUE(warnings.empty());
            EXPECT_EQ(gd->record().unlockedLevels, 37);
        } else if (c.repaired == -2) {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find("\"Mode1_Level\" holds"), std::string::npos) << warnings[0];
            EXPECT_EQ(gd->record().unlockedLevels, 1);
        } else {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find(std::string("\"") + c.key + "\""), std::string::npos)
                << warnings[0];
            EXPECT_EQ(damaged.getInteger(c.key, -999), c.repaired);
        }
        grove::SettingsStore::setInstance(nullptr);
        grove::SettingsStore reopened; // written back, not only kept in memory
        ASSERT_TRUE(reopened.open(folder.path.string()));
        if (c.repaired >= 0) {
            EXPECT_EQ(reopened.getInteger(c.key, -999), c.repaired);
        }
    }
    grove::SettingsStore::setInstance(&settings_);
}

TEST_F(GlobalDataTest, FreshInstallDefaults) {
    const GlobalData::Record& r = gd->record();
    EXPECT_EQ(r.mode, 1);
    EXPECT_EQ(r.unlockedLevels, 1);
    EXPECT_EQ(r.coins, 0);
    EXPECT_EQ(r.toolNums, (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(r.totalStars, 0);
    EXPECT_EQ(r.userLanguage, -1);
    EXPECT_EQ(r.giftPackShow, 1);
    EXPECT_EQ(r.wheelFree, 1);
    EXPECT_EQ(r.wheelSpins, 0);
    EXPECT_EQ(r.rated, 0);
    EXPECT_TRUE(r.musicOn);
    EXPECT_TRUE(r.soundOn);
    EXPECT_TRUE(r.continueOfferAllowed);
    EXPECT_EQ(r.signInFlag, 1);
    EXPECT_EQ(r.failType, 1);
    EXPECT_EQ(r.giftType, -1);
    EXPECT_EQ(r.chance, 0);
    EXPECT_EQ(r.currentLevel, 0);
    // Loading writes nothing, and a zero star total is not uploaded.
    EXPECT_TRUE(grove::SettingsStore::getInstance()->all().empty());
    gd->loadPlayerData();
    EXPECT_TRUE(uploads().empty());
}

TEST_F(GlobalDataTest, LoadReadsEveryStoredKeyAndUploadsTheTotal) {
    store("Mode1_Level", 37);
    store("Mode1_Stars", 80);
    store("m_iQianBi", 555);
    store("TOOLNUM_1", 4);
    store("TOOLNUM_2", 5);
    store("TOOLNUM_3", 6);
    store("User_Language", 3);
    store("m_GivenStar", 1);
    store("m_iDALIBAOXIANSHI", 0);
    store("m_iLWMianFei", 0);
    store("m_iLWXUANCHUANCISHU", 9);
    gd->setMusicOn(false);
    gd->setSoundOn(false);
    gd->setCurrentLevel(12);
    gd->loadPlayerData();
    const GlobalData::Record& r = gd->record();
    EXPECT_EQ(r.unlockedLevels, 37);
    EXPECT_EQ(r.totalStars, 80);
    EXPECT_EQ(r.coins, 555);
    EXPECT_EQ(r.toolNums, (std::array<int, 4>{0, 4, 5, 6}));
    EXPECT_EQ(r.userLanguage, 3);
    EXPECT_EQ(r.rated, 1);
    EXPECT_EQ(r.giftPackShow, 0);
    EXPECT_EQ(r.wheelFree, 0);
    EXPECT_EQ(r.wheelSpins, 9);
    // Switches and hand-over values start fresh at every launch.
    EXPECT_TRUE(r.musicOn);
    EXPECT_TRUE(r.soundOn);
    EXPECT_EQ(r.currentLevel, 0);
    EXPECT_EQ(uploads(), std::vector<int>{80});
}

TEST_F(GlobalDataTest, StarUploadOnlyForTotalsFromOneTo1200) {
    struct Case {
        int total;
        bool sent;
    };
    for (Case c :
         {Case{0, false}, Case{1, true}, Case{1200, true}, Case{1201, false}, Case{-3, false}}) {
        store("Mode1_Stars", c.total);
        gd->loadPlayerData();
        EXPECT_EQ(uploads(), c.sent ? std::vector<int>{c.total} : std::vector<int>{})
            << "total " << c.total;
    }
}

TEST_F(GlobalDataTest, FirstWinSavesStarsOpensNextLevelAndUploads) {
    store("Mode1_Level", 5);
    store("Mode1_Stars", 7);
    gd->loadPlayerData();
    uploads();

    win(4, 2);
    EXPECT_EQ(stored("Mode1_Level4_Star"), 2);
    EXPECT_EQ(gd->getTotalStars(), 9);
    EXPECT_EQ(stored("Mode1_Stars"), 9);
    EXPECT_EQ(gd->getUnlockedLevels(), 6);
    EXPECT_EQ(stored("Mode1_Level"), 6);
    EXPECT_EQ(gd->getStarOfLevel(), 2);
    EXPECT_EQ(uploads(), std::vector<int>{9});
}

TEST_F(GlobalDataTest, RepeatedWinsOfALevel) {
    store("Mode1_Level", 5);
    gd->loadPlayerData();
    win(4, 2);
    uploads();
    const auto before = grove::SettingsStore::getInstance()->all();

    // Fewer stars: nothing saved, the unchanged total goes up again.
    win(4, 1);
    EXPECT_EQ(grove::SettingsStore::getInstance()->all(), before);
    EXPECT_EQ(gd->getTotalStars(), 2);
    EXPECT_EQ(gd->getStarOfLevel(), 1);
    EXPECT_EQ(uploads(), std::vector<int>{2});

    // Same stars: also nothing.
    win(4, 2);
    EXPECT_EQ(grove::SettingsStore::getInstance()->all(), before);
    uploads();

    // More stars: only the difference is added; no further level opens.
    win(4, 3);
    EXPECT_EQ(stored("Mode1_Level4_Star"), 3);
    EXPECT_EQ(gd->getTotalStars(), 3);
    EXPECT_EQ(stored("Mode1_Stars"), 3);
    EXPECT_EQ(gd->getUnlockedLevels(), 6);
    EXPECT_EQ(stored("Mode1_Level"), 6);
    EXPECT_EQ(uploads(), std::vector<int>{3});
}

TEST_F(GlobalDataTest, BetterWinOfAnOlderLevelOpensNothing) {
    store("Mode1_Level", 10);
    gd->loadPlayerData();
    win(2, 3);
    EXPECT_EQ(gd->getUnlockedLevels(), 10);
    EXPECT_EQ(stored("Mode1_Level2_Star"), 3);
}

TEST_F(GlobalDataTest, LastLevelKeepsTheMapAt400) {
    store("Mode1_Level", 400);
    gd->loadPlayerData();
    win(399, 1);
    EXPECT_EQ(gd->getUnlockedLevels(), 400);
    EXPECT_EQ(stored("Mode1_Level"), 400);
    EXPECT_EQ(stored("Mode1_Level399_Star"), 1);

    // The next-level step past the end leaves 400 open.
    gd->setLevelCurrentNum(1);
    EXPECT_EQ(gd->getCurrentLevel(), 400);
    EXPECT_EQ(gd->getUnlockedLevels(), 400);
}

TEST_F(GlobalDataTest, LevelCurrentNumMovesAndOpens) {
    store("Mode1_Level", 3);
    gd->loadPlayerData();
    gd->setCurrentLevel(1);
    gd->setLevelCurrentNum(1);
    EXPECT_EQ(gd->getCurrentLevel(), 2);
    EXPECT_EQ(stored("Mode1_Level", -1), 3) << "still inside the open levels: not saved";
    gd->setLevelCurrentNum(1);
    EXPECT_EQ(gd->getCurrentLevel(), 3);
    EXPECT_EQ(gd->getUnlockedLevels(), 3);
    EXPECT_EQ(stored("Mode1_Level"), 3);
    gd->setLevelCurrentNum(-2);
    EXPECT_EQ(gd->getCurrentLevel(), 3) << "deltas below -1 are ignored";
    gd->setLevelCurrentNum(-1);
    EXPECT_EQ(gd->getCurrentLevel(), 2);
}

TEST_F(GlobalDataTest, PurseNeverGoesBelowZeroAndIsSavedAtOnce) {
    struct Case {
        int start, delta, expected;
    };
    for (Case c : {Case{30, -50, 0}, Case{30, -30, 0}, Case{30, 20, 50}, Case{0, -1, 0},
                   Case{100, -40, 60}}) {
        store("m_iQianBi", c.start);
        gd->loadPlayerData();
        gd->setTotalCoin(c.delta);
        EXPECT_EQ(gd->getTotalCoin(), c.expected) << c.start << " + " << c.delta;
        EXPECT_EQ(stored("m_iQianBi"), c.expected) << c.start << " + " << c.delta;
    }
}

TEST_F(GlobalDataTest, BestScoreOnlyGrows) {
    gd->setCurrentLevel(7);
    EXPECT_EQ(gd->getLevelRecordScore(), 0);
    gd->setLevelScore(1500);
    EXPECT_EQ(stored("Mode1_Level7_Score"), 1500);
    gd->setLevelScore(900);
    EXPECT_EQ(gd->getLevelScore(), 900);
    EXPECT_EQ(stored("Mode1_Level7_Score"), 1500);
    EXPECT_EQ(gd->getLevelRecordScore(), 1500);
    gd->setLevelScore(1500);
    EXPECT_EQ(stored("Mode1_Level7_Score"), 1500);
    gd->setLevelScore(1501);
    EXPECT_EQ(gd->getLevelRecordScore(), 1501);
    // Another level has its own best.
    gd->setCurrentLevel(8);
    EXPECT_EQ(gd->getLevelRecordScore(), 0);
}

TEST_F(GlobalDataTest, RatingPromptEverySixthLevelUntilRated) {
    struct Case {
        int level, expected;
    };
    for (Case c : {Case{0, 0}, Case{1, 0}, Case{5, 0}, Case{6, 1}, Case{7, 0}, Case{12, 1},
                   Case{18, 1}, Case{396, 1}}) {
        gd->setCurrentLevel(c.level);
        EXPECT_EQ(gd->shouldAskForRating(), c.expected) << "level " << c.level;
    }
    gd->setRateFlag(0);
    EXPECT_EQ(stored("m_GivenStar"), 1);
    for (int level : {6, 12, 18}) {
        gd->setCurrentLevel(level);
        EXPECT_EQ(gd->shouldAskForRating(), 0) << "rated; level " << level;
    }
}

TEST_F(GlobalDataTest, PlayChanceCodes) {
    EXPECT_NE(gd->getChance(), gd->getWinChance()) << "a loss right after launch";
    gd->setPlayChance(0);
    EXPECT_EQ(gd->getChance(), 0);
    gd->setContinueOfferAllowed(false);
    gd->setPlayChance(3);
    EXPECT_EQ(gd->getChance(), gd->getWinChance());
    EXPECT_TRUE(gd->isContinueOfferAllowed());
    gd->setPlayChance(0);
    EXPECT_EQ(gd->getChance(), 1) << "a loss after a win still reads as a loss";
    gd->setPlayChance(0);
    gd->setPlayChance(0);
    EXPECT_EQ(gd->getChance(), 0);
    gd->setPlayChance(1);
    EXPECT_EQ(gd->getChance(), 1);
}

TEST_F(GlobalDataTest, EverySavedValueIsInTheStoreOnReturn) {
    gd->setToolNum(2, 7);
    EXPECT_EQ(stored("TOOLNUM_2"), 7);
    gd->setUserLanguage(4);
    EXPECT_EQ(stored("User_Language"), 4);
    gd->setPageNum(3, 20);
    EXPECT_EQ(stored("Mode1_Page3_Num"), 20);
    EXPECT_EQ(gd->getPageNum(3), 20);
    EXPECT_EQ(gd->getPageNum(4), 0);
    gd->setTimeRecord(11, 30);
    EXPECT_EQ(stored("m_iRecordMonth"), 11);
    EXPECT_EQ(stored("m_iRecordDay"), 30);
    gd->setGiftPackShow(5);
    EXPECT_EQ(gd->getGiftPackShow(), 0);
    EXPECT_EQ(stored("m_iDALIBAOXIANSHI"), 0);
    gd->setLuckyWheelFree(0);
    EXPECT_EQ(stored("m_iLWMianFei"), 0);
    gd->setWheelSpins(3);
    EXPECT_EQ(stored("m_iLWXUANCHUANCISHU"), 3);
    // The switches and the hand-over values are never stored.
    const auto before = grove::SettingsStore::getInstance()->all();
    gd->setMusicOn(false);
    gd->setSoundOn(false);
    gd->setFailType(0);
    gd->setGiftType(2);
    gd->setWindowType(8);
    gd->setDoubleCoin(40);
    EXPECT_EQ(grove::SettingsStore::getInstance()->all(), before);
}

TEST_F(GlobalDataTest, DailyRewardDateIsReadBackFromTheStore) {
    store("m_iRecordMonth", 2);
    store("m_iRecordDay", 14);
    gd->loadPlayerData();
    EXPECT_EQ(gd->record().recordMonth, 0) << "not loaded at launch";
    EXPECT_EQ(gd->getTimeRecordMonth(), 2);
    EXPECT_EQ(gd->getTimeRecordDay(), 14);
    EXPECT_EQ(gd->record().recordMonth, 2);
}

TEST_F(GlobalDataTest, BoosterIndicesOutsideOneToThreeAreNotStored) {
    // Slot 0 exists in the array but belongs to no booster, and 4 is one past its end. Both calls
    // must leave the array and the store alone.
    gd->setToolNum(0, 5);
    gd->setToolNum(4, 5);
    EXPECT_EQ(gd->getToolNum(0), 0);
    EXPECT_EQ(gd->getToolNum(4), 0);
    EXPECT_TRUE(grove::SettingsStore::getInstance()->all().empty());
}

// A child wins level after level and is killed at seeded random moments; after
// each kill the store must add up: the star total is the sum of the level
// stars, the unlocked count follows the last level won, and no win the child
// saw saved is missing.
TEST_F(GlobalDataTest, AWinIsSavedWholeWhereverTheProcessIsKilled) {
    settings_.close();
    std::mt19937 random(16);
    std::uniform_int_distribution<int> delayUs(500, 15000);
    int acknowledged = -1; // the last level the child saw saved
    for (int kill = 0; kill < 15 && acknowledged < GlobalData::kMaxLevels - 2; ++kill) {
        // The kill comes at a random moment after the first win of the round,
        // however slow the machine is to start the child.
        const testsupport::KilledChild killed = testsupport::forkAndKill(
            [&](const std::function<void(int)>& report) {
                grove::SettingsStore mine;
                if (!mine.open(folder_.path.string())) ::_exit(3);
                grove::SettingsStore::setInstance(&mine);
                gd->setStarUpload(nullptr);
                gd->loadPlayerData();
                for (int level = gd->getUnlockedLevels() - 1; level < GlobalData::kMaxLevels - 1;
                     ++level) {
                    win(level, 1 + level % 3);
                    report(level);
                }
            },
            [](int) { return true; }, delayUs(random));
        acknowledged = std::max(acknowledged, killed.lastReport);

        grove::SettingsStore after;
        ASSERT_TRUE(after.open(folder_.path.string()));
        int sum = 0, lastWon = -1;
        for (int l = 0; l < GlobalData::kMaxLevels; ++l) {
            const int stars = after.getInteger(GlobalData::levelStarKey(l), 0);
            sum += stars;
            if (stars > 0) lastWon = l;
        }
        SCOPED_TRACE("kill " + std::to_string(kill));
        EXPECT_GE(lastWon, acknowledged);
        EXPECT_EQ(after.getInteger("Mode1_Stars", 0), sum);
        EXPECT_EQ(after.getInteger("Mode1_Level", 1),
                  std::min(lastWon + 2, GlobalData::kMaxLevels));
        acknowledged = lastWon;
    }
    EXPECT_GT(acknowledged, 0);
}

} // namespace

namespace {

// Calm mode: off on a fresh install, saved the moment it changes, read back on
// the next load, and handed to the engine's motion switch both ways.
TEST_F(GlobalDataTest, CalmModeIsStoredAndReachesTheMotionSwitch) {
    EXPECT_FALSE(gd->isCalmMode());
    EXPECT_FALSE(grove::ReducedMotion::isOn());
    gd->setCalmMode(true);
    EXPECT_EQ(stored(GlobalData::kCalmModeKey), 1);
    EXPECT_TRUE(grove::ReducedMotion::isOn());
    grove::ReducedMotion::setOn(false);
    gd->loadPlayerData();
    EXPECT_TRUE(gd->isCalmMode());
    EXPECT_TRUE(grove::ReducedMotion::isOn());
    gd->setCalmMode(false);
    EXPECT_EQ(stored(GlobalData::kCalmModeKey), 0);
    EXPECT_FALSE(grove::ReducedMotion::isOn());
}

} // namespace
