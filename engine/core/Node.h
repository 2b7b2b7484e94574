#pragma once
// Node: the element of the scene tree. A node has a transform (position,
// anchor point, scale, rotation), visibility, opacity, colour, a z-order and
// an integer tag, and owns its children. Actions and timers run on nodes
// through the director's ActionManager and Scheduler.
//
// Ownership: a parent holds a reference to each child; raw Node* anywhere else
// is non-owning. Removing a node "with clean-up" stops every action and timer
// of it and its whole subtree. Children may be added or removed from inside
// any callback (timer, action, touch); the tree tolerates it.
//
// Coordinates: design points, origin bottom left, y up. Rotation in degrees,
// positive is clockwise on screen. The anchor point is a fraction of the
// content size (0,0 bottom left, 1,1 top right) and is the point placed at the
// position; scale and rotation pivot on it. Plain nodes default to anchor
// (0,0); sprites and labels set (0.5,0.5).

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace grove {

class Action;
class ActionManager;
class ChildCache;
class Renderer;
class Scheduler;
struct Touch;

class Node : public Ref {
  public:
    static RefPtr<Node> create();
    Node();
    ~Node() override;

    // --- tree ---------------------------------------------------------------
    // Adds child (which must have no parent). The child is entered into the
    // stage at once when this node is running.
    void addChild(Node* child, int zOrder = 0, int tag = -1);
    // First child with that tag, or nullptr.
    Node* getChildByTag(int tag) const;
    // Children in drawing order: z-order ascending, equal z in order of arrival.
    const std::vector<RefPtr<Node>>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // The child leaves the stage; with cleanup its subtree's actions and timers
    // stop. The child is freed when nothing else holds it.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    // Changes a child's z-order; it goes after others of equal z.
    void reorderChild(Node* child, int zOrder);
    int getLocalZOrder() const { return zOrder_; }
    void setLocalZOrder(int z);
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // Counts up from 1 as nodes are made in this process: an order of nodes
    // that is the same in every run, unlike their addresses (for maps and
    // sets that are walked in order).
    uint64_t creationOrder() const { return creationOrder_; }
    // Free-form name for debugging and dumps.
    const std::string& getName() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // --- transform and look ---------------------------------------------------
    Vec2 getPosition() const { return position_; }
    void setPosition(Vec2 p) { changeTo(position_, p); }
    void setPosition(float x, float y) { changeTo(position_, Vec2{x, y}); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { changeTo(position_.x, x); }
    void setPositionY(float y) { changeTo(position_.y, y); }
    Vec2 getAnchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a) { changeTo(anchor_, a); }
    Size getContentSize() const { return contentSize_; }
    virtual void setContentSize(Size s) { changeTo(contentSize_, s); }
    // getScale() is the x scale; setScale sets both.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy) {
        changeTo(scaleX_, sx);
        changeTo(scaleY_, sy);
    }
    void setScaleX(float s) { changeTo(scaleX_, s); }
    void setScaleY(float s) { changeTo(scaleY_, s); }
    float getRotation() const { return rotation_; }
    void setRotation(float degrees) { changeTo(rotation_, degrees); }
    bool isVisible() const { return visible_; }
    void setVisible(bool v) { changeTo(visible_, v); }
    // 0..255. With cascading on (off by default) children multiply by it.
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o) { changeTo(opacity_, o); }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool on) { changeTo(cascadeOpacity_, on); }
    Color3B getColor() const { return color_; }
    virtual void setColor(Color3B c) { changeTo(color_, c); }

    // Local space -> parent space.
    Affine getNodeToParentTransform() const;
    // Local space -> design space (through all ancestors).
    Affine getNodeToWorldTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The touch's location in this node's local space.
    Vec2 convertTouchToNodeSpace(const Touch& touch) const;
    // Content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // --- stage ----------------------------------------------------------------
    // True between onEnter and onExit: the node is in the running scene.
    bool isRunning() const { return running_; }
    // Called when the node enters / leaves the running scene; overrides must
    // call the base version (which recurses into the children, after this node).
    virtual void onEnter();
    virtual void onExit();
    // Called on the scene and its whole subtree once the fade that brought it
    // in has ended (at once after onEnter when there was no fade); overrides
    // must call the base version.
    virtual void onEnterTransitionDidFinish();
    // Stops this node's actions and timers, and its subtree's.
    virtual void cleanup();

    // --- actions ----------------------------------------------------------------
    // Starts the action on this node; returns it (non-owning).
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- timers -----------------------------------------------------------------
    // Timers and actions of a node advance only while it is running (on stage)
    // and not paused: a node built off stage starts its actions when added.
    using TimerFn = std::function<void(float dtSec)>;
    // Calls fn every intervalSec of scheduler time (0 = every frame), carrying
    // the remainder so it fires once per whole interval. Re-scheduling the same
    // key replaces the interval.
    void schedule(TimerFn fn, float intervalSec, const std::string& key);
    // Calls fn once after delaySec.
    void scheduleOnce(TimerFn fn, float delaySec, const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    // Calls update(dt) every frame until unscheduleUpdate.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dtSec);
    // Pauses / resumes this node's timers and actions only (not its children's).
    void pause();
    void resume();
    bool isPaused() const { return timersPaused_ && actionsPaused_; }

    // --- drawing ------------------------------------------------------------------
    // Draws the subtree: children with z < 0, this node, the rest. parentOpacity
    // is what a cascading parent passes down (255 otherwise).
    virtual void visit(Renderer& renderer, const Affine& parentToWorld, uint8_t parentOpacity);
    // Draws this node alone; world is local space -> design space. Draw only
    // reads state.
    virtual void draw(Renderer& renderer, const Affine& world, uint8_t displayedOpacity);
    // Children with a z-order below zOrder (which counts as at most 0: they
    // are the ones drawn before this node) are drawn once into a picture of
    // the output's size and shown as that one picture until something in them
    // changes (anything that marks the picture changed, or children coming or
    // going), this node's place on screen or opacity changes, or the output
    // is resized. The picture replaces what lies beneath it, so the cached
    // children must cover the scene's area opaquely: meant for a screen's
    // background and the still layers on it. Children that change in frame
    // after frame are drawn directly until they hold still again; renderers
    // without targets (or that only sum a frame up) always draw them directly.
    void cacheChildrenBelow(int zOrder);
    void stopCachingChildren();
    bool isCachingChildren() const { return cache_ != nullptr; }
    // The cache's state (how often it redrew), or nullptr when not caching.
    const ChildCache* getChildCache() const { return cache_.get(); }

    // --- redraw tracking ---------------------------------------------------------
    // Anything that changes what a frame would show (transform, look, the tree,
    // a subclass's picture or text) calls markPictureChanged(); a window redraws
    // only when something did. Setters that are handed the value already set
    // mark nothing. Process-wide, main thread only.
    static void markPictureChanged() { pictureChanged_ = true; }
    // Whether anything changed since the last call; clears the mark.
    static bool takePictureChanged() {
        bool changed = pictureChanged_;
        pictureChanged_ = false;
        return changed;
    }

  protected:
    // Sets field to value and marks the picture changed when it differs.
    template <class T> void changeTo(T& field, const T& value) {
        if (field == value) return;
        field = value;
        markChanged();
    }
    // markPictureChanged() for a change of this node's picture: it also tells
    // an ancestor that caches this node's subtree.
    void markChanged() {
        markPictureChanged();
        if (cachingNodes_ > 0) staleAncestorCaches();
    }

    friend class Scheduler;
    friend class ActionManager;
    void sortChildrenIfNeeded() const;
    void detachChild(size_t index, bool cleanup);
    void staleAncestorCaches() const;

    Node* parent_ = nullptr;
    mutable std::vector<RefPtr<Node>> children_;
    mutable bool childrenDirty_ = false;
    int zOrder_ = 0;
    unsigned arrival_ = 0;
    int tag_ = -1;
    uint64_t creationOrder_;
    std::string name_;
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    uint8_t opacity_ = 255;
    bool cascadeOpacity_ = false;
    Color3B color_;
    bool running_ = false;
    bool timersPaused_ = false;
    bool actionsPaused_ = false;
    static inline bool pictureChanged_ = false;
    std::unique_ptr<ChildCache> cache_;
    // How many nodes cache children: while none do, a change walks no ancestors.
    static inline int cachingNodes_ = 0;
};

} // namespace grove
