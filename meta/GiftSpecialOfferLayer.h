#pragma once
// GiftSpecialOfferLayer: the level map's special offer (super deal), one
// store purchase (item 4) sold once: 1300 coins and three of each booster,
// which the map pays (LevelChooseLayer::giftRewardsCallback). Once bought
// the offer is marked sold in the player record (GlobalData::setGiftPackShow,
// saved at once) and the map hides its button at once and on every later
// visit.
//
// Buying polls the store every 0.2 s (PurchasePoll). A pending result keeps
// polling; a failed one shows "Result_error.png" for 1.3 s and leaves the
// offer on sale and the dialog open. Closing while the purchase is pending
// hands it to the opener's node, so a purchase completed after the dialog
// has gone is still marked sold and delivered through the same callback.
//
// Opening: the opener stores its code (GlobalData::setWindowType, 0 from
// the map), creates it with create(), sets setOnPaid (called once per
// completed purchase, inside the same save step that marks the offer sold:
// the map puts the coins and boosters in the record there, so a crash keeps
// the sale and its goods together or neither) and setOnBought (called
// after, when the dialog leaves: the map shows the goods arriving)
// and, if it wants, setOnClose (DialogLayer: after the dialog has left,
// kBought or kClosed), and opens it with openIn(opener, 4, 800). The offer
// only calls setOnPaid and setOnBought when opened with code 0, the map's.
//
// The desktop edition (DesktopServices::showsAds off) sells nothing: the
// offer is earned once the map's stars reach EarnedPacks::kOfferStars. Its
// foot shows "Unlocks at 60 stars" with the stars collected, or "Take it!";
// taking it pays as a completed purchase does, at once; tapping it before
// then shows why. Main thread only.

#include "engine/ui/DialogLayer.h"

#include <functional>
#include <string>

namespace grove {
class Sprite;
} // namespace grove

class PurchasePoll;

class GiftSpecialOfferLayer : public grove::DialogLayer {
  public:
    static constexpr int kClosed = 0;
    static constexpr int kBought = 1;
    static constexpr int kStoreItem = 4;
    static constexpr int kNoItem = -1;

    static grove::RefPtr<GiftSpecialOfferLayer> create();
    GiftSpecialOfferLayer();
    ~GiftSpecialOfferLayer() override;

    void setOnBought(std::function<void()> onBought) { onBought_ = std::move(onBought); }
    void setOnPaid(std::function<void()> onPaid) { onPaid_ = std::move(onPaid); }

    // --- state the harness and tests read ----------------------------------
    int getWindowType() const { return windowType_; }
    int getPendingItem() const { return pendingItem_; }
    bool isErrorShown() const { return errorTip_ != nullptr; }
    int getShownCoins() const { return coinNum_; }
    // True when the offer is earned rather than bought (the desktop edition).
    bool isEarned() const { return earned_; }
    // The purse picture's centre in design points (kept on screen).
    grove::Vec2 pursePosition() const;

  protected:
    void onBack() override;

  private:
    void toolBuyCallback(grove::Node* sender);
    void getPayResult(int result);
    void setNewCoinNum(float dtSec);
    void buyOverRemoveItself();
    void nextSceneCallback(grove::Node* sender);
    void showError();
    void showTip(const std::string& picture);
    void removeResultTips();
    // The foot of the board: what unlocks the offer, or that it can be taken.
    void addFoot();
    bool isPurchasePending() const;
    // The opener's delivery, when the opener is the map.
    std::function<void()> delivery() const;
    // Marks the offer sold and has the opener pay its goods, as one save.
    static void markSold(const std::function<void()>& pay);

    int windowType_ = 0;
    bool earned_ = false;
    int pendingItem_ = kNoItem;
    int coinNum_ = 0;
    bool sold_ = false;
    std::function<void()> onBought_;
    std::function<void()> onPaid_;
    grove::RefPtr<PurchasePoll> poll_;
    // Non-owning; children of the board.
    grove::Sprite* board_ = nullptr;
    grove::Sprite* purse_ = nullptr;
    grove::Sprite* errorTip_ = nullptr;
};
