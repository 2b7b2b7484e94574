#pragma once
// Boosters: the booster bar with its pause button, and boosters in play. A
// tap arms a booster (a dark shade over the board with lights on its cells,
// the button and its description); the next item the finger reaches takes it:
// the lollipop bursts the item, the rainbow bomb starts the cutter there, the
// reorder deals the board again. With none left, a tap opens the purchase
// dialog; a purchase flies three boosters into the button.
//
// Owned by the board screen, which builds the bar at set-up, switches it with
// play (setBarEnabled) and hands it the item the sampler reaches while one is
// armed (useArmed). The bar's nodes are children of the screen's layer (the
// pointers here are non-owning); the board keeps its own copy of the counts,
// which the record has already saved. Main thread only.

#include "engine/core/Geometry.h"

#include <array>

namespace grove {
class Layer;
class Menu;
class MenuItemImage;
class Node;
} // namespace grove
class BoardModel;
class BoardTutorial;
class ShowLevelTime;

class Boosters {
  public:
    // What the board screen lends the boosters.
    class Host {
      public:
        // The board's layer: parent of the bar and the shade, owner of the
        // timers and actions, its touch switch the board's.
        virtual grove::Layer& stage() = 0;
        // The status panel (null before it is laid).
        virtual ShowLevelTime* statusPanel() = 0;
        virtual const BoardTutorial& tutorial() const = 0;
        // The board's touch went off: the idle hint stops.
        virtual void stopIdleHint() = 0;
        // The lollipop's item bursts.
        virtual void burstItem(grove::Node* node) = 0;
        // The booster's move is over (run by a timer): the board may refill.
        virtual void endBoosterMove(float dtSec) = 0;
        // The rainbow bomb's blade spins at at until endRedCircle removes it
        // (run by a timer); a blade already spinning stays.
        virtual void startCutter(grove::Vec2 at) = 0;
        virtual void endRedCircle(float dtSec) = 0;
        // The reorder booster deals the board again.
        virtual void reorderBoard() = 0;
        // A dialog over the board closed: play resumes (after the coin shop
        // only the bar and touch come back).
        virtual void resumePlay() = 0;
        virtual void resumeAfterCoinDialog() = 0;

      protected:
        ~Host() = default;
    };

    // model belongs to the screen and outlives this.
    Boosters(BoardModel& model, Host& host);

    // Takes the counts from the player record and lays the bar, off until
    // play starts.
    void buildBar();
    // Touch and the bar on or off together (start and end of play, dialogs):
    // the board takes chains only with moves left and the level not won.
    void setBarEnabled(bool enabled);
    // The bar's buttons alone on or off (the board's touch as it is).
    void setMenuEnabled(bool enabled);
    // The sampler reached item while a booster is armed: it takes it.
    void useArmed(grove::Node* item);
    // The armed booster's move has ended.
    void disarm() { armed_ = 0; }

    // A continue granted booster (1..3): its badge shows it has some, and the
    // board's copy takes count.
    void markGranted(int booster);
    void setCount(int booster, int count) { counts_[booster - 1] = count; }

    // The armed booster (0 none) and whether its shade is up (the sampler
    // reaches monsters only then).
    int armed() const { return armed_; }
    bool shadeShown() const { return shade_ != nullptr; }
    // The board's copy of the counts (booster n at index n - 1).
    const std::array<int, 3>& counts() const { return counts_; }
    // The bar's nodes (null before buildBar).
    grove::Menu* menu() const { return menu_; }
    grove::MenuItemImage* pauseItem() const { return pauseItem_; }
    const std::array<grove::MenuItemImage*, 3>& buttons() const { return buttons_; }
    grove::Node* shade() const { return shade_; }

    // The back key: pauses as a tap on the pause button would, and only while
    // that button would take the tap.
    void pauseFromBackKey();

  private:
    void tapped(grove::Node* sender);
    void pausePlay();
    // The armed booster's shade and lights go; the pause button comes back.
    void removeArmedState();
    // The purchase dialog closed after a purchase: play resumes and three of
    // the bought booster (GlobalData::getBuyType) fly into its button.
    void resumeAfterPurchase();
    // The purchase dialog found the purse short: the coin shop opens over
    // the board (opener code 1) and play comes back when it closes.
    void openCoinShop();
    // The reward flight of count boosters into the button of booster (1..3).
    void flyBoostersIn(int booster, int count);
    // Centre of the booster's button in board space; (0, 0) for other numbers.
    grove::Vec2 buttonPosition(int booster) const;
    // The reward flight of booster (1..3) has landed: the board copy becomes
    // 3 (the purchase has already saved the record's count).
    void flightArrived(int booster);

    BoardModel& model_;
    Host& host_;
    grove::Menu* menu_ = nullptr;
    grove::MenuItemImage* pauseItem_ = nullptr;
    std::array<grove::MenuItemImage*, 3> buttons_{};
    std::array<int, 3> counts_{};
    grove::Node* shade_ = nullptr;
    int armed_ = 0;
};
