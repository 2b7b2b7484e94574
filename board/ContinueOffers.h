#pragma once
// ContinueOffers: the end of a lost level. Once the end check has decided a
// failure it offers a continue over the board: the video continue first (for
// the spreading-cube failure every time), then coin continues one tier dearer
// each time; a continue grants the tier's moves, line fruit and boosters (or
// a new cube) and play resumes. When no offer is taken the level ends as lost
// and the result screen opens; the win hands over to it the same way.
//
// Owned by the board screen; its offers are dialogs on the screen's layer and
// its timers the layer's. The continue's grant goes to the model and to the
// Boosters and Obstacles collaborators; the coin continue's boosters are
// saved to the player record with their price. Main thread only.

#include "engine/core/Geometry.h"

namespace grove {
class Layer;
class Node;
} // namespace grove
class BoardModel;
class Boosters;
class Obstacles;
class ShowLevelTime;
class TargetsAndEnd;

class ContinueOffers {
  public:
    // What the board screen lends the continue offers.
    class Host {
      public:
        // The board's layer: parent of the offers, owner of the timers, its
        // touch switch the board's.
        virtual grove::Layer& stage() = 0;
        // The status panel (null before it is laid).
        virtual ShowLevelTime* statusPanel() = 0;
        // A line fruit for the grant: the cell it goes to (-1 none), and the
        // arrival of its marker node (removes the node).
        virtual int lineFruitTarget() = 0;
        virtual void markerArrived(grove::Node* marker) = 0;
        // Shows countdown n on the bomb of cell.
        virtual void showBombCountdown(int cell, int n) = 0;
        // The timers of play that a continue starts again.
        virtual void sampleFinger(float dtSec) = 0;
        virtual void gravityPass(float dtSec) = 0;

      protected:
        ~Host() = default;
    };

    // The collaborators belong to the screen and outlive this.
    ContinueOffers(BoardModel& model, TargetsAndEnd& targets, Boosters& boosters,
                   Obstacles& obstacles, Host& host);

    // After a decided failure (gameOver set, fail type set): opens the video
    // or the coin continue offer over the board, or ends the level (dtSec unused).
    void offerContinue(float dtSec);
    // Saves the level score and opens the result screen over the board (on
    // the board's scene). The outcome (play chance, stars) is set before.
    void openResultScreen(float dtSec);

    // The continue offers already made: -1 none, 0 the video, 1..5 the coin tiers.
    int tier() const { return tier_; }
    // Puts the offers as if tier had been made (the next coin offer is tier + 1).
    void setTier(int tier) { tier_ = tier; }

  private:
    // Ends the level as lost and opens the result screen.
    void endLevelLost();
    // An offer granted the continue: the grant of the fail type and tier,
    // bombs about to explode wound back to 5, and play resumes.
    void startContinue();
    // The coin continue's boosters go to the record with its price (the
    // offer's paid hook); startContinue then only shows them.
    void saveGrant();

    BoardModel& model_;
    TargetsAndEnd& targets_;
    Boosters& boosters_;
    Obstacles& obstacles_;
    Host& host_;
    int tier_ = -1;
    bool grantSaved_ = false;
};
