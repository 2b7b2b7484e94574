#include "engine/input/TouchDispatcher.h"

#include "engine/core/Node.h"

#include <algorithm>
#include <cmath>

namespace grove {

TouchDispatcher::TouchDispatcher() = default;

TouchDispatcher::~TouchDispatcher() {
    removeAllHandlers();
}

// Gives the entry its id and its place in the sorted list, which delivery relies on and never
// re-sorts. With priorities -1, 0, 0, 5 in the list, a new 0 lands at index 1, ahead of both older
// zeros.
TouchDispatcher::HandlerId TouchDispatcher::insert(std::shared_ptr<Entry> e) {
    e->id = nextId_++;
    // Before the first handler of equal or higher number: the newest of equal
    // priority is asked first.
    auto pos =
        std::find_if(handlers_.begin(), handlers_.end(),
                     [&](const std::shared_ptr<Entry>& h) { return h->priority >= e->priority; });
    // Read before the move below leaves e empty.
    HandlerId id = e->id;
    handlers_.insert(pos, std::move(e));
    return id;
}

TouchDispatcher::HandlerId TouchDispatcher::addTargetedHandler(Node* owner, int priority,
                                                               bool swallows,
                                                               TouchHandler callbacks) {
    auto e = std::make_shared<Entry>();
    e->kind = Kind::Targeted;
    e->owner = owner;
    e->priority = priority;
    e->swallows = swallows;
    e->targeted = std::move(callbacks);
    return insert(std::move(e));
}

TouchDispatcher::HandlerId
TouchDispatcher::addMultiTouchHandler(Node* owner, MultiTouchHandler callbacks, int priority) {
    auto e = std::make_shared<Entry>();
    e->kind = Kind::Multi;
    e->owner = owner;
    e->priority = priority;
    e->multi = std::move(callbacks);
    return insert(std::move(e));
}

TouchDispatcher::HandlerId TouchDispatcher::addBackKeyHandler(Node* owner,
                                                              std::function<void()> callback) {
    auto e = std::make_shared<Entry>();
    e->kind = Kind::BackKey;
    e->owner = owner;
    e->back = std::move(callback);
    return insert(std::move(e));
}

TouchDispatcher::HandlerId
TouchDispatcher::addBackKeyFilter(Node* owner, std::function<bool()> takes, int priority) {
    auto e = std::make_shared<Entry>();
    e->kind = Kind::BackKeyFilter;
    e->owner = owner;
    e->priority = priority;
    e->backFilter = std::move(takes);
    return insert(std::move(e));
}

TouchDispatcher::HandlerId
TouchDispatcher::addWheelHandler(Node* owner, std::function<void(float notches)> callback) {
    auto e = std::make_shared<Entry>();
    e->kind = Kind::Wheel;
    e->owner = owner;
    e->wheel = std::move(callback);
    return insert(std::move(e));
}

void TouchDispatcher::removeHandler(HandlerId id) {
    auto it = std::find_if(handlers_.begin(), handlers_.end(),
                           [&](const std::shared_ptr<Entry>& h) { return h->id == id; });
    if (it == handlers_.end()) return;
    auto hold = *it; // the owner may go with the entry; finish the erase first
    // A delivery in progress may still hold this entry in its snapshot; the flag makes it skip the
    // entry from now on.
    hold->removed = true;
    handlers_.erase(it);
}

void TouchDispatcher::removeHandlersOf(Node* owner) {
    // Keeps the entries alive until the list is consistent again. Releasing the last reference to
    // an owner in the middle of the erase could run code that comes back to this dispatcher.
    std::vector<std::shared_ptr<Entry>> gone;
    for (auto& h : handlers_)
        if (h->owner.get() == owner) {
            h->removed = true;
            gone.push_back(h);
        }
    if (gone.empty()) return;
    handlers_.erase(std::remove_if(handlers_.begin(), handlers_.end(),
                                   [](const std::shared_ptr<Entry>& h) { return h->removed; }),
                    handlers_.end());
}

void TouchDispatcher::removeAllHandlers() {
    // The list is emptied before any entry is released, so whatever runs on release finds no
    // handlers left.
    auto gone = std::move(handlers_);
    handlers_.clear();
    for (auto& h : gone)
        h->removed = true;
}

bool TouchDispatcher::hasHandlersOf(const Node* owner) const {
    return std::any_of(handlers_.begin(), handlers_.end(),
                       [&](const std::shared_ptr<Entry>& h) { return h->owner.get() == owner; });
}

std::vector<Node*> TouchDispatcher::targetedOwners() const {
    std::vector<Node*> owners;
    for (const auto& h : targetedInTouchOrder())
        owners.push_back(h->owner.get());
    return owners;
}

namespace {

// A node's place in its tree's drawing order: its root and the index of each
// node on the way down among its parent's children (which are kept in drawing
// order). Compared index by index, a later place is drawn above an earlier
// one, and a node inside another lies above it.
struct DrawPlace {
    const Node* root = nullptr;
    std::vector<size_t> path;
};

DrawPlace drawPlaceOf(const Node* node) {
    DrawPlace place;
    const Node* n = node;
    for (; n && n->getParent(); n = n->getParent()) {
        const auto& siblings = n->getParent()->getChildren();
        size_t i = 0;
        while (i < siblings.size() && siblings[i].get() != n)
            ++i;
        place.path.push_back(i);
    }
    place.root = n;
    std::reverse(place.path.begin(), place.path.end());
    return place;
}

} // namespace

std::vector<std::shared_ptr<TouchDispatcher::Entry>> TouchDispatcher::targetedInTouchOrder() const {
    struct Ranked {
        std::shared_ptr<Entry> entry;
        DrawPlace place;
        HandlerId rootNewest = 0; // the newest handler in the same tree
    };
    std::vector<Ranked> ranked;
    for (const auto& h : handlers_)
        if (h->kind == Kind::Targeted && !h->removed)
            ranked.push_back({h, drawPlaceOf(h->owner.get()), 0});
    for (Ranked& r : ranked)
        for (const Ranked& other : ranked)
            if (other.place.root == r.place.root)
                r.rootNewest = std::max(r.rootNewest, other.entry->id);
    std::sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.entry->priority != b.entry->priority) return a.entry->priority < b.entry->priority;
        if (a.rootNewest != b.rootNewest) return a.rootNewest > b.rootNewest;
        if (a.place.path != b.place.path) return a.place.path > b.place.path;
        return a.entry->id > b.entry->id;
    });
    std::vector<std::shared_ptr<Entry>> order;
    order.reserve(ranked.size());
    for (Ranked& r : ranked)
        order.push_back(std::move(r.entry));
    return order;
}

