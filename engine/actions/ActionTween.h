#pragma once
// ActionTween: animates any float of a node from one value to another by
// calling a setter with the current value each step (for properties that have
// no action of their own).

#include "engine/actions/Action.h"

#include <functional>

namespace grove {

class ActionTween : public ActionInterval {
  public:
    using Setter = std::function<void(Node* target, float value)>;
    static RefPtr<ActionTween> create(float durationSec, float from, float to, Setter setter);
    void update(float t) override;

  protected:
    ActionTween(float durationSec, float from, float to, Setter setter);
    float from_, to_;
    Setter setter_;
};

} // namespace grove
