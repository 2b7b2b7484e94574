/*
 * Holds frames together with the timing to play them, built from pointers or from names looked up
 * in the shared cache. Both ways end in the same create, and null frames are skipped on adding, so
 * players need no null check.
 */
#include "engine/render/Animation.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteFrameCache.h"

namespace grove {

RefPtr<Animation> Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnitSec,
                                    unsigned loops) {
    RefPtr<Animation> animation(new Animation);
    for (SpriteFrame* frame : frames)
        animation->addSpriteFrame(frame);
    animation->delayPerUnitSec_ = delayPerUnitSec;
    animation->loops_ = loops;
    return animation;
}

RefPtr<Animation> Animation::createWithFrameNames(const std::vector<std::string>& names,
                                                  float delayPerUnitSec, unsigned loops) {
    std::vector<SpriteFrame*> frames;
    for (const std::string& name : names) {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        // A missing name leaves no gap: three names with one unknown give two frames, and each
        // loop is one delay shorter.
        if (frame)
            frames.push_back(frame);
        else
            logOnce("frame:" + name, "animation frame \"" + name + "\" is not in any loaded sheet");
    }
    return create(frames, delayPerUnitSec, loops);
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) frames_.emplace_back(frame);
}

// Animate reads this once, in its constructor, so later changes do not alter the length of an
// existing action.
float Animation::getDuration() const {
    return static_cast<float>(frames_.size()) * delayPerUnitSec_ * static_cast<float>(loops_);
}

} // namespace grove
