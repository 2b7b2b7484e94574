#include "common/BoosterRewardFlight.h"

#include "common/PictureNames.h"
#include "common/SoundNames.h"
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "services/MusicPlayManager.h"

using namespace grove;

Node* BoosterRewardFlight::start(Node* parent, Params params) {
    if (!parent || params.booster < 1 || params.booster > 3) return nullptr;
    MusicPlayManager::instance()->playSoundEffect(sounds::kReward);
    auto picture = Sprite::create(pictures::kBoosterReward[params.booster]);
    picture->setPosition(params.start);
    picture->setScale(0.3f);
    const Size size = picture->getContentSize();
    auto light = Sprite::create(pictures::kRewardLight);
    light->setPosition(size.width / 2, size.height / 2);
    light->runAction(RepeatForever::create(RotateBy::create(3.0f, -270)));
    picture->addChild(light.get(), -1);
    if (params.count >= 1 && params.count <= 3) {
        auto badge = Sprite::create(pictures::boosterRewardBadge(params.count));
        badge->setPosition(size.width / 2 + 40, size.height / 2 - 50);
        picture->addChild(badge.get(), 1);
    }
    picture->runAction(Sequence::create(
        Spawn::create(ScaleTo::create(0.5f, 1.0f), MoveTo::create(0.5f, {params.start.x, 500})),
        DelayTime::create(params.holdSec),
        Spawn::create(ScaleTo::create(0.5f, 0.5f), MoveTo::create(0.5f, params.slot)),
        CallFunc::create([onLanded = std::move(params.onLanded)](Node* n) {
            MusicPlayManager::instance()->playSoundEffect(sounds::kArrival);
            // Removing the picture may end this action and its captures.
            const auto landed = onLanded;
            n->removeFromParent();
            if (landed) landed();
        })));
    parent->addChild(picture.get(), params.z, params.tag);
    return picture.get();
}
