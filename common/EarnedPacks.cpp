#include "common/EarnedPacks.h"

#include "engine/platform/Clock.h"
#include "engine/platform/SettingsStore.h"
#include "record/GlobalData.h"

#include <algorithm>

namespace {

int readKey(const char* key) {
    return std::max(0, grove::SettingsStore::getInstance()->getInteger(key, 0));
}

void saveKey(const char* key, int value) {
    auto* store = grove::SettingsStore::getInstance();
    store->setInteger(key, value);
    store->flush();
}

// Star packs: the n-th is unlocked at n x per stars.
EarnedPacks::Status starPack(const char* takenKey, int per, int stars) {
    const int taken = readKey(takenKey);
    const int next = (taken + 1) * per;
    EarnedPacks::Status s;
    s.stars = stars;
    s.ready = stars >= next;
    s.starsNeeded = next <= GlobalData::kMaxUploadStars ? next : 0;
    return s;
}

} // namespace

int EarnedPacks::today() {
    const grove::CalendarDate d = grove::Clock::today();
    return d.year * 10000 + d.month * 100 + d.day;
}

EarnedPacks::Status EarnedPacks::status(int item) {
    GlobalData* gd = GlobalData::instance();
    const int stars = gd->getTotalStars();
    switch (item) {
    case kDailyItem: {
        Status s;
        s.stars = stars;
        s.ready = readKey(kDailyDayKey) != today();
        return s;
    }
    case 2:
        return starPack(kItem2TakenKey, kStarsPerItem2, stars);
    case 3:
        return starPack(kItem3TakenKey, kStarsPerItem3, stars);
    case kOfferItem: {
        Status s;
        s.stars = stars;
        const bool onSale = gd->getGiftPackShow() != 0;
        s.ready = onSale && stars >= kOfferStars;
        s.starsNeeded = onSale ? kOfferStars : 0;
        return s;
    }
    default:
        return {};
    }
}

bool EarnedPacks::take(int item) {
    if (item < 1 || item > 3 || !status(item).ready) return false;
    if (item == kDailyItem)
        saveKey(kDailyDayKey, today());
    else
        saveKey(item == 2 ? kItem2TakenKey : kItem3TakenKey,
                readKey(item == 2 ? kItem2TakenKey : kItem3TakenKey) + 1);
    return true;
}
