#include "common/ShakeAction.h"

#include "engine/actions/ReducedMotion.h"
#include "engine/core/Node.h"

namespace {
// Every shake starts its jitter from the same state, so it never depends on
// how many frames earlier shakes ran.
constexpr uint32_t kJitterSeed = 0x9E3779B9u;
} // namespace

float ShakeAction::unitDraw() {
    // xorshift32; its top 31 bits times 2^-31 give a draw in [0, 1).
    uint32_t x = jitterState_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    jitterState_ = x;
    return static_cast<float>(x >> 1) * (1.0f / 2147483648.0f);
}

grove::RefPtr<ShakeAction> ShakeAction::create(float durationSec, float strength) {
    return createWithStrengths(durationSec, strength, strength);
}

grove::RefPtr<ShakeAction> ShakeAction::createWithStrengths(float durationSec, float strengthX,
                                                            float strengthY) {
    grove::RefPtr<ShakeAction> action(new ShakeAction());
    if (!action->initWithDuration(durationSec, strengthX, strengthY)) return nullptr;
    return action;
}

bool ShakeAction::initWithDuration(float durationSec, float strengthX, float strengthY) {
    if (!(durationSec >= 0)) return false;
    durationSec_ = durationSec;
    strengthX_ = strengthX;
    strengthY_ = strengthY;
    return true;
}

void ShakeAction::startWithTarget(grove::Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getPositionX();
    startY_ = target->getPositionY();
    jitterState_ = kJitterSeed;
}

void ShakeAction::update(float t) {
    if (!target_) return;
    // Calm mode keeps the target still.
    if (grove::ReducedMotion::isOn()) {
        target_->setPosition(startX_, startY_);
        return;
    }
    const float dx = (2 * unitDraw() * strengthX_ - strengthX_) * t;
    const float dy = (2 * unitDraw() * strengthY_ - strengthY_) * t;
    target_->setPosition(startX_ + dx, startY_ + dy);
}

void ShakeAction::stop() {
    if (target_) target_->setPosition(startX_, startY_);
    ActionInterval::stop();
}
