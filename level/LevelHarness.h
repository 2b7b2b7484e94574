#pragma once
// The level dialogs' part of the harness: the dump gains one key per dialog
// with state worth checking, named after its class ("CompleteGameLayer",
// "WatchAdLayer", "RelifeTimeLayer"), null while that dialog is not open.

#include "engine/harness/HarnessHooks.h"

namespace orchard {

void installLevelHooks(grove::HarnessHooks& hooks);

} // namespace orchard
