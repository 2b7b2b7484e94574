/*
 * Maps an action's progress onto an index in a frame list and hands the sprite a new frame only
 * when that index changes. startWithTarget binds the sprite and remembers its frame, update picks
 * frames, and stop may put the remembered frame back before letting go of both.
 */
#include "engine/render/Animate.h"

#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

namespace grove {

RefPtr<Animate> Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    return RefPtr<Animate>(new Animate(animation));
}

Animate::Animate(Animation* animation)
    : ActionInterval(animation->getDuration()), animation_(animation) {}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    originalFrame_ = sprite_ ? sprite_->getSpriteFrame() : nullptr;
    // Matches no index, so the first update sets even frame 0.
    shownIndex_ = -1;
}

void Animate::update(float t) {
    const auto& frames = animation_->getFrames();
    if (!sprite_ || frames.empty()) return;
    const int count = static_cast<int>(frames.size());
    // Zero loops count as one; a total of 0 would make step -1.
    const int loops = static_cast<int>(std::max(1u, animation_->getLoops()));
    const int total = count * loops;
    // Frame k shows from k/total of the time; the end shows the last frame.
    int step = static_cast<int>(std::floor(std::clamp(t, 0.f, 1.f) * static_cast<float>(total)));
    // At t = 1 step equals total, which would wrap round to frame 0.
    step = std::min(step, total - 1);
    const int index = step % count;
    if (index != shownIndex_) {
        sprite_->setSpriteFrame(frames[static_cast<size_t>(index)].get());
        shownIndex_ = index;
    }
}

void Animate::stop() {
    if (sprite_ && animation_->getRestoreOriginalFrame() && originalFrame_) {
        sprite_->setSpriteFrame(originalFrame_.get());
    }
    sprite_ = nullptr;
    originalFrame_ = nullptr;
    ActionInterval::stop();
}

} // namespace grove
