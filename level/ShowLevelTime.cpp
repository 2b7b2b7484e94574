#include "level/ShowLevelTime.h"

#include "common/PictureNames.h"
#include "engine/actions/Actions.h"
#include "engine/actions/CalmMotion.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "record/GlobalData.h"
#include "services/LocalisedPicture.h"

#include <cstdio>
#include <string>

using namespace grove;

namespace {

// Tag of the endless pulse on the moves label, so that only the zero case
// stops what runs.
enum class PanelAction : int { ForeverPulse = 41 };

// The score goal's caption, half size, just above its number.
constexpr float kScoreCaptionScale = 0.5f;
constexpr float kScoreCaptionAbove = 20;

} // namespace

RefPtr<ShowLevelTime> ShowLevelTime::create() {
    auto panel = makeRef<ShowLevelTime>();
    if (!panel->init()) return nullptr;
    return panel;
}

bool ShowLevelTime::init() {
    // No node name: the dump lists named layers over the board as dialogs,
    // and the panel is part of the board.
    auto* record = GlobalData::instance();
    auto widgets = Node::create();
    addChild(widgets, 0);
    widgets_ = widgets;

    level_ = record->getCurrentLevel();
    levelData_ = record->getCurrentLevelData();

    auto level = Label::createWithBMFont("Game_Font_LvNo.fnt", std::to_string(level_ + 1));
    level->setAnchorPoint({0, 0.5f});
    level->setPosition(245, 785);
    widgets_->addChild(level);
    levelLabel_ = level;

    // Raised from y 685 so the digits stay inside their slot, clear of the score bar below.
    auto scoreLabel = Label::createWithBMFont("Game_Font_Score.fnt", "0");
    scoreLabel->setPosition(285, 694);
    widgets_->addChild(scoreLabel);
    scoreLabel_ = scoreLabel;

    auto board = Sprite::create("BatEnergy_Board.png");
    board->setPosition(80, 700);
    widgets_->addChild(board);

    char frame[32];
    std::snprintf(frame, sizeof frame, "Fruit%d.png", levelData_.energyKind);
    auto icon = Sprite::createWithSpriteFrameName(frame);
    icon->setPosition(40, 700);
    icon->setScale(0.55f);
    addChild(icon, 1);
    energyIcon_ = icon;

    auto energy = Label::createWithBMFont("BatEnergy_Font_Num.fnt", "0");
    energy->setPosition(66, 700);
    widgets_->addChild(energy);
    energyLabel_ = energy;

    std::snprintf(energyText_, sizeof energyText_, "%s%d", "/", levelData_.energyGoal);
    auto total = Label::createWithBMFont("BatEnergy_Font_Num.fnt", energyText_);
    total->setPosition(97, 700);
    widgets_->addChild(total);

    movesLeft_ = record->getLimitMoves();
    auto moves = Label::createWithBMFont("Game_Font_Moves.fnt", std::to_string(movesLeft_));
    moves->setPosition(409, 725);
    widgets_->addChild(moves);
    movesLabel_ = moves;

    const Vec2 toolPlaces[3] = {{168, 74}, {263, 74}, {358, 74}};
    for (int i = 0; i < 3; ++i) {
        toolCounts_[i] = record->getToolNum(i + 1);
        auto label =
            Label::createWithBMFont("Booster_Num_Font.fnt", std::to_string(toolCounts_[i]));
        label->setPosition(toolPlaces[i]);
        label->setVisible(toolCounts_[i] > 0);
        widgets_->addChild(label);
        toolLabels_[i] = label;
    }
    targetLabelCount_ = 0;
    return true;
}

void ShowLevelTime::initTargetLabel(int index, Vec2 where, int count) {
    Vec2 at{where.x + 10, where.y - 14};
    if (index >= 0 && index <= 2) {
        bool scoreGoal = index == 0 && levelData_.targetType == 1;
        if (scoreGoal) at.y += 16;
        auto label = Label::createWithBMFont(scoreGoal ? "Game_Font_ScoreForTarget.fnt"
                                                       : "Game_Font_BerryTarget.fnt",
                                             std::to_string(count));
        label->setPosition(at);
        label->setScale(0);
        widgets_->addChild(label);
        targetLabels_[index] = label;
        if (scoreGoal) {
            // The score goal is named, with a target mark, so it does not read as a count.
            const std::string captionName = LocalisedPicture::name(
                pictures::kScoreGoalCaption, GlobalData::instance()->getUserLanguage());
            auto caption = Sprite::create(captionName);
            caption->setName(captionName);
            caption->setPosition(at.x, at.y + kScoreCaptionAbove);
            caption->setScale(0);
            widgets_->addChild(caption);
            scoreCaption_ = caption;
        }
    }
    ++targetLabelCount_;
}

