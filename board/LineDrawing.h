#pragma once
// LineDrawing: the chain the finger draws. Every 0.02 s the sampler takes the
// item under the finger (or under the cutter, which bursts what it reaches):
// a fruit of the chain's kind that touches the chain's last one joins it,
// going back over the chain cuts it back there, and with a booster armed the
// item goes to the booster instead. Joining lights the fruit, draws the
// segment to the one before, feeds the line lists with the line fruits met,
// and from the ninth fruit on shows the red circle that fires at release.
//
// Owned by the board screen, whose touch handlers set the finger point and
// whose timer runs the sampler. Its nodes are children of the screen's
// layer; the chain and the line lists are the model's. Main thread only.

#include "engine/core/Geometry.h"

namespace grove {
class Layer;
class Node;
} // namespace grove
class BoardModel;
class Boosters;
class Specials;

class LineDrawing {
  public:
    // What the board screen lends the line drawing.
    class Host {
      public:
        // The board's layer: parent of the items (tagged with their cells)
        // and of the chain's pictures.
        virtual grove::Layer& stage() = 0;
        // A chain may start on cell (a finger tip holds every other one);
        // may change the tip's state.
        virtual bool tipAllowsChainAt(int cell) = 0;
        // The cutter bursts the items it reaches.
        virtual void burstItem(grove::Node* node) = 0;
        // The level being played (zero-based): the red circle from level 2 on.
        virtual int currentLevel() const = 0;

      protected:
        ~Host() = default;
    };

    // The collaborators belong to the screen and outlive this.
    LineDrawing(BoardModel& model, Boosters& boosters, Specials& specials, Host& host);

    // One sample (a timer of play every 0.02 s; dtSec unused).
    void sampleFinger(float dtSec);
    // Where the finger is in board space; (0, 0) none, x -1 once a sample
    // found none.
    grove::Vec2 touchPoint() const { return touchPoint_; }
    void setTouchPoint(grove::Vec2 point) { touchPoint_ = point; }
    bool fingerDown() const { return touchPoint_.x > 0; }
    // Undoes one chain fruit (cut back or a released short chain).
    void undoChainFruit(grove::Node* fruit);

    // The red circle and its spinner while the chain has one (null none).
    grove::Node* redCircle() const { return redCircle_; }
    grove::Node* redSpinner() const { return redSpinner_; }
    // Both go (the release fired the circle).
    void removeRedCircle();

  private:
    bool addToChain(int cell);
    void drawSegment(int from, int to, int index);
    grove::Node* itemOf(int cell) const;

    BoardModel& model_;
    Boosters& boosters_;
    Specials& specials_;
    Host& host_;
    grove::Vec2 touchPoint_{0, 0};
    grove::Node* redCircle_ = nullptr;
    grove::Node* redSpinner_ = nullptr;
};
