#include "common/ShakeAction.h"

#include "engine/actions/ReducedMotion.h"
#include "engine/core/Node.h"
#include "engine/platform/Random.h"

namespace {
// A draw in [0, 1): a 31-bit integer times 2^-31.
float unitDraw() {
    return static_cast<float>(grove::Random::next()) * (1.0f / 2147483648.0f);
}
} // namespace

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
}

void ShakeAction::update(float t) {
    if (!target_) return;
    const float dx = (2 * unitDraw() * strengthX_ - strengthX_) * t;
    const float dy = (2 * unitDraw() * strengthY_ - strengthY_) * t;
    // Calm mode keeps the target still. The draws above are made all the same,
    // so the game's later random numbers do not depend on the setting.
    if (grove::ReducedMotion::isOn()) {
        target_->setPosition(startX_, startY_);
        return;
    }
    target_->setPosition(startX_ + dx, startY_ + dy);
}

void ShakeAction::stop() {
    if (target_) target_->setPosition(startX_, startY_);
    ActionInterval::stop();
}
