#pragma once
// ToolNumShowLayer: the booster count bar of the screens around the board
// (the level map, the lucky wheel) while boosters fly to the player. It shows
// the three booster buttons (1 lollipop, 2 rainbow bomb, 3 reorder; tags 1 to
// 3) on their background, each with its count badge, and the player record's
// counts beside them. Tapping the buttons does nothing. The counts start as
// the record's and change only through updateToolUsedNum. A bar under a
// dialog it is not part of is covered by it like everything else there.
//
// Rests at (0, 0): slot positions are in the layer's own space, which is the
// screen's while it rests there.

#include "engine/core/Layer.h"

#include <array>

namespace grove {
class Label;
class Menu;
} // namespace grove

class ToolNumShowLayer : public grove::Layer {
  public:
    static grove::RefPtr<ToolNumShowLayer> create();

    ToolNumShowLayer() = default;
    ~ToolNumShowLayer() override;
    bool init();
    // Centre of the booster's button in the layer's space; (0, 0) for numbers
    // other than 1..3.
    grove::Vec2 getTheToolPosition(int booster) const;
    // Shows getToolNum(booster) + delta; the label is hidden unless that is
    // above 0. Other booster numbers are ignored.
    void updateToolUsedNum(int booster, int delta);
    // The count shown for booster 1..3 (-1 for other numbers).
    int shownCount(int booster) const;
    bool isCountShown(int booster) const;

  private:
    grove::Menu* menu_ = nullptr;           // child of this layer
    std::array<grove::Label*, 4> labels_{}; // indices 1..3; children of this layer
    std::array<int, 4> counts_{};
};
