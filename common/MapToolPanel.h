#pragma once
// MapToolPanel: the booster count bar of the level map and the lucky wheel,
// slid in from below while boosters fly to the player: the common
// ToolNumShowLayer (see there for what it shows and how its counts change),
// under the name those screens know it by, with its way in and out.

#include "common/ToolNumShowLayer.h"

class MapToolPanel : public ToolNumShowLayer {
  public:
    // Where it waits below the screen, and rests while shown.
    static constexpr float kHiddenY = -400;

    static grove::RefPtr<MapToolPanel> create();
    // A new panel on parent at z, sliding up past its rest to (0, 0) in
    // 0.4 s (in calm mode straight up, without passing it). Owned by parent.
    static MapToolPanel* slideInto(grove::Node* parent, int z);
    // Waits afterSec, then slides down out of sight (in calm mode without the
    // small rise first) and removes itself, 0.5 s later either way.
    void slideOut(float afterSec);
};
