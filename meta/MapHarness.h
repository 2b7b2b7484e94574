#pragma once
// The level map's part of the harness: `goto map` opens the map at once, and
// the dump gains a "map" section (null when the map is not on screen): the
// page on view, the start and high pages, the current group and the level
// buttons of the built page (index, unlocked, stars, centre in design
// points while that page is on view), with a few more fields of the screen.

#include "engine/harness/HarnessHooks.h"

#include <nlohmann/json.hpp>

class LevelChooseLayer;

namespace orchard {

void installMapHooks(grove::HarnessHooks& hooks);

// The "map" section for one map.
nlohmann::json mapDump(const LevelChooseLayer& map);

} // namespace orchard
