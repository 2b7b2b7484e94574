/*
 * Runs the clock of an armature's current movement and reports its start, loops and end to a
 * callback. playWithIndex resets the state and has the owner build its bones; update then advances
 * time and has the owner pose them. Events fire after the pose is set, as the last step.
 */
#include "engine/render/ArmatureAnimation.h"

#include "engine/core/Log.h"
#include "engine/render/Armature.h"

#include <cmath>

namespace grove {

int ArmatureAnimation::getMovementCount() const {
    const ArmatureData* d = owner_->getArmatureData();
    return d ? static_cast<int>(d->animations.size()) : 0;
}

void ArmatureAnimation::playWithIndex(int index, int loop) {
    const ArmatureData* d = owner_->getArmatureData();
    index_ = index;
    timeSec_ = 0;
    complete_ = false;
    paused_ = false;
    data_ = nullptr;
    if (d) {
        auto it = d->animations.find(index);
        if (it != d->animations.end()) data_ = &it->second;
    }
    if (!data_) {
        playing_ = false;
        if (d)
            logOnce("armature-index:" + d->name + ":" + std::to_string(index),
                    "skeletal animation " + d->name + " has no animation " + std::to_string(index) +
                        ", nothing shown");
        owner_->showAnimation(nullptr);
        return;
    }
    // A negative loop takes the animation's own setting, 0 plays once, and a positive value
    // repeats.
    loop_ = loop < 0 ? data_->loop : loop > 0;
    playing_ = true;
    owner_->showAnimation(data_);
    fire(MovementEventType::Start);
}

void ArmatureAnimation::stop() {
    playing_ = false;
}

void ArmatureAnimation::update(float dtSec) {
    if (!playing_ || paused_ || !data_) return;
    timeSec_ += dtSec * speedScale_;
    const float duration = data_->durationSec;
    if (loop_) {
        // A loop without length stays at 0, as fmod by zero gives no number.
        if (duration <= 0) {
            timeSec_ = 0;
        } else if (timeSec_ >= duration) {
            // Keeps the overshoot: time 2.25 with duration 1 goes on at 0.25, with a single
            // LoopComplete.
            timeSec_ = std::fmod(timeSec_, duration);
            owner_->pose(*data_, timeSec_);
            fire(MovementEventType::LoopComplete);
            return;
        }
        owner_->pose(*data_, timeSec_);
        return;
    }
    if (timeSec_ >= duration) {
        timeSec_ = duration;
        owner_->pose(*data_, timeSec_);
        // Set before the event, since a callback that plays another movement would otherwise have
        // its new state overwritten.
        playing_ = false;
        complete_ = true;
        fire(MovementEventType::Complete);
        return;
    }
    owner_->pose(*data_, timeSec_);
}

// Callers must not touch members afterwards: once keep is released, the armature and this object
// may be gone.
void ArmatureAnimation::fire(MovementEventType type) {
    if (!callback_) return;
    // The callback may remove (and free) the armature; keep it for the call.
    RefPtr<Armature> keep(owner_);
    MovementCallback cb = callback_;
    cb(owner_, type, index_);
}

} // namespace grove
