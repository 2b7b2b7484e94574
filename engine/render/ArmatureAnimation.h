#pragma once
// ArmatureAnimation: the player of one Armature (reach it with
// Armature::getAnimation()). Plays one animation of the armature's set by
// index; time advances with the armature's update, so only while it is on
// stage and not paused.
//
// A looping animation wraps around at its duration for ever; a one-shot one
// holds its last pose after its duration and reports Complete once. An index
// the set lacks shows nothing (the armature's bones are removed) and is
// logged once per armature name and index.

#include "engine/render/ArmatureData.h"

#include <functional>

namespace grove {

class Armature;

enum class MovementEventType { Start, Complete, LoopComplete };

class ArmatureAnimation {
  public:
    using MovementCallback =
        std::function<void(Armature* armature, MovementEventType type, int index)>;

    explicit ArmatureAnimation(Armature* owner) : owner_(owner) {}

    // Plays animation index from its start. loop: -1 the animation's own
    // flag, 0 once, 1 (or more) for ever. The first pose shows at once.
    void playWithIndex(int index, int loop = -1);
    // Same as playWithIndex.
    void play(int index, int loop = -1) { playWithIndex(index, loop); }
    // Freezes the current pose.
    void stop();
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    // Time runs at this multiple (default 1).
    void setSpeedScale(float scale) { speedScale_ = scale; }
    float getSpeedScale() const { return speedScale_; }

    bool isPlaying() const { return playing_ && !paused_; }
    // A one-shot animation reached its end.
    bool isComplete() const { return complete_; }
    // Index being played (or last played), -1 before any.
    int getCurrentMovementIndex() const { return index_; }
    // Seconds into the current animation (within one loop).
    float getCurrentTime() const { return timeSec_; }
    int getMovementCount() const;

    // Start when a play begins, LoopComplete at each wrap, Complete at the
    // end of a one-shot. The callback may remove the armature.
    void setMovementEventCallFunc(MovementCallback callback) { callback_ = std::move(callback); }

    // Advances by dtSec (Armature::update calls this).
    void update(float dtSec);

  private:
    void fire(MovementEventType type);

    Armature* owner_;
    const ArmatureAnimationData* data_ = nullptr;
    int index_ = -1;
    bool loop_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool complete_ = false;
    float timeSec_ = 0;
    float speedScale_ = 1;
    MovementCallback callback_;
};

} // namespace grove
