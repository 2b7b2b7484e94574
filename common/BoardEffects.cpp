#include "common/BoardEffects.h"

#include "engine/actions/Actions.h"
#include "engine/actions/ReducedMotion.h"
#include "engine/render/ParticleSystem.h"
#include "services/ArmatureSets.h"

#include <algorithm>

using namespace grove;

RefPtr<Armature> BoardEffects::createArmature(const std::string& name) {
    const auto& known = ArmatureSets::startupSets();
    const auto& done = ArmatureSets::registered();
    if (std::find(known.begin(), known.end(), name) != known.end() &&
        std::find(done.begin(), done.end(), name) == done.end())
        ArmatureSets::registerSet(name);
    return Armature::create(name);
}

RefPtr<Node> BoardEffects::createParticle(const std::string& file, bool autoRemove) {
    auto particles = ParticleSystem::create(file);
    particles->setAutoRemoveOnFinish(autoRemove);
    if (ReducedMotion::isOn()) {
        const int most = particles->getMaxParticles();
        particles->setMaxParticles(most > 0 ? std::max(1, most / kCalmParticleDivisor) : 0);
    }
    return particles;
}

void BoardEffects::play(Node* node, int index, float removeAfterSec) {
    auto* armature = dynamic_cast<Armature*>(node);
    if (!armature) return;
    armature->getAnimation()->playWithIndex(index);
    if (removeAfterSec > 0)
        armature->runAction(
            Sequence::create(DelayTime::create(removeAfterSec), RemoveSelf::create()));
}

void BoardEffects::showStill(Node* node, int index, float atSec, float removeAfterSec) {
    auto* armature = dynamic_cast<Armature*>(node);
    if (!armature) return;
    ArmatureAnimation* animation = armature->getAnimation();
    animation->playWithIndex(index);
    animation->update(atSec);
    animation->stop();
    const float fadeSec = std::max(0.0f, removeAfterSec) / 4;
    armature->setCascadeOpacityEnabled(true);
    armature->setOpacity(0);
    armature->runAction(Sequence::create(FadeTo::create(fadeSec, 255), DelayTime::create(fadeSec),
                                         FadeTo::create(fadeSec * 2, 0), RemoveSelf::create()));
}

int BoardEffects::playedAnimationOf(const Node* node) {
    auto* armature = dynamic_cast<Armature*>(const_cast<Node*>(node));
    return armature ? armature->getAnimation()->getCurrentMovementIndex() : -1;
}

std::string BoardEffects::armatureNameOf(const Node* node) {
    auto* armature = dynamic_cast<const Armature*>(node);
    return armature ? armature->getArmatureName() : std::string();
}
