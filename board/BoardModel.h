#pragma once
// BoardModel: what one level's board holds, apart from the nodes that show
// it: the cells and their items' kinds, the floors, the chain being drawn and
// the line lists it feeds, the move counters and the targets. The board
// screen owns one and its mechanics read and change it; tests, tools and the
// harness dump read it through the board's model().
//
// Cells are numbered row * 8 + column, row 0 at the top, 8 columns by 9 rows.
// An item's node is owned by the board screen (its parent); the model keeps
// a plain pointer to it in its cell record and a reference in the item table
// (so that a stale entry never points at a freed node). Main thread only.

#include "common/ItemKind.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"

#include <array>
#include <map>
#include <vector>

// What the board knows of an item: only kind is ever read.
struct FruitData {
    int kind = 0;
    int info = 0;
    int x = 0;
    int y = 0;
};

// One board cell.
struct CellRecord {
    int state = -1;                // -1 no cell, 1 holds an item, 0 blank until refilled
    grove::Node* sprite = nullptr; // the item's node (non-owning), null when none
    int kind = 0;                  // item kind (board/ItemKind.h)
    int layer = 0;                 // floor code: 1 ice, 3 double ice, 5/6 ground+ice, 2 portal
    int x = 0;                     // centre in points, board offsets included
    int y = 0;
};

// The item table is keyed by node; lookups take plain pointers.
struct NodeKeyLess {
    using is_transparent = void;
    bool operator()(const grove::RefPtr<grove::Node>& a,
                    const grove::RefPtr<grove::Node>& b) const {
        return a.get() < b.get();
    }
    bool operator()(const grove::RefPtr<grove::Node>& a, const grove::Node* b) const {
        return a.get() < b;
    }
    bool operator()(const grove::Node* a, const grove::RefPtr<grove::Node>& b) const {
        return a < b.get();
    }
};
using FruitMap = std::map<grove::RefPtr<grove::Node>, FruitData, NodeKeyLess>;

class BoardModel {
  public:
    static constexpr int kCellCount = 72;
    static constexpr int kColumns = 8;
    static constexpr int kRows = 9;
    // Entries of the line lists: one per column (horizontal) or row (vertical).
    using HorizontalLines = std::array<int, 8>;
    using VerticalLines = std::array<int, 9>;

    static int rowOf(int cell) { return cell / kColumns; }
    static int columnOf(int cell) { return cell % kColumns; }
    static bool isCell(int cell) { return cell >= 0 && cell < kCellCount; }

    // Every cell without an item, no chain, empty line lists, no bombs.
    BoardModel();

    // --- cells: c must be a cell (isCell) -----------------------------------
    CellRecord& cell(int c) { return cells_[c]; }
    const CellRecord& cell(int c) const { return cells_[c]; }
    const std::array<CellRecord, kCellCount>& cells() const { return cells_; }
    // Countdown of the bomb on cell c; -1 when it holds none.
    int& bombCountdown(int c) { return bombCountdown_[c]; }
    int bombCountdown(int c) const { return bombCountdown_[c]; }
    // The items on the board (and those leaving it) with their kinds.
    FruitMap& items() { return items_; }
    const FruitMap& items() const { return items_; }
    // The kinds of fruit the level deals, in the order first laid (0: free slot).
    std::array<int, 6>& levelKinds() { return levelKinds_; }
    const std::array<int, 6>& levelKinds() const { return levelKinds_; }

    // --- the chain being drawn ---------------------------------------------
    // Entry i of the chain (a cell, -1 past its end), 0 <= i < kCellCount.
    int& chainAt(int i) { return chain_[i]; }
    int chainAt(int i) const { return chain_[i]; }
    // Number of chain entries before the first -1.
    int chainLength() const;
    // The kind the chain takes (0 before its first item).
    int chainKind() const { return chainKind_; }
    void setChainKind(int kind) { chainKind_ = kind; }
    // Items taken into the chain, and items burst, in the current move.
    int chainCount() const { return chainCount_; }
    void setChainCount(int n) { chainCount_ = n; }
    int burstCount() const { return burstCount_; }
    void setBurstCount(int n) { burstCount_ = n; }
    // Whether the current move burst a chain (bombs count down after it).
    bool chainBurst() const { return chainBurst_; }
    void setChainBurst(bool burst) { chainBurst_ = burst; }
    // Line blasts set off in the current move.
    int lineBlastCount() const { return lineBlastCount_; }
    void setLineBlastCount(int n) { lineBlastCount_ = n; }
    // 1 while a spreading cube spreads at the end of this move; 0 once a
    // cube was hit (or the move is one that does not spread).
    int spreadArmed() const { return spreadArmed_; }
    void setSpreadArmed(int armed) { spreadArmed_ = armed; }
    // The cell the finger handled last; -1 after a release.
    int lastHitCell() const { return lastHitCell_; }
    void setLastHitCell(int c) { lastHitCell_ = c; }

    // --- line fruits in the chain ------------------------------------------
    // -2 none drawn, -1 the last one undone, 0 horizontal, 1 vertical, 2 both.
    int lineState() const { return lineState_; }
    void setLineState(int state) { lineState_ = state; }
    // The cells whose lines fire at release: entry 0 the newest chain cell.
    HorizontalLines& horizontalLines() { return horizontalLines_; }
    const HorizontalLines& horizontalLines() const { return horizontalLines_; }
    VerticalLines& verticalLines() { return verticalLines_; }
    const VerticalLines& verticalLines() const { return verticalLines_; }
    // Both line lists empty.
    void clearLines();

