#pragma once
// EarnedPacks: how the desktop edition gives the coin shop's packs and the
// special offer, which the phone edition sells. Each keeps the reward its
// store item gives; what unlocks it keeps the economy honest (no button
// pours coins without limit):
//
//   item 1 (100 coins)        one a calendar day
//   item 2 (600 coins)        one for every 100 stars collected on the map
//   item 3 (1300 coins)       one for every 300 stars collected on the map
//   item 4 (the special offer: 1300 coins and 3 of each booster)
//                             once, when 60 stars have been collected
//
// A pack taken is saved at once (the day of the last daily pack, how many
// star packs were taken), so neither a relaunch nor a crash gives it twice.
// The special offer's sale is kept where the phone edition keeps it
// (GlobalData::setGiftPackShow), so the map hides its button the same way.
// Stars are the record's total (GlobalData::getTotalStars). Main thread only.

#include <string>

class EarnedPacks {
  public:
    static constexpr int kDailyItem = 1;
    static constexpr int kOfferItem = 4;
    static constexpr int kStarsPerItem2 = 100;
    static constexpr int kStarsPerItem3 = 300;
    static constexpr int kOfferStars = 60;

    // Settings-store keys of what has been taken.
    static constexpr const char* kDailyDayKey = "EarnedPack1_Day"; // YYYYMMDD
    static constexpr const char* kItem2TakenKey = "EarnedPack2_Taken";
    static constexpr const char* kItem3TakenKey = "EarnedPack3_Taken";

    struct Status {
        bool ready = false;
        // Star packs and the offer: the star total that unlocks the next one
        // (0 for the daily pack, or when no further one can be earned).
        int starsNeeded = 0;
        int stars = 0; // the star total now
    };

    // The state of item 1..4; an unknown item is never ready.
    static Status status(int item);
    // Takes item 1..3 when ready and saves that it was taken; false (and
    // nothing saved) otherwise. The caller pays the coins in the same
    // GlobalData::SaveStep. The offer is marked sold by its dialog.
    static bool take(int item);
    // The calendar date of the clock as YYYYMMDD.
    static int today();
};
