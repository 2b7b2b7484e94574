#pragma once
// ProgressTo: moves a ProgressTimer's percentage from where it is when the
// action starts to a target value over the duration. On another kind of
// node it only takes its time.

#include "engine/actions/Action.h"

namespace grove {

class ProgressTimer;

class ProgressTo : public ActionInterval {
  public:
    static RefPtr<ProgressTo> create(float durationSec, float toPercent);

    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    ProgressTo(float durationSec, float fromPercent, float toPercent, bool fromCurrent);

    float from_;
    float to_;
    bool fromCurrent_;
    ProgressTimer* timer_ = nullptr;
};

} // namespace grove
