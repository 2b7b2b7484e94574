// Tutorial tips on the board: the picture made for the level and tip, the
// finger tracing a finger tip's chain, the pulsing text of a text tip, and
// the arrows of the three levels that point at the screen's top.

#include "board/BoardEffects.h"
#include "board/PlayingGameScene.h"
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"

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

// Languages 1 to 9 have their own pictures: language 2, level 10, tip 1 gives
// "L2_Tutorial_Black_10_1.png". Other values get the name without the prefix.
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
    // As a child of the picture, the arrow goes when the picture is removed.
    picture->addChild(arrow, 1);
    BoardEffects::play(arrow, 0);
}

} // namespace

void PlayingGameScene::showTip(int tip) {
    // A finger tip still waiting for its first cell stays.
    if (tipState_ == -1) return;
    const std::vector<int>* lists[3] = {&tipList_, &tipList2_, &tipList3_};
    const std::vector<int> none;
    const std::vector<int>& cellsOfTip = tip >= 1 && tip <= 3 ? *lists[tip - 1] : none;

    // The old picture, if a text tip was never lifted off, gives way.
    if (tipPicture_) tipPicture_->removeFromParent(true);
    if (tipFinger_) tipFinger_->removeFromParent(true);
    tipFinger_ = nullptr;
    const std::string name = tipPictureName(userLanguage_, currentLevel_ + 1, tip);
    auto picture = Sprite::create(name);
    picture->setName(name);
    picture->setPosition(240, 400);
    picture->setOpacity(0);
    addChild(picture, kTipZ);
    picture->runAction(FadeTo::create(kFadeInSec, 255));
    tipPicture_ = picture;
    tipState_ = 1;

    // The tip's path through its cells.
    std::vector<Vec2> path;
    for (int cell : cellsOfTip)
        if (isCell(cell)) path.push_back(cellPosition(cell));
    const int n = static_cast<int>(cellsOfTip.size());

    if (n > 2 && !path.empty()) {
        // A finger that draws the path.
        auto finger = Sprite::create("RC_Tutorial_Finger.png");
        finger->setPosition(path[0]);
        finger->setAnchorPoint({0.3f, 0.9f});
        finger->setScale(0);
        addChild(finger, kTipZ);
        finger->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.01f, 1.0f),
                             CardinalSplineTo::create(kFingerSecPerCell * n, path, kFingerTension),
                             ScaleTo::create(0.01f, 0.0f), DelayTime::create(kFingerPauseSec))));
        tipFinger_ = finger;
        tipState_ = -1;
    } else {
        // A text tip.
        auto text = Sprite::create("Tutorial_Txt.png");
        text->setPosition(240, 221);
        picture->addChild(text, 1);
        text->runAction(RepeatForever::create(Sequence::create(
            ScaleTo::create(kTextPulseSec, 1.1f), ScaleTo::create(kTextPulseSec, 1.0f))));
    }

    // The first levels show their own pictures.
    if (currentLevel_ == 1) {
        if (tipsLeft_ == 2)
            addArrow(picture, {330, 710}, true);
        else if (tipsLeft_ == 1)
            addArrow(picture, {350, 700}, false);
        else
            addArrow(picture, {0, 0}, false);
    } else if (currentLevel_ == 9) {
        addArrow(picture, {10, 700}, true);
    } else if (currentLevel_ == 72) {
        addArrow(picture, {250, 710}, true);
    }

    // One tip fewer to show.
    --tipsLeft_;
}
