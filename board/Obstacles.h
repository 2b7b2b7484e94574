#pragma once
// Obstacles: what stands in the way on the board and the creatures of it.
// Layered blocks lose a layer to each hit (the layer flies to its target when
// it is one), spreading cubes swallow a fruit next to them at the end of a
// move, blue monsters come out when the ice over their ground is gone, and a
// burst bee fruit sends a bee to strike a cell and its neighbours.
//
// Owned by the board screen and called at fixed points: a burst next to an
// obstacle or a line through it (hitObstacle), a bee fruit's burst
// (launchBee), the end of a move (spreadCube, freeBlueMonsters) and a
// continue (spreadCubeOnContinue). Targets go to TargetsAndEnd. Its nodes are
// children of the screen's layer; the cells and items are the model's. A bee
// on its way counts in the model's pending flights. Main thread only.

#include "engine/core/Geometry.h"

namespace grove {
class Layer;
class Node;
} // namespace grove
class BoardModel;
class TargetsAndEnd;
struct LevelData;

class Obstacles {
  public:
    // What the board screen lends the obstacles.
    class Host {
      public:
        // The board's layer: parent of the item and effect nodes (an item is
        // its child tagged with its cell), owner of the timers.
        virtual grove::Layer& stage() = 0;
        // A bee's strike bursts the items it reaches.
        virtual void burstItem(grove::Node* node) = 0;
        // The steps that end a move after a bee (run by timers).
        virtual void endBoosterMove(float dtSec) = 0;
        virtual void finishMove(float dtSec) = 0;

      protected:
        ~Host() = default;
    };

    // model, levelData and targets belong to the screen and outlive this.
    Obstacles(BoardModel& model, const LevelData& levelData, TargetsAndEnd& targets, Host& host);

    // One hit on the block or spreading cube of cell; cells without one, a
    // block still showing its last hit's debris and unbreakable blocks ignore it.
    void hitObstacle(int cell);
    // End of a move: one spreading cube swallows one eligible fruit next to it.
    void spreadCube();
    // A continue: one eligible fruit anywhere becomes a spreading cube.
    void spreadCubeOnContinue();
    // End of a move on ground-and-ice boards: frees blue monsters whose ice is gone.
    void freeBlueMonsters();
    // A bee fruit burst at point (kind picks the bee's look): a bee flies to
    // beeTarget's cell. While it flies it counts in pendingFlights.
    void launchBee(grove::Vec2 point, int kind);
    // A bee's target cell, or -1 when none was found (draws random numbers).
    int beeTarget();
    // Whether node is a bee fruit (it is drawn at opacity 254).
    static bool isBee(const grove::Node* node);

  private:
    // A fruit a spreading cube may swallow; turning one into a cube.
    bool canBeSwallowed(int cell) const;
    void swallowIntoCube(int cell, bool withHoney);
    // A bee (board child 1600 + target) reached its target.
    void beeArrived(grove::Node* bee);
    // A bee's end without a strike or after it: the move is finished as after a booster.
    void endBeeFlight(grove::Node* bee);
    // Index of the first target of kind, or -1.
    int targetIndexOf(int kind) const;
    grove::Node* itemOf(int cell) const;

    BoardModel& model_;
    const LevelData& levelData_;
    TargetsAndEnd& targets_;
    Host& host_;
};
