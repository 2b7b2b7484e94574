#pragma once
// ShakeAction: jitters its target around the position it had when the
// action started. At progress t the offset on each axis is uniform in
// [-strength * t, strength * t), so the shake grows from nothing to full
// strength by the end; when the action stops (done or stopped early) the
// target is put back exactly where it started. Strengths are in points,
// durations in seconds. Random draws come from grove::Random, so a seeded
// run shakes the same way every time. In calm mode (grove::ReducedMotion)
// the target stays where it started, and the same numbers are drawn.

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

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

    float startX_ = 0;
    float startY_ = 0;
    float strengthX_ = 0;
    float strengthY_ = 0;
};
