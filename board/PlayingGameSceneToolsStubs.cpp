// Stand-ins for the level flow's resume hooks, for the booster and pause
// dialogs' closes until the level loop brings its own.

#include "board/PlayingGameScene.h"

void PlayingGameScene::ContinuePlayGame() {
    resume();
    SetToolMenuEnabled(true);
    gameOver = 0;
}

void PlayingGameScene::GetCoinContinuePlayGame() {
    SetToolMenuEnabled(true);
}
