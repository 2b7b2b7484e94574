/*
 * Maps progress linearly onto a float range and hands each value to a caller-supplied setter.
 */
#include "engine/actions/ActionTween.h"

namespace grove {

RefPtr<ActionTween> ActionTween::create(float durationSec, float from, float to, Setter setter) {
    return RefPtr<ActionTween>(new ActionTween(durationSec, from, to, std::move(setter)));
}

ActionTween::ActionTween(float durationSec, float from, float to, Setter setter)
    : ActionInterval(durationSec), from_(from), to_(to), setter_(std::move(setter)) {}

void ActionTween::update(float t) {
    // The end value is passed exactly, without rounding; from 10 to 20, t = 0.25 gives 12.5.
    if (target_ && setter_) setter_(target_, t >= 1 ? to_ : from_ + (to_ - from_) * t);
}

} // namespace grove
