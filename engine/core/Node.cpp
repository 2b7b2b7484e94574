/*
 * Keeps the scene tree in order, moves nodes on and off the stage, and draws them. Entry, exit and
 * clean-up spread down the tree, while world transforms are multiplied up through the parents.
 * Sorting is lazy: adding or reordering a child sets childrenDirty_, and getChildren,
 * getChildByTag and visit sort before they read. Actions and timers are passed on to the
 * director's managers, and changes to the picture go through markChanged so that caches above hear
 * of them.
 */
#include "engine/core/Node.h"

#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Touch.h"
#include "engine/render/ChildCache.h"

#include <algorithm>
#include <cmath>

namespace grove {

namespace {
// Arrival numbers keep equal z-orders in the order children came.
unsigned nextArrival = 0;

Scheduler* scheduler() {
    Director* d = Director::getInstance();
    return d ? d->getScheduler() : nullptr;
}

ActionManager* actionManager() {
    Director* d = Director::getInstance();
    return d ? d->getActionManager() : nullptr;
}

const std::string kUpdateKey = "grove.update";
} // namespace

RefPtr<Node> Node::create() {
    return makeRef<Node>();
}

Node::Node() {
    static uint64_t made = 0;
    creationOrder_ = ++made;
}

Node::~Node() {
    // A child that someone else still holds outlives this node, so its back pointer must not be
    // left dangling.
    for (auto& c : children_)
        c->parent_ = nullptr;
    // Without this, markChanged would go on walking ancestors for a cache that no longer exists.
    if (cache_) --cachingNodes_;
}

// --- tree -------------------------------------------------------------------

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child || child == this) return;
    if (child->parent_) {
        logWarning("addChild: node already has a parent; remove it first");
        return;
    }
    child->parent_ = this;
    child->zOrder_ = zOrder;
    child->arrival_ = nextArrival++;
    if (tag != -1) child->tag_ = tag;
    children_.push_back(RefPtr<Node>(child));
    childrenDirty_ = true;
    // Comes after parent_ and zOrder_ are set, since staleAncestorCaches climbs by the first and
    // compares the second.
    child->markChanged();
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

Node* Node::getChildByTag(int tag) const {
    sortChildrenIfNeeded();
    for (auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

const std::vector<RefPtr<Node>>& Node::getChildren() const {
    sortChildrenIfNeeded();
    return children_;
}

void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    childrenDirty_ = false;
    std::stable_sort(children_.begin(), children_.end(),
                     [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
                         if (a->zOrder_ != b->zOrder_) return a->zOrder_ < b->zOrder_;
                         return a->arrival_ < b->arrival_;
                     });
}

void Node::detachChild(size_t index, bool cleanup) {
    // Erasing the list's entry may drop the last other reference, and the child is still used
    // after that.
    RefPtr<Node> child = children_[index];
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // onExit/cleanup may have changed the list; find the child again.
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const RefPtr<Node>& c) { return c.get() == child.get(); });
    if (it != children_.end()) children_.erase(it);
    // Told while still attached, so a cache above it learns it has gone.
    child->markChanged();
    child->parent_ = nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty())
        detachChild(children_.size() - 1, cleanup);
}

void Node::removeFromParent(bool cleanup) {
    // If the parent held the last reference, this node is deleted before the call returns, so a
    // caller that goes on using it must hold its own.
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this) return;
    // Marked at both places: it may move into or out of a cached range.
    child->markChanged();
    child->zOrder_ = zOrder;
    // Renewed even when the z-order stays the same, so reordering to the current value still moves
    // the child behind its equals in the list.
    child->arrival_ = nextArrival++;
    childrenDirty_ = true;
    child->markChanged();
}

void Node::setLocalZOrder(int z) {
    if (parent_)
        parent_->reorderChild(this, z);
    else
        changeTo(zOrder_, z);
}

// --- transform ----------------------------------------------------------------

Affine Node::getNodeToParentTransform() const {
    // translate(position) * rotate * scale * translate(-anchor in points)
    float rad = rotation_ * 3.14159265358979f / 180.0f;
    float cs = std::cos(rad), sn = std::sin(rad);
    // At 90 degrees and scale 1 this gives a = 0, b = -1, c = 1, d = 0, so the point (1, 0) turns
    // to (0, -1), from right to down.
    Affine m;
    // Clockwise on screen with y up.
    m.a = cs * scaleX_;
    m.b = -sn * scaleX_;
    m.c = sn * scaleY_;
    m.d = cs * scaleY_;
    float ax = anchor_.x * contentSize_.width, ay = anchor_.y * contentSize_.height;
    // Puts the anchor at position_. Size 100 by 40, anchor (0.5, 0.5), scale 2, no rotation and
    // position (200, 100) give tx = 200 - 2 * 50 = 100 and ty = 100 - 2 * 20 = 60, so the centre
    // (50, 20) maps to (200, 100).
    m.tx = position_.x - (m.a * ax + m.c * ay);
    m.ty = position_.y - (m.b * ax + m.d * ay);
    return m;
}

Affine Node::getNodeToWorldTransform() const {
    Affine m = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_)
        m = p->getNodeToParentTransform() * m;
    return m;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return getNodeToWorldTransform().inverse().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertTouchToNodeSpace(const Touch& touch) const {
    return convertToNodeSpace(touch.location);
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyRect({0, 0, contentSize_.width, contentSize_.height});
}

