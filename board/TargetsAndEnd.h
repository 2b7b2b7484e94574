#pragma once
// TargetsAndEnd: the level's targets and the end check. It caps the target
// counts by what the board laid, lays the target icons and the energy meter,
// flies pieces and creatures to their counters and counts them there, fills
// the energy meter as its lights arrive, and decides the end of the level
// (won, lost out of moves, lost with no spreading cube left).
//
// Owned by the board screen and called at fixed points: the level set-up
// (buildTargetEffect, layTargets), a piece or creature that meets a target
// (flyToTarget, flyCreatureToTarget), an energy light that lands, and the end
// of a move (checkEnd, through a timer of the screen). Its nodes are children
// of the screen's layer (the pointers here are non-owning); its timers are the
// layer's, so they stop with it. What it decides it hands back through Host.
// Main thread only.

#include "engine/core/Geometry.h"

#include <array>

namespace grove {
class Layer;
class Node;
class ProgressTimer;
} // namespace grove
class BoardModel;
class BoardTutorial;
class ShowLevelTime;
struct LevelData;

class TargetsAndEnd {
  public:
    // What the board screen lends the targets and the end check.
    class Host {
      public:
        // The board's layer: parent of the item and effect nodes, owner of
        // the timers, its touch switch the board's.
        virtual grove::Layer& stage() = 0;
        // The status panel with the target counters (null before it is laid).
        virtual ShowLevelTime* statusPanel() = 0;
        virtual const BoardTutorial& tutorial() const = 0;
        // The level being played (zero-based).
        virtual int currentLevel() const = 0;
        virtual void showTip(int tip) = 0;
        // Lets go of a chain being drawn, as a release with no finger does.
        virtual void releaseFinger() = 0;
        // The booster bar's buttons stop taking taps.
        virtual void disableBoosterMenu() = 0;
        // The level's end as decided here, each run at once.
        virtual void announceLevelComplete() = 0;
        virtual void warnFewMoves() = 0;
        virtual void announceOutOfMoves() = 0;
        // The failure is decided: the continue offers (run by a timer).
        virtual void offerContinue(float dtSec) = 0;
        // A red monster reached its counter: the portal column is chosen
        // unless it is already.
        virtual void redMonsterLanded() = 0;
        // The energy meter filled during play: the rocket volley starts.
        virtual void energyMeterFull() = 0;

      protected:
        ~Host() = default;
    };

    // model and levelData (the level summary, whose target part this fills)
    // belong to the screen and outlive this.
    TargetsAndEnd(BoardModel& model, LevelData& levelData, Host& host);

    // The effect that plays where a counter is hit (laid first of the board).
    void buildTargetEffect();
    // Caps the counts, lays the target icons, the status board and the energy
    // meter, and hands the level summary to the player record.
    void layTargets();
    // The number of layers of kind laid on the board caps a target count of
    // that kind; -1: no cap.
    int targetCap(int kind) const;

    // A piece that meets target index (0 to 3) flies to its counter; node
    // leaves its cell at once. Other indices do nothing.
    void flyToTarget(grove::Node* node, int index);
    // A monster of cell flies to counter index; it counts in the model's
    // pending flights until it lands.
    void flyCreatureToTarget(grove::Node* node, int cell, int index);
    // An energy light reached the meter (removes the light).
    void energyLightArrived(grove::Node* light);

    // The end check as the end of a move runs it (dtSec unused).
    void checkEnd(float dtSec);
    // A continue: the next out-of-moves check looks twice again.
    void resetOutOfMovesCheck() { outOfMovesRecheck_ = 0; }
    // The out-of-moves check has looked once: the next one decides.
    void outOfMovesCheckedOnce() { outOfMovesRecheck_ = -1; }

    // Centres of the target counters (board space).
    const std::array<grove::Vec2, 5>& targetPositions() const { return targetPositions_; }
    // 0, or -1 once the out-of-moves check has looked once.
    int outOfMovesRecheck() const { return outOfMovesRecheck_; }
    // Last percentage the energy meter reported.
    int energyPercent() const { return energyPercent_; }
    // The nodes (null before they are laid).
    grove::Node* targetEffect() const { return targetEffect_; }
    grove::Node* energyMeterAnimation() const { return energyMeterAnimation_; }
    grove::ProgressTimer* energyBar() const { return energyBar_; }

  private:
    void targetFlightArrived(grove::Node* node);

    BoardModel& model_;
    LevelData& levelData_;
    Host& host_;
    std::array<grove::Vec2, 5> targetPositions_{};
    int outOfMovesRecheck_ = 0;
    grove::Node* targetEffect_ = nullptr;
    grove::Node* energyMeterAnimation_ = nullptr;
    grove::ProgressTimer* energyBar_ = nullptr;
    int energyPercent_ = 0;
};
