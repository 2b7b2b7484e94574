#pragma once
// Connects the game's screens and state to the harness (goto, chain, dump).
//
// Naming rule the dump relies on: every screen layer sets its node name to its
// class name; the screen is the running scene's first named child. Dialogs
// derive from grove::DialogLayer and the harness finds them in the tree.
//
// Each screen family adds its own install function below and calls it from
// installHarnessHooks: goto targets go through hooks.addGotoTarget, dump
// sections through hooks.dumpWriters. Screens add their own hooks without
// including this file (it sits above them).

#include "engine/harness/HarnessHooks.h"

#include <functional>
#include <string>

namespace orchard {

class VolumeIndicator;

// Fills hooks with the game's screens and dump sections.
void installHarnessHooks(grove::HarnessHooks& hooks);

// Same as hooks.addGotoTarget (kept for callers in the application).
void addGotoTarget(grove::HarnessHooks& hooks, const std::string& name,
                   std::function<bool(int arg)> fn);

// The dump's "record" section: every field of the player record.
void installRecordDump(grove::HarnessHooks& hooks);
// The screen's name for the dump.
void installSceneNames(grove::HarnessHooks& hooks);
// The window's - and + keys: both volumes down or up a step (MusicPlayManager),
// shown for a moment by indicator when there is one (not owned; it must
// outlive the hook).
void installVolumeKeys(grove::HarnessHooks& hooks, VolumeIndicator* indicator = nullptr);
// Main menu: `goto menu` and the dump's "menu" section (`goto map` and the
// "map" section come with the map's own hooks).
void installMenuScreens(grove::HarnessHooks& hooks);

} // namespace orchard
