#pragma once
// Layer: a full-screen node (content size = visible size) that can take input.
//
// Touches: setTouchEnabled(true) registers the layer with the touch
// dispatcher while it is on stage (at onEnter, before its children; off at
// onExit). In TouchMode::Single the layer is a targeted handler with the
// given priority and swallowing, and gets onTouchBegan/Moved/Ended/Cancelled
// (return true from began to claim the touch). In TouchMode::Multi (the
// default) it gets the touches nobody swallowed, as sets, in
// onTouchesBegan/Moved/Ended/Cancelled.
//
// Back key: setBackKeyEnabled(true) makes onBackKey() run when the back key
// is pressed while the layer is on stage. A subclass may instead install a
// back-key filter (setBackKeyFilter), asked before every plain handler.
//
// Changing any of these settings while on stage re-registers the layer at
// once. Mouse wheel: setMouseWheelEnabled(true) makes onMouseWheel(notches)
// run when the wheel turns while the layer is on stage (positive notches away
// from the player). Where it stands among handlers of equal priority follows its place in
// the drawing order, not when it registered (TouchDispatcher).

#include "engine/core/Node.h"
#include "engine/core/Touch.h"

#include <functional>
#include <vector>

namespace grove {

class Layer : public Node {
  public:
    enum class TouchMode { Single, Multi };

    static RefPtr<Layer> create();
    Layer();
    ~Layer() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return touchMode_; }
    // Targeted priority (lower is asked first; menus use -128). Default 0.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    // Single mode: a claimed touch is hidden from later handlers. Default true.
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return swallowsTouches_; }

    void setBackKeyEnabled(bool enabled);
    bool isBackKeyEnabled() const { return backKeyEnabled_; }
    void setMouseWheelEnabled(bool enabled);
    bool isMouseWheelEnabled() const { return mouseWheelEnabled_; }

    // Single-touch hooks.
    virtual bool onTouchBegan(Touch& touch);
    virtual void onTouchMoved(Touch& touch);
    virtual void onTouchEnded(Touch& touch);
    virtual void onTouchCancelled(Touch& touch);
    // Multi-touch hooks: the touches of one event.
    virtual void onTouchesBegan(const std::vector<Touch>& touches);
    virtual void onTouchesMoved(const std::vector<Touch>& touches);
    virtual void onTouchesEnded(const std::vector<Touch>& touches);
    virtual void onTouchesCancelled(const std::vector<Touch>& touches);
    // The back key.
    virtual void onBackKey();
    // The mouse wheel, turned by notches (positive away from the player).
    virtual void onMouseWheel(float notches);

    void onEnter() override;
    void onExit() override;

  protected:
    // While on stage, takes is asked before every plain back-key handler (see
    // TouchDispatcher::addBackKeyFilter); an empty function removes it.
    void setBackKeyFilter(std::function<bool()> takes, int priority = 0);

  private:
    void registerInput();
    void unregisterInput();
    void reregisterIfRunning();

    bool touchEnabled_ = false;
    TouchMode touchMode_ = TouchMode::Multi;
    int touchPriority_ = 0;
    bool swallowsTouches_ = true;
    bool backKeyEnabled_ = false;
    bool mouseWheelEnabled_ = false;
    std::function<bool()> backKeyFilter_;
    int backKeyFilterPriority_ = 0;
    bool registered_ = false;
};

} // namespace grove
