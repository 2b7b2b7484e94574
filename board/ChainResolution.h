#pragma once
// ChainResolution: what a released chain does, and the scoring. A chain of
// three or more bursts fruit by fruit, costs a move and ends on its own
// end-of-move step (MoveEnds keeps one per move, so a chain released before
// the last one's end neither replaces nor merges with it). A burst scores,
// breaks locks, covers and ice, hits the obstacles next to it, sends what
// meets a target to its counter and sets off line fruits, bees and fairies.
// The 0.08 s score tick keeps the line preview, lays fairy lights on long
// chains and sends waiting fairies to fruits. The end-of-move step praises,
// fires the red circle, counts bombs down, lets a cube spread and runs the
// end check.
//
// Owned by the board screen, whose release hands it the chain and whose
// timer runs the tick. Its nodes are children of the screen's layer and its
// timers the layer's; the board's state is the model's. Main thread only.

#include "board/MoveEnds.h"
#include "engine/core/Geometry.h"

namespace grove {
class Layer;
class Node;
} // namespace grove
class BoardModel;
class Boosters;
class LineDrawing;
class Obstacles;
class ShowLevelTime;
class Specials;
class TargetsAndEnd;
struct LevelData;

class ChainResolution {
  public:
    // What the board screen lends the resolution.
    class Host {
      public:
        // The board's layer: parent of the items (tagged with their cells)
        // and effects, owner of the timers and actions, its touch switch the
        // board's.
        virtual grove::Layer& stage() = 0;
        // The status panel (null before it is laid).
        virtual ShowLevelTime* statusPanel() = 0;
        // The level being played (zero-based): fairy lights from level 2 on.
        virtual int currentLevel() const = 0;
        // Lets go of a chain being drawn, as a release with no finger does.
        virtual void releaseFinger() = 0;

      protected:
        ~Host() = default;
    };

    // The collaborators and levelData (the bomb odds) belong to the screen
    // and outlive this.
    ChainResolution(BoardModel& model, const LevelData& levelData, TargetsAndEnd& targets,
                    Obstacles& obstacles, Specials& specials, LineDrawing& lineDrawing,
                    Boosters& boosters, Host& host);

    // The release: the chain bursts (three or more) or is undone, and its
    // end-of-move step is scheduled.
    void burstChain();
    // One item bursts now (null or a node off its cell does nothing).
    void burstItem(grove::Node* node);
    // The line fruits listed for the chain fire (a < 0; other calls do
    // nothing) and the preview goes.
    void fireChainLines(int a, int b);
    // The score tick (a timer of play every 0.08 s; dtSec unused).
    void scoreTick(float dtSec);
    // Lays the fairy lights the chain has reached (every third fruit from the
    // seventh on); a fruit that has its light already keeps it.
    void layFairyLights();
    // End-of-move step. Run while a finger is down (the next chain being
    // drawn), it ends without that chain's counts and leaves them to it.
    void finishMove(float dtSec);
    // A booster's or a bee's move is over: the board may refill.
    void endBoosterMove(float dtSec);

    // A finger went down: moves still to end keep their own counters.
    void freezeMoveEnds() { moveEnds_.freeze(moveEndCounters()); }
    // Moves whose own end is still to come.
    size_t pendingMoveEnds() const { return moveEnds_.pending(); }

  private:
    void scheduleMoveEnd(float delaySec);
    void runMoveEnd(int id);
    // The end-of-move step itself, on the board's counters as they are.
    void endOfMoveStep();
    MoveEnds::Counters moveEndCounters() const;
    void setMoveEndCounters(const MoveEnds::Counters& counters);
    // A bursting fruit's fairy lights (15, 25) release their fairies. caneForm draws the
    // fairy as a plain picture (the cane-cover break).
    void releaseFairies(grove::Node* fruit, grove::Vec2 pos, bool caneForm);
    void addFairyLight(int cell, int markerTag);
    grove::Node* itemOf(int cell) const;

    BoardModel& model_;
    const LevelData& levelData_;
    TargetsAndEnd& targets_;
    Obstacles& obstacles_;
    Specials& specials_;
    LineDrawing& lineDrawing_;
    Boosters& boosters_;
    Host& host_;
    MoveEnds moveEnds_;
};
