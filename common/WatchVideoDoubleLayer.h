#pragma once
// WatchVideoDoubleLayer: the reward doubling. It shows a prize (coins or one
// booster) and offers to take it as it is or, after a rewarded video, twice
// over. It pays nothing itself: its opener pays when told, through the
// reward callback (setOnReward), with kTakePlain or kTakeDouble. The close
// callback (DialogLayer::setOnClose) gets the same value once the dialog has
// gone; an opener pays from one of the two, and the reward callback is the
// one that cannot miss: it runs before the board leaves, so a screen replaced
// meanwhile has already been paid.
//
// What to show is read from the player record at creation: the double type
// (getDoubleType: 0 coins, 1..3 the booster of that number), the amount
// (getDoubleCoin: coins, or the booster count) and the opener code
// (getWindowType). The opener stores them before create().
//
// Taking (the take area, the take button, the close button or the back key)
// calls the reward callback with kTakePlain at once and closes: backdrop out
// in 0.08 s, board to (240, 1200) in 0.3 s. Doubling starts the video
// (enabled only when a video was ready at opening) and polls its outcome
// every 0.5 s; watched or closed early both double: 0.5 s later the board
// rises by 600 in 0.3 s, then the reward callback gets kTakeDouble and the
// dialog is removed (for the result screen, opener code 11, the board then
// leaves as on taking). Once the video's outcome is known, taking is ignored:
// the reward callback runs once. A video that never ends leaves the dialog
// waiting; taking still works.
//
// Modal frame of the dialog base: tag 800, touches swallowed at -128.
// Main thread only.

#include "engine/ui/DialogLayer.h"

#include <functional>

namespace grove {
class MenuItemImage;
class Node;
class Sprite;
} // namespace grove

class WatchVideoDoubleLayer : public grove::DialogLayer {
  public:
    // Close results the opener pays by.
    static constexpr int kTakePlain = 1;
    static constexpr int kTakeDouble = 2;
    // The opener code of the result screen, whose board leaves like a take.
    static constexpr int kResultScreenOpener = 11;

    // A new, built dialog (never null); the opener adds it with openIn and
    // sets its close callback.
    static grove::RefPtr<WatchVideoDoubleLayer> create();
    WatchVideoDoubleLayer();

    // The opener's payout, called once with kTakePlain or kTakeDouble while
    // the dialog is still on screen. Set it before the dialog opens.
    void setOnReward(std::function<void(int taken)> fn) { onReward_ = std::move(fn); }

    // What it was opened with (copied from the player record at creation).
    int getWindowType() const { return windowType_; }
    int getDoubleType() const { return doubleType_; }
    int getDoubleCoin() const { return doubleCoin_; }
    bool isVideoEnabled() const;
    // True from the doubling video's start until its outcome is known.
    bool isWaitingForVideo() const { return waitingForVideo_; }

    // Buttons and timers.
    void nextSceneCallback(grove::Node* sender);
    void toolBuyCallback(grove::Node* sender);
    void checkTheRewardNum(float dtSec);
    void buyOverRemoveItself(grove::Node* board);

  protected:
    // The back key takes the plain reward, as the close button does.
    void onBack() override;

  private:
    void build();
    // Tells the opener once, then closes with the same result.
    void payAndClose(int taken);

    std::function<void(int)> onReward_;

    int windowType_ = 0;
    int doubleType_ = 0;
    int doubleCoin_ = 0;
    bool waitingForVideo_ = false;
    // Set once the doubled reward is decided; taking is ignored from then on.
    bool doubling_ = false;
    // Non-owning; children of this dialog.
    grove::Sprite* board_ = nullptr;
    grove::MenuItemImage* videoButton_ = nullptr;
};
