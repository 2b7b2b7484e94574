#pragma once
// Timed changes of a node's position, scale and rotation.
//
// The "By" movers (and the "To" movers built on them) add their change to
// whatever else moves the node at the same time: a node moved by two actions
// at once, or nudged by code, ends at the sum. "To" actions take their start
// from the node when they start and land exactly on the end value.

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

namespace grove {

// Moves by delta (design points) over durationSec.
class MoveBy : public ActionInterval {
  public:
    static RefPtr<MoveBy> create(float durationSec, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    MoveBy(float durationSec, Vec2 delta);
    // Position of the path at t before outside movement is added.
    virtual Vec2 pathAt(float t) const;
    Vec2 delta_;
    Vec2 start_;    // path start, shifted by outside movement
    Vec2 previous_; // where this action last put the node
};

// Moves to an absolute position.
class MoveTo : public MoveBy {
  public:
    static RefPtr<MoveTo> create(float durationSec, Vec2 position);
    void startWithTarget(Node* target) override;

  protected:
    MoveTo(float durationSec, Vec2 position);
    Vec2 pathAt(float t) const override;
    Vec2 end_;
    Vec2 origin_; // start when the action began, to keep the end exact
};

// Parabolic hops: moves by delta while jumping `jumps` times, each hop
// peaking height points above the straight line.
class JumpBy : public MoveBy {
  public:
    static RefPtr<JumpBy> create(float durationSec, Vec2 delta, float height, int jumps);

  protected:
    JumpBy(float durationSec, Vec2 delta, float height, int jumps);
    Vec2 pathAt(float t) const override;
    float height_;
    int jumps_;
};

class JumpTo : public JumpBy {
  public:
    static RefPtr<JumpTo> create(float durationSec, Vec2 position, float height, int jumps);
    void startWithTarget(Node* target) override;

  protected:
    JumpTo(float durationSec, Vec2 position, float height, int jumps);
    Vec2 end_;
};

// Scales to absolute factors (uniform or per axis).
class ScaleTo : public ActionInterval {
  public:
    static RefPtr<ScaleTo> create(float durationSec, float scale);
    static RefPtr<ScaleTo> create(float durationSec, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    ScaleTo(float durationSec, float sx, float sy);
    float startX_ = 1, startY_ = 1, endX_, endY_;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
  public:
    static RefPtr<ScaleBy> create(float durationSec, float factor);
    static RefPtr<ScaleBy> create(float durationSec, float factorX, float factorY);
    void startWithTarget(Node* target) override;

  protected:
    ScaleBy(float durationSec, float fx, float fy);
    float factorX_, factorY_;
};

// Turns to an angle (degrees, clockwise) the short way round.
class RotateTo : public ActionInterval {
  public:
    static RefPtr<RotateTo> create(float durationSec, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    RotateTo(float durationSec, float degrees);
    float end_, start_ = 0, diff_ = 0;
};

// Turns by an angle (degrees, clockwise; may exceed a full turn).
class RotateBy : public ActionInterval {
  public:
    static RefPtr<RotateBy> create(float durationSec, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    RotateBy(float durationSec, float degrees);
    float delta_, start_ = 0;
};

} // namespace grove
