#pragma once
// TargetShowLayer: the target intro over the board before play. It shows the
// level's targets in a panel (an icon and a count each, or the score to reach
// under its caption on a score level), then, 1.7 s after it was built, flies
// each icon and count to its counter in the status panel. The first arrival
// calls the first-arrival callback (the board pops its target icons and
// counters) and slides the intro away; it then closes, calling the close
// callback (setOnClose) once: the board starts play. Later arrivals only
// remove their node.
//
// Reads the level summary from the player record (getCurrentLevelData), so
// the board must have handed it over before creating the intro.
//
// A grove::DialogLayer: modal, touches below swallowed; the back key does
// nothing here (play must start through the intro). Class name
// "TargetShowLayer". Main thread only.

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/ui/DialogLayer.h"

#include <array>
#include <functional>

namespace grove {
class Label;
} // namespace grove

class TargetShowLayer : public grove::DialogLayer {
  public:
    // Tags: IconBase + i is the icon of target i in the widget container;
    // Stale, a child of the dialog, the set-up removes first (nothing
    // carries it today).
    enum class Tag : int { IconBase = 0, Stale = 99 };
    static constexpr int tag(Tag t) { return static_cast<int>(t); }
    // Row of the icons: y, and where the row of n icons starts.
    static constexpr float kRowY = 440;
    static constexpr float rowStartX(int n) { return 235.0f - 35.0f * static_cast<float>(n); }

    static grove::RefPtr<TargetShowLayer> create();
    TargetShowLayer();
    ~TargetShowLayer() override;
    bool init();

    void setOnFirstArrival(std::function<void()> fn) { onFirstArrival_ = std::move(fn); }

    // Starts the flights (once; later calls do nothing).
    void startTargetFlights(float dtSec);
    // A flight's end: removes node; the first one also leaves (0.4 s later
    // down by 50 points in 0.2 s, up by 600 in 0.4 s, then close(0)).
    void targetArrived(grove::Node* node);

    // For the harness and tests. startFlag: -1 showing, 0 flying, 1 leaving.
    int getStartFlag() const { return startFlag_; }
    int getTargetCount() const { return targetCount_; }
    int getTargetType() const { return targetType_; }
    grove::Vec2 getDestination(int i) const { return destinations_.at(i); }
    // Null once flown, or when the target has none.
    grove::Node* getIcon(int i) const { return icons_.at(i); }
    grove::Label* getCountLabel(int i) const { return labels_.at(i); }
    grove::Node* getWidgetContainer() const { return widgets_; }

  protected:
    void onBack() override;

  private:
    void fly(grove::Node* node, grove::Vec2 to);

    std::function<void()> onFirstArrival_;
    grove::Node* widgets_ = nullptr;
    int startFlag_ = -1;
    int targetCount_ = 0;
    int targetType_ = 0;
    std::array<grove::Vec2, 4> destinations_{};
    std::array<grove::Node*, 4> icons_{};
    std::array<grove::Label*, 4> labels_{};
};
