#pragma once
// MapToolPanel: the booster count panel that the level map slides in while
// boosters fly to the player. It shows the three booster pictures (1
// lollipop, 2 rainbow bomb, 3 reorder) on their background, each with its
// count badge and label; it takes no touches. Counts start as the player
// record's and change only through UpdateToolUsedNum.
//
// Anchor and position (0, 0): slot positions are in the panel's own space,
// which is the screen's while the panel rests at (0, 0).

#include "engine/core/Layer.h"

#include <array>

namespace grove {
class Label;
}

class MapToolPanel : public grove::Layer {
  public:
    static grove::RefPtr<MapToolPanel> create();

    bool init();
    // Centre of the booster's picture in the panel's space; (0, 0) for
    // numbers other than 1..3.
    grove::Vec2 GetTheToolPosition(int booster) const;
    // Shows getToolNum(booster) + delta; the label is hidden unless that is
    // above 0. Other booster numbers are ignored.
    void UpdateToolUsedNum(int booster, int delta);
    // The count shown for booster 1..3 (-1 for other numbers).
    int shownCount(int booster) const;
    bool isCountShown(int booster) const;

  private:
    MapToolPanel() = default;

    std::array<grove::Label*, 4> labels_{}; // indices 1..3; children of this layer
    std::array<int, 4> counts_{};
};
