#pragma once
// Specials: the special fruits and what they set off. A line fruit fires a
// blast along its row or column (stopped by the nearest obstacles on boards
// with blocks) and, while a chain holds one, the cells it will hit are shown
// dark; fairies and markers turn fruits into line fruits; the red circle
// starts a cutter that bursts what it touches for 0.8 s; a full energy meter
// sends a volley of three rockets that make bee fruits; countdown bombs show
// their numbers and end the level when one explodes.
//
// Owned by the board screen and called where those happen: a burst or the
// cutter reaching a line fruit, the score tick (the preview), the release of
// a chain drawn round, the energy meter, the end of a move (the bombs). Its
// nodes are children of the screen's layer and its timers the layer's; the
// cells and line lists are the model's. Main thread only.

#include "engine/core/Geometry.h"

namespace grove {
class Layer;
class Node;
} // namespace grove
class BoardModel;
class ContinueOffers;
class Obstacles;
class TargetsAndEnd;

class Specials {
  public:
    // What the board screen lends the specials.
    class Host {
      public:
        // The board's layer: parent of the items (tagged with their cells)
        // and effects, owner of the timers and actions.
        virtual grove::Layer& stage() = 0;
        // A blast or a cutter bursts the items it reaches.
        virtual void burstItem(grove::Node* node) = 0;
        // The end-of-move step after the cutter (run by a timer).
        virtual void finishMove(float dtSec) = 0;
        // An end-of-move step is still to come.
        virtual bool moveEndPending() const = 0;
        // Where the sampler looks next (the cutter's start; (0, 0) none).
        virtual void setTouchPoint(grove::Vec2 point) = 0;
        // The scale of the red circle drawn round the chain (1 when none).
        virtual float redCircleScale() const = 0;

      protected:
        ~Host() = default;
    };

    // The collaborators belong to the screen and outlive this.
    Specials(BoardModel& model, Obstacles& obstacles, TargetsAndEnd& targets,
             ContinueOffers& continueOffers, Host& host);

    // Line blast from cell (dir 0 its row, 1 its column) with the waves drawn
    // at point; the cells burst 0.1 s apart from 0.1 s on.
    void fireLineBlast(grove::Vec2 point, int cell, int dir);
    // Rebuilds the dark preview of the drawn chain's lines and enlists the line
    // fruits found on them; called every score tick while the chain holds one.
    void previewLineBlasts(int state);
    // Target cell for a fairy or a rocket, or -1 when no cell qualifies
    // (draws random numbers).
    int lineFruitTarget();
    // Arrival of a marker node tagged 1100 + cell (horizontal) or 1200 + cell
    // (vertical): the cell's fruit becomes a line fruit. Removes the node.
    void markerArrived(grove::Node* fairy);

    // Fires the red circle at point: the cutter clears around it for 0.8 s,
    // then the end-of-move step runs again. size has no effect.
    void fireRedCircle(grove::Vec2 point, int size);
    // The rainbow bomb's blade spins at at (unless a cutter spins already).
    void startCutter(grove::Vec2 at);
    // End of the cutter (a timer of the red circle or the rainbow bomb).
    void endRedCircle(float dtSec);
    // The cutter the sampler cuts around while it exists (null none).
    grove::Node* cutter() const { return cutter_; }

    // One beat of the rocket volley when called by its timer. Called
    // directly (dtSec 0) when the energy meter fills: sets the volley up,
    // three beats 1.7 s apart from 1.7 s on.
    void launchRocketVolley(float dtSec);
    // Arrival of a rocket (tag 1500 + cell): makes a bee fruit there or next
    // to it. Removes the rocket.
    void rocketArrived(grove::Node* rocket);
    // Rockets launched in the current volley.
    int rocketsFired() const { return rocketsFired_; }

    // Shows countdown n on the bomb of cell (nothing when it is no bomb).
    void showBombCountdown(int cell, int n);
    // The bomb of cell explodes; unless the end is decided, the level is lost
    // (out-of-moves end 2 s later, fail type 0).
    void explodeBomb(int cell);

  private:
    // The steps of a blast: lo / hi are the stopping obstacles (-1 none).
    void burstAlongLine(int dir, int lo, int hi, int cell);
    // The item of cell bursts after n x 0.1 s.
    void burstCellLater(int cell, int n);
    // Nearest obstacle (kind below 0) from cell, cell included, in its row
    // (side 1 left, 2 right) or column (side 1 down, 2 up); -1 when none.
    int nearestObstacleInRow(int cell, int side) const;
    int nearestObstacleInColumn(int cell, int side) const;
    // Darkens cell as hit by a line of direction dir; a line fruit found
    // there joins the other list.
    void previewLineCell(int cell, int dir);
    // A step that clears boardBusy is still to come: a move's end, the shared
    // end, the cutter's end or a booster's drop flag.
    bool busyClearPending() const;
    // The end of a line blast set off after every such step had run (a late
    // burst of a chained blast or of the cutter): lets the board refill.
    void lineBlastEnd();
    // Launches one rocket of the volley toward lineFruitTarget().
    void launchRocket();
    grove::Node* itemOf(int cell) const;
    grove::Vec2 cellPosition(int cell) const;

    BoardModel& model_;
    Obstacles& obstacles_;
    TargetsAndEnd& targets_;
    ContinueOffers& continueOffers_;
    Host& host_;
    grove::Node* cutter_ = nullptr;
    int rocketsFired_ = 0;
};
