/*
 * Builds one child sprite per bone of a skeletal animation and places those sprites for a given
 * time. Each update goes to the ArmatureAnimation, which moves its clock and calls back into pose;
 * playing a movement goes through showAnimation, which makes the sprites. bones_, shownDisplay_
 * and the animation's bone list share one index order, so they must change together.
 */
#include "engine/render/Armature.h"

#include "engine/core/Log.h"
#include "engine/render/ArmatureDataManager.h"

#include <algorithm>
#include <cmath>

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
        // Sets the first pose only; the player is not started.
        a->showAnimation(&first);
    }
    return a;
}

namespace {

// Node's convention: clockwise turn with y up, scale applied first.
Affine poseMatrix(float x, float y, float rotationDeg, float scaleX, float scaleY) {
    const float rad = rotationDeg * 3.14159265358979f / 180.f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    Affine m;
    // a and b say where the x axis lands, c and d where the y axis does: at 90 degrees and scale
    // 1, x lands on (0, -1), a clockwise turn.
    m.a = cs * scaleX;
    m.b = -sn * scaleX;
    m.c = sn * scaleY;
    m.d = cs * scaleY;
    m.tx = x;
    m.ty = y;
    return m;
}

// Null means nothing to draw: an index out of range, such as -1, or a display with no frame name.
const BoneDisplay* displayOf(const BoneData& bone, int index) {
    if (index < 0 || index >= static_cast<int>(bone.displays.size())) return nullptr;
    const BoneDisplay& d = bone.displays[static_cast<size_t>(index)];
    return d.frame.empty() ? nullptr : &d;
}

} // namespace

void Armature::showAnimation(const ArmatureAnimationData* anim) {
    // Showing the same animation again keeps its sprites and only goes back to the pose at 0.
    if (anim == shown_) {
        if (anim) pose(*anim, 0);
        return;
    }
    for (auto& b : bones_)
        removeChild(b, true);
    bones_.clear();
    shownDisplay_.clear();
    shown_ = anim;
    if (!anim) return;
    for (const BoneData& bone : anim->bones) {
        RefPtr<Sprite> s;
        int display = 0;
        if (bone.displays.empty() && !anim->hasHierarchy) {
            s = Sprite::createWithSpriteFrameName(bone.frame);
        } else {
            display = bone.keys.empty() ? 0 : bone.keys.front().display;
            const BoneDisplay* d = displayOf(bone, display);
            // A bone that starts hidden still gets an empty sprite, so that index i means the same
            // bone in every list.
            s = d ? Sprite::createWithSpriteFrameName(d->frame) : makeRef<Sprite>();
            if (d) s->setAnchorPoint(d->anchor);
        }
        addChild(s, bone.z);
        bones_.push_back(s);
        shownDisplay_.push_back(display);
    }
    pose(*anim, 0);
}

void Armature::pose(const ArmatureAnimationData& anim, float tSec) {
    const size_t n = std::min(anim.bones.size(), bones_.size());
    if (!anim.hasHierarchy) {
        for (size_t i = 0; i < n; ++i) {
            const BoneKey k = anim.bones[i].poseAt(tSec);
            Sprite* s = bones_[i].get();
            s->setPosition(k.x, k.y);
            s->setScale(k.scaleX, k.scaleY);
            s->setRotation(k.rotation);
            // The cast cuts off decimals, so adding a half rounds: 254.6 becomes 255.
            s->setOpacity(static_cast<uint8_t>(k.opacity + 0.5f));
            // Spent one-shot effects end transparent and often stay in the tree;
            // hidden bones cost no drawing.
            s->setVisible(s->getOpacity() > 0);
        }
        return;
    }
    // Bones in a hierarchy: each pose is in its parent's space (parents come
    // first), and the picture sits in the bone's space by its display's
    // placement. The sprite takes the composed transform (a skew from a
    // parent's uneven scale is not kept).
    boneWorld_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const BoneData& bone = anim.bones[i];
        const BoneKey k = bone.poseAt(tSec);
        const Affine local = poseMatrix(k.x, k.y, k.rotation, k.scaleX, k.scaleY);
        // A parent counts only when its index is lower, because its matrix is then already
        // computed for this time. Any other bone is placed as a root.
        boneWorld_[i] = bone.parent >= 0 && static_cast<size_t>(bone.parent) < i
                            ? boneWorld_[static_cast<size_t>(bone.parent)] * local
                            : local;
        Sprite* s = bones_[i].get();
        const BoneDisplay* d = displayOf(bone, k.display);
        // The bone's matrix is already stored above, so children of a hidden bone still follow it.
        if (!d) {
            s->setVisible(false);
            continue;
        }
        if (shownDisplay_[i] != k.display) {
            s->setSpriteFrame(d->frame);
            s->setAnchorPoint(d->anchor);
            shownDisplay_[i] = k.display;
        }
        const Affine m =
            boneWorld_[i] * poseMatrix(d->offset.x, d->offset.y, d->rotation, d->scaleX, d->scaleY);
        // Takes the matrix apart again. The length of (a, b) is scaleX, and the determinant
        // divided by it is scaleY, so mirroring shows up as a negative scaleY. For a = 0, b = -2,
        // c = 3, d = 0 this gives scales 2 and 3 and a rotation of 90 degrees. A zero scaleX gives
        // scaleY 0 instead of a division by zero.
        const float scaleX = std::hypot(m.a, m.b);
        const float scaleY = scaleX > 0 ? (m.a * m.d - m.b * m.c) / scaleX : 0.f;
        s->setPosition(m.tx, m.ty);
        s->setRotation(std::atan2(-m.b, m.a) * 180.f / 3.14159265358979f);
        s->setScale(scaleX, scaleY);
        s->setOpacity(static_cast<uint8_t>(k.opacity + 0.5f));
        s->setVisible(s->getOpacity() > 0);
    }
}

void Armature::onEnter() {
    Node::onEnter();
    // Paired with onExit, so the animation's clock stands still while the node is out of the
    // scene.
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
