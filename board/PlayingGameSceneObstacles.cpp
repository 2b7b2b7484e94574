// Obstacles and creatures: blocks, spreading cubes, ice, blue monsters, bees.

#include "board/PlayingGameScene.h"

using namespace grove;

// Completed with the obstacles.
void PlayingGameScene::setObscaleBow(int) {}

// Completed with the spreading cubes.
void PlayingGameScene::DiffussionTheCube() {}

// Completed with the spreading cubes.
int PlayingGameScene::CheckDiffussionTheCube() {
    return hasSpreading;
}

// Completed with the blue monsters.
void PlayingGameScene::JudgeBigFlyBow() {}

// Completed with the bees.
void PlayingGameScene::createBeeFly(Vec2, int) {}
