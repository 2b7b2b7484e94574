#pragma once
// PausePlayLayer: the pause dialog over the board. The board opens it with
// its own timers and actions paused and its touch and booster bar off; the
// dialog's own timers and actions run. It offers: close (slide away, then the
// opener's close callback, which resumes the board), replay (a new board for
// the same level), map (the level map; only the first tap changes the scene),
// and the music and sound switches, which take effect at once and are kept in
// the player record (GlobalData), and the idle-hint and calm-mode switches
// (SwitchPicture: "Hints: on" / "Hints: off" and "Calm mode: on" / "Calm mode:
// off" in the harness's buttons), whose settings are saved at once. Every
// button has its words under or above it, in the player's language; all of
// it lies inside the board's paper card. While open it asks the services for an
// interstitial and, with 3 or more unlocked levels and a native ad loaded,
// shows the native panel in place of the banner; every way out hides the
// panel and shows the banner again (always when the dialog leaves the stage).
//
// Reported to the harness as "PausePlayLayer". Positions are design points in
// the dialog's own space (the dialog rests at (0, 110) over the board).

#include "engine/ui/DialogLayer.h"

namespace grove {
class MenuItemImage;
}

class PausePlayLayer : public grove::DialogLayer {
  public:
    // Overlay tags over the switches while they are off.
    static constexpr int kMusicOffTag = 6;
    static constexpr int kSoundOffTag = 8;
    static constexpr float kSlideSec = 0.3f;
    static constexpr float kAdsDelaySec = 0.8f;

    // A built dialog, not yet opened (the opener places and opens it).
    static grove::RefPtr<PausePlayLayer> create();

    PausePlayLayer();
    bool init();
    void onExit() override;

    // Close: slides up to (0, 700), then closes (the opener resumes play).
    void nextSceneCallback(grove::Node* sender);
    void replayToolCallback(grove::Node* sender);
    void returnToolCallback(grove::Node* sender);
    // Music switch (music button).
    void musicSwitchCallback(grove::Node* sender);
    // Sound-effect switch (sound button).
    void soundSwitchCallback(grove::Node* sender);
    // Idle-hint switch: flips and saves the setting, and shows it.
    void hintCallback(grove::Node* sender);
    // Calm-mode switch: the same for calm mode (GlobalData::setCalmMode); the
    // effects started from then on follow it.
    void calmCallback(grove::Node* sender);
    // The delayed ad request (timer, kAdsDelaySec after set-up).
    void showInterstitialAds(float dtSec);

    bool isLeaving() const { return leaving_ != 0; }

  protected:
    // The back key closes like the close button.
    void onBack() override;

  private:
    // Hides the native panel and shows the banner again.
    void cleanUpAds();
    // The clean-up on a way out: only when more than 2 levels are unlocked.
    void cleanUpAdsOnLeaving();

    // Shows the idle-hint and calm settings on their switches.
    void showSwitches();

    grove::MenuItemImage* hintItem_ = nullptr;
    grove::MenuItemImage* calmItem_ = nullptr;
    int unlockedLevels_ = 0;
    int leaving_ = 0;
};