// --- stage --------------------------------------------------------------------

void Node::onEnter() {
    // Set before the loop so that addChild enters a child added meanwhile, which the snapshot
    // lacks. The tests below skip a child that has left, or one removed and added back that has
    // already entered.
    running_ = true;
    // A snapshot: a child's onEnter may add or remove its siblings.
    auto snapshot = children_;
    for (auto& c : snapshot)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onExit() {
    // Cleared first, so a child added during the walk is not entered on a node that is leaving.
    running_ = false;
    auto snapshot = children_;
    for (auto& c : snapshot)
        if (c->parent_ == this && c->running_) c->onExit();
}

void Node::onEnterTransitionDidFinish() {
    auto snapshot = children_;
    for (auto& c : snapshot)
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    // The copy holds references, so each child stays alive and is cleaned up even if another's
    // clean-up removes it from the tree.
    auto snapshot = children_;
    for (auto& c : snapshot)
        c->cleanup();
}

// --- actions ------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    if (ActionManager* am = actionManager())
        am->addAction(action, this);
    else
        logOnce("grove.noDirector.action", "runAction without a director: action ignored");
    return action;
}

void Node::stopAllActions() {
    if (ActionManager* am = actionManager()) am->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (ActionManager* am = actionManager())
        if (action && action->getTarget() == this) am->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (ActionManager* am = actionManager()) am->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    ActionManager* am = actionManager();
    return am ? am->getActionByTag(tag, this) : nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    ActionManager* am = actionManager();
    return am ? am->getNumberOfRunningActionsInTarget(this) : 0;
}

// --- timers -------------------------------------------------------------------

void Node::schedule(TimerFn fn, float intervalSec, const std::string& key) {
    if (Scheduler* s = scheduler())
        s->schedule(this, key, std::move(fn), intervalSec);
    else
        logOnce("grove.noDirector.timer", "schedule without a director: timer ignored");
}

void Node::scheduleOnce(TimerFn fn, float delaySec, const std::string& key) {
    if (Scheduler* s = scheduler())
        s->scheduleOnce(this, key, std::move(fn), delaySec);
    else
        logOnce("grove.noDirector.timer", "schedule without a director: timer ignored");
}

bool Node::isScheduled(const std::string& key) const {
    Scheduler* s = scheduler();
    return s && s->isScheduled(this, key);
}

void Node::unschedule(const std::string& key) {
    if (Scheduler* s = scheduler()) s->unschedule(this, key);
}

void Node::unscheduleAllCallbacks() {
    if (Scheduler* s = scheduler()) s->unscheduleAllForTarget(this);
}

void Node::scheduleUpdate() {
    // The raw this stays valid because the timer holds a reference to its target, which also keeps
    // the node alive until the timer is unscheduled. The fixed key makes a second call replace the
    // first.
    schedule([this](float dt) { update(dt); }, 0, kUpdateKey);
}

void Node::unscheduleUpdate() {
    unschedule(kUpdateKey);
}

void Node::update(float) {}

void Node::pause() {
    timersPaused_ = true;
    actionsPaused_ = true;
}

void Node::resume() {
    timersPaused_ = false;
    actionsPaused_ = false;
}

// --- drawing ------------------------------------------------------------------

void Node::visit(Renderer& renderer, const Affine& parentToWorld, uint8_t parentOpacity) {
    if (!visible_) return;
    Affine world = parentToWorld * getNodeToParentTransform();
    // Adding 127 rounds to nearest: opacity 100 under 150 gives 15127 / 255 = 59, where plain
    // division would give 58. 255 under 255 stays 255.
    uint8_t displayed = static_cast<uint8_t>((opacity_ * parentOpacity + 127) / 255);
    // Without cascading the children start again from 255, so they still show under a node of
    // opacity 0.
    uint8_t passDown = cascadeOpacity_ ? displayed : 255;
    sortChildrenIfNeeded();
    size_t i = 0;
    // Drawing resumes at the returned index, so the children before it are not drawn a second
    // time. The list must already be sorted here.
    if (cache_) i = cache_->visitBelow(children_, renderer, world, passDown);
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i)
        children_[i]->visit(renderer, world, passDown);
    draw(renderer, world, displayed);
    for (; i < children_.size(); ++i)
        children_[i]->visit(renderer, world, passDown);
}

void Node::draw(Renderer&, const Affine&, uint8_t) {}

void Node::cacheChildrenBelow(int zOrder) {
    // Counted once per node: calling again replaces the cache without another increment, to match
    // the single decrement in stopCachingChildren or the destructor.
    if (!cache_) ++cachingNodes_;
    cache_ = std::make_unique<ChildCache>(std::min(zOrder, 0));
}

void Node::stopCachingChildren() {
    if (!cache_) return;
    cache_.reset();
    --cachingNodes_;
    markPictureChanged();
}

void Node::staleAncestorCaches() const {
    const Node* from = this;
    // from is the child of p on the path up, so its z-order tells whether the change lies in p's
    // cached range. With belowZ() at 0, a change under a child at z -1 stales the cache, one under
    // a child at z 0 does not. The walk goes on after a hit because a higher cache may include
    // this one.
    for (const Node* p = parent_; p; from = p, p = p->parent_)
        if (p->cache_ && from->zOrder_ < p->cache_->belowZ()) p->cache_->markStale();
}

} // namespace grove
