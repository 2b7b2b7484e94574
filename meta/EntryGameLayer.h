#pragma once
// EntryGameLayer: the main menu. It shows the logo and the play button,
// toggles the music and sound switches (with a "closed" picture over a
// switched-off button) and the calm-mode switch (SwitchPicture, "Calm mode:
// on" / "Calm mode: off" in the harness's buttons), and offers the leaderboard,
// rating, sharing and a promotion icon through the platform services. The
// desktop edition (DesktopServices::showsAds off) has no store page to rate on
// and no other games to promote: it leaves the rating heart and the promotion
// icon out and spaces the switch row for the three buttons left; its services
// answer the crown with a table of best scores and share with a screenshot.
// The back key asks whether to quit (QuitConfirmLayer) and hands a yes to the
// services' exit. Play leads to the level map; it acts on the first tap only,
// however fast the taps come, and first normalises the stored language (any
// code outside 0..6 becomes 0).

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

namespace grove {
class MenuItemImage;
class Sprite;
} // namespace grove

class EntryGameLayer : public grove::Layer {
  public:
    // Node tags: the layer in its scene, the menu and the play button in it,
    // and the switched-off overlays on the layer. Each number has one meaning.
    enum class Tag : int { Play = 1, SoundClosed = 6, Menu = 7, MusicClosed = 8, Scene = 22 };
    static constexpr int tag(Tag t) { return static_cast<int>(t); }
    // Button centres in design points.
    static constexpr float kPlayY = 405;
    static constexpr float kSwitchRowY = 150;
    static constexpr float kMusicX = 100, kSoundX = 190, kLikeX = 290, kCrownX = 390;
    static constexpr float kShareX = 440, kShareY = 770, kIconX = 40, kIconY = 765;
    static constexpr float kCalmX = 240, kCalmY = 58;
    // Above the menu and its switched-off overlays.
    static constexpr int kQuitConfirmZ = 10;
    // The desktop edition's switch row: music, sound and crown.
    static constexpr float kDesktopMusicX = 140, kDesktopSoundX = 240, kDesktopCrownX = 340;

    // A scene holding a new menu layer (z-order -1, tag 22).
    static grove::RefPtr<grove::Scene> scene();

    bool init();
    void onEnter() override;
    void onBackKey() override;

    // Button callbacks (sender: the tapped item).
    void menuItemCallback(grove::Node* sender);
    void musicButtonCallback(grove::Node* sender);
    void soundButtonCallback(grove::Node* sender);
    // Flips calm mode (saved at once, GlobalData::setCalmMode) and shows it.
    void calmButtonCallback(grove::Node* sender);
    void achievementsCallback(grove::Node* sender);
    void likeCallback(grove::Node* sender);
    void shareCallback(grove::Node* sender);
    void clickIconScreen(grove::Node* sender);
    // Timer, 1 s after entering: starts the idle animations.
    void startActionSchedule(float dtSec);

    bool isPlayPressed() const { return playPressed_; }
    int getLanguage() const { return language_; }

  private:
    EntryGameLayer() = default;
    void addClosedOverlay(const char* picture, float x, int tag);
    void showCalmSwitch();

    // Where the music and sound switches are in this edition.
    float musicX_ = kMusicX;
    float soundX_ = kSoundX;

    // Non-owning; children of this layer.
    grove::Sprite* logo_ = nullptr;
    grove::MenuItemImage* playButton_ = nullptr;
    grove::MenuItemImage* calmButton_ = nullptr;
    int language_ = 0;
    bool playPressed_ = false;
};
