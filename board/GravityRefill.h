#pragma once
// GravityRefill: items fall into the blanks and new ones fill the board. Each
// pass moves one item (or deals one new fruit, leaning toward an open target,
// with a bomb or a cover by the level's odds); the red monster comes in at
// its portal column and leaves by a portal for its target. Every 3 s the
// possible-move check re-deals a board without a chain (the reorder), and
// ends a board that can never make one.
//
// Owned by the board screen, whose timers run gravityPass and
// checkPossibleMoves. New items are children of the screen's layer tagged
// with their cell; the cells and items are the model's. Main thread only.

#include "engine/core/Geometry.h"

namespace grove {
class Layer;
class Node;
} // namespace grove
class BoardModel;
class Boosters;
class LevelFlow;
class TargetsAndEnd;
struct LevelData;

class GravityRefill {
  public:
    // What the board screen lends the gravity and the refill.
    class Host {
      public:
        // The board's layer: parent of the items (tagged with their cells),
        // owner of the timers.
        virtual grove::Layer& stage() = 0;
        // Whether a finger is on the board (no move check then).
        virtual bool fingerDown() const = 0;
        // Lets go of a chain being drawn, as a release with no finger does.
        virtual void releaseFinger() = 0;
        // The player's language (the reorder caption), and the board's
        // offset from the full 8 x 9 grid in points.
        virtual int userLanguage() const = 0;
        virtual int boardOffsetX() const = 0;
        virtual int boardOffsetY() const = 0;

      protected:
        ~Host() = default;
    };

    // The collaborators and levelData (the bomb and cover odds) belong to the
    // screen and outlive this.
    GravityRefill(BoardModel& model, const LevelData& levelData, TargetsAndEnd& targets,
                  Boosters& boosters, LevelFlow& levelFlow, Host& host);

    // One refill pass (a timer of play; dtSec unused): runs while the board
    // is not busy and not settled, or after a win.
    void gravityPass(float dtSec);
    // The possible-move check (a timer of play every 3 s; dtSec unused).
    void checkPossibleMoves(float dtSec);
    // Deals the board's fruits again (the check, or the reorder booster);
    // the move check starts again when it ends.
    void reorderBoard();
    // A portal column for the next red monster, or -1 when none (draws a
    // random number when there are several).
    int choosePortalColumn();
    // The portal column the next red monster comes in at; -1 none.
    int keyColumn() const { return keyColumn_; }
    void setKeyColumn(int column) { keyColumn_ = column; }

  private:
    void createNewFruit(int cell, int from);
    void dropItemInto(grove::Node* sprite, int cell);
    void landItem(grove::Node* node);
    void releaseRedMonster(int cell);
    void redealFruit(grove::Node* fruit);
    void endReorder();
    // Fixed-grid position used for new items (not the cell record).
    grove::Vec2 gridPosition(int cell) const;

    BoardModel& model_;
    const LevelData& levelData_;
    TargetsAndEnd& targets_;
    Boosters& boosters_;
    LevelFlow& levelFlow_;
    Host& host_;
    int keyColumn_ = -1;
    // Re-deals in a row after which the board still had no chain (cubes or
    // holes can keep any deal from making one).
    int fruitlessReorders_ = 0;
    // One new fruit in this many leans toward an open target.
    int targetBiasDivisor_ = 4;
};
