#include "engine/render/Armature.h"

#include "engine/core/Log.h"
#include "engine/render/ArmatureDataManager.h"

#include <algorithm>

namespace grove {

Armature::Armature() : animation_(std::make_unique<ArmatureAnimation>(this)) {
    setCascadeOpacityEnabled(true);
}

Armature::~Armature() = default;

RefPtr<Armature> Armature::create(const std::string& name) {
    RefPtr<Armature> a = makeRef<Armature>();
    a->armatureName_ = name;
    a->setName(name);
    a->data_ = ArmatureDataManager::getInstance()->getArmatureData(name);
    if (!a->data_) {
        logOnce("armature-unknown:" + name,
                "skeletal animation " + name + " was never registered, nothing shown");
        return a;
    }
    if (!a->data_->animations.empty()) {
        const ArmatureAnimationData& first = a->data_->animations.begin()->second;
        a->showAnimation(&first);
    }
    return a;
}

void Armature::showAnimation(const ArmatureAnimationData* anim) {
    if (anim == shown_) {
        if (anim) pose(*anim, 0);
        return;
    }
    for (auto& b : bones_)
        removeChild(b, true);
    bones_.clear();
    shown_ = anim;
    if (!anim) return;
    for (const BoneData& bone : anim->bones) {
        RefPtr<Sprite> s = Sprite::createWithSpriteFrameName(bone.frame);
        addChild(s, bone.z);
        bones_.push_back(s);
    }
    pose(*anim, 0);
}

void Armature::pose(const ArmatureAnimationData& anim, float tSec) {
    const size_t n = std::min(anim.bones.size(), bones_.size());
    for (size_t i = 0; i < n; ++i) {
        const BoneKey k = anim.bones[i].poseAt(tSec);
        Sprite* s = bones_[i].get();
        s->setPosition(k.x, k.y);
        s->setScale(k.scaleX, k.scaleY);
        s->setRotation(k.rotation);
        s->setOpacity(static_cast<uint8_t>(k.opacity + 0.5f));
        // Spent one-shot effects end transparent and often stay in the tree;
        // hidden bones cost no drawing.
        s->setVisible(s->getOpacity() > 0);
    }
}

void Armature::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void Armature::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void Armature::update(float dtSec) {
    animation_->update(dtSec);
}

} // namespace grove
