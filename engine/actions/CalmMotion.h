#pragma once
// CalmMotion: builds the small overshooting moves the screens use (a pop past
// the resting scale, a dip before a slide) so that in calm mode they go straight
// to rest instead: the same total time, eased out, never past the end. With calm
// mode off each returns exactly the two-step move it replaces. The choice is made
// when the action is built (see ReducedMotion). Main thread only.

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

namespace grove {

class CalmMotion {
  public:
    // Scale to peakScale over upSec, then to restScale over settleSec; in calm
    // mode one eased move to restScale over upSec + settleSec.
    static RefPtr<ActionInterval> scalePop(float upSec, float peakScale, float settleSec,
                                           float restScale);
    // Move by first over firstSec, then by second over secondSec (design points);
    // in calm mode one eased move by first + second over the summed time.
    static RefPtr<ActionInterval> moveOvershoot(float firstSec, Vec2 first, float secondSec,
                                                Vec2 second);
};

} // namespace grove
