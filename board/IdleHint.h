#pragma once
// IdleHint: a player who has not touched a settled board for kIdleSec is shown
// one possible chain: its fruits pulse gently until the next touch. The chain
// is the board's own possible-move finder's (the one the reorder check uses),
// so a hint is always a chain the player can draw.
//
// Rules:
// - The wait counts only while the board is in play and at rest: touch on,
//   no finger down, settled, nothing bursting, flying or still to end, no
//   booster armed, no reorder under way, the level not decided. Anything
//   else starts the wait over (and hides a hint shown).
// - A finger down, the board's touch going off (a dialog, the end of play) or
//   any change to the hinted cells (their item or kind) stops the pulse and
//   gives each fruit its scale back.
// - Never on the first level (its tutorial) nor while a tutorial tip is up or
//   still to come; never with the player's switch off
//   (GlobalData::getIdleHintFlag, read at every look so it acts at once).
//
// Owned by the board, which calls tick() every frame of play, touched() on
// every finger down and stop() when its touch goes off. Main thread only.

#include "engine/core/Ref.h"

#include <array>
#include <vector>

namespace grove {
class Node;
}

class PlayingGameScene;

class IdleHint {
  public:
    static constexpr float kIdleSec = 6.0f;
    // One pulse: up to kPulseScale and back, kPulseSec each way.
    static constexpr float kPulseScale = 1.12f;
    static constexpr float kPulseSec = 0.4f;

    IdleHint() = default;
    IdleHint(const IdleHint&) = delete;
    IdleHint& operator=(const IdleHint&) = delete;

    // One frame of play (dtSec of board time).
    void tick(PlayingGameScene& board, float dtSec);
    // A finger went down on the board: the hint goes and the wait starts over.
    void touched();
    // The hint goes (scales restored) and the wait starts over.
    void stop();

    // The cells pulsing now, in drawing order; empty when no hint is shown.
    const std::vector<int>& cells() const { return cells_; }

  private:
    bool mayCount(const PlayingGameScene& board) const;
    bool stillInPlace(const PlayingGameScene& board) const;
    void show(PlayingGameScene& board, const std::array<int, 3>& chain);

    float idleSec_ = 0;
    std::vector<int> cells_;
    // The hinted fruits as they were when the hint began, held so that a
    // fruit gone from the board is never touched through a freed pointer.
    std::vector<grove::RefPtr<grove::Node>> fruits_;
    std::vector<int> kinds_;
    std::vector<float> scales_;
};
