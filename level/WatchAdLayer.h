#pragma once
// WatchAdLayer: the video continue, offered over the board when a level is
// lost (PlayingGameScene::offerContinue). Watching a rewarded video to its end grants the
// continue; closing the offer, or a video closed early, declines it.
//
// The offer never calls the board: it closes with kWatched or kDeclined and
// the board's close callback decides (continue, the coin offer, or the end of
// the level). It reads the fail type from the player record when it is built
// and keeps it. Main thread only; the opener adds it with openIn and slides
// it in.

#include "engine/core/Ref.h"
#include "engine/ui/DialogLayer.h"

namespace grove {
class Menu;
}

class WatchAdLayer : public grove::DialogLayer {
  public:
    // Tags of the dialog's children. Stale: the set-up removes it first;
    // nothing carries it today.
    enum class Tag : int { Stale = 99 };
    static constexpr int tag(Tag t) { return static_cast<int>(t); }
    // Close results.
    static constexpr int kDeclined = 0;
    static constexpr int kWatched = 1;

    // A new, built offer (never null).
    static grove::RefPtr<WatchAdLayer> create();
    WatchAdLayer();
    ~WatchAdLayer() override;

    bool init();
    void onEnter() override;
    void onExit() override;

    // Close button: slides away and declines.
    void returnToolCallback(grove::Node* sender);
    // Watch button: plays the video and polls its outcome every 0.5 s.
    void nextSceneCallback(grove::Node* sender);
    void checkTheRewardNum(float dtSec);
    // The two exits: slide up by 600 points, then close with the result.
    void continueRemoveItself(grove::Node* node);
    void removeItself(grove::Node* node);

    // Views for the dump and tests.
    int getFailType() const { return failType_; }
    // True from the watch button until the video's outcome is known.
    bool isWatching() const { return watching_; }

  protected:
    // The back key acts as the close button (not while a video runs).
    void onBack() override;

  private:
    void leave(int result);

    int failType_ = 1;
    grove::Menu* menu_ = nullptr;
    bool watching_ = false;
};
