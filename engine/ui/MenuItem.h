#pragma once
// MenuItem: a button inside a Menu. It has an enabled flag, a selected
// (pressed) state that the menu sets while a finger is on it, a hovered state
// that the window sets while the mouse pointer rests on it with no button
// held (PointerHover; never in the harness), and a callback that receives the
// item as sender when a tap completes on it. Anchor (0.5, 0.5); the hit area
// is its bounding box in the menu's space.

#include "engine/core/Node.h"

#include <functional>
#include <string>

namespace grove {

class MenuItem : public Node {
  public:
    using Callback = std::function<void(Node* sender)>;

    static RefPtr<MenuItem> create(Callback callback = nullptr);
    MenuItem();

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // A disabled item ignores taps (and shows its disabled look, if any).
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }

    // Called by the menu: finger down on it / moved off or lifted.
    virtual void selected();
    virtual void unselected();
    // The pointer rests on it / left it. An enabled item that is not pressed
    // shows it (kHoverHighlight on its picture).
    virtual void setHovered(bool hovered) { hovered_ = hovered; }
    bool isHovered() const { return hovered_; }
    // How much brighter a hovered button is drawn (Sprite::setHighlight).
    static constexpr uint8_t kHoverHighlight = 48;
    // Runs the callback when enabled.
    virtual void activate();

    // Hit area in the parent's (the menu's) space.
    Rect rect() const { return getBoundingBox(); }
    // What the harness calls the item (dump "buttons"): its normal picture's
    // name for image items. Empty for a plain item.
    virtual std::string getPictureName() const { return {}; }

  protected:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
    bool hovered_ = false;
};

} // namespace grove
