// Entry points of the obstacles that the continue offers call before the
// obstacles land.

#include "board/PlayingGameScene.h"

// Completed with the spreading cubes.
void PlayingGameScene::ContinueDiffussionCreate() {}
