#pragma once
// SceneFlow: the one place where the game changes screens. Each call builds a
// fresh scene with the target screen's factory and replaces the running
// scene through a fade through black of fadeSec (0: at once); the old screen
// and its dialogs are destroyed when the fade ends. Nothing is pushed or
// popped. The change is applied between frames, so calling from a button or
// timer callback is safe. The board plays the player record's current level:
// set it (GlobalData::setCurrentLevel) before goToBoard. When that level
// cannot be read, goToBoard changes nothing and returns false, so the caller
// can tell the player.
//
// SceneFlow knows no screen itself: the application hands it the screens'
// factories at launch (setScreens), so the screens reach each other through
// it without including each other. A change to a screen nobody handed in is
// logged and changes nothing.

#include "engine/core/Ref.h"

#include <functional>

namespace grove {
class Scene;
}

class SceneFlow {
  public:
    // Each builds a fresh scene holding its screen, or returns null when it
    // cannot (a level that cannot be read).
    using SceneFactory = std::function<grove::RefPtr<grove::Scene>()>;
    struct Screens {
        SceneFactory mainMenu;
        SceneFactory levelMap;
        SceneFactory board;
    };
    // Replaces the screens known so far.
    static void setScreens(Screens screens);

    // The fades the game uses.
    static constexpr float kFadeShortSec = 0.2f; // from the result screen
    static constexpr float kFadeSec = 0.3f;      // most changes
    static constexpr float kFadeLongSec = 0.6f;  // level map back to the menu

    static void goToMainMenu(float fadeSec);
    static void goToLevelMap(float fadeSec);
    // False when the board could not be built (its level is refused): nothing changes.
    static bool goToBoard(float fadeSec);

    // Scene changes asked for since the process started (tests count them).
    static int changeCount();
};
