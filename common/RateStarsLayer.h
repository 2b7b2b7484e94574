#pragma once
// RateStarsLayer: asks the player to rate the game. The result screen opens
// it (z-order 3) after a won level with at least one star while shouldAsk()
// holds: not rated yet, and the current level index is a positive multiple
// of 6. Rating once is for good (the record's rated flag, "m_GivenStar");
// closing without rating leaves the flag clear, so the prompt comes back at
// the next such win.
//
// Rating calls the platform's GoogleLike (the store page; on the desktop a
// logged line, see DesktopServices), closes and then sets the rated flag.
// Both close the same way: the board goes to (240, 1200) in 0.3 s while the
// backdrop fades out in 0.3 s, then the dialog is removed and the close
// callback gets kRated or kNotRated.
//
// Modal frame of the dialog base: touches swallowed at -128, so nothing under
// it reacts. The back key does nothing while it is open. Main thread only.

#include "engine/ui/DialogLayer.h"

namespace grove {
class Node;
class Sprite;
} // namespace grove

class RateStarsLayer : public grove::DialogLayer {
  public:
    // Close results.
    static constexpr int kNotRated = 0;
    static constexpr int kRated = 1;

    // True when a win with `stars` stars on the current level should open
    // the prompt.
    static bool shouldAsk(int stars);

    // A new, built dialog (never null); the opener adds it with openIn.
    static grove::RefPtr<RateStarsLayer> create();
    RateStarsLayer();

    // Buttons.
    void closeButtonCallback(grove::Node* sender);
    void rateCallback(grove::Node* sender);

  protected:
    // The back key is taken and ignored.
    void onBack() override {}

  private:
    void build();

    grove::Sprite* board_ = nullptr; // non-owning; a child of this dialog
};
