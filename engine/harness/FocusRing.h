#pragma once
// FocusRing: keyboard and pad use of every screen's buttons. The ring moves
// over the buttons a tap would reach now (ButtonReport: the top dialog's
// first), so no screen lists its own: Tab and the down and right directions
// go to the next, Shift+Tab, up and left to the previous (wrapping round);
// confirm (Enter, Space, the pad's A) presses the focused button with a tap
// at its centre, as a finger would.
//
// Its keys come in two turns. Tab, and confirm while the ring is up, are the
// ring's before any screen's (kEarlyPriority), so Tab reaches the buttons of
// the board too. The directions, and confirm while it is down, come after
// every screen's (kLatePriority): a screen that uses them itself (the
// board's cursor, the map's paging) takes them first.
//
// The ring is up while the last key any handler used was the ring's and its
// button can still be reached. The first key that moves or presses it brings
// it up on the first button (Shift+Tab and up: the last) without pressing
// it. A screen's own key use (the board's cursor moving), or the button going
// (a dialog covers it, it closed, the screen changed), takes the ring down;
// the next key brings it up again on the then first button. It is drawn over
// the scene while up and the pointer is hidden (the player is on the keys),
// from the same node tree the buttons come from.

#include "engine/core/Ref.h"
#include "engine/harness/ButtonReport.h"
#include "engine/input/KeyInput.h"

#include <optional>
#include <vector>

namespace grove {

class Director;
class Node;
class Renderer;

class FocusRing {
  public:
    static constexpr int kEarlyPriority = -1000;
    static constexpr int kLatePriority = 1000;

    // Registers with director's KeyInput and draws as its overlay; both are
    // undone by the destructor. director must outlive this.
    explicit FocusRing(Director& director);
    ~FocusRing();
    FocusRing(const FocusRing&) = delete;
    FocusRing& operator=(const FocusRing&) = delete;

    // The focused button now; nullopt while the ring is down.
    std::optional<ReachableButton> focused() const;

  private:
    bool early(const ControlEvent& event);
    bool late(const ControlEvent& event);
    // Moves the ring by step (1 next, -1 previous), bringing it up when down.
    bool move(int step);
    // Presses the focused button, or brings the ring up when it is down.
    bool press();
    void draw(Renderer& out) const;
    // Index of the focused button in buttons; -1 while the ring is down.
    int focusIndex(const std::vector<ReachableButton>& buttons) const;

    Director& director_;
    KeyInput::HandlerId earlyId_ = 0;
    KeyInput::HandlerId lateId_ = 0;
    RefPtr<Node> focusedNode_;
};

} // namespace grove
