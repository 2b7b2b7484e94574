#pragma once
// ScoreBar: the score bar at the top of the board and its three stars. It
// fills toward the board model's score a step per tick and awards the stars
// it passes (the model's star count), and at the win hand-over jumps to the
// score at once. Owned by the board screen, whose children its nodes are (the
// pointers here are non-owning). Main thread only.

#include "engine/core/Geometry.h"

#include <array>
#include <vector>

namespace grove {
class Node;
class ProgressTimer;
} // namespace grove
class BoardModel;

class ScoreBar {
  public:
    // Lays the bar and the empty stars on board for the level's thresholds
    // (scores: one, two and three stars).
    void build(grove::Node& board, const std::vector<int>& scores);
    // One tick (every 0.1 s): the bar moves a step toward the score, two
    // after a win; the next star is awarded when the bar reaches it.
    void tick(BoardModel& model);
    // The bar comes to the score at once and awards every star it passes.
    void fillToScore(BoardModel& model);

    // The bar (null before build), points per score point times 366, and the
    // centres of the three stars.
    grove::ProgressTimer* bar() const { return bar_; }
    float scale() const { return scale_; }
    const std::array<grove::Vec2, 3>& starPositions() const { return stars_; }

  private:
    // Star i (0 to 2) lights up and counts.
    void reachStar(BoardModel& model, int i);

    grove::Node* board_ = nullptr;
    grove::ProgressTimer* bar_ = nullptr;
    float scale_ = 0;
    std::array<grove::Vec2, 3> stars_{};
    std::vector<int> scores_;
};