void ShowLevelTime::targetNumShowOut() {
    for (int i = 0; i < 3; ++i) {
        Label* label = targetLabels_[i];
        if (!label) continue;
        label->setScale(i == 0 && levelData_.targetType == 1 ? 0.7f : 1.0f);
        label->runAction(CalmMotion::scalePop(0.2f, 1.1f, 0.2f, 1.0f));
    }
    if (scoreCaption_) {
        scoreCaption_->setScale(kScoreCaptionScale);
        scoreCaption_->runAction(
            CalmMotion::scalePop(0.2f, kScoreCaptionScale * 1.1f, 0.2f, kScoreCaptionScale));
    }
}

void ShowLevelTime::updateScoreLabel(int points) {
    scoreTotal_ += points;
    if (scoreLabel_) scoreLabel_->setString(std::to_string(scoreTotal_));
}

void ShowLevelTime::updateTargetLabel(int index, int remaining) {
    Label* label = getTargetLabel(index);
    if (!label) return;
    if (remaining < 1) {
        auto tick = Sprite::create("OG_Game_Tick.png");
        tick->setPosition(label->getPosition());
        widgets_->addChild(tick);
        label->setScale(0);
    }
    label->setString(std::to_string(remaining));
}

void ShowLevelTime::updateLimitMove(int delta) {
    int sum = movesLeft_ + delta;
    movesLeft_ = sum <= 0 ? 0 : sum;
    if (!movesLabel_) return;
    movesLabel_->setString(std::to_string(movesLeft_));
    if (movesLeft_ == 0) {
        movesLabel_->stopAllActions();
        pulseForever(movesLabel_);
    } else if (movesLeft_ == 1) {
        pulseForever(movesLabel_);
    } else {
        pulseOnce(movesLabel_);
    }
}

void ShowLevelTime::updateToolUsedNum(int booster, int delta) {
    if (booster < 1 || booster > 3) return;
    int& count = toolCounts_[booster - 1];
    count = GlobalData::instance()->getToolNum(booster) + delta;
    Label* label = toolLabels_[booster - 1];
    if (!label) return;
    label->setVisible(false);
    if (count > 0) label->setVisible(true);
    label->setString(std::to_string(count));
}

int ShowLevelTime::updateEnergyNum() {
    const int needed = levelData_.energyGoal;
    if (energyCount_ >= needed) energyCount_ = 0;
    ++energyCount_;
    if (energyLabel_) energyLabel_->setString(std::to_string(energyCount_));
    // A level without an energy goal never fills the meter.
    if (needed <= 0) return 0;
    int percent = energyCount_ * 100 / needed;
    if (percent == 100 && energyIcon_) {
        auto flash = Sprite::create("LuckyBonus_Light.png");
        Size size = energyIcon_->getContentSize();
        flash->setPosition(size.width / 2, size.height / 2);
        flash->setScale(0.4f);
        energyIcon_->addChild(flash, -2);
        flash->runAction(Sequence::create(RotateBy::create(1.5f, -180),
                                          CallFunc::create([this](Node* n) { removeItself(n); })));
        energyIcon_->runAction(
            Sequence::create(ScaleTo::create(0.4f, 0.8f), ScaleTo::create(0.4f, 0.55f),
                             ScaleTo::create(0.4f, 0.8f), ScaleTo::create(0.4f, 0.55f)));
    }
    return percent;
}

void ShowLevelTime::removeItself(Node* node) {
    if (node) node->removeFromParent(true);
}

int ShowLevelTime::getToolCount(int booster) const {
    return booster >= 1 && booster <= 3 ? toolCounts_[booster - 1] : 0;
}

Label* ShowLevelTime::getTargetLabel(int index) const {
    // Null means an index out of range or a goal without a label, so callers need only one check.
    return index >= 0 && index <= 2 ? targetLabels_[index] : nullptr;
}

Label* ShowLevelTime::getToolLabel(int booster) const {
    return booster >= 1 && booster <= 3 ? toolLabels_[booster - 1] : nullptr;
}

void ShowLevelTime::pulseOnce(Node* node) {
    node->runAction(CalmMotion::scalePop(0.2f, 1.1f, 0.2f, 1.0f));
}

void ShowLevelTime::pulseForever(Node* node) {
    // One round takes two seconds and the action does not end by itself; UpdateLimitMove ends it
    // by stopping the label's actions.
    auto pulse = RepeatForever::create(
        Sequence::create(ScaleTo::create(1.0f, 1.1f), ScaleTo::create(1.0f, 1.0f)));
    pulse->setTag(static_cast<int>(PanelAction::ForeverPulse));
    node->runAction(pulse);
}
