#include "engine/core/Scheduler.h"

#include "engine/core/Node.h"

#include <algorithm>
#include <limits>

namespace grove {

namespace {
// Frame times are floats summed in doubles; without some slack, sixty steps of
// 1/60 can fall a hair short of 1 and a timer would fire a frame late.
constexpr double kSlackSec = 1e-6;
} // namespace

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    // Release targets only after the lists are empty, in case a node's
    // destructor reaches back into the scheduler.
    std::vector<Timer> old;
    old.swap(timers_);
    std::vector<Timer> oldAdded;
    oldAdded.swap(added_);
}

Scheduler::Timer* Scheduler::find(const Node* target, const std::string& key) {
    for (auto& t : timers_)
        if (!t.dead && t.target.get() == target && t.key == key) return &t;
    for (auto& t : added_)
        if (!t.dead && t.target.get() == target && t.key == key) return &t;
    return nullptr;
}

const Scheduler::Timer* Scheduler::find(const Node* target, const std::string& key) const {
    return const_cast<Scheduler*>(this)->find(target, key);
}

void Scheduler::add(Node* target, const std::string& key, TimerFn fn, float sec, bool once) {
    if (!fn) return;
    if (Timer* old = find(target, key)) {
        if (!inUpdate_) {
            old->fn = std::move(fn);
            old->intervalSec = std::max(0.0f, sec);
            old->elapsedSec = 0;
            old->once = once;
            return;
        }
        // The old function may be running right now: retire it instead.
        old->dead = true;
        needsCompact_ = true;
    }
    Timer t;
    t.target = target;
    t.key = key;
    t.fn = std::move(fn);
    t.intervalSec = std::max(0.0f, sec);
    t.once = once;
    (inUpdate_ ? added_ : timers_).push_back(std::move(t));
}

void Scheduler::schedule(Node* target, const std::string& key, TimerFn fn, float intervalSec) {
    add(target, key, std::move(fn), intervalSec, false);
}

void Scheduler::scheduleOnce(Node* target, const std::string& key, TimerFn fn, float delaySec) {
    add(target, key, std::move(fn), delaySec, true);
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    if (Timer* t = find(target, key)) {
        t->dead = true;
        needsCompact_ = true;
    }
    if (!inUpdate_) compact();
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    for (auto* list : {&timers_, &added_})
        for (auto& t : *list)
            if (t.target.get() == target) {
                t.dead = true;
                needsCompact_ = true;
            }
    if (!inUpdate_) compact();
}

void Scheduler::unscheduleAll() {
    for (auto* list : {&timers_, &added_})
        for (auto& t : *list)
            t.dead = true;
    needsCompact_ = true;
    if (!inUpdate_) compact();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return find(target, key) != nullptr;
}

size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (auto* list : {&timers_, &added_})
        for (auto& t : *list)
            n += t.dead ? 0 : 1;
    return n;
}

void Scheduler::pauseTarget(Node* target) {
    if (target) target->timersPaused_ = true;
}

void Scheduler::resumeTarget(Node* target) {
    if (target) target->timersPaused_ = false;
}

bool Scheduler::isTargetPaused(const Node* target) const {
    return target && target->timersPaused_;
}

bool Scheduler::runnable(const Timer& t) {
    if (t.dead) return false;
    const Node* n = t.target.get();
    return !n || (n->isRunning() && !n->timersPaused_);
}

double Scheduler::secondsUntilNextTimer() const {
    double next = std::numeric_limits<double>::infinity();
    for (auto* list : {&timers_, &added_})
        for (const Timer& t : *list) {
            if (!runnable(t)) continue;
            next = std::min(next, std::max(0.0, t.intervalSec - t.elapsedSec - kSlackSec));
        }
    return next;
}

void Scheduler::update(float dtSec) {
    inUpdate_ = true;
    const size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        // Index, not reference: callbacks never grow timers_ during update
        // (new timers go to added_), but stay defensive about it.
        if (!runnable(timers_[i])) continue;
        Timer& t = timers_[i];
        t.elapsedSec += dtSec;
        if (t.once) {
            if (t.elapsedSec + kSlackSec >= t.intervalSec) {
                t.dead = true;
                needsCompact_ = true;
                // Keep target and function alive through the call even if
                // the callback cancels everything.
                RefPtr<Node> hold = t.target;
                TimerFn fn = std::move(t.fn);
                fn(static_cast<float>(t.intervalSec));
            }
            continue;
        }
        if (t.intervalSec <= 0) {
            t.elapsedSec = 0;
            RefPtr<Node> hold = t.target;
            t.fn(dtSec);
            continue;
        }
        while (t.elapsedSec + kSlackSec >= t.intervalSec) {
            t.elapsedSec -= t.intervalSec;
            RefPtr<Node> hold = t.target;
            timers_[i].fn(static_cast<float>(t.intervalSec));
            if (!runnable(timers_[i])) break;
        }
        if (t.elapsedSec < 0) t.elapsedSec = 0;
    }
    inUpdate_ = false;
    if (!added_.empty()) {
        for (auto& t : added_)
            timers_.push_back(std::move(t));
        added_.clear();
    }
    compact();
}

void Scheduler::compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    // Move dead timers out first, then let them go: releasing a target may
    // destroy a node whose destructor calls back in here.
    std::vector<Timer> graveyard;
    auto split = [&](std::vector<Timer>& list) {
        auto it =
            std::stable_partition(list.begin(), list.end(), [](const Timer& t) { return !t.dead; });
        std::move(it, list.end(), std::back_inserter(graveyard));
        list.erase(it, list.end());
    };
    split(timers_);
    split(added_);
    graveyard.clear();
}

} // namespace grove
