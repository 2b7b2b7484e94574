#include "level/TargetShowLayer.h"

#include "common/PictureNames.h"
#include "common/SoundNames.h"
#include "common/TargetIcon.h"
#include "engine/actions/Actions.h"
#include "engine/actions/CalmMotion.h"
#include "engine/core/Director.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "record/GlobalData.h"
#include "services/LocalisedPicture.h"
#include "services/MusicPlayManager.h"

#include <algorithm>
#include <cstdio>
#include <string>

using namespace grove;

namespace {

// The score goal's caption sits above its number.
constexpr float kScoreCaptionAbove = 52;

} // namespace

RefPtr<TargetShowLayer> TargetShowLayer::create() {
    auto layer = makeRef<TargetShowLayer>();
    if (!layer->init()) return nullptr;
    return layer;
}

TargetShowLayer::TargetShowLayer() : DialogLayer("TargetShowLayer") {}

// The nodes go with the node tree.
TargetShowLayer::~TargetShowLayer() = default;

bool TargetShowLayer::init() {
    Director* director = Director::getInstance();
    const Size visible = director ? director->getVisibleSize() : Size{480, 800};
    setContentSize(visible);

    // An intro left over from the previous level goes first; the targets have not flown yet.
    removeChildByTag(tag(Tag::Stale));
    startFlag_ = -1;

    // The target panel, in one holder node with everything else the intro shows.
    auto widgets = Node::create();
    addChild(widgets);
    widgets_ = widgets;
    auto panel = Sprite::create("Game_TargetPanel.png");
    panel->setPosition(visible.width / 2, visible.height / 2 + 50);
    widgets_->addChild(panel, -2);

    // At most four targets have a place in the summary.
    const LevelData data = GlobalData::instance()->getCurrentLevelData();
    targetCount_ = std::clamp(data.targetNum, 0, 4);
    targetType_ = data.targetType;
    const float x0 = rowStartX(targetCount_);
    for (int i = 0; i < targetCount_; ++i)
        destinations_[i] = {static_cast<float>(data.targetPositions[2 * i]),
                            static_cast<float>(data.targetPositions[2 * i + 1])};

    if (targetType_ == 1) {
        // A score level shows only the score to reach.
        auto goal =
            Label::createWithBMFont("Game_Font_Moves.fnt", std::to_string(data.targetCounts[0]));
        goal->setPosition(x0 + 40, kRowY);
        widgets_->addChild(goal);
        // Named, with a target mark, so the number reads as the score to reach.
        const std::string captionName = LocalisedPicture::name(
            pictures::kScoreGoalCaption, GlobalData::instance()->getUserLanguage());
        auto caption = Sprite::create(captionName);
        caption->setName(captionName);
        caption->setPosition(x0 + 40, kRowY + kScoreCaptionAbove);
        widgets_->addChild(caption);
        labels_[0] = goal;
        targetCount_ = std::max(targetCount_, 1);
    } else {
        // Each target's icon and count; a kind without a picture still gets its count where the
        // icon would be.
        for (int i = 0; i < targetCount_; ++i) {
            const Vec2 at{x0 + 40 + 70 * static_cast<float>(i), kRowY};
            if (auto icon = TargetIcon::create(data.targetKinds[i])) {
                icon->setPosition(at);
                widgets_->addChild(icon, -2, tag(Tag::IconBase) + i);
                icons_[i] = icon;
            }
            auto count = Label::createWithBMFont("Game_Font_BerryTarget.fnt",
                                                 std::to_string(data.targetCounts[i]));
            count->setScale(1.2f);
            count->setPosition(at.x + 10, at.y - 15);
            widgets_->addChild(count);
            labels_[i] = count;
        }
    }

    // The sound of the panel sliding in; the targets fly to the board a moment later.
    MusicPlayManager::instance()->playSoundEffect(sounds::kSlide);
    scheduleOnce([this](float dt) { startTargetFlights(dt); }, 1.7f, "TargetFlyStart");
    return true;
}

// Play starts only through the intro's own end.
void TargetShowLayer::onBack() {}

void TargetShowLayer::fly(Node* node, Vec2 to) {
    node->runAction(Sequence::create(
        EaseOut::create(CardinalSplineTo::create(0.7f, {node->getPosition(), to}, 0.3f), 1),
        CallFunc::create([this](Node* n) { targetArrived(n); })));
}

void TargetShowLayer::startTargetFlights(float) {
    if (startFlag_ >= 0) return;
    startFlag_ = 0;
    for (int i = 0; i < targetCount_; ++i) {
        const Vec2 to = destinations_[i];
        if (icons_[i]) fly(icons_[i], to);
        if (labels_[i])
            fly(labels_[i], icons_[i] ? Vec2{to.x + 10, to.y - 20} : Vec2{to.x + 10, to.y});
    }
}

void TargetShowLayer::targetArrived(Node* node) {
    for (auto& icon : icons_)
        if (icon == node) icon = nullptr;
    for (auto& label : labels_)
        if (label == node) label = nullptr;
    if (node) node->removeFromParent(true);
    if (startFlag_ != 0) return;
    startFlag_ = 1;
    MusicPlayManager::instance()->playSoundEffect(sounds::kArrival);
    if (onFirstArrival_) onFirstArrival_();
    runAction(Sequence::create(DelayTime::create(0.4f),
                               CalmMotion::moveOvershoot(0.2f, {0, -50}, 0.4f, {0, 600}),
                               CallFunc::create([this] { close(0); })));
}
