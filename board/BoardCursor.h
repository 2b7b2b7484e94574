#pragma once
// BoardCursor: keyboard and pad play on the board. A frame on one cell that
// the arrows, WASD, the keypad and the pad's d-pad or left stick move;
// confirm (Space, Enter, the pad's A) puts a finger down on the cell and,
// pressed again, lifts it. The finger goes through the board's own touch
// entry points, so a chain grows, is cut back and is released exactly as a
// drag does: moving onto a touching fruit of the chain's kind adds it, moving
// back over the chain cuts it back. With a booster armed the finger's touch
// applies it and the finger lifts by itself; so does a finger put down where
// no chain starts.
//
// Rules:
// - Two direction keys pressed within kCombineSec of each other move one
//   diagonal step, as do the keypad's corners (7, 9, 1, 3). A step skips
//   cells the level does not have; at the edge it stays.
// - The finger lifts only once the board's sampler has seen the last step
//   (kSettleSec after it), so a quick move and confirm still takes the cell.
// - A board that stops taking touches under the finger (a won level ends the
//   chain being drawn) hears nothing more from it: a step pressed just before
//   starts no chain there, as a drag's move would not.
// - The back key while the cursor's finger is down cancels the chain: the
//   finger goes back to the chain's first fruit, and lifts once the chain is
//   cut back to it, so no move is spent. The board's own back key (pausing)
//   hears the back key otherwise. The pad's Start is the back key here.
// - 1, 2 and 3 tap the booster buttons; the pad's shoulders step through the
//   boosters that can be armed (none, then 1 to 3), tapping as a finger does.
// - Keys count only while the board takes touches and no dialog is open; the
//   frame shows from the first key the cursor takes, and only then.
//
// A child of the board, which outlives it; it registers its key handler and
// back-key filter while on stage. Main thread only.

#include "engine/core/Geometry.h"
#include "engine/core/Node.h"
#include "engine/input/ControlEvent.h"

class PlayingGameScene;

class BoardCursor : public grove::Node {
  public:
    // Above the items, the booster shade and the effects on the board.
    static constexpr int kZOrder = 6;
    static constexpr float kCombineSec = 0.05f;
    static constexpr float kSettleSec = 0.04f;

    static grove::RefPtr<BoardCursor> create(PlayingGameScene& board);
    explicit BoardCursor(PlayingGameScene& board);

    // The cell the cursor is on (-1 while the board has no cell).
    int cell() const;
    // Whether the cursor's finger is down.
    bool isDrawing() const { return drawing_; }

    void onEnter() override;
    void onExit() override;
    void draw(grove::Renderer& renderer, const grove::Affine& world,
              uint8_t displayedOpacity) override;

  private:
    bool handle(const grove::ControlEvent& e);
    bool takesKeys() const;
    // Whether the board is on stage with touch input on.
    bool boardTakesTouches() const;
    // Direction of a board control (-1, 0, 1 each); false when it is none.
    bool stepOf(const grove::ControlEvent& e, int& dx, int& dy) const;
    void queueStep(int dx, int dy);
    void applyStep();
    void confirm();
    void fingerDown();
    // Lifts the finger once the sampler has seen the last step.
    void liftWhenSettled();
    void fingerUp();
    // Forgets the finger without a word to the board (it took touches no more).
    void dropFinger();
    bool cancelChain();
    void tapBooster(int booster);
    void stepBooster(int direction);
    grove::Vec2 centreOf(int cell) const;
    void touchBoard(int phase);
    double now() const;

    PlayingGameScene& board_;
    mutable int cell_ = -1;
    bool shown_ = false;
    bool drawing_ = false;
    bool cancelling_ = false;
    bool stepPending_ = false;
    int pendingDx_ = 0;
    int pendingDy_ = 0;
    double settledAt_ = 0;
    int keyHandler_ = 0;
    int backFilter_ = 0;
};
