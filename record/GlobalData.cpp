#include "record/GlobalData.h"

#include "engine/actions/ReducedMotion.h"
#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr const char* kUnlockedKey = "Mode1_Level";
constexpr const char* kStarsKey = "Mode1_Stars";
constexpr const char* kCoinsKey = "m_iQianBi";
constexpr const char* kLanguageKey = "User_Language";
constexpr const char* kRatedKey = "m_GivenStar";
constexpr const char* kMonthKey = "m_iRecordMonth";
constexpr const char* kDayKey = "m_iRecordDay";
constexpr const char* kGiftPackKey = "m_iDALIBAOXIANSHI";
constexpr const char* kWheelFreeKey = "m_iLWMianFei";
constexpr const char* kWheelSpinsKey = "m_iLWXUANCHUANCISHU";

// Slot 0 of the four-slot array is unused, so this test also keeps other indices from reaching
// outside it.
bool isBoosterIndex(int i) {
    return i >= 1 && i <= 3;
}

} // namespace

// The pointer is kept so that the group is closed on the same store that opened it.
GlobalData::SaveStep::SaveStep() : store_(grove::SettingsStore::getInstance()) {
    store_->beginGroup();
}

GlobalData::SaveStep::~SaveStep() {
    store_->endGroup();
}

// Until LoadPlayerData runs, the record holds the struct's defaults: no levels unlocked and both
// sound switches off.
GlobalData* GlobalData::instance() {
    static GlobalData data;
    return &data;
}

// Level 7 gives "Mode1_Level7_Star". The suffix keeps it apart from "Mode1_Level", which holds the
// unlocked count. Changing the text would orphan stars already saved.
std::string GlobalData::levelStarKey(int level) {
    return "Mode1_Level" + std::to_string(level) + "_Star";
}
std::string GlobalData::levelScoreKey(int level) {
    return "Mode1_Level" + std::to_string(level) + "_Score";
}
std::string GlobalData::toolKey(int i) {
    return "TOOLNUM_" + std::to_string(i);
}
std::string GlobalData::pageKey(int page) {
    return "Mode1_Page" + std::to_string(page) + "_Num";
}

// Takes the value as it comes; ranges are applied on reading, by readInRange.
void GlobalData::save(const std::string& key, int value) {
    auto* store = grove::SettingsStore::getInstance();
    store->setInteger(key, value);
    store->flush();
}

int GlobalData::read(const std::string& key, int defaultValue) {
    return grove::SettingsStore::getInstance()->getInteger(key, defaultValue);
}

// Clamps to the nearest bound and does not fall back to the default: 900 unlocked levels become
// 400, and a gift-pack flag of -1 becomes 0 although its default is 1. Even const getters may
// therefore write to the store.
int GlobalData::readInRange(const std::string& key, int defaultValue, int lowest, int highest) {
    const int value = read(key, defaultValue);
    if (value >= lowest && value <= highest) return value;
    // The store reads text, NULL and blobs as 0, so those land here too.
    const int repaired = std::clamp(value, lowest, highest);
    // Written back, so the next read is in range and the warning comes once.
    grove::logWarning("player record: \"" + key + "\" is " + std::to_string(value) + ", outside " +
                      std::to_string(lowest) + ".." + std::to_string(highest) + "; repaired to " +
                      std::to_string(repaired));
    save(key, repaired);
    return repaired;
}

void GlobalData::uploadStars(int total) const {
    // The callback is tested first because calling an empty std::function throws. The upper limit
    // equals 400 levels at 3 stars each.
    if (starUpload_ && total >= 1 && total <= kMaxUploadStars) starUpload_(total);
}

void GlobalData::loadPlayerData() {
    r_ = Record{};
    r_.musicOn = true;
    r_.soundOn = true;
    r_.unlockedLevels = readInRange(kUnlockedKey, 1, 1, kMaxLevels);
    r_.userLanguage = read(kLanguageKey, -1);
    r_.rated = readInRange(kRatedKey, 0, 0, 1);
    r_.coins = readInRange(kCoinsKey, 0, 0, INT32_MAX);
    r_.giftPackShow = readInRange(kGiftPackKey, 1, 0, 1);
    r_.wheelFree = readInRange(kWheelFreeKey, 1, 0, 1);
    r_.wheelSpins = readInRange(kWheelSpinsKey, 0, 0, INT32_MAX);
    for (int i = 1; i <= 3; ++i)
        r_.toolNums[i] = readInRange(toolKey(i), 0, 0, INT32_MAX);
    r_.failType = 1;
    r_.giftType = -1;
    r_.mode = 1;
    r_.totalStars = readInRange(kStarsKey, 0, 0, INT32_MAX);
    uploadStars(r_.totalStars);
    r_.signInFlag = 1;
    r_.continueOfferAllowed = true;
    r_.calmMode = readInRange(kCalmModeKey, 0, 0, 1) == 1;
    grove::ReducedMotion::setOn(r_.calmMode);
}

