#pragma once
// ProgressFromTo: a ProgressTo that starts from a given percentage instead of
// the timer's current one.

#include "engine/render/ProgressTo.h"

namespace grove {

class ProgressFromTo : public ProgressTo {
  public:
    static RefPtr<ProgressFromTo> create(float durationSec, float fromPercent, float toPercent);

  private:
    ProgressFromTo(float durationSec, float fromPercent, float toPercent)
        : ProgressTo(durationSec, fromPercent, toPercent, false) {}
};

} // namespace grove
