#pragma once
// Actions that act once, at the moment they are reached (in a Sequence) or in
// their first step. Call-backs get the node the action runs on.

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

#include <functional>

namespace grove {

class CallFunc : public ActionInstant {
  public:
    // The node is the action's target. The call may remove the node or
    // stop the action; the action then ends quietly.
    static RefPtr<CallFunc> create(std::function<void(Node*)> fn);
    static RefPtr<CallFunc> create(std::function<void()> fn);

  protected:
    explicit CallFunc(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    void execute() override;
    std::function<void(Node*)> fn_;
};

class Show : public ActionInstant {
  public:
    static RefPtr<Show> create();

  protected:
    void execute() override;
};

class Hide : public ActionInstant {
  public:
    static RefPtr<Hide> create();

  protected:
    void execute() override;
};

class ToggleVisibility : public ActionInstant {
  public:
    static RefPtr<ToggleVisibility> create();

  protected:
    void execute() override;
};

// Removes the node from its parent (with clean-up unless told otherwise).
class RemoveSelf : public ActionInstant {
  public:
    static RefPtr<RemoveSelf> create(bool cleanup = true);

  protected:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
    void execute() override;
    bool cleanup_;
};

// Puts the node at a position.
class Place : public ActionInstant {
  public:
    static RefPtr<Place> create(Vec2 position);

  protected:
    explicit Place(Vec2 p) : position_(p) {}
    void execute() override;
    Vec2 position_;
};

} // namespace grove
