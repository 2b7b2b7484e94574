#pragma once
// TouchDispatcher: hands touches and the back key to whoever registered.
//
// Order: targeted handlers are asked first, lowest priority number first;
// among equal priorities the one whose owner is drawn on top is asked first,
// as a player sees it: the owners' places in the node tree's drawing order,
// top-most first, where a node inside another counts as above it (a dialog's
// own menu is asked before the dialog, and both before what lies under the
// dialog). The order is taken afresh for every touch event, so a dialog opened
// later underneath another never takes its taps. Owners in separate trees go
// tree by tree, the tree with the newest handler first; two handlers of one
// owner go newest first.
//
// A handler that claims a touch (began returns true) gets that touch's moved
// and ended; if it swallows, the touch is hidden from every later handler.
// Touches nobody swallowed go, as one set per event, to the multi-touch
// handlers (lowest priority number first, newest first among equals; none can
// swallow). The back key goes to every back-key handler, most recent first,
// unless a back-key filter takes it first: filters are asked before any
// handler, lowest priority number first and among equal priorities most
// recent first, and one that answers true hides the key from the rest
// (something modal over the whole game, such as a platform service's own
// screen). The mouse wheel goes to every wheel handler, most recent first, in
// notches turned (positive away from the player, as SDL counts them); a screen
// that pages by it looks for a dialog over it itself.
//
// Nodes register when they enter the stage and unregister when they leave
// (Layer does this itself); a registered owner is held until it unregisters.
// Handlers may register or unregister from inside any callback: removed ones
// are not called again, new ones are asked from the next event on.
//
// Input from runners is queued (touchesBegan/Moved/Ended/Cancelled, backKey)
// and delivered by dispatchPending(), which the director calls at the start of
// each frame step. The dispatcher fills each touch's previousLocation and
// startLocation from the finger's history; moved/ended of a finger that is not
// down are dropped. Locations are brought within kTouchReach points of the
// origin on each axis as they are queued (a NaN becomes -kTouchReach), so a
// touch far off the screen still misses everything and no handler's
// arithmetic on it can overflow.

#include "engine/core/Ref.h"
#include "engine/core/Touch.h"

#include <functional>
#include <memory>
#include <vector>

namespace grove {

class Node;

// Callbacks of one targeted handler; any may be empty (an empty began never
// claims).
struct TouchHandler {
    std::function<bool(Touch&)> began;
    std::function<void(Touch&)> moved;
    std::function<void(Touch&)> ended;
    std::function<void(Touch&)> cancelled;
};

// Callbacks of a multi-touch handler, each handed the touches of one event.
struct MultiTouchHandler {
    std::function<void(const std::vector<Touch>&)> began;
    std::function<void(const std::vector<Touch>&)> moved;
    std::function<void(const std::vector<Touch>&)> ended;
    std::function<void(const std::vector<Touch>&)> cancelled;
};

class TouchDispatcher {
  public:
    using HandlerId = int;

    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // --- registration (ids are never reused; 0 is never an id) ---------------
    HandlerId addTargetedHandler(Node* owner, int priority, bool swallows, TouchHandler callbacks);
    HandlerId addMultiTouchHandler(Node* owner, MultiTouchHandler callbacks, int priority = 0);
    HandlerId addBackKeyHandler(Node* owner, std::function<void()> callback);
    // takes answers true when it used the key; no handler then hears it.
    HandlerId addBackKeyFilter(Node* owner, std::function<bool()> takes, int priority = 0);
    // notches: the wheel turned, positive away from the player.
    HandlerId addWheelHandler(Node* owner, std::function<void(float notches)> callback);
    void removeHandler(HandlerId id);
    // Every handler of any kind that owner registered.
    void removeHandlersOf(Node* owner);
    void removeAllHandlers();
    bool hasHandlersOf(const Node* owner) const;
    // Owners of the targeted handlers in the order a touch asks them now (the
    // harness's list of reachable buttons walks them).
    std::vector<Node*> targetedOwners() const;

    // Far beyond any screen, yet the square of twice it still fits an int.
    static constexpr float kTouchReach = 10000;
    // A location brought within kTouchReach on each axis.
    static Vec2 clampLocation(Vec2 location);

    // --- input from runners (queued) ---------------------------------------------
    void touchesBegan(std::vector<Touch> touches);
    void touchesMoved(std::vector<Touch> touches);
    void touchesEnded(std::vector<Touch> touches);
    void touchesCancelled(std::vector<Touch> touches);
    void backKey();
    // The mouse wheel turned by notches (positive away from the player).
    void mouseWheel(float notches);

    // Delivers everything queued, in order.
    void dispatchPending();
    // Drops queued input (the director does while a scene fade runs) and
    // forgets fingers that were down.
    void discardPending();
    bool hasPending() const { return !queue_.empty(); }
    // Fingers currently down.
    size_t activeTouchCount() const { return fingers_.size(); }

  private:
    enum class Kind { Targeted, Multi, BackKey, BackKeyFilter, Wheel };
    enum class Phase { Began, Moved, Ended, Cancelled, Back, Wheel };
    struct Entry {
        HandlerId id = 0;
        Kind kind = Kind::Targeted;
        RefPtr<Node> owner;
        int priority = 0;
        bool swallows = false;
        bool removed = false;
        TouchHandler targeted;
        MultiTouchHandler multi;
        std::function<void()> back;
        std::function<bool()> backFilter;
        std::function<void(float)> wheel;
        std::vector<int> claimed; // finger ids this handler claimed
    };
    struct Event {
        Phase phase;
        std::vector<Touch> touches;
        float notches = 0; // Wheel
    };
    struct Finger {
        int id;
        Vec2 start;
        Vec2 last;
    };

    HandlerId insert(std::shared_ptr<Entry> e);
    // The targeted handlers in the order a touch asks them now.
    std::vector<std::shared_ptr<Entry>> targetedInTouchOrder() const;
    void deliver(Event& ev);
    void deliverTouches(Phase phase, std::vector<Touch>& touches);
    void markRemoved(const std::shared_ptr<Entry>& e);
    Finger* finger(int id);

    std::vector<std::shared_ptr<Entry>> handlers_; // sorted: priority, newest first
    std::vector<Event> queue_;
    std::vector<Finger> fingers_;
    HandlerId nextId_ = 1;
};

} // namespace grove
