#pragma once
// LoadLogoLayer: the first screen. It shows the logo, registers the skeletal
// animations the rest of the game creates by name, and 1.8 s later hands over
// to the main menu through a 0.3 s fade. When it leaves the stage it asks the
// services for the start banner (once per launch: the logo is shown once).
// The back key is ignored here.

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
    void TansToNextScene(float dtSec);

  private:
    LoadLogoLayer() = default;
};
