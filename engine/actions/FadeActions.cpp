/*
 * Fades and tints read the node's value when they start and write a blend of it and the end value
 * on each update. FadeIn and FadeOut only fix the end value.
 */
#include "engine/actions/FadeActions.h"

#include "engine/core/Node.h"

#include <cmath>

namespace grove {

namespace {
uint8_t mix(uint8_t a, uint8_t b, float t) {
    // Worked in float because b may be below a: 100 to 0 at 0.25 gives 75. The clamp matters when
    // an overshooting ease passes t below 0: 0 to 255 at -0.1 gives -25.5, stored as 0.
    float v = a + (static_cast<float>(b) - a) * t;
    return static_cast<uint8_t>(std::lround(std::fmin(255.0f, std::fmax(0.0f, v))));
}
} // namespace

RefPtr<FadeTo> FadeTo::create(float durationSec, uint8_t opacity) {
    return RefPtr<FadeTo>(new FadeTo(durationSec, opacity));
}

FadeTo::FadeTo(float durationSec, uint8_t opacity) : ActionInterval(durationSec), end_(opacity) {}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at start, not at creation, so a fade later in a Sequence continues from the current
    // opacity.
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(t >= 1 ? end_ : mix(start_, end_, t));
}

RefPtr<FadeIn> FadeIn::create(float durationSec) {
    return RefPtr<FadeIn>(new FadeIn(durationSec));
}

RefPtr<FadeOut> FadeOut::create(float durationSec) {
    return RefPtr<FadeOut>(new FadeOut(durationSec));
}

RefPtr<TintTo> TintTo::create(float durationSec, Color3B color) {
    return RefPtr<TintTo>(new TintTo(durationSec, color));
}

TintTo::TintTo(float durationSec, Color3B color) : ActionInterval(durationSec), end_(color) {}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_) return;
    if (t >= 1) {
        target_->setColor(end_);
        return;
    }
    target_->setColor(
        {mix(start_.r, end_.r, t), mix(start_.g, end_.g, t), mix(start_.b, end_.b, t)});
}

} // namespace grove
