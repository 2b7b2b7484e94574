#pragma once
// Action: something that changes a node over time, run by the ActionManager.
// Create with a static create(...) and start with Node::runAction. While it
// runs the manager holds the action and its target; when it is done (or
// stopped) both are released.
//
// Timing: runAction starts the action at once (startWithTarget); each later
// action update advances it by the frame's dt. An action started from inside
// the action update is first advanced in the next frame.
//
// An action object runs on one target at a time; make a new one for another
// node. Subclasses implement update(t) for t in 0..1; ActionInterval turns
// steps of time into t; ActionInstant does its work once.

#include "engine/core/Ref.h"

namespace grove {

class Node;

class Action : public Ref {
  public:
    // Tags mark actions that other code stops or looks up; -1 is "no tag".
    static constexpr int kInvalidTag = -1;

    ~Action() override;

    // Binds the action to target and resets its own progress. Composite
    // actions start their children as they reach them.
    virtual void startWithTarget(Node* target);
    // Called once when the action is done or stopped; unbinds the target.
    virtual void stop();
    // Advances by dtSec of scheduler time.
    virtual void step(float dtSec) = 0;
    // Applies progress t (0 = start, 1 = end; easing may overshoot).
    virtual void update(float t);
    virtual bool isDone() const;
    // Length in seconds; 0 for instant actions. RepeatForever reports 0.
    virtual float getDuration() const { return 0; }

    // Node being changed while running, else nullptr (non-owning).
    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  protected:
    Action() = default;
    Node* target_ = nullptr;
    int tag_ = kInvalidTag;
};

// An action with a duration. step() accumulates time and calls update with
// elapsed / duration, clamped to 1; it is done once the duration has passed
// (a zero duration is done after its first step). Derive from this for any
// timed effect (the render layer's progress-to does).
class ActionInterval : public Action {
  public:
    void startWithTarget(Node* target) override;
    void step(float dtSec) override;
    bool isDone() const override;
    float getDuration() const override { return durationSec_; }
    double getElapsed() const { return elapsedSec_; }

  protected:
    explicit ActionInterval(float durationSec);
    float durationSec_ = 0;
    double elapsedSec_ = 0;
    bool stepped_ = false;
};

// An action that happens at once, in its first step (or when its parent
// sequence reaches it). update() only acts the first time after a start.
class ActionInstant : public ActionInterval {
  public:
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    ActionInstant() : ActionInterval(0) {}
    // The one-off effect; target_ is set.
    virtual void execute() = 0;

  private:
    bool fired_ = false;
};

} // namespace grove
