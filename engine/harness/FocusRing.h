#pragma once
// FocusRing: keyboard and pad use of every screen's buttons. The ring moves
// over the buttons a tap would reach now (ButtonReport: the top dialog's
// first), so no screen lists its own: Tab and the down and right directions
// go to the next, Shift+Tab, up and left to the previous (wrapping round);
// confirm (Enter, Space, the pad's A) presses the focused button with a tap
// at its centre, as a finger would. It is asked after every other key
// handler, so a screen that uses a key itself (the board's cursor, the map's
// paging) takes it first.
//
// The ring comes up at the first key that moves or presses it, on the first
// button (Shift+Tab and up: the last) without pressing it. A focused button
// that can no longer be reached (a dialog covers it, it closed, the screen
// changed) takes the ring with it, and the next key brings it up again on
// the new first button. It is drawn over the scene while the pointer is
// hidden (the player is on the keys), from the same node tree the buttons
// come from.

#include "engine/core/Ref.h"
#include "engine/harness/ButtonReport.h"
#include "engine/input/KeyInput.h"

#include <optional>

namespace grove {

class Director;
class Node;
class Renderer;

class FocusRing {
  public:
    // Priority of its key handler: after every screen's.
    static constexpr int kHandlerPriority = 1000;

    // Registers with director's KeyInput and draws as its overlay; both are
    // undone by the destructor. director must outlive this.
    explicit FocusRing(Director& director);
    ~FocusRing();
    FocusRing(const FocusRing&) = delete;
    FocusRing& operator=(const FocusRing&) = delete;

    // The focused button now; nullopt while the ring is down.
    std::optional<ReachableButton> focused() const;

  private:
    bool handle(const ControlEvent& event);
    void draw(Renderer& out) const;
    // Index of the focused node in buttons; -1 when it is not there.
    int focusIndex(const std::vector<ReachableButton>& buttons) const;

    Director& director_;
    KeyInput::HandlerId handlerId_ = 0;
    RefPtr<Node> focusedNode_;
};

} // namespace grove
