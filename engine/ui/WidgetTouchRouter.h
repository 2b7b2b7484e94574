#pragma once
// WidgetTouchRouter: the one targeted touch handler of a widget tree. While
// active it is registered with the director's touch dispatcher for an owner
// node (a WidgetLayer, or a root widget) and hands each finger to the widget
// that takes it, asking the target's widget ancestors first (see Widget).
// Widgets stay alive while a finger is on them; a widget that leaves the
// stage mid-touch gets nothing more.

#include "engine/core/Ref.h"
#include "engine/core/Touch.h"

#include <vector>

namespace grove {

class Node;
class Widget;

class WidgetTouchRouter {
  public:
    // root: the subtree searched for targets (usually the owner itself).
    WidgetTouchRouter(Node* owner, Node* root);
    ~WidgetTouchRouter();
    WidgetTouchRouter(const WidgetTouchRouter&) = delete;
    WidgetTouchRouter& operator=(const WidgetTouchRouter&) = delete;

    // Registers with the current director's dispatcher (no-op without one or
    // when already registered) / unregisters, cancelling fingers in progress.
    void activate(int priority);
    void deactivate();
    bool isActive() const { return handlerId_ != 0; }

  private:
    struct Session {
        int touchId = 0;
        RefPtr<Widget> target;
        std::vector<RefPtr<Widget>> ancestors; // nearest first
    };
    bool began(Touch& touch);
    void moved(Touch& touch);
    void ended(Touch& touch, bool cancelled);
    Session* session(int touchId);
    void dropSession(int touchId);

    Node* owner_;
    Node* root_;
    int handlerId_ = 0;
    std::vector<Session> sessions_;
};

} // namespace grove
