#pragma once
// ShakeAction: jitters its target around the position it had when the
// action started. At progress t the offset on each axis is uniform in
// [-strength * t, strength * t), so the shake grows from nothing to full
// strength by the end; when the action stops (done or stopped early) the
// target is put back exactly where it started. Strengths are in points,
// durations in seconds. The jitter comes from the action's own generator,
// started afresh by each shake, never from the game's random numbers: how
// many frames a shake lasts (a window's frame rate varies) cannot change what
// the game draws next. In calm mode (grove::ReducedMotion) the target stays
// where it started.

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

#include <cstdint>

class ShakeAction : public grove::ActionInterval {
  public:
    // Same strength on both axes.
    static grove::RefPtr<ShakeAction> create(float durationSec, float strength);
    static grove::RefPtr<ShakeAction> createWithStrengths(float durationSec, float strengthX,
                                                          float strengthY);
    // Sets the duration and both strengths; false for a negative duration.
    bool initWithDuration(float durationSec, float strengthX, float strengthY);

    void update(float t) override;
    void startWithTarget(grove::Node* target) override;
    void stop() override;

    float getStrengthX() const { return strengthX_; }
    float getStrengthY() const { return strengthY_; }

  private:
    ShakeAction() : ActionInterval(0) {}
    // A draw in [0, 1) from the shake's own generator.
    float unitDraw();

    float startX_ = 0;
    float startY_ = 0;
    float strengthX_ = 0;
    float strengthY_ = 0;
    uint32_t jitterState_ = 0;
};
