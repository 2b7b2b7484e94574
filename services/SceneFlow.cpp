#include "services/SceneFlow.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace {

int changes = 0;

SceneFlow::Screens& screens() {
    static SceneFlow::Screens known;
    return known;
}

bool show(const SceneFlow::SceneFactory& factory, const char* what, float fadeSec) {
    if (!factory) {
        grove::logWarning(std::string("scene flow: no ") + what + " screen to go to");
        return false;
    }
    // A screen that cannot be built (the board's level is unreadable) has
    // logged why; the player stays where they are.
    grove::RefPtr<grove::Scene> scene = factory();
    if (!scene) return false;
    ++changes;
    if (auto* director = grove::Director::getInstance())
        director->replaceScene(scene.get(), fadeSec);
    return true;
}

} // namespace

void SceneFlow::setScreens(Screens known) {
    screens() = std::move(known);
}

void SceneFlow::goToMainMenu(float fadeSec) {
    show(screens().mainMenu, "main menu", fadeSec);
}

void SceneFlow::goToLevelMap(float fadeSec) {
    show(screens().levelMap, "level map", fadeSec);
}

bool SceneFlow::goToBoard(float fadeSec) {
    return show(screens().board, "board", fadeSec);
}

int SceneFlow::changeCount() {
    return changes;
}
