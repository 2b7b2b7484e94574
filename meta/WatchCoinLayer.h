#pragma once
// WatchCoinLayer: the level map's free-coins offer. One rewarded video for a
// few coins: the play button is enabled while a video is ready (checked
// every 5 s; the check only ever enables it). A video that ends either way,
// watched or closed early, counts: the board rises away and the dialog
// closes with kWatched, and the map pays the coins
// (LevelChooseLayer::getCoinContinuePlayGame). The close button (and the
// back key) close it with kClosed and pay nothing; once a video has ended
// they are ignored, so the payment cannot be lost.
//
// Opening: the opener stores its code (GlobalData::setWindowType, 0 from
// the map), creates it with create(), sets setOnClose (DialogLayer; called
// once after the dialog has left, with kWatched or kClosed) and opens it
// with openIn(opener, 4, 800). Main thread only.

#include "engine/ui/DialogLayer.h"

namespace grove {
class Label;
class MenuItemImage;
class Sprite;
} // namespace grove

class WatchCoinLayer : public grove::DialogLayer {
  public:
    static constexpr int kClosed = 0;
    static constexpr int kWatched = 1;

    static grove::RefPtr<WatchCoinLayer> create();
    WatchCoinLayer();

    // --- state the harness and tests read ----------------------------------
    int getWindowType() const { return windowType_; }
    int getVideosWatched() const { return videosWatched_; }
    bool isPlayEnabled() const;
    int getShownCoins() const { return coinNum_; }

  protected:
    void onBack() override;

  private:
    void toolBuyCallback(grove::Node* sender);
    void checkTheRewardNum(float dtSec);
    void checkTheWatchButton(float dtSec);
    void buyOverRemoveItself();
    void nextSceneCallback(grove::Node* sender);

    int windowType_ = 0;
    int videosWatched_ = 0;
    int coinNum_ = 0;
    bool paying_ = false;
    // Non-owning; children of the board.
    grove::Sprite* board_ = nullptr;
    grove::MenuItemImage* playButton_ = nullptr;
};
