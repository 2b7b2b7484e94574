#pragma once
// Widget: the base of the widget layer (ImageView, Text, Button, Panel,
// PageView). A widget is a node that can take touches: when touch enabled
// (and enabled and visible, with every ancestor visible) a finger that goes
// down inside its hit area makes it the touch's target, and it reports the
// touch to its listener as Began, Moved, then Ended (lifted inside) or
// Canceled (lifted outside, disabled meanwhile, taken over by a scrolling
// parent, or the tree left the stage).
//
// Touches reach widgets through one targeted handler per widget tree: a
// WidgetLayer registers one for everything under it; a widget that is not
// under a WidgetLayer nor under another widget registers its own while on
// stage (priority from setTouchPriority, default 0). The handler claims, and
// swallows, a touch only when some widget under the finger takes it; the
// topmost one in drawing order wins. Ancestor widgets of the target see its
// touch first through interceptTouchEvent and may take it over (PageView
// does once a finger drags sideways).
//
// Children of a widget use plain node coordinates (origin at the widget's
// bottom left); addChildAtCenter places a child relative to the centre.
// Widgets default to anchor (0.5, 0.5), containers (Panel, PageView) to (0, 0).

#include "engine/core/Node.h"
#include "engine/core/Touch.h"

#include <functional>
#include <memory>
#include <string>

namespace grove {

class Sprite;

enum class TouchEventType { Began, Moved, Ended, Canceled };

// How a widget's picture is named: a file in the content folder, or a frame
// name of a loaded sprite sheet.
enum class TextureResType { Local, Plist };

class WidgetTouchRouter;

class Widget : public Node {
  public:
    using TouchCallback = std::function<void(Widget* sender, TouchEventType type)>;

    static RefPtr<Widget> create();
    Widget();
    ~Widget() override;

    // Whether the widget takes touches at all (default off; Button and
    // PageView default on).
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    // A disabled widget takes no touches; a button shows its disabled picture.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // True while a finger that went down on it is inside it.
    bool isHighlighted() const { return highlighted_; }

    // One listener; a new one replaces the old. Called with this widget. The
    // listener may remove the widget, or replace the scene.
    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }

    // A free integer for the game (a level button carries its level index).
    void setActionTag(int tag) { actionTag_ = tag; }
    int getActionTag() const { return actionTag_; }

    // Priority of the widget's own touch handler when it is the root of a
    // tree not under a WidgetLayer (lower is asked first). Takes effect when
    // it next enters the stage.
    void setTouchPriority(int priority) { touchPriority_ = priority; }
    int getTouchPriority() const { return touchPriority_; }

    // Whether a point in design space lies in the widget's hit area (its
    // content rectangle, through its transform).
    virtual bool hitTest(Vec2 worldPoint) const;
    // Children outside this widget's rectangle take no touches when on
    // (PageView turns it on so pages out of view are not touchable).
    void setClippingEnabled(bool on) { clipping_ = on; }
    bool isClippingEnabled() const { return clipping_; }

    // Adds child with its anchor point at centre + offset.
    void addChildAtCenter(Node* child, Vec2 offset = {}, int zOrder = 0, int tag = -1);

    // A picture by name: Plist takes a sheet frame; Local takes a loaded sheet
    // frame of that name if there is one (as menus do), else the file. Never
    // null; a missing picture is logged once and shows nothing.
    static RefPtr<Sprite> makePicture(const std::string& name, TextureResType type);

    // The topmost widget under worldPoint in this subtree that would take a
    // touch, or nullptr (tests and the touch router use this).
    static Widget* findTouchTarget(Node* root, Vec2 worldPoint);

    void onEnter() override;
    void onExit() override;

  protected:
    friend class WidgetTouchRouter;
    // Touch hooks, called by the router on the target. began returns false
    // to refuse the touch (the search does not go on to widgets below).
    virtual bool onTouchBegan(Touch& touch);
    virtual void onTouchMoved(Touch& touch);
    virtual void onTouchEnded(Touch& touch);
    virtual void onTouchCancelled(Touch& touch);
    // Called on each widget ancestor of the target, outermost first: after
    // the target took the touch (Began), before the target sees a Moved, and
    // before it sees the end. Return true (on Moved) to take the touch over: the old
    // target is cancelled and this widget gets the rest of the touch through
    // the hooks above.
    virtual bool interceptTouchEvent(TouchEventType type, Widget* target, Touch& touch);
    // Highlight changes (Button swaps pictures).
    virtual void onHighlightChanged() {}
    void setHighlighted(bool on);
    void fireTouchEvent(TouchEventType type);

  private:
    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool clipping_ = false;
    int actionTag_ = 0;
    int touchPriority_ = 0;
    TouchCallback touchCallback_;
    std::unique_ptr<WidgetTouchRouter> ownRouter_;
};

} // namespace grove
