/*
 * Turns an action's progress into a timer's percentage; startWithTarget must come before update,
 * as it finds the timer and, with fromCurrent_, the starting value.
 */
#include "engine/render/ProgressTo.h"

#include "engine/render/ProgressTimer.h"

namespace grove {

RefPtr<ProgressTo> ProgressTo::create(float durationSec, float toPercent) {
    // The 0 is overwritten when the action starts on a timer.
    return RefPtr<ProgressTo>(new ProgressTo(durationSec, 0, toPercent, true));
}

ProgressTo::ProgressTo(float durationSec, float fromPercent, float toPercent, bool fromCurrent)
    : ActionInterval(durationSec), from_(fromPercent), to_(toPercent), fromCurrent_(fromCurrent) {}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    timer_ = dynamic_cast<ProgressTimer*>(target);
    if (timer_ && fromCurrent_) from_ = timer_->getPercentage();
}

void ProgressTo::update(float t) {
    // From 20 to 80, t = 0.5 sets 50.
    if (timer_) timer_->setPercentage(from_ + (to_ - from_) * t);
}

} // namespace grove
