#pragma once
// RewardFlow: how every screen hands out a reward (the result screen's and
// the map's free coins, the shop's video coins, the wheel's prize): the
// reward doubling (WatchVideoDoubleLayer) offers it as it is or twice over,
// and once the player has taken it the opener's pay callback gets the
// amount to fly into its purse (CoinFlight) or booster bar
// (BoosterRewardFlight). The pay callback runs while the dialog is still on
// screen, so leaving the screen during its slide-out loses nothing.
//
// Main thread only.

#include "common/WatchVideoDoubleLayer.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

#include <functional>

class RewardFlow {
  public:
    // type 0 coins, 1..3 that booster; amount coins or boosters.
    struct Reward {
        int type = 0;
        int amount = 0;
    };
    using Pay = std::function<void(Reward taken)>;

    // The free-coins draw: 2, 4, 6 or 10 coins, from one random draw.
    static int drawFreeCoins();

    // Stores reward and the opener code in the player record, where the
    // doubling dialog reads what to show and whom it was opened by.
    static void storeOffer(Reward reward, int openerCode);
    // A doubling dialog for the offer stored last, not yet open; once taken
    // it calls pay with that reward (as stored now, so a later storeOffer
    // cannot change it), its amount doubled when the player doubled it. The opener opens it
    // (openIn).
    static grove::RefPtr<WatchVideoDoubleLayer> makeDoubling(Pay pay);
    // True while the running scene shows a doubling that is not closing.
    static bool doublingOpen();
    // storeOffer, makeDoubling, and opens it on parent at z with tag.
    // Returns the open dialog (owned by parent). While another doubling is
    // open (doublingOpen) that one is what the player answers: nothing
    // opens, pay gets reward as it stands at once, and it returns null.
    static WatchVideoDoubleLayer* offerDoubling(grove::Node* parent, Reward reward, int openerCode,
                                                int z, int tag, Pay pay);
};
