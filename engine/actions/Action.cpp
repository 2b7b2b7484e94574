#include "engine/actions/Action.h"

#include <algorithm>

namespace grove {

namespace {
// Summed float frame times fall a hair short of round durations; treat the
// last microsecond as the end so a 1 s action at 60 fps ends on frame 60.
constexpr double kSlackSec = 1e-6;
} // namespace

Action::~Action() = default;

void Action::startWithTarget(Node* target) {
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

void Action::update(float) {}

bool Action::isDone() const {
    return true;
}

ActionInterval::ActionInterval(float durationSec) : durationSec_(std::max(0.0f, durationSec)) {}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsedSec_ = 0;
    stepped_ = false;
}

void ActionInterval::step(float dtSec) {
    stepped_ = true;
    elapsedSec_ += std::max(0.0f, dtSec);
    float t = 1;
    if (durationSec_ > 0 && elapsedSec_ + kSlackSec < durationSec_)
        t = static_cast<float>(elapsedSec_ / durationSec_);
    update(t);
}

bool ActionInterval::isDone() const {
    return stepped_ && elapsedSec_ + kSlackSec >= durationSec_;
}

void ActionInstant::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    fired_ = false;
}

void ActionInstant::update(float) {
    if (fired_ || !target_) return;
    fired_ = true;
    execute();
}

} // namespace grove
