#pragma once
// ToolBuyLayer: the booster purchase the board opens when the player taps a
// booster they have none of: three boosters of that type for coins (type 1
// lollipop 60, 2 rainbow bomb 110, 3 reorder 80; any other type 60). The
// type comes from the player record (GlobalData::setBuyType by the board).
// The purse shown is read once, at creation.
//
// Buying with enough coins takes the price from the purse and adds the three
// boosters to the record at once, as one save (never below 0; a crash keeps
// both or neither), and closes with kBought; the board then flies the
// boosters in and resumes. With too few coins nothing is taken and it closes with
// kNoCoins; the board then opens the coin shop (opener code 1). The close
// button (and the back key) close it with kClosed; the board resumes.
//
// Opening: the board stores the type, creates it with create(), sets
// setOnClose (DialogLayer; called once after the dialog has left, with
// kBought, kNoCoins or kClosed) and opens it with openIn(board, 4, 800).
// Like every dialog it takes all touches while open. Leaving the screen it
// hides the native ad and shows the banner again. Main thread only.

#include "engine/ui/DialogLayer.h"

namespace grove {
class Label;
class Sprite;
} // namespace grove

class ToolBuyLayer : public grove::DialogLayer {
  public:
    static constexpr int kClosed = 0;
    static constexpr int kBought = 1;
    static constexpr int kNoCoins = 2;
    // Boosters a purchase gives.
    static constexpr int kPackCount = 3;

    static grove::RefPtr<ToolBuyLayer> create();
    ToolBuyLayer();

    // Coins a pack of that booster type costs.
    static int priceOf(int type);

    // --- state the harness and tests read ----------------------------------
    int getWindowType() const { return windowType_; }
    int getBuyType() const { return buyType_; }
    int getShownCoins() const { return coinNum_; }

    void onExit() override;

  protected:
    void onBack() override;

  private:
    void toolBuyCallback(grove::Node* sender);
    void nextSceneCallback(grove::Node* sender);

    int windowType_ = 0;
    int buyType_ = 0;
    int coinNum_ = 0;
    // Non-owning; children of the board.
    grove::Sprite* board_ = nullptr;
    grove::Label* coinLabel_ = nullptr;
};
