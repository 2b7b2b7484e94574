#pragma once
// Connects the game's screens and state to the harness (goto, chain, dump).

#include "engine/harness/HarnessHooks.h"

namespace orchard {

// Fills hooks with the game's screens and dump sections.
void installHarnessHooks(grove::HarnessHooks& hooks);

} // namespace orchard
