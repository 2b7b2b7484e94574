#pragma once
// GlobalData: the one process-wide record of the player. It holds level
// progress, stars, the coin purse, booster counts, the daily-reward date, the
// lucky-wheel and special-offer state, the language, the music and sound
// switches, and the values one screen leaves for the next (level to play, why
// it was lost, the chosen gift, who opened a dialog).
//
// Persistent values live in the process's settings store
// (grove::SettingsStore::getInstance()). loadPlayerData reads them once at
// launch; every setter that persists writes its key and flushes at once (at
// the end of the SaveStep around it, if any), so a value survives a crash
// right after the call (or the step) returns. When the store cannot write,
// values stay in the record and the store retries them (SaveFailureWatch). Nothing is saved on
// exit. The music and sound switches are not persisted: both are on at every
// launch. Values read back are brought into their range (unlocked levels
// 1..400, counts >= 0, flags 0/1, ...): a damaged store leaves every level
// reachable instead of none, and the repair is written back.
//
// The record sends the star total to the leaderboard through the upload the
// application gives it (setStarUpload); it knows nothing of the services.
//
// Reach it through instance(); main thread only.

#include "record/LevelData.h"

#include <array>
#include <functional>
#include <string>

namespace grove {
class SettingsStore;
}

class GlobalData {
  public:
    // Every save made while a SaveStep lives reaches the store in one
    // transaction when the outermost step ends, so a crash keeps all of a
    // step's changes or none (a level won: its stars, the star total and the
    // unlocked levels; a purchase: the coins and what they bought). Steps
    // nest; reads see the new values at once. Keep one on the stack only.
    class SaveStep {
      public:
        SaveStep();
        ~SaveStep();
        SaveStep(const SaveStep&) = delete;
        SaveStep& operator=(const SaveStep&) = delete;

      private:
        grove::SettingsStore* store_;
    };

    static constexpr int kMaxLevels = 400;
    static constexpr int kPageCount = 20;
    // Star totals outside 1..kMaxUploadStars are never sent to the leaderboard.
    static constexpr int kMaxUploadStars = 1200;

    // Every field, in declaration order. Read through record() (the state
    // dump does); change only through the operations below.
    struct Record {
        int mode = 0;
        int unlockedLevels = 0;
        int chance = 0;
        bool musicOn = false;
        bool soundOn = false;
        int signInFlag = 0;
        bool continueOfferAllowed = false;
        int limitMoves = 0;
        int totalStars = 0;
        int currentLevel = 0;
        LevelData currentLevelData;
        int levelStars = 0;
        int levelScore = 0;
        int failType = 0;
        int giftType = 0;
        int userLanguage = 0;
        std::array<int, kPageCount> pageLevelCounts{};
        int rated = 0;
        std::array<int, 4> toolNums{}; // indices 1..3 used
        int buyType = 0;
        int coins = 0;
        int windowType = 0;
        int recordMonth = 0;
        int recordDay = 0;
        int continueTier = 0;
        int giftPackShow = 0;
        int wheelFree = 0;
        int wheelSpins = 0;
        int doubleCoin = 0;
        int doubleType = 0;
        bool calmMode = false;
    };
    // Hands every field of r to field(name, value), in declaration order (the
    // state dump writes the record this way). Kept by the struct: a new field
    // goes into both at once.
    template <class Field> static void forEachField(const Record& r, Field&& field) {
        field("mode", r.mode);
        field("unlockedLevels", r.unlockedLevels);
        field("chance", r.chance);
        field("musicOn", r.musicOn);
        field("soundOn", r.soundOn);
        field("signInFlag", r.signInFlag);
        field("relifeFlag", r.continueOfferAllowed);
        field("limitMoves", r.limitMoves);
        field("totalStars", r.totalStars);
        field("currentLevel", r.currentLevel);
        field("currentLevelData", r.currentLevelData);
        field("levelStars", r.levelStars);
        field("levelScore", r.levelScore);
        field("failType", r.failType);
        field("giftType", r.giftType);
        field("userLanguage", r.userLanguage);
        field("pageLevelCounts", r.pageLevelCounts);
        field("rated", r.rated);
        field("toolNums", r.toolNums);
        field("buyType", r.buyType);
        field("coins", r.coins);
        field("windowType", r.windowType);
        field("recordMonth", r.recordMonth);
        field("recordDay", r.recordDay);
        field("relifeTime", r.continueTier);
        field("giftPackShow", r.giftPackShow);
        field("wheelFree", r.wheelFree);
        field("wheelSpins", r.wheelSpins);
        field("doubleCoin", r.doubleCoin);
        field("doubleType", r.doubleType);
        field("calmMode", r.calmMode);
    }

    // The single record, created on first use.
    static GlobalData* instance();

    // How a star total reaches the leaderboard (the application sends it to
    // the platform services). Called with totals in 1..kMaxUploadStars only;
    // without one, nothing is sent.
    using StarUpload = std::function<void(int totalStars)>;
    void setStarUpload(StarUpload upload) { starUpload_ = std::move(upload); }

    const Record& record() const { return r_; }

    // Fills the record at launch from the store. Everything it does not set
    // starts at zero, as in a fresh process (so a relaunch in the same process
    // starts clean too).
    void loadPlayerData();

    int getMode() const { return r_.mode; }
    int getUnlockedLevels() const { return r_.unlockedLevels; }

    // Records the stars of the level just won: saves a better star count,
    // moves the total, opens the next level on the first win (one save step),
    // and uploads the total to the leaderboard.
    void setLevelStar(int stars);
    // Moves currentLevel by delta (ignored below -1); opens levels up to it.
    void setLevelCurrentNum(int delta);
    // Saves "Mode1_Level" with unlockedLevels.
    void saveUnlockedLevels();
    int countUnlockedLevels() const { return r_.unlockedLevels; }

