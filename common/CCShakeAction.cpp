#include "common/CCShakeAction.h"

#include "engine/core/Node.h"
#include "engine/platform/Random.h"

namespace {
// A draw in [0, 1): a 31-bit integer times 2^-31.
float unitDraw() {
    return static_cast<float>(grove::Random::next()) * (1.0f / 2147483648.0f);
}
} // namespace

grove::RefPtr<CCShakeAction> CCShakeAction::create(float durationSec, float strength) {
    return createBylength(durationSec, strength, strength);
}

grove::RefPtr<CCShakeAction> CCShakeAction::createBylength(float durationSec, float strengthX,
                                                           float strengthY) {
    grove::RefPtr<CCShakeAction> action(new CCShakeAction());
    if (!action->initWithDuration(durationSec, strengthX, strengthY)) return nullptr;
    return action;
}

bool CCShakeAction::initWithDuration(float durationSec, float strengthX, float strengthY) {
    if (!(durationSec >= 0)) return false;
    durationSec_ = durationSec;
    strengthX_ = strengthX;
    strengthY_ = strengthY;
    return true;
}

void CCShakeAction::startWithTarget(grove::Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getPositionX();
    startY_ = target->getPositionY();
}

void CCShakeAction::update(float t) {
    if (!target_) return;
    const float dx = (2 * unitDraw() * strengthX_ - strengthX_) * t;
    const float dy = (2 * unitDraw() * strengthY_ - strengthY_) * t;
    target_->setPosition(startX_ + dx, startY_ + dy);
}

void CCShakeAction::stop() {
    if (target_) target_->setPosition(startX_, startY_);
    ActionInterval::stop();
}
