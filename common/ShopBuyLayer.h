#pragma once
// ShopBuyLayer: the coin shop. Three coin packs bought through the store
// (item 1: 100 coins as 10 pieces of 10, item 2: 600 as 10 of 60, item 3:
// 1300 as 13 of 100) and a few free coins for watching a rewarded video,
// offered for doubling (WatchVideoDoubleLayer) before they are paid. Coins
// arrive as a CoinFlight into the shop's purse: a bought pack is saved whole
// the moment the store confirms it and its pieces only show it arriving (the
// purse labels count them in); the video coins are saved piece by piece.
//
// Opening: an opener stores its opener code (GlobalData::setWindowType),
// creates the shop with create(), sets the callbacks it needs and opens it
// with openIn(opener, z, 800). The shop copies the code at creation; it
// hands code 0 to the doubling dialog of the video coins.
//
// Calling the opener back:
//  - setOnCoinsChanged: after every change to the purse the shop makes (each
//    landed piece, a purchase completed after the shop closed), the purse
//    already saved; the opener refreshes its own purse label
//    (refreshCoinsAfterShop on the map, setCoinNewNum on the wheel and the
//    continue offer).
//  - setOnClose (DialogLayer): once, after the shop has left, result 0; the
//    board (code 1) resumes play there (getCoinContinuePlayGame).
//
// Purchases: one PurchasePoll per purchase, polled every 0.1 s. A pending
// result keeps polling; the shop stays usable (another pack may be bought,
// which replaces the pending purchase) and closable: closing hands the
// pending purchase to the opener's node, so coins bought after the shop has
// gone still reach the purse. A failed one shows "Result_error.png" for
// 1.3 s (a touch on the shop removes it sooner). Close and the back key are
// ignored while coin pieces fly.
//
// The desktop edition (DesktopServices::showsAds off) sells nothing: each
// pack is earned (EarnedPacks: one a day, or one per so many stars), its
// card's foot shows what unlocks it ("Free today!", the stars collected of
// those needed, "Take it!", "Back tomorrow"), and taking one that is not
// ready shows why instead of the store's error. Main thread only.

#include "engine/ui/DialogLayer.h"

#include <functional>
#include <string>

namespace grove {
class Label;
class MenuItemImage;
class Sprite;
} // namespace grove

class PurchasePoll;

class ShopBuyLayer : public grove::DialogLayer {
  public:
    // Pending item values: none, the video coins, packs 1..3.
    static constexpr int kNoItem = -1;
    static constexpr int kVideoItem = 0;

    static grove::RefPtr<ShopBuyLayer> create();
    ShopBuyLayer();
    ~ShopBuyLayer() override;

    void setOnCoinsChanged(std::function<void()> onCoinsChanged) {
        onCoinsChanged_ = std::move(onCoinsChanged);
    }

    // Coins and pieces of pack 1..3 (0 for any other item).
    static int packCoins(int item);
    static int packPieceValue(int item);

    // --- state the harness and tests read ----------------------------------
    int getWindowType() const { return windowType_; }
    int getPendingItem() const { return pendingItem_; }
    int getShownCoins() const { return coinNum_; }
    bool isErrorShown() const { return errorTip_ != nullptr; }
    bool isVideoEnabled() const;
    bool isPurchasePending() const;
    // True when the packs are earned rather than bought (the desktop edition).
    bool arePacksEarned() const { return earned_; }

    bool onTouchBegan(grove::Touch& touch) override;

  protected:
    void onBack() override;

  private:
    void menuBuyCallback(grove::Node* sender);
    void videoWatchCallback(grove::Node* sender);
    void getPayResult(int result);
    void checkVideoTheRewardNum(float dtSec);
    void setNewCoinNum(float dtSec);
    void setNewCoinChange();
    void closeButtonCallback(grove::Node* sender);
    void checkTheWatchButton(float dtSec);
    void showError();
    void showTip(const std::string& picture);
    void removeResultTips();
    // Desktop edition: take an earned pack, and what each card's foot shows.
    void takeEarnedPack(int item);
    void showPackStates();
    // prepaid: the coins are in the purse already; the pieces only show them.
    void flyCoins(int value, int total, bool prepaid = false);
    void openDoubling();

    int windowType_ = 0;
    bool earned_ = false;
    int pendingItem_ = kNoItem;
    int coinNum_ = 0;
    std::function<void()> onCoinsChanged_;
    grove::RefPtr<PurchasePoll> poll_;
    // Non-owning; children of the shop's board.
    grove::Sprite* board_ = nullptr;
    grove::Label* coinLabel_ = nullptr;
    grove::MenuItemImage* videoButton_ = nullptr;
    grove::Sprite* errorTip_ = nullptr;
    grove::MenuItemImage* packButtons_[3] = {};
};
