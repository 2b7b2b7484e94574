#pragma once
// ButtonReport: the buttons a tap would reach now, for the harness's dump
// "buttons", computed from the node tree and the touch dispatcher alone, so no
// screen or dialog lists its own.
//
// Order and reach: the targeted touch handlers in the order a touch asks them
// (lowest priority number first, top-most in the drawing order first among
// equals). A Menu that is
// enabled and shown (it and every ancestor visible) gives its visible items,
// top-most first; a WidgetLayer with widget touches on, or a widget tree with
// its own handler, gives its visible, touch-enabled Buttons, top-most first,
// leaving out those a clipping parent hides. A DialogLayer claims every touch,
// so nothing after it is listed. Disabled items and buttons are listed with
// enabled false (a tap reaches them and does nothing); a button whose centre
// is off the screen or whose size is zero is not listed.
//
// Each entry: name (the normal picture as created: sprite frame or file name;
// a button without a picture gives its title), centre and size in design
// points (the on-screen box), enabled, and owner (the class name of the
// nearest enclosing dialog, else the name of the screen: the scene's child
// that holds it).

#include "engine/core/Geometry.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace grove {

class Director;
class Node;

struct ReachableButton {
    // The menu item or widget button itself (held by the node tree, not here;
    // valid while the tree is unchanged).
    Node* node = nullptr;
    std::string name;
    Vec2 centre;
    Size size;
    bool enabled = true;
    std::string owner;
};

class ButtonReport {
  public:
    // The reachable buttons of director's running scene, in touch order.
    static std::vector<ReachableButton> collect(const Director& director);
    // As the dump writes them: {"name", "x", "y", "w", "h", "enabled", "owner"}.
    static nlohmann::json toJson(const std::vector<ReachableButton>& buttons);
};

} // namespace grove
