#pragma once
// The coin shop's and the coin flight's part of the harness: the dump gains
// "coinFlights", the coin flights of the running scene still under way
// (bottom to top; empty when none), each as
//   {"owner": "ShopBuyLayer", "value": 100, "total": 1300, "pieces": 13,
//    "landed": 4, "flying": 9, "paid": 400}
// where owner is the screen or dialog the pieces fly on (the nearest named
// ancestor) and paid the coins already in the purse.

#include "engine/harness/HarnessHooks.h"

namespace orchard {

void installShopHooks(grove::HarnessHooks& hooks);

} // namespace orchard
