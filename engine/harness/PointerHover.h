#pragma once
// PointerHover: the button the mouse pointer rests on, for the hover tint.
// The window runner calls update() before each frame step with the pointer
// in design points, or nullopt while the pointer is outside the window or a
// mouse button is held. The button a tap there would reach is the hovered
// one: the first enabled entry of ButtonReport's reachable buttons (top-most
// first) whose on-screen box holds the point. It is told so (MenuItem or
// Button setHovered) and the one before is told it is not; what a hovered
// button looks like is its own business, drawn from that state alone.
//
// The harness has no pointer, so nothing is hovered there and dumps and
// shots never show it. Holds the hovered node until it changes or clear()
// (call it before the director goes). Main thread only.

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

#include <optional>

namespace grove {

class Director;
class Node;

class PointerHover {
  public:
    void update(const Director& director, std::optional<Vec2> pointer);
    // Unhovers the hovered node, if any, and lets it go.
    void clear();
    // The hovered item or button, or null.
    Node* hovered() const { return hovered_.get(); }

  private:
    static void tell(Node* node, bool hovered);
    RefPtr<Node> hovered_;
};

} // namespace grove
