/*
 * Follows each finger as a session: the touch's start finds a target widget and records its widget
 * ancestors, and later events are matched to that session by touch id. Moves and endings go to the
 * ancestors first, and an ancestor that claims a move becomes the session's new target. Callbacks
 * may change the session list while an event is being delivered, so the handlers work from copied
 * references and look sessions up again before changing them.
 */
#include "engine/ui/WidgetTouchRouter.h"

#include "engine/core/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/ui/Widget.h"

namespace grove {

WidgetTouchRouter::WidgetTouchRouter(Node* owner, Node* root) : owner_(owner), root_(root) {}

WidgetTouchRouter::~WidgetTouchRouter() {
    deactivate();
}

void WidgetTouchRouter::activate(int priority) {
    Director* d = Director::getInstance();
    if (!d || handlerId_) return;
    // The four callbacks capture this, so the handler must not outlive the router; the destructor
    // calls deactivate for that reason.
    TouchHandler h;
    h.began = [this](Touch& t) { return began(t); };
    h.moved = [this](Touch& t) { moved(t); };
    h.ended = [this](Touch& t) { ended(t, false); };
    h.cancelled = [this](Touch& t) { ended(t, true); };
    handlerId_ = d->getTouchDispatcher()->addTargetedHandler(owner_, priority, true, std::move(h));
}

void WidgetTouchRouter::deactivate() {
    if (!handlerId_) return;
    if (Director* d = Director::getInstance()) d->getTouchDispatcher()->removeHandler(handlerId_);
    handlerId_ = 0;
    // Fingers still down are over for their widgets.
    std::vector<Session> open;
    // Emptied before any callback runs, so a widget that reacts to the cancel finds no open
    // session, and the loop walks a vector that callbacks cannot reach.
    open.swap(sessions_);
    for (Session& s : open) {
        Touch t;
        t.id = s.touchId;
        if (s.target) s.target->onTouchCancelled(t);
    }
}

WidgetTouchRouter::Session* WidgetTouchRouter::session(int touchId) {
    for (Session& s : sessions_)
        if (s.touchId == touchId) return &s;
    return nullptr;
}

void WidgetTouchRouter::dropSession(int touchId) {
    for (size_t i = 0; i < sessions_.size(); ++i)
        if (sessions_[i].touchId == touchId) {
            sessions_.erase(sessions_.begin() + static_cast<long>(i));
            return;
        }
}

bool WidgetTouchRouter::began(Touch& touch) {
    // A hidden ancestor hides the whole tree.
    for (Node* p = root_->getParent(); p; p = p->getParent())
        if (!p->isVisible()) return false;
    Widget* target = Widget::findTouchTarget(root_, touch.location);
    if (!target) return false;
    Session s;
    s.touchId = touch.id;
    s.target = target;
    for (Node* p = target->getParent(); p; p = p->getParent()) {
        if (auto* w = dynamic_cast<Widget*>(p)) s.ancestors.emplace_back(w);
        if (p == root_) break;
    }
    if (!target->onTouchBegan(touch)) return false;
    // Then its ancestors: a page view notes where a drag on its page started.
    for (auto& a : s.ancestors)
        if (a->isRunning()) a->interceptTouchEvent(TouchEventType::Began, target, touch);
    // If an id comes back while an old session still carries it, the old one goes first, which
    // keeps session() from finding the stale entry.
    dropSession(touch.id);
    sessions_.push_back(std::move(s));
    return true;
}

void WidgetTouchRouter::moved(Touch& touch) {
    Session* s = session(touch.id);
    if (!s) return;
    // Copies: a callback may end this session or add others.
    RefPtr<Widget> target = s->target;
    std::vector<RefPtr<Widget>> ancestors = s->ancestors;
    // The list is nearest first, so walking it backwards asks the outermost ancestor before the
    // ones closer to the target.
    for (size_t i = ancestors.size(); i > 0; --i) {
        Widget* a = ancestors[i - 1].get();
        if (!a->isRunning()) continue;
        if (a->interceptTouchEvent(TouchEventType::Moved, target.get(), touch)) {
            if (target->isRunning()) target->onTouchCancelled(touch);
            // The cancel callback may have ended the session, hence the second lookup. Only
            // ancestors outside the new target stay: with {A, B, C} and B claiming the touch, i is
            // 2 and {C} remains.
            if (Session* again = session(touch.id)) {
                again->target = a;
                again->ancestors.assign(ancestors.begin() + static_cast<long>(i), ancestors.end());
            }
            return;
        }
    }
    if (target->isRunning()) target->onTouchMoved(touch);
}

void WidgetTouchRouter::ended(Touch& touch, bool cancelled) {
    Session* s = session(touch.id);
    if (!s) return;
    RefPtr<Widget> target = s->target;
    std::vector<RefPtr<Widget>> ancestors = s->ancestors;
    // Removed before the callbacks, so one that deactivates the router does not get this finger
    // cancelled a second time.
    dropSession(touch.id);
    const TouchEventType type = cancelled ? TouchEventType::Canceled : TouchEventType::Ended;
    for (size_t i = ancestors.size(); i > 0; --i)
        if (ancestors[i - 1]->isRunning())
            ancestors[i - 1]->interceptTouchEvent(type, target.get(), touch);
    if (!target->isRunning()) return;
    if (cancelled)
        target->onTouchCancelled(touch);
    else
        target->onTouchEnded(touch);
}

} // namespace grove
