// Stand-ins for the continue offers and the result hand-over until they are
// built; they only end the level's flow here.

#include "board/PlayingGameScene.h"
#include "engine/core/Log.h"

void PlayingGameScene::MovesZeroToOver(float) {}

void PlayingGameScene::TransToGameOver(float) {
    grove::logInfo("level " + std::to_string(currentLevel + 1) + " ends (no result screen yet)");
}
