#pragma once
// KeyInput: the keyboard and the game controllers, as the touch dispatcher is
// for touches. The director owns one and delivers what was queued at the
// start of each frame step, before the touches (so a tap it starts reaches
// the handlers in the same step).
//
// Handlers are asked in turn, lowest priority number first and among equal
// priorities the newest first, until one answers true (it used the event).
// Owners register and unregister themselves (a node when it enters and leaves
// the stage); a registered owner is held until it unregisters. A handler may
// register or unregister others from its callback; removed ones are not asked
// again.
//
// The back controls are the back key and go to the touch dispatcher's back
// key (its filters and handlers), not to these handlers: Escape, Backspace,
// the AC Back key and the pad's B, when pressed (not repeated). The left
// stick arrives as the d-pad: pushed past kStickPressAt in a direction it
// presses that d-pad button, and brought back within kStickReleaseAt it
// releases it. Any key or pad use hides the mouse pointer through the back
// end; pointerMoved() shows it again.
//
// tapAt() taps the screen as a finger would, through the touch dispatcher:
// down at the next delivery, up at the one after; taps queue one behind the
// other, so a handler can press two buttons in a row.

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/input/ControlEvent.h"
#include "engine/input/null/NullInputBackend.h"

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace grove {

class Node;
class TouchDispatcher;

class KeyInput {
  public:
    using HandlerId = int;
    using Handler = std::function<bool(const ControlEvent& event)>;

    // The finger id of taps made by tapAt (no mouse or script finger uses it).
    static constexpr int kTapFingerId = 1 << 20;
    static constexpr float kStickPressAt = 0.5f;
    static constexpr float kStickReleaseAt = 0.3f;

    // touches is not owned and must outlive this.
    explicit KeyInput(TouchDispatcher& touches);
    ~KeyInput();
    KeyInput(const KeyInput&) = delete;
    KeyInput& operator=(const KeyInput&) = delete;

    // --- handlers (ids are never reused; 0 is never an id) -------------------
    // owner may be null (an engine service that lives as long as this).
    HandlerId addHandler(Node* owner, int priority, Handler handler);
    void removeHandler(HandlerId id);
    void removeHandlersOf(const Node* owner);
    void removeAllHandlers();

    // --- the platform ---------------------------------------------------------
    // Not owned; nullptr goes back to the built-in null back end.
    void setBackend(InputBackend* backend);
    InputBackend& backend() const { return *backend_; }

    // --- input from runners and back ends (queued) -----------------------------
    void keyEvent(Key key, bool down, bool repeat = false);
    void padButton(PadButton button, bool down);
    // value from -1 to 1 (clamped; NaN reads as 0).
    void padAxis(PadAxis axis, float value);
    // The mouse moved: the pointer shows again.
    void pointerMoved();
    // A tap at point (design points) through the touch dispatcher.
    void tapAt(Vec2 point);

    // Delivers what was queued: the end of a tap that is down, the events in
    // order, then the start of the next queued tap.
    void dispatchPending();
    // Drops queued events and taps (the director does while a scene fade runs).
    void discardPending();
    bool hasPending() const { return !queue_.empty() || tapDown_ || !taps_.empty(); }

    // Whether a key is held now (as queued so far).
    bool isHeld(Key key) const { return held_.count(key) > 0; }
    // The handler that used the last event any handler used (0 before the
    // first): a service such as the focus ring stands down once a screen's
    // own keys are in use.
    HandlerId lastTaker() const { return lastTaker_; }

  private:
    struct Entry {
        HandlerId id = 0;
        RefPtr<Node> owner;
        int priority = 0;
        bool removed = false;
        Handler handler;
    };

    void queue(ControlEvent event);
    void deliver(const ControlEvent& event);
    bool isBackControl(const ControlEvent& event) const;

    TouchDispatcher& touches_;
    NullInputBackend nullBackend_;
    InputBackend* backend_ = &nullBackend_;
    std::vector<std::shared_ptr<Entry>> handlers_; // sorted: priority, newest first
    std::vector<ControlEvent> queue_;
    std::set<Key> held_;
    // The stick's pushed direction per axis (-1, 0, 1), left stick x and y.
    std::array<int, 2> stickPushed_{};
    std::deque<Vec2> taps_;
    bool tapDown_ = false;
    Vec2 tapPoint_;
    HandlerId nextId_ = 1;
    HandlerId lastTaker_ = 0;
};

} // namespace grove
