#pragma once
// CompleteGameLayer: the result screen, shown over the board when a level
// ends, won or lost. It is added to the board's scene (the board stays below
// with its touch off) and stays until one of its buttons or the back key
// replaces the scene.
//
// Win or loss comes from the player record: the win layout when
// getChance() == getWinChance(). Building a win saves the progress at
// once (mode progress, the level's best stars, the star total and the next
// level for a win with stars; a 0-star win saves no stars and opens nothing),
// so nothing is lost if the process ends any time after create() returns.
// The best score was saved before, by the board's hand-over.
//
// Then it shows the stars one by one, the result word, the panel with score,
// best score and purse (CompleteTimeShow), and the close (map), replay and,
// after a win with stars, next buttons. Below them a free-coin video offer
// when a video is ready, otherwise the leaderboard button. Coins won there
// fly into the purse one piece at a time; each piece is saved as it arrives.
// A next or replay into a level the board refuses leaves the screen up under
// a LevelRefusedNotice (and next keeps the level just played as current).
// Main thread only.

#include "engine/core/Ref.h"
#include "engine/ui/DialogLayer.h"

#include <string>

namespace grove {
class MenuItemImage;
class Node;
} // namespace grove

class CompleteTimeShow;

class CompleteGameLayer : public grove::DialogLayer {
  public:
    // Tags of the screen's children: the dark backdrop, the reward doubling
    // dialog opened over it, and the notice that next or replay was refused.
    enum class Tag : int { Backdrop = 1, Dialog = 800, Notice = 801 };
    static constexpr int kNoticeZ = 10;
    static constexpr int tag(Tag t) { return static_cast<int>(t); }

    // A new, built result screen (saves the progress of a win, see above);
    // the opener adds it with openIn and slides it in.
    static grove::RefPtr<CompleteGameLayer> create();
    CompleteGameLayer();
    ~CompleteGameLayer() override;

    bool init();
    void onEnter() override;
    void onExit() override;

    // Refreshes the panel's purse.
    void setCoinNewNum();
    // Buttons.
    void closeCallback(grove::Node* sender);
    void replayCallback(grove::Node* sender);
    void nextCallback(grove::Node* sender);
    void leaderboardCallback(grove::Node* sender);
    void freeCoinCallback(grove::Node* sender);
    // Timer: the free-coin video's outcome, every 0.1 s while it runs.
    void checkVideoPlayStatus(float dtSec);

    // total coins as pieces of value each (the shared coin flight: the last
    // piece carries any remainder); each landing is in the purse at once.
    void setCoinFlyNum(int value, int total);

    // Views for the dump and tests.
    bool isWin() const { return win_; }
    int getStars() const { return stars_; }
    int getVideoState() const { return videoState_; }
    int getCoinsArrived() const { return coinsArrived_; }
    int getCoinsLaunched() const { return coinsLaunched_; }
    // True when the free-coin offer was built (a video was ready).
    bool hasFreeCoinOffer() const { return freeCoinOffer_; }
    // The result word's picture once shown, "" before.
    const std::string& getResultWord() const { return resultWord_; }
    CompleteTimeShow* getPanel() const { return panel_; }

  protected:
    // The back key: the main menu.
    void onBack() override;

  private:
    void starShow(float dtSec);
    void showStar(int n);
    void showResultWord(float dtSec);
    void showButtons(float dtSec);
    void showNextButton(float dtSec);
    void offerVideoReward(float dtSec);
    void askInterstitial(int b);
    void riseButton(grove::Node* button);

    grove::MenuItemImage* bottomButton_ = nullptr;
    CompleteTimeShow* panel_ = nullptr;
    int winChance_ = 2;
    bool win_ = false;
    int stars_ = 0;
    int userLanguage_ = -1;
    int level_ = 0;
    int unlocked_ = 0;
    int videoState_ = -1;
    // From the free-coins tap until the video reports (or kVideoWaitLimitSec
    // passes without an answer): leaving waits.
    static constexpr float kVideoWaitLimitSec = 30.0f;
    bool videoPlaying_ = false;
    float videoWaitSec_ = 0;
    int coinsArrived_ = 0;
    int coinsLaunched_ = 0;
    bool freeCoinOffer_ = false;
    std::string resultWord_;
    grove::MenuItemImage* replayButton_ = nullptr;
    grove::MenuItemImage* nextButton_ = nullptr;
};
