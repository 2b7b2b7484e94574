// Special fruits: line blasts, the preview, fairies' targets, the red circle,
// the rocket volley and the countdown bombs.

#include "board/PlayingGameScene.h"
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"

#include <cstdio>

using namespace grove;

// Completed with the line fruits.
void PlayingGameScene::CrossFruitBow(Vec2, int, int) {}

// Completed with the line fruits.
void PlayingGameScene::CheckBlankCubeNum(int) {}

// Completed with the line fruits: no cell yet, so fairies wait.
int PlayingGameScene::GetFlyDotNum() {
    return -1;
}

// Completed with the line fruits.
void PlayingGameScene::HightLightFlyDot(Node* fairy) {
    if (fairy) fairy->removeFromParent(true);
}

// Completed with the red circle; until then the move simply ends.
void PlayingGameScene::SpecialFreezeCallBack(Vec2, int) {
    boardBusy = 0;
}

// Completed with the rocket volley.
void PlayingGameScene::ActionZhuFireFly(float) {}

void PlayingGameScene::SetBombFruit(int cell, int n) {
    if (!isCell(cell)) return;
    Node* fruit = itemOf(cell);
    if (!fruit || !fruit->getChildByTag(200)) return;
    fruit->removeChildByTag(200);
    char frame[32];
    std::snprintf(frame, sizeof frame, "Bomb_Num_%d.png", n);
    auto number = Sprite::createWithSpriteFrameName(frame);
    Size size = fruit->getContentSize();
    number->setPosition(size.width / 2, size.height / 2);
    fruit->addChild(number, 2, 200);
    if (n <= 3) {
        auto ring = Sprite::create("Bomb_Num_RedCircle.png");
        ring->setPosition(number->getContentSize().width * 3 / 4, 16);
        ring->setOpacity(200);
        number->addChild(ring, -2);
        ring->runAction(RepeatForever::create(
            Sequence::create(FadeTo::create(0.5f, 255), FadeTo::create(0.5f, 160))));
    }
}

// Completed with the countdown bombs.
void PlayingGameScene::BombFruitBow(int) {}
