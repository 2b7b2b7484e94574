#pragma once
// ToolBuyLayerStandIn: a placeholder for the booster purchase dialog, reported
// to the harness as "ToolBuyLayer", so that the board's way into and out of a
// purchase can be played and tested before the real dialog exists. It shows a
// board with the booster to buy (GlobalData::getBuyType) and a close button;
// it sells nothing by itself. Closing gives kClosed; simulatePurchase() stands
// for a finished purchase and closes with kBought. The opener learns which
// through the close callback (DialogLayer::setOnClose).

#include "engine/ui/DialogLayer.h"

class ToolBuyLayerStandIn : public grove::DialogLayer {
  public:
    static constexpr int kClosed = 0;
    static constexpr int kBought = 1;

    // Builds the dialog and opens it in parent at z with tag; returns it
    // (non-owning, owned by parent).
    static ToolBuyLayerStandIn* openOver(grove::Node* parent, int z, int tag,
                                         std::function<void(int result)> onClose);

    ToolBuyLayerStandIn();

    // The close button.
    void GuanbiCallback(grove::Node* sender);
    // What a finished purchase reports; for tests and until the real dialog.
    void simulatePurchase();
};
