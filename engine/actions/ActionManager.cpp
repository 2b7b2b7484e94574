/*
 * Keeps one entry per node that has actions, in a vector that fixes the running order, with a hash
 * map from node to entry for lookups. Removal empties an action's slot but shifts nothing;
 * compact() later erases empty slots and entries and lets go of their nodes. While update() walks
 * the lists, the removal methods leave compaction to it, so its indexes stay valid when callbacks
 * start or stop actions.
 */
#include "engine/actions/ActionManager.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"

#include <algorithm>

namespace grove {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
    compact();
}

ActionManager::Entry* ActionManager::entryFor(const Node* target) const {
    auto it = index_.find(target);
    return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return;
    // Any current target refuses the action, even when it is this same node.
    if (action->getTarget()) {
        logWarning("action already running on another node; start a new one instead");
        return;
    }
    // Held past startWithTarget(), so the action survives being removed while it starts.
    RefPtr<Action> hold(action);
    Entry* e = entryFor(target);
    if (!e) {
        entries_.push_back(std::make_unique<Entry>());
        // Entries live on the heap, so the raw pointers kept in index_ and used by update() stay
        // valid when entries_ grows.
        e = entries_.back().get();
        e->target = target;
        index_[target] = e;
    }
    // The action is listed and counted before it starts, so a call back into the manager from
    // startWithTarget() already finds it.
    e->actions.push_back(hold);
    ++e->live;
    action->startWithTarget(target);
}

void ActionManager::removeAt(Entry& e, size_t i) {
    // The slot is emptied and live lowered before stop(), so a nested removal from stop() cannot
    // find the action and count it down twice.
    RefPtr<Action> a = std::move(e.actions[i]);
    e.actions[i] = nullptr;
    --e.live;
    needsCompact_ = true;
    if (a && a->getTarget()) a->stop();
    // a is released here; the target stays held by the entry until compact().
}

void ActionManager::removeAction(Action* action) {
    if (!action || !action->getTarget()) return;
    if (Entry* e = entryFor(action->getTarget())) {
        for (size_t i = 0; i < e->actions.size(); ++i)
            if (e->actions[i].get() == action) {
                removeAt(*e, i);
                break;
            }
    }
    if (!inUpdate_) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Entry* e = entryFor(target)) {
        for (size_t i = 0; i < e->actions.size(); ++i)
            if (e->actions[i] && e->actions[i]->getTag() == tag) {
                removeAt(*e, i);
                break;
            }
    }
    if (!inUpdate_) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (Entry* e = entryFor(target)) {
        // The size is read on each pass, so an action added to this target by a stop() callback is
        // removed too.
        for (size_t i = 0; i < e->actions.size(); ++i)
            if (e->actions[i]) removeAt(*e, i);
    }
    if (!inUpdate_) compact();
}

void ActionManager::removeAllActions() {
    for (size_t k = 0; k < entries_.size(); ++k) {
        Entry& e = *entries_[k];
        for (size_t i = 0; i < e.actions.size(); ++i)
            if (e.actions[i]) removeAt(e, i);
    }
    if (!inUpdate_) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (Entry* e = entryFor(target))
        for (auto& a : e->actions)
            if (a && a->getTag() == tag) return a.get();
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* e = entryFor(target);
    // live counts filled slots, so it is right even before compaction.
    return e ? e->live : 0;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (auto& e : entries_)
        n += e->live;
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    if (target) target->actionsPaused_ = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (target) target->actionsPaused_ = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    return target && target->actionsPaused_;
}

bool ActionManager::hasRunnableActions() const {
    for (const auto& e : entries_) {
        const Node* node = e->target.get();
        if (e->live > 0 && node && node->isRunning() && !node->actionsPaused_) return true;
    }
    return false;
}

void ActionManager::update(float dtSec) {
    inUpdate_ = true;
    // Entries added by callbacks fall beyond this count and wait for the next frame.
    const size_t targetCount = entries_.size();
    for (size_t k = 0; k < targetCount; ++k) {
        Entry* e = entries_[k].get();
        Node* node = e->target.get();
        if (e->live == 0 || !node->isRunning() || node->actionsPaused_) continue;
        // Fixed for the same reason: if the first of two actions starts a third, count stays 2 and
        // the third is not stepped now.
        const size_t count = e->actions.size();
        for (size_t i = 0; i < count; ++i) {
            Action* a = e->actions[i].get();
            if (!a) continue;
            // A callback inside step may stop this very action.
            RefPtr<Action> hold(a);
            a->step(dtSec);
            // The step may have emptied this slot already; without the comparison removeAt() would
            // lower live a second time.
            if (i < e->actions.size() && e->actions[i].get() == a && a->isDone()) removeAt(*e, i);
            // A step can take the node off stage or pause it, and its remaining actions must then
            // wait.
            if (!node->isRunning() || node->actionsPaused_) break;
        }
    }
    inUpdate_ = false;
    compact();
}

void ActionManager::compact() {
    if (!needsCompact_) return;
    // Cleared first, so a removal made while targets are being released can request compaction
    // again.
    needsCompact_ = false;
    // Drop empty slots and entries, then release the targets last: freeing a
    // node may run destructors that call back in here.
    std::vector<RefPtr<Node>> released;
    for (auto& e : entries_) {
        auto& v = e->actions;
        v.erase(std::remove_if(v.begin(), v.end(), [](const RefPtr<Action>& a) { return !a; }),
                v.end());
        if (v.empty()) {
            // The map key comes from the target, so it is erased before the target is moved out.
            // The null left behind marks the entry for the erase below.
            index_.erase(e->target.get());
            released.push_back(std::move(e->target));
        }
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const std::unique_ptr<Entry>& e) { return !e->target; }),
                   entries_.end());
    // Both containers are consistent by now, so a node destructor may re-enter the manager.
    released.clear();
}

} // namespace grove
