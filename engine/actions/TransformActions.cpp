/*
 * Animates position, scale and rotation by recording the node's state at start and computing later
 * values from that record and the progress t. Movers share MoveBy::update, which corrects for
 * outside movement and asks the virtual pathAt for the shape. Scale and rotation have no such
 * correction: each update overwrites what others set. Subclasses call the base startWithTarget
 * first, then derive their deltas or end values from what it recorded.
 */
#include "engine/actions/TransformActions.h"

#include "engine/core/Node.h"

#include <cmath>

namespace grove {

// --- MoveBy / MoveTo ----------------------------------------------------------

RefPtr<MoveBy> MoveBy::create(float durationSec, Vec2 delta) {
    return RefPtr<MoveBy>(new MoveBy(durationSec, delta));
}

MoveBy::MoveBy(float durationSec, Vec2 delta) : ActionInterval(durationSec), delta_(delta) {}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both begin equal, so the first update sees only movement made after the start.
    start_ = previous_ = target->getPosition();
}

Vec2 MoveBy::pathAt(float t) const {
    return start_ + delta_ * t;
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Whatever moved the node since our last step shifts the path with it.
    Vec2 now = target_->getPosition();
    // Has to come before pathAt, which reads start_. With delta 100 from 0, t = 0.1 puts the node
    // at 10; if something pushes it to 15, start_ becomes 5 and t = 0.2 gives 25.
    start_ = start_ + (now - previous_);
    Vec2 p = pathAt(t);
    target_->setPosition(p);
    // Without this, the action's own step would count as outside movement next time.
    previous_ = p;
}

RefPtr<MoveTo> MoveTo::create(float durationSec, Vec2 position) {
    return RefPtr<MoveTo>(new MoveTo(durationSec, position));
}

// The delta is unknown until the start position is read, so it stays zero here.
MoveTo::MoveTo(float durationSec, Vec2 position) : MoveBy(durationSec, {}), end_(position) {}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Later updates shift start_ but not origin_, so their difference is the outside movement
    // pathAt adds to end_.
    origin_ = start_;
    delta_ = end_ - start_;
}

Vec2 MoveTo::pathAt(float t) const {
    // At the end, land exactly on the target (plus any outside movement).
    if (t >= 1) return end_ + (start_ - origin_);
    return MoveBy::pathAt(t);
}

// --- JumpBy / JumpTo ----------------------------------------------------------

RefPtr<JumpBy> JumpBy::create(float durationSec, Vec2 delta, float height, int jumps) {
    return RefPtr<JumpBy>(new JumpBy(durationSec, delta, height, jumps));
}

// Counts below 1 become 1; with zero, the hop fraction would stay 0 and the move would be flat.
JumpBy::JumpBy(float durationSec, Vec2 delta, float height, int jumps)
    : MoveBy(durationSec, delta), height_(height), jumps_(jumps < 1 ? 1 : jumps) {}

Vec2 JumpBy::pathAt(float t) const {
    if (t >= 1) return start_ + delta_;
    float hop = std::fmod(t * jumps_, 1.0f);
    // The parabola is 0 at both ends of a hop and height_ in its middle. With 2 jumps, t = 0.25
    // gives hop 0.5 and full height, and t = 0.5 is back on the line.
    float lift = height_ * 4 * hop * (1 - hop);
    return start_ + delta_ * t + Vec2{0, lift};
}

RefPtr<JumpTo> JumpTo::create(float durationSec, Vec2 position, float height, int jumps) {
    return RefPtr<JumpTo>(new JumpTo(durationSec, position, height, jumps));
}

JumpTo::JumpTo(float durationSec, Vec2 position, float height, int jumps)
    : JumpBy(durationSec, {}, height, jumps), end_(position) {}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // No separate origin is needed: JumpBy ends at start_ + delta_, which already includes outside
    // movement.
    delta_ = end_ - start_;
}

// --- ScaleTo / ScaleBy --------------------------------------------------------

RefPtr<ScaleTo> ScaleTo::create(float durationSec, float scale) {
    return RefPtr<ScaleTo>(new ScaleTo(durationSec, scale, scale));
}

RefPtr<ScaleTo> ScaleTo::create(float durationSec, float scaleX, float scaleY) {
    return RefPtr<ScaleTo>(new ScaleTo(durationSec, scaleX, scaleY));
}

ScaleTo::ScaleTo(float durationSec, float sx, float sy)
    : ActionInterval(durationSec), endX_(sx), endY_(sy) {}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    // Writes the stored end values directly, so interpolation rounding cannot leave the scale
    // slightly off.
    if (t >= 1) {
        target_->setScale(endX_, endY_);
        return;
    }
    target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

RefPtr<ScaleBy> ScaleBy::create(float durationSec, float factor) {
    return RefPtr<ScaleBy>(new ScaleBy(durationSec, factor, factor));
}

RefPtr<ScaleBy> ScaleBy::create(float durationSec, float factorX, float factorY) {
    return RefPtr<ScaleBy>(new ScaleBy(durationSec, factorX, factorY));
}

// The end scale of 1 is a placeholder until startWithTarget computes the real one.
ScaleBy::ScaleBy(float durationSec, float fx, float fy)
    : ScaleTo(durationSec, 1, 1), factorX_(fx), factorY_(fy) {}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Computed from the current scale at each start: factor 1.5 on scale 2 ends at 3, and running
    // it again ends at 4.5.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

// --- RotateTo / RotateBy ------------------------------------------------------

RefPtr<RotateTo> RotateTo::create(float durationSec, float degrees) {
    return RefPtr<RotateTo>(new RotateTo(durationSec, degrees));
}

RotateTo::RotateTo(float durationSec, float degrees) : ActionInterval(durationSec), end_(degrees) {}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = std::fmod(target->getRotation(), 360.0f);
    // The difference lies strictly between -360 and 360, so one correction brings it within half a
    // turn. From 350 to 10 it is -340, which becomes +20.
    diff_ = std::fmod(end_ - start_, 360.0f);
    if (diff_ > 180) diff_ -= 360;
    if (diff_ < -180) diff_ += 360;
}

// The final value can differ from end_ by a full turn: going from 350 to 10 finishes at 370.
void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + diff_ * t);
}

RefPtr<RotateBy> RotateBy::create(float durationSec, float degrees) {
    return RefPtr<RotateBy>(new RotateBy(durationSec, degrees));
}

RotateBy::RotateBy(float durationSec, float degrees)
    : ActionInterval(durationSec), delta_(degrees) {}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Kept unreduced, and delta_ is not wrapped either, so 720 degrees really makes two turns.
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

} // namespace grove
