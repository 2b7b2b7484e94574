#pragma once
// The coin shop's, its offers' and the coin flight's part of the harness: the dump gains
// "coinFlights", the coin flights of the running scene still under way
// (bottom to top; empty when none), each as
//   {"owner": "ShopBuyLayer", "value": 100, "total": 1300, "pieces": 13,
//    "landed": 4, "flying": 9, "paid": 400}
// where owner is the screen or dialog the pieces fly on (the nearest named
// ancestor) and paid the coins already in the purse.
//
// While one is open, a key named after each of the shop's dialogs with its
// state (the top-most of each class):
//   "ShopBuyLayer": {windowType, pendingItem, purchasePending, coins, error,
//                    videoEnabled, packsEarned, packs}
//   "WatchCoinLayer": {windowType, videosWatched, playEnabled, coins}
//   "ToolBuyLayer": {windowType, buyType, price, coins}
//   "GiftSpecialOfferLayer": {windowType, pendingItem, error, coins, purseX,
//                             purseY, earned, offer}   (purse centre in design points)
// "coins" is the purse the dialog shows; "error" also holds for the tip that
// says why an earned pack is not ready. packsEarned / earned: the desktop
// edition, where packs and the offer are earned; packs (items 1-3) and offer
// (item 4) say what unlocks them: {"item": 2, "ready": false, "starsNeeded": 100}.

#include "engine/harness/HarnessHooks.h"

namespace orchard {

void installShopHooks(grove::HarnessHooks& hooks);

} // namespace orchard
