/*
 * Creates the action with new, its constructor being private, and returns it in a RefPtr.
 */
#include "engine/render/ProgressFromTo.h"

namespace grove {

RefPtr<ProgressFromTo> ProgressFromTo::create(float durationSec, float fromPercent,
                                              float toPercent) {
    return RefPtr<ProgressFromTo>(new ProgressFromTo(durationSec, fromPercent, toPercent));
}

} // namespace grove
