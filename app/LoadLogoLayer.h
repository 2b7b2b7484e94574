#pragma once
// LoadLogoLayer: the first screen. It shows the logo, registers the skeletal
// animations the rest of the game creates by name, and 1.8 s later hands over
// to the main menu through a 0.3 s fade. When it leaves the stage it asks the
// services for the start banner (once per launch: the logo is shown once).
// The back key is ignored here.
//
// It also looks at the content the game cannot be played without
// (StartupContent). When some is missing or damaged it logs one line naming
// the files and shows a ContentErrorNotice over the logo; the hand-over then
// waits until the player has closed the notice.

#include "app/StartupContent.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

class LoadLogoLayer : public grove::Layer {
  public:
    static constexpr float kShowSec = 1.8f;

    // A scene holding a new logo layer (the scene alone if set-up fails).
    static grove::RefPtr<grove::Scene> scene();

    // Builds the screen; false only when the layer cannot be set up.
    bool init();
    void onEnter() override;
    void onExit() override;
    // Timer: replaces the logo scene with the main menu.
    void goToNextScene(float dtSec);

  private:
    LoadLogoLayer() = default;
    void showContentProblems(const std::vector<StartupContent::Problem>& problems);

    // The notice while it is open (a child of this layer), else null.
    grove::Node* contentNotice_ = nullptr;
    bool handOverDue_ = false;
};
