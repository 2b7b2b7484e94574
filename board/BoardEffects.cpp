#include "board/BoardEffects.h"

#include "engine/actions/Actions.h"

using namespace grove;

RefPtr<BoardEffects> BoardEffects::createArmature(const std::string& name) {
    auto fx = makeRef<BoardEffects>();
    fx->effectName_ = name;
    fx->armature_ = true;
    fx->setName("armature:" + name);
    fx->setAnchorPoint({0.5f, 0.5f});
    return fx;
}

RefPtr<BoardEffects> BoardEffects::createParticle(const std::string& file, bool autoRemove,
                                                  float lifetimeSec) {
    auto fx = makeRef<BoardEffects>();
    fx->effectName_ = file;
    fx->setName("particle:" + file);
    if (autoRemove)
        fx->runAction(Sequence::create(DelayTime::create(lifetimeSec), RemoveSelf::create()));
    return fx;
}

void BoardEffects::playAnimation(int index, float removeAfterSec) {
    playedAnimation_ = index;
    if (removeAfterSec > 0)
        runAction(Sequence::create(DelayTime::create(removeAfterSec), RemoveSelf::create()));
}

int BoardEffects::playedAnimationOf(const Node* node) {
    auto* fx = dynamic_cast<const BoardEffects*>(node);
    return fx && fx->armature_ ? fx->playedAnimation_ : -1;
}
