#include "board/BoardTutorial.h"

#include "board/BoardModel.h"
#include "board/LevelFile.h"
#include "board/PlayingGameScene.h"
#include "common/BoardEffects.h"
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "record/GlobalData.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace grove;

namespace {

constexpr int kTipZ = 3;
constexpr float kFadeInSec = 0.3f;
constexpr float kFingerSecPerCell = 0.4f;
constexpr float kFingerPauseSec = 1.6f;
constexpr float kFingerTension = 0.3f;
constexpr float kTextPulseSec = 2.5f;

std::string tipPictureName(int language, int level, int tip) {
    char name[64];
    if (language >= 1 && language <= 9)
        std::snprintf(name, sizeof name, "L%d_Tutorial_Black_%d_%d.png", language, level, tip);
    else
        std::snprintf(name, sizeof name, "Tutorial_Black_%d_%d.png", level, tip);
    return name;
}

void addArrow(Node* picture, Vec2 at, bool mirrored) {
    auto arrow = BoardEffects::createArmature("TutorialArrowAni");
    arrow->setPosition(at);
    if (mirrored) arrow->setScaleX(-1);
    picture->addChild(arrow, 1);
    BoardEffects::play(arrow, 0);
}

} // namespace

void BoardTutorial::show(Node& board, const BoardModel& model, int tip, int language, int level) {
    // A finger tip still waiting for its first cell stays.
    if (state_ == -1) return;
    const std::vector<int>& cellsOfTip = cells(tip);

    // The old picture, if a text tip was never lifted off, gives way.
    if (picture_) picture_->removeFromParent(true);
    if (finger_) finger_->removeFromParent(true);
    finger_ = nullptr;
    const std::string name = tipPictureName(language, level + 1, tip);
    auto picture = Sprite::create(name);
    picture->setName(name);
    picture->setPosition(240, 400);
    picture->setOpacity(0);
    board.addChild(picture, kTipZ);
    picture->runAction(FadeTo::create(kFadeInSec, 255));
    picture_ = picture;
    state_ = 1;

    // The tip's path through its cells.
    std::vector<Vec2> path;
    for (int cell : cellsOfTip)
        if (BoardModel::isCell(cell))
            path.push_back(
                {static_cast<float>(model.cell(cell).x), static_cast<float>(model.cell(cell).y)});
    const int n = static_cast<int>(cellsOfTip.size());

    if (n > 2 && !path.empty()) {
        // A finger that draws the path.
        auto finger = Sprite::create("RC_Tutorial_Finger.png");
        finger->setPosition(path[0]);
        finger->setAnchorPoint({0.3f, 0.9f});
        finger->setScale(0);
        board.addChild(finger, kTipZ);
        finger->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.01f, 1.0f),
                             CardinalSplineTo::create(kFingerSecPerCell * n, path, kFingerTension),
                             ScaleTo::create(0.01f, 0.0f), DelayTime::create(kFingerPauseSec))));
        finger_ = finger;
        state_ = -1;
    } else {
        // A text tip.
        auto text = Sprite::create("Tutorial_Txt.png");
        text->setPosition(240, 221);
        picture->addChild(text, 1);
        text->runAction(RepeatForever::create(Sequence::create(
            ScaleTo::create(kTextPulseSec, 1.1f), ScaleTo::create(kTextPulseSec, 1.0f))));
    }

    // The first levels show their own pictures.
    if (level == 1) {
        if (tipsLeft_ == 2)
            addArrow(picture, {330, 710}, true);
        else if (tipsLeft_ == 1)
            addArrow(picture, {350, 700}, false);
        else
            addArrow(picture, {0, 0}, false);
    } else if (level == 9) {
        addArrow(picture, {10, 700}, true);
    } else if (level == 72) {
        addArrow(picture, {250, 710}, true);
    }

    // One tip fewer to show.
    --tipsLeft_;
}

void BoardTutorial::load(const LevelDefinition& level, int levelIndex) {
    firstLevel_ = levelIndex == 0;
    // A player who has been through the first level's tutorial is not taught it again.
    if (firstLevel_ && GlobalData::instance()->getFirstTutorialSeen()) {
        for (auto& tip : tips_)
            tip.clear();
        tipsLeft_ = tipsTotal_ = 0;
        return;
    }
    tips_[0] = level.tipList;
    tips_[1] = level.tipList2;
    tips_[2] = level.tipList3;
    tipsLeft_ = level.tipsTotal;
    tipsTotal_ = level.tipsTotal;
}

const std::vector<int>& BoardTutorial::cells(int n) const {
    static const std::vector<int> none;
    return n >= 1 && n <= 3 ? tips_[n - 1] : none;
}

const std::vector<int>& BoardTutorial::shownCells() const {
    // The tip shown is the one before those left; past the first three, the third.
    const int t = tipsTotal_ - tipsLeft_;
    return t == 1 ? tips_[0] : t == 2 ? tips_[1] : tips_[2];
}

void BoardTutorial::released() {
    if (!picture_ || state_ != 1) return;
    picture_->removeFromParent(true);
    picture_ = nullptr;
    if (finger_) {
        finger_->removeFromParent(true);
        finger_ = nullptr;
    }
    if (firstLevel_ && tipsLeft_ == 0) GlobalData::instance()->setFirstTutorialSeen();
}

bool BoardTutorial::startsOnTip(int cell) {
    const std::vector<int>& tip = shownCells();
    if (tip.empty() || cell != tip[0]) return false;
    state_ = 1;
    return true;
}
