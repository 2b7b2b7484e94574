#pragma once
// RelifeTimeLayer: the coin continue, offered over the board when a level is
// lost and no video continue is taken. Its price grows with the continue
// tier the board published (GlobalData::getContinueTier, 1 to 5):
//
//   tier    1   2    3    4    5
//   coins  40  80  150  220  300
//
// Buying with enough coins takes the price from the purse at once (saved)
// and closes with kBought; with too few it opens the coin shop over itself
// (opener code 4) and the player buys again after the shop closes. The close
// button closes with kDeclined. The offer never calls the board: the board's
// close callback grants the continue or ends the level, and its paid hook
// (setOnPaid) saves what the continue grants in the record together with the
// price, so a kill before the close keeps both or neither. Main thread only.

#include "engine/core/Ref.h"
#include "engine/ui/DialogLayer.h"

#include <functional>

namespace grove {
class Label;
class Menu;
class Armature;
} // namespace grove

class RelifeTimeLayer : public grove::DialogLayer {
  public:
    // Tags of the dialog's children. Stale: the set-up removes it first;
    // nothing carries it today.
    enum class Tag : int { Stale = 99 };
    static constexpr int tag(Tag t) { return static_cast<int>(t); }
    // Close results.
    static constexpr int kDeclined = 0;
    static constexpr int kBought = 1;
    static constexpr int kTopTier = 5;

    // Price of a tier in coins; 0 for a tier of 0 or less (no offer), the top
    // tier's price above it.
    static int priceOf(int tier);

    // A new, built offer for the published tier (never null).
    static grove::RefPtr<RelifeTimeLayer> create();
    RelifeTimeLayer();
    ~RelifeTimeLayer() override;

    bool init();
    void onEnter() override;
    void onExit() override;

    // Close button: slides away and declines.
    void returnToolCallback(grove::Node* sender);
    // Buy button: pays and continues, or opens the coin shop.
    void nextSceneCallback(grove::Node* sender);
    // After paying: the offer drops away and closes with kBought.
    void continueRemoveItself(grove::Node* node);
    // After closing: closes with kDeclined.
    void removeItself(grove::Node* node);
    // Re-reads the purse and shows it (the coin shop calls it).
    void setCoinNewNum();
    // Timer: plays the tier's reward animation.
    void checkTheRewardNum(float dtSec);

    // Runs once when the price is paid, inside the save step that takes the
    // coins: what it saves in the record lands with them.
    void setOnPaid(std::function<void()> onPaid) { onPaid_ = std::move(onPaid); }

    // Views for the dump and tests.
    int getTier() const { return tier_; }
    int getPrice() const { return priceOf(tier_); }
    int getShownCoins() const { return shownCoins_; }
    // True once the price has been paid (the offer is on its way out).
    bool isPaid() const { return paid_; }

  protected:
    // The back key acts as the close button (not once paid).
    void onBack() override;

  private:
    void showCoins();

    int tier_ = 0;
    int shownCoins_ = 0;
    bool paid_ = false;
    grove::Label* coinLabel_ = nullptr;
    grove::Menu* menu_ = nullptr;
    grove::Node* rewardAnimation_ = nullptr;
    std::function<void()> onPaid_;
};
