#pragma once
// Armature: an animated node made from a registered skeletal-animation set
// (ArmatureDataManager). Its bones are sprites (child nodes, frames from the
// set's sheet) posed each update by the animation being played; the node's
// own position, scale, rotation and opacity apply on top (opacity cascades to
// the bones). Anchor (0, 0): bone positions are from the node's position.
// Bones of the editor export may have parents (a bone's pose is in its
// parent's space) and several displays (a key picks which one shows, -1
// none); their sprites stay children of the armature, posed with the
// composed transform.
//
// Until an animation is played the node shows the first pose of its lowest
// animation index. A name never registered gives a node that shows nothing
// and plays nothing (logged once per name); it is still a valid node.

#include "engine/core/Node.h"
#include "engine/render/ArmatureAnimation.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace grove {

class Armature : public Node {
  public:
    // Never null.
    static RefPtr<Armature> create(const std::string& name);
    Armature();
    ~Armature() override;

    const std::string& getArmatureName() const { return armatureName_; }
    // False when the name was never registered.
    bool hasData() const { return data_ != nullptr; }
    const ArmatureData* getArmatureData() const { return data_; }
    ArmatureAnimation* getAnimation() { return animation_.get(); }

    // The bone sprites of the animation shown, in the description's order
    // (empty when showing nothing).
    const std::vector<RefPtr<Sprite>>& getBones() const { return bones_; }

    void onEnter() override;
    void onExit() override;
    void update(float dtSec) override;

  private:
    friend class ArmatureAnimation;
    // Builds the bone sprites of anim (null: none) and poses them at t.
    void showAnimation(const ArmatureAnimationData* anim);
    void pose(const ArmatureAnimationData& anim, float tSec);

    std::string armatureName_;
    const ArmatureData* data_ = nullptr;
    const ArmatureAnimationData* shown_ = nullptr;
    std::unique_ptr<ArmatureAnimation> animation_;
    std::vector<RefPtr<Sprite>> bones_;
    std::vector<int> shownDisplay_; // display index each bone sprite shows
    std::vector<Affine> boneWorld_; // scratch for pose: bone to armature space
};

} // namespace grove
