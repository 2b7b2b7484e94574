/*
 * Passes start, stop and progress on to a wrapped action, bending the progress through a curve on
 * the way. EaseAction does the forwarding and pins both ends, so the ease() functions need only be
 * right between them. The create() functions return null for a null inner action.
 */
#include "engine/actions/EaseActions.h"

#include <cmath>

namespace grove {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBackOvershoot = 1.70158f;
} // namespace

EaseAction::EaseAction(ActionInterval* inner)
    : ActionInterval(inner ? inner->getDuration() : 0), inner_(inner) {}

void EaseAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void EaseAction::stop() {
    // Checked before the base stop(), so the inner action is stopped only while this one is
    // running.
    if (inner_ && target_) inner_->stop();
    ActionInterval::stop();
}

void EaseAction::update(float t) {
    if (!inner_ || !target_) return;
    // The ends are exact whatever the curve's rounding.
    inner_->update(t <= 0 ? 0 : t >= 1 ? 1 : ease(t));
}

RefPtr<EaseIn> EaseIn::create(ActionInterval* inner, float rate) {
    return inner ? RefPtr<EaseIn>(new EaseIn(inner, rate)) : nullptr;
}
float EaseIn::ease(float t) const {
    // Rates above 1 start slowly: rate 2 maps 0.5 to 0.25.
    return std::pow(t, rate_);
}

RefPtr<EaseOut> EaseOut::create(ActionInterval* inner, float rate) {
    return inner ? RefPtr<EaseOut>(new EaseOut(inner, rate)) : nullptr;
}
float EaseOut::ease(float t) const {
    // Rates above 1 start fast: rate 2 maps 0.25 to 0.5.
    return std::pow(t, 1 / rate_);
}

RefPtr<EaseInOut> EaseInOut::create(ActionInterval* inner, float rate) {
    return inner ? RefPtr<EaseInOut>(new EaseInOut(inner, rate)) : nullptr;
}
float EaseInOut::ease(float t) const {
    // Doubling t lets each half use the full power curve, and both meet at 0.5. Rate 2 maps 0.25
    // to 0.125 and 0.75 to 0.875.
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate_);
    return 1 - 0.5f * std::pow(2 - t, rate_);
}

RefPtr<EaseExponentialIn> EaseExponentialIn::create(ActionInterval* inner) {
    return inner ? RefPtr<EaseExponentialIn>(new EaseExponentialIn(inner)) : nullptr;
}
float EaseExponentialIn::ease(float t) const {
    // The formula gives about 0.001 at t = 0, so a true 0 comes from the clamp in
    // EaseAction::update(). Halfway it gives 0.03125.
    return std::pow(2.0f, 10 * (t - 1));
}

RefPtr<EaseExponentialOut> EaseExponentialOut::create(ActionInterval* inner) {
    return inner ? RefPtr<EaseExponentialOut>(new EaseExponentialOut(inner)) : nullptr;
}
float EaseExponentialOut::ease(float t) const {
    // Halfway is reached at t = 0.1; at t = 1 the formula gives about 0.999, and update() supplies
    // the exact 1.
    return 1 - std::pow(2.0f, -10 * t);
}

RefPtr<EaseExponentialInOut> EaseExponentialInOut::create(ActionInterval* inner) {
    return inner ? RefPtr<EaseExponentialInOut>(new EaseExponentialInOut(inner)) : nullptr;
}
float EaseExponentialInOut::ease(float t) const {
    // Two half-size curves that meet at 0.5: 0.25 maps to about 0.016 and 0.75 to about 0.984.
    if (t < 0.5f) return 0.5f * std::pow(2.0f, 10 * (2 * t - 1));
    return 1 - 0.5f * std::pow(2.0f, -10 * (2 * t - 1));
}

RefPtr<EaseSineIn> EaseSineIn::create(ActionInterval* inner) {
    return inner ? RefPtr<EaseSineIn>(new EaseSineIn(inner)) : nullptr;
}
float EaseSineIn::ease(float t) const {
    // Starts slowly: 0.5 maps to about 0.29.
    return 1 - std::cos(t * kPi / 2);
}

RefPtr<EaseSineOut> EaseSineOut::create(ActionInterval* inner) {
    return inner ? RefPtr<EaseSineOut>(new EaseSineOut(inner)) : nullptr;
}
float EaseSineOut::ease(float t) const {
    // Starts fast: 0.5 maps to about 0.71.
    return std::sin(t * kPi / 2);
}

RefPtr<EaseSineInOut> EaseSineInOut::create(ActionInterval* inner) {
    return inner ? RefPtr<EaseSineInOut>(new EaseSineInOut(inner)) : nullptr;
}
float EaseSineInOut::ease(float t) const {
    return 0.5f * (1 - std::cos(kPi * t));
}

RefPtr<EaseBackIn> EaseBackIn::create(ActionInterval* inner) {
    return inner ? RefPtr<EaseBackIn>(new EaseBackIn(inner)) : nullptr;
}
float EaseBackIn::ease(float t) const {
    // Falls to about -0.1 near t = 0.42 before rising, so the inner action must accept progress
    // below 0.
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}

RefPtr<EaseBackOut> EaseBackOut::create(ActionInterval* inner) {
    return inner ? RefPtr<EaseBackOut>(new EaseBackOut(inner)) : nullptr;
}
float EaseBackOut::ease(float t) const {
    // Shifting t to -1..0 mirrors the back-in curve: it peaks at about 1.1 near t = 0.58, so
    // progress can exceed 1.
    t -= 1;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}

RefPtr<EaseBounceOut> EaseBounceOut::create(ActionInterval* inner) {
    return inner ? RefPtr<EaseBounceOut>(new EaseBounceOut(inner)) : nullptr;
}
float EaseBounceOut::ease(float t) const {
    // Four parabolic arcs, each lower than the last.
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        // t is measured from the middle of the arc. Each later arc touches 1 at both edges and
        // dips in the middle to its added constant: 0.75, then 0.9375, then 0.984375.
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

} // namespace grove
