#include "app/SceneFlow.h"

#include "board/PlayingGameScene.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "meta/EntryGameLayer.h"
#include "meta/LevelChooseLayer.h"

namespace {
int changes = 0;

void replaceWith(const grove::RefPtr<grove::Scene>& scene, float fadeSec) {
    ++changes;
    if (auto* director = grove::Director::getInstance())
        director->replaceScene(scene.get(), fadeSec);
}
} // namespace

void SceneFlow::goToMainMenu(float fadeSec) {
    replaceWith(EntryGameLayer::scene(), fadeSec);
}

void SceneFlow::goToLevelMap(float fadeSec) {
    replaceWith(LevelChooseLayer::scene(), fadeSec);
}

void SceneFlow::goToBoard(float fadeSec) {
    // A level that cannot be read is logged by the board; the player stays put.
    auto scene = PlayingGameScene::scene();
    if (scene) replaceWith(scene, fadeSec);
}

int SceneFlow::changeCount() {
    return changes;
}
