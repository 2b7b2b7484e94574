#pragma once
// BoosterRewardFlight: a booster reward flying to its button. The booster's
// reward picture appears small at the start point with the turning reward
// light behind it and a "x count" badge (counts 1 to 3), grows to full size
// while it rises to y 500 (0.5 s), waits there, then shrinks to half size on
// its way to the slot (0.5 s). "Music/GetReward.mp3" plays at the start and
// "Music/TargetShow.mp3" on landing; then the picture removes itself and the
// landing callback runs, where the opener counts the boosters in and
// refreshes its bar. The flight itself changes no record.
//
// Ownership: the picture is a child of parent (which must be given), in
// the parent's coordinates, and goes with it: a parent leaving the stage
// early takes the flight and its callback with it. Positions are design
// points, durations seconds. Main thread only.

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"

#include <functional>

class BoosterRewardFlight {
  public:
    struct Params {
        int booster = 0; // 1 to 3; anything else flies nothing
        int count = 0;   // how many it brings, shown as the badge when 1 to 3
        grove::Vec2 start{240, 320};
        float holdSec = 0.8f; // at the top, before the flight to the slot
        grove::Vec2 slot;     // where it lands: the booster's button
        int z = 2;
        int tag = -1;
        std::function<void()> onLanded;
    };

    // Starts the flight on parent. Returns the picture in flight (owned by
    // parent), or null when params.booster is not 1 to 3.
    static grove::Node* start(grove::Node* parent, Params params);
};
