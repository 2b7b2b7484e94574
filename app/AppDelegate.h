#pragma once
// AppDelegate: the game's answer to the application life cycle. At launch it
// fixes the design resolution, loads the player record and runs the logo
// screen; going to the background stops drawing, pauses the music and cuts
// every effect; coming back resumes drawing and music. It holds no state and
// saves nothing: the player record saves each value as it changes.
//
// The application is the one place that knows every screen and service: at
// launch it hands the screens to SceneFlow and the leaderboard upload to the
// player record.

#include "engine/core/ApplicationDelegate.h"

class AppDelegate : public grove::ApplicationDelegate {
  public:
    AppDelegate();
    ~AppDelegate() override;

    // Once, after the runner has made the director. Always returns true.
    bool applicationDidFinishLaunching() override;
    // Window lost focus or was minimised.
    void applicationDidEnterBackground() override;
    // Window is back in front.
    void applicationWillEnterForeground() override;

    // Hands every screen's factory to SceneFlow (launch does it; the harness
    // glue too, for suites that build screens without launching).
    static void registerScreens();
};
