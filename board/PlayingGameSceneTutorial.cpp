// Tutorial tips on the board.

#include "board/PlayingGameScene.h"

// Completed with the tutorial.
void PlayingGameScene::TeachTipShow(int) {}
