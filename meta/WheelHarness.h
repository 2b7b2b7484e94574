#pragma once
// The lucky wheel's and the reward doubling's part of the harness dump: a
// "LuckyWheelLayer" section (null when no wheel is open) with the free spin,
// the spin counter, the sector of the last spin and the coin pieces still
// flying, and a "WatchVideoDoubleLayer" section (null when none is open) with
// what the doubling was opened with. The top-most open one is reported.

#include "engine/harness/HarnessHooks.h"

#include <nlohmann/json.hpp>

class LuckyWheelLayer;
class WatchVideoDoubleLayer;

namespace orchard {

void installWheelHooks(grove::HarnessHooks& hooks);

nlohmann::json wheelDump(const LuckyWheelLayer& wheel);
nlohmann::json doublingDump(const WatchVideoDoubleLayer& doubling);

} // namespace orchard