void GlobalData::setLevelStar(int stars) {
    r_.levelStars = stars;
    const std::string key = levelStarKey(r_.currentLevel);
    const int old = readInRange(key, 0, 0, 3);
    if (stars <= old) {
        uploadStars(r_.totalStars);
        return;
    }
    r_.totalStars += stars - old;
    uploadStars(r_.totalStars);
    // The total must always be the sum of the level stars, and a level won
    // must open the next one: all three land together or not at all.
    SaveStep step;
    save(kStarsKey, r_.totalStars);
    save(key, stars);
    if (r_.currentLevel + 1 >= r_.unlockedLevels) {
        r_.unlockedLevels = std::min(r_.currentLevel + 2, kMaxLevels);
        save(kUnlockedKey, r_.unlockedLevels);
    }
}

void GlobalData::setLevelCurrentNum(int delta) {
    if (delta < -1) return;
    r_.currentLevel += delta;
    if (r_.currentLevel >= r_.unlockedLevels) {
        r_.unlockedLevels = r_.currentLevel;
        save(kUnlockedKey, r_.unlockedLevels);
    }
}

void GlobalData::saveUnlockedLevels() {
    save(kUnlockedKey, r_.unlockedLevels);
}

void GlobalData::setLevelScore(int score) {
    r_.levelScore = score;
    const std::string key = levelScoreKey(r_.currentLevel);
    if (score > readInRange(key, 0, 0, INT32_MAX)) save(key, score);
}

int GlobalData::getLevelRecordScore() const {
    return readInRange(levelScoreKey(r_.currentLevel), 0, 0, INT32_MAX);
}

void GlobalData::setPlayChance(int code) {
    if (code == 3) {
        r_.chance = 2;
        r_.continueOfferAllowed = true;
    } else if (code == 1) {
        r_.chance = 1;
    } else if (r_.chance > 0) {
        --r_.chance;
    }
}

void GlobalData::setTotalCoin(int delta) {
    // Widened so a huge grant cannot wrap the purse negative.
    long long sum = static_cast<long long>(r_.coins) + delta;
    // With 250 coins, a delta of -300 gives -50, which is stored as 0. The caller is not told that
    // the amount was cut, so a purchase has to compare the price with getTotalCoin first.
    r_.coins = static_cast<int>(std::clamp<long long>(sum, 0, INT32_MAX));
    save(kCoinsKey, r_.coins);
}

int GlobalData::getToolNum(int i) const {
    return isBoosterIndex(i) ? r_.toolNums[i] : 0;
}

// Here n is the new count itself, unlike setTotalCoin, which takes a change.
void GlobalData::setToolNum(int i, int n) {
    if (!isBoosterIndex(i)) return;
    r_.toolNums[i] = n;
    save(toolKey(i), n);
}

void GlobalData::setUserLanguage(int language) {
    r_.userLanguage = language;
    save(kLanguageKey, language);
}

void GlobalData::setPageNum(int page, int n) {
    // The bound protects the array only; getPageNum reads the stored value, not this copy.
    if (page >= 0 && page < kPageCount) r_.pageLevelCounts[page] = n;
    save(pageKey(page), n);
}

int GlobalData::getPageNum(int page) const {
    return readInRange(pageKey(page), 0, 0, INT32_MAX);
}

int GlobalData::shouldAskForRating() const {
    if (r_.rated == 1) return 0;
    return r_.currentLevel > 0 && r_.currentLevel % 6 == 0 ? 1 : 0;
}

void GlobalData::setRateFlag(int) {
    r_.rated = 1;
    save(kRatedKey, 1);
}

void GlobalData::setTimeRecord(int month, int day) {
    r_.recordMonth = month;
    r_.recordDay = day;
    SaveStep step; // a month without its day is another date
    save(kMonthKey, month);
    save(kDayKey, day);
}

int GlobalData::getTimeRecordMonth() {
    r_.recordMonth = readInRange(kMonthKey, 0, 0, 12);
    return r_.recordMonth;
}

int GlobalData::getTimeRecordDay() {
    r_.recordDay = readInRange(kDayKey, 0, 0, 31);
    return r_.recordDay;
}

// One-way: no method writes 1 again. A fresh store starts at 1 through the default in
// LoadPlayerData.
void GlobalData::setGiftPackShow(int) {
    r_.giftPackShow = 0;
    save(kGiftPackKey, 0);
}

void GlobalData::setLuckyWheelFree(int free) {
    r_.wheelFree = free;
    save(kWheelFreeKey, free);
}

void GlobalData::setWheelSpins(int spins) {
    r_.wheelSpins = spins;
    save(kWheelSpinsKey, spins);
}

bool GlobalData::getIdleHintFlag() const {
    return readInRange(kIdleHintKey, 1, 0, 1) == 1;
}

void GlobalData::setIdleHintFlag(bool on) {
    save(kIdleHintKey, on ? 1 : 0);
}

bool GlobalData::getFirstTutorialSeen() const {
    return readInRange(kFirstTutorialKey, 0, 0, 1) == 1;
}

void GlobalData::setFirstTutorialSeen() {
    save(kFirstTutorialKey, 1);
}

void GlobalData::setCalmMode(bool on) {
    r_.calmMode = on;
    grove::ReducedMotion::setOn(on);
    save(kCalmModeKey, on ? 1 : 0);
}
