#include "engine/actions/CalmMotion.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/ReducedMotion.h"
#include "engine/actions/TransformActions.h"

namespace grove {

RefPtr<ActionInterval> CalmMotion::scalePop(float upSec, float peakScale, float settleSec,
                                            float restScale) {
    if (ReducedMotion::isOn())
        return EaseSineOut::create(ScaleTo::create(upSec + settleSec, restScale).get());
    return Sequence::create(ScaleTo::create(upSec, peakScale),
                            ScaleTo::create(settleSec, restScale));
}

RefPtr<ActionInterval> CalmMotion::moveOvershoot(float firstSec, Vec2 first, float secondSec,
                                                 Vec2 second) {
    if (ReducedMotion::isOn())
        return EaseSineOut::create(
            MoveBy::create(firstSec + secondSec, {first.x + second.x, first.y + second.y}).get());
    return Sequence::create(MoveBy::create(firstSec, first), MoveBy::create(secondSec, second));
}

} // namespace grove