Vec2 TouchDispatcher::clampLocation(Vec2 location) {
    // Written so that NaN fails the first test and lands on the lower edge.
    const auto clamp = [](float v) {
        if (!(v >= -kTouchReach)) return -kTouchReach;
        return v > kTouchReach ? kTouchReach : v;
    };
    return {clamp(location.x), clamp(location.y)};
}

namespace {
std::vector<Touch> clamped(std::vector<Touch> touches) {
    for (Touch& t : touches) {
        t.location = TouchDispatcher::clampLocation(t.location);
        t.previousLocation = TouchDispatcher::clampLocation(t.previousLocation);
        t.startLocation = TouchDispatcher::clampLocation(t.startLocation);
    }
    return touches;
}
} // namespace

void TouchDispatcher::touchesBegan(std::vector<Touch> touches) {
    queue_.push_back({Phase::Began, clamped(std::move(touches))});
}
void TouchDispatcher::touchesMoved(std::vector<Touch> touches) {
    queue_.push_back({Phase::Moved, clamped(std::move(touches))});
}
void TouchDispatcher::touchesEnded(std::vector<Touch> touches) {
    queue_.push_back({Phase::Ended, clamped(std::move(touches))});
}
void TouchDispatcher::touchesCancelled(std::vector<Touch> touches) {
    queue_.push_back({Phase::Cancelled, clamped(std::move(touches))});
}
void TouchDispatcher::backKey() {
    queue_.push_back({Phase::Back, {}});
}
void TouchDispatcher::mouseWheel(float notches) {
    if (!std::isfinite(notches) || notches == 0) return;
    queue_.push_back({Phase::Wheel, {}, notches});
}