    void setCurrentLevel(int level) { r_.currentLevel = level; }
    int getCurrentLevel() const { return r_.currentLevel; }
    int getTotalStars() const { return r_.totalStars; }
    void setCurrentLevelData(const LevelData& data) { r_.currentLevelData = data; }
    LevelData getCurrentLevelData() const { return r_.currentLevelData; }
    void setStarOfLevel(int stars) { r_.levelStars = stars; }
    int getStarOfLevel() const { return r_.levelStars; }

    // Sets levelScore; saves the current level's best score when beaten.
    void setLevelScore(int score);
    int getLevelScore() const { return r_.levelScore; }
    // Best score of the current level from the store (0 when none).
    int getLevelRecordScore() const;

    // 3: a win (chance 2, continueOfferAllowed on); 1: chance 1; other: one less, not below 0.
    void setPlayChance(int code);
    int getChance() const { return r_.chance; }
    // The chance value of a win.
    int getWinChance() const { return 2; }

    void setFailType(int type) { r_.failType = type; }
    int getFailType() const { return r_.failType; }
    void setGiftType(int type) { r_.giftType = type; }
    int getGiftType() const { return r_.giftType; }
    void setContinueOfferAllowed(bool on) { r_.continueOfferAllowed = on; }
    bool isContinueOfferAllowed() const { return r_.continueOfferAllowed; }
    void setContinueTier(int tier) { r_.continueTier = tier; }
    int getContinueTier() const { return r_.continueTier; }
    void setLimitMoves(int moves) { r_.limitMoves = moves; }
    int getLimitMoves() const { return r_.limitMoves; }

    // The switches; not saved.
    void setMusicOn(bool on) { r_.musicOn = on; }
    bool isMusicOn() const { return r_.musicOn; }
    void setSoundOn(bool on) { r_.soundOn = on; }
    bool isSoundOn() const { return r_.soundOn; }
    void setSignInFlag(int flag) { r_.signInFlag = flag; }
    int getSignInFlag() const { return r_.signInFlag; }

    int getTotalCoin() const { return r_.coins; }
    // Adds delta (may be negative) to the purse, never below 0, and saves it.
    void setTotalCoin(int delta);

    // Booster counts, i = 1 lollipop, 2 rainbow bomb, 3 reorder. Other
    // indices read 0 and are not written.
    int getToolNum(int i) const;
    void setToolNum(int i, int n);

    void setBuyType(int type) { r_.buyType = type; }
    int getBuyType() const { return r_.buyType; }
    void setWindowType(int code) { r_.windowType = code; }
    int getWindowType() const { return r_.windowType; }

    void setUserLanguage(int language);
    int getUserLanguage() const { return r_.userLanguage; }

    // Cached level count of a map page (saved; read back from the store).
    void setPageNum(int page, int n);
    int getPageNum(int page) const;

    // 1 when the rating prompt is due after the current level, else 0.
    int shouldAskForRating() const;
    // Marks the game rated (the argument is not used) and saves it.
    void setRateFlag(int ignored);

    // Date of the last daily reward.
    void setTimeRecord(int month, int day);
    int getTimeRecordMonth();
    int getTimeRecordDay();

    // Marks the special offer bought (the argument is not used) and saves it.
    void setGiftPackShow(int ignored);
    int getGiftPackShow() const { return r_.giftPackShow; }
    void setLuckyWheelFree(int free);
    int getLuckyWheelFree() const { return r_.wheelFree; }
    void setWheelSpins(int spins);
    int getWheelSpins() const { return r_.wheelSpins; }

    void setDoubleCoin(int amount) { r_.doubleCoin = amount; }
    int getDoubleCoin() const { return r_.doubleCoin; }
    void setDoubleType(int type) { r_.doubleType = type; }
    int getDoubleType() const { return r_.doubleType; }

    // The idle-hint switch, kept under kIdleHintKey (default on); the setter
    // saves at once. Read from the store each time, so a change acts at once.
    static constexpr const char* kIdleHintKey = "IdleHint";
    bool getIdleHintFlag() const;
    void setIdleHintFlag(bool on);

    // Whether this player has been through the first level's tutorial, kept
    // under kFirstTutorialKey (default no): it is shown once per player, not
    // on every replay. The setter saves at once.
    static constexpr const char* kFirstTutorialKey = "Tutorial_FirstLevelSeen";
    bool getFirstTutorialSeen() const;
    void setFirstTutorialSeen();
    // Calm mode (no shaking, bouncing or flashing), kept under kCalmModeKey
    // (default off). Loading and the setter both hand it to
    // grove::ReducedMotion, which the effects read; the setter saves at once.
    static constexpr const char* kCalmModeKey = "CalmMode";
    bool isCalmMode() const { return r_.calmMode; }
    void setCalmMode(bool on);

    // Settings-store key names, for screens and tests that read the store.
    static std::string levelStarKey(int level);  // "Mode1_Level%d_Star"
    static std::string levelScoreKey(int level); // "Mode1_Level%d_Score"
    static std::string toolKey(int i);           // "TOOLNUM_%d"
    static std::string pageKey(int page);        // "Mode1_Page%d_Num"

  private:
    GlobalData() = default;
    void uploadStars(int total) const;
    static void save(const std::string& key, int value);
    static int read(const std::string& key, int defaultValue);
    // read, brought into lowest..highest: a value outside is warned about once
    // (naming the key) and written back repaired.
    static int readInRange(const std::string& key, int defaultValue, int lowest, int highest);

    Record r_;
    StarUpload starUpload_;
};
