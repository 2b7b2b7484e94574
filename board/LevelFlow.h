#pragma once
// LevelFlow: the start of play and the end of a level on the board. It opens
// the target intro and starts play when it closes (the first tip, the start
// gift); it shows the few-moves warning, the out-of-moves banner (the
// continue offers follow) and the win banner, then runs the bonus phase that
// turns the moves left into line fruits before the win hand-over.
//
// Owned by the board screen, which starts the intro at set-up and hands it
// the end check's decisions. Its banners are children of the screen's layer
// and its timers the layer's; the timers of play themselves are the screen's
// (Host::startPlayTimers). Main thread only.

namespace grove {
class Layer;
class Node;
} // namespace grove
class BoardModel;
class BoardTutorial;
class Boosters;
class ContinueOffers;
class ScoreBar;
class ShowLevelTime;

class LevelFlow {
  public:
    // What the board screen lends the level flow.
    class Host {
      public:
        // The board's layer: parent of the banners and dialogs, owner of the
        // timers; an item is its child tagged with its cell.
        virtual grove::Layer& stage() = 0;
        // The status panel (null before it is laid).
        virtual ShowLevelTime* statusPanel() = 0;
        virtual const BoardTutorial& tutorial() const = 0;
        virtual void showTip(int tip) = 0;
        // The level being played (zero-based).
        virtual int currentLevel() const = 0;
        // Starts the timers of play (sampler, refill, score, score bar, move
        // check, idle hint).
        virtual void startPlayTimers() = 0;
        // A line fruit for the start gift or the bonus phase: the cell it
        // goes to (-1 none), and the arrival of its marker node.
        virtual int lineFruitTarget() = 0;
        virtual void markerArrived(grove::Node* marker) = 0;
        // The bonus phase bursts the line fruits left on the board.
        virtual void burstItem(grove::Node* node) = 0;
        // One refill pass (the bonus phase runs them faster).
        virtual void gravityPass(float dtSec) = 0;

      protected:
        ~Host() = default;
    };

    // The collaborators belong to the screen and outlive this.
    LevelFlow(BoardModel& model, Boosters& boosters, ScoreBar& scoreBar,
              ContinueOffers& continueOffers, Host& host);

    // Opens the target intro; play starts when it closes (dtSec unused).
    void showTargetIntro(float dtSec);
    // Five moves left: the warning slides in (not on the first five levels,
    // one at a time).
    void showFewMovesWarning();
    // The level is won: the banner, then the bonus phase or the win hand-over.
    void showLevelComplete();
    // Out of moves: the banner, then the continue offers.
    void showOutOfMoves();

  private:
    void startPlay();
    // First arrival of the target intro: pops the target icons and counters.
    void popTargetIcons();
    // The bonus phase after a win with moves left, then the win hand-over.
    void startBonusPhase();
    void startBonusBursts();
    void bonusPhaseStep();
    void bonusFirework();
    void endLevelWon();

    BoardModel& model_;
    Boosters& boosters_;
    ScoreBar& scoreBar_;
    ContinueOffers& continueOffers_;
    Host& host_;
};