    // --- counters ------------------------------------------------------------
    int score() const { return score_; }
    void setScore(int points) { score_ = points; }
    int movesLeft() const { return movesLeft_; }
    void setMovesLeft(int moves) { movesLeft_ = moves; }
    // Stars the score bar has reached (0 to 3).
    int starCount() const { return starCount_; }
    void setStarCount(int stars) { starCount_ = stars; }
    // Flights (monsters, bees) whose arrival may still meet a target.
    int pendingFlights() const { return pendingFlights_; }
    void setPendingFlights(int n) { pendingFlights_ = n; }

    // --- the state of play ---------------------------------------------------
    // The level is won (set once, at the win).
    bool levelWon() const { return levelWon_; }
    void setLevelWon(bool won) { levelWon_ = won; }
    // The end is decided (won or lost), or a dialog over the board holds play.
    bool gameOver() const { return gameOver_; }
    void setGameOver(bool over) { gameOver_ = over; }
    // A move's bursts are under way: no refill until its end.
    bool boardBusy() const { return boardBusy_; }
    void setBoardBusy(bool busy) { boardBusy_ = busy; }
    // The last refill pass found nothing to fill.
    bool boardSettled() const { return boardSettled_; }
    void setBoardSettled(bool settled) { boardSettled_ = settled; }

    // --- what the level laid ---------------------------------------------------
    // Drop and stone block layers laid, outermost first (a three-layer block
    // counts in all three); they cap the targets that count those layers.
    std::array<int, 3>& dropCounts() { return dropCounts_; }
    const std::array<int, 3>& dropCounts() const { return dropCounts_; }
    std::array<int, 3>& stoneCounts() { return stoneCounts_; }
    const std::array<int, 3>& stoneCounts() const { return stoneCounts_; }
    // Ground tiles and ice layers laid (double ice counts twice).
    int groundCount() const { return groundCount_; }
    void setGroundCount(int n) { groundCount_ = n; }
    int iceCount() const { return iceCount_; }
    void setIceCount(int n) { iceCount_ = n; }
    // Whether the level laid blocks (line blasts stop at obstacles), ground
    // with ice (blue monsters to free), spreading cubes.
    bool hasStones() const { return hasStones_; }
    void setHasStones(bool laid) { hasStones_ = laid; }
    bool hasGroundIce() const { return hasGroundIce_; }
    void setHasGroundIce(bool laid) { hasGroundIce_ = laid; }
    bool hasSpreading() const { return hasSpreading_; }
    void setHasSpreading(bool laid) { hasSpreading_ = laid; }

    // --- targets ---------------------------------------------------------------
    // The level's target list: kind, count, kind, count, ... (one score goal
    // alone for a score level).
    const std::vector<int>& targetList() const { return targetList_; }
    std::vector<int>& targetList() { return targetList_; }
    // Entries of the target list in use (its length once the targets are laid).
    int targetIntCount() const { return targetIntCount_; }
    void setTargetIntCount(int n) { targetIntCount_ = n; }
    // What target i (0 to 4) still needs.
    int& targetRemaining(int i) { return targetRemaining_[i]; }
    int targetRemaining(int i) const { return targetRemaining_[i]; }
    // Whether kind is one of the level's targets.
    bool isTargetKind(int kind) const;
    // The level's energy fruit kind and goal: kind, count.
    const std::vector<int>& energyList() const { return energyList_; }
    std::vector<int>& energyList() { return energyList_; }
    // Whether a cell holds a spreading cube, asleep or not (the cube target
    // is lost when none is left).
    bool anyCubeLeft() const;
    // --- possible moves ---------------------------------------------------------
    // True when three fruits of one kind touch in a row; chain (when given)
    // gets them in drawing order. The same board always gives the same chain.
    bool findPossibleChain(std::array<int, 3>* chain) const;

    // The energy fruit kind (0 when none).
    int energyKind() const { return energyList_.empty() ? 0 : energyList_[0]; }

  private:
    std::array<CellRecord, kCellCount> cells_{};
    std::array<int, kCellCount> bombCountdown_{};
    FruitMap items_;
    std::array<int, 6> levelKinds_{};

    std::array<int, kCellCount> chain_{};
    int chainKind_ = 0;
    int chainCount_ = 0;
    int burstCount_ = 0;
    bool chainBurst_ = false;
    int lineBlastCount_ = 0;
    int spreadArmed_ = 1;
    // No cell handled yet: -1, as after a release, so that the first chain of
    // a level can start on cell 0.
    int lastHitCell_ = -1;

    int lineState_ = -2;
    HorizontalLines horizontalLines_{};
    VerticalLines verticalLines_{};

    int score_ = 0;
    int movesLeft_ = 0;
    int starCount_ = 0;
    int pendingFlights_ = 0;

    bool levelWon_ = false;
    bool gameOver_ = false;
    bool boardBusy_ = false;
    bool boardSettled_ = true;

    std::array<int, 3> dropCounts_{};
    std::array<int, 3> stoneCounts_{};
    int groundCount_ = 0;
    int iceCount_ = 0;
    bool hasStones_ = false;
    bool hasGroundIce_ = false;
    bool hasSpreading_ = false;

    std::vector<int> targetList_;
    int targetIntCount_ = 0;
    std::array<int, 5> targetRemaining_{};
    std::vector<int> energyList_;
};
