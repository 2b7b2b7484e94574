#pragma once
// RateStarsLayer: a stand-in for the rating prompt until the screen itself is
// built. It opens like every dialog (dim backdrop, touches below swallowed,
// listed under its class name) and has only its close button.
// Its close result is 0.

#include "engine/core/Ref.h"
#include "engine/ui/DialogLayer.h"

class RateStarsLayer : public grove::DialogLayer {
  public:
    // A new, built dialog (never null); the opener adds it with openIn.
    static grove::RefPtr<RateStarsLayer> create();
    RateStarsLayer();

    void GuanbiCallback(grove::Node* sender);
};