void TouchDispatcher::dispatchPending() {
    // Handlers may queue more input while we deliver; that waits for the
    // next frame.
    std::vector<Event> events;
    // Swapping leaves queue_ empty, so callbacks can append to it without invalidating the loop
    // below.
    events.swap(queue_);
    for (auto& ev : events)
        deliver(ev);
}

// Drops input without calling any cancelled callback. With the finger table cleared, later moves
// or ends of a finger still held down are ignored until it begins again.
void TouchDispatcher::discardPending() {
    queue_.clear();
    fingers_.clear();
    for (auto& h : handlers_)
        h->claimed.clear();
}

TouchDispatcher::Finger* TouchDispatcher::finger(int id) {
    for (auto& f : fingers_)
        if (f.id == id) return &f;
    return nullptr;
}

void TouchDispatcher::deliver(Event& ev) {
    if (ev.phase == Phase::Wheel) {
        auto snapshot = handlers_;
        for (auto& h : snapshot)
            if (!h->removed && h->kind == Kind::Wheel && h->wheel) h->wheel(ev.notches);
        return;
    }
    if (ev.phase != Phase::Back) {
        deliverTouches(ev.phase, ev.touches);
        return;
    }
    auto snapshot = handlers_;
    for (auto& h : snapshot)
        if (!h->removed && h->kind == Kind::BackKeyFilter && h->backFilter && h->backFilter())
            return;
    for (auto& h : snapshot)
        if (!h->removed && h->kind == Kind::BackKey && h->back) h->back();
}

void TouchDispatcher::deliverTouches(Phase phase, std::vector<Touch>& touches) {
    std::vector<Touch> valid;
    for (Touch t : touches) {
        if (phase == Phase::Began) {
            // A finger that goes down again without lifting starts afresh.
            for (auto& h : handlers_)
                std::erase(h->claimed, t.id);
            if (Finger* f = finger(t.id))
                *f = {t.id, t.location, t.location};
            else
                fingers_.push_back({t.id, t.location, t.location});
            t.startLocation = t.previousLocation = t.location;
        } else {
            Finger* f = finger(t.id);
            if (!f) continue;
            t.startLocation = f->start;
            t.previousLocation = f->last;
            f->last = t.location;
        }
        valid.push_back(t);
    }
    if (valid.empty()) return;

    auto snapshot = handlers_;
    const auto targeted = targetedInTouchOrder();
    std::vector<Touch> rest;
    for (Touch& t : valid) {
        bool swallowed = false;
        for (auto& h : targeted) {
            if (h->removed) continue;
            if (phase == Phase::Began) {
                bool claimed = h->targeted.began && h->targeted.began(t);
                if (!claimed || h->removed) continue;
                h->claimed.push_back(t.id);
            } else {
                auto it = std::find(h->claimed.begin(), h->claimed.end(), t.id);
                if (it == h->claimed.end()) continue;
                if (phase != Phase::Moved) h->claimed.erase(it);
                auto& fn = phase == Phase::Moved   ? h->targeted.moved
                           : phase == Phase::Ended ? h->targeted.ended
                                                   : h->targeted.cancelled;
                if (fn) fn(t);
            }
            if (h->swallows) {
                swallowed = true;
                break;
            }
        }
        if (!swallowed) rest.push_back(t);
    }
    if (!rest.empty()) {
        for (auto& h : snapshot) {
            if (h->removed || h->kind != Kind::Multi) continue;
            auto& fn = phase == Phase::Began   ? h->multi.began
                       : phase == Phase::Moved ? h->multi.moved
                       : phase == Phase::Ended ? h->multi.ended
                                               : h->multi.cancelled;
            if (fn) fn(rest);
        }
    }
    if (phase == Phase::Ended || phase == Phase::Cancelled)
        for (const Touch& t : valid)
            std::erase_if(fingers_, [&](const Finger& f) { return f.id == t.id; });
}

} // namespace grove
