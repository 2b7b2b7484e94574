#pragma once
// ShopBuyLayer: a stand-in for the coin shop until the screen itself is
// built. It opens like every dialog (dim backdrop, touches below swallowed,
// listed under its class name) and has only its close button.
// Its close result is 0; the opener re-reads the purse on close.

#include "engine/core/Ref.h"
#include "engine/ui/DialogLayer.h"

class ShopBuyLayer : public grove::DialogLayer {
  public:
    // A new, built dialog (never null); the opener adds it with openIn.
    static grove::RefPtr<ShopBuyLayer> create();
    ShopBuyLayer();

    void GuanbiCallback(grove::Node* sender);
};
