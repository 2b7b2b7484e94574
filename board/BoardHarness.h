#pragma once
// The board's part of the harness: `goto level N` builds the board for level N
// (set as the current level first), `chain` finds the cells' centres, and the
// dump gains a "board" section (null when no board is on screen) and the
// intro dialogs' "BeginLevelLayer" {gift} and "TargetShowLayer" {startFlag,
// targetType, targets} (null when not open).

#include "engine/harness/HarnessHooks.h"

#include <nlohmann/json.hpp>

class PlayingGameScene;

namespace orchard {

void installBoardHooks(grove::HarnessHooks& hooks);

// The "board" section for one board.
nlohmann::json boardDump(const PlayingGameScene& board);

} // namespace orchard
