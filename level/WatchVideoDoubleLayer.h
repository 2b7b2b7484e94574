#pragma once
// WatchVideoDoubleLayer: a stand-in for the reward doubling until the screen itself is
// built. It opens like every dialog (dim backdrop, touches below swallowed,
// listed under its class name) and has only its close button.
// Its close button takes the plain reward: it closes with kTakePlain (the
// real dialog closes with kTakeDouble after the doubling video). The amount
// is the player record's double coin.

#include "engine/core/Ref.h"
#include "engine/ui/DialogLayer.h"

class WatchVideoDoubleLayer : public grove::DialogLayer {
  public:
    // Close results the opener acts on.
    static constexpr int kTakePlain = 1;
    static constexpr int kTakeDouble = 2;

    // A new, built dialog (never null); the opener adds it with openIn.
    static grove::RefPtr<WatchVideoDoubleLayer> create();
    WatchVideoDoubleLayer();

    void GuanbiCallback(grove::Node* sender);
};
