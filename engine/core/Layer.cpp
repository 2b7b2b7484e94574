#include "engine/core/Layer.h"

#include "engine/core/Director.h"
#include "engine/input/TouchDispatcher.h"

namespace grove {

RefPtr<Layer> Layer::create() {
    return makeRef<Layer>();
}

Layer::Layer() {
    Director* d = Director::getInstance();
    // Without a director the size falls back to the same 480 x 800 that a director starts with.
    setContentSize(d ? d->getVisibleSize() : Size{480, 800});
}

Layer::~Layer() = default;

void Layer::onEnter() {
    // Register before the children do (their order among touch handlers
    // comes from the node tree, not from this).
    registerInput();
    Node::onEnter();
}

void Layer::onExit() {
    unregisterInput();
    Node::onExit();
}

void Layer::registerInput() {
    Director* d = Director::getInstance();
    if (!d || registered_) return;
    TouchDispatcher* td = d->getTouchDispatcher();
    if (touchEnabled_) {
        if (touchMode_ == TouchMode::Single) {
            TouchHandler h;
            h.began = [this](Touch& t) { return onTouchBegan(t); };
            h.moved = [this](Touch& t) { onTouchMoved(t); };
            h.ended = [this](Touch& t) { onTouchEnded(t); };
            h.cancelled = [this](Touch& t) { onTouchCancelled(t); };
            td->addTargetedHandler(this, touchPriority_, swallowsTouches_, std::move(h));
        } else {
            MultiTouchHandler h;
            h.began = [this](const std::vector<Touch>& t) { onTouchesBegan(t); };
            h.moved = [this](const std::vector<Touch>& t) { onTouchesMoved(t); };
            h.ended = [this](const std::vector<Touch>& t) { onTouchesEnded(t); };
            h.cancelled = [this](const std::vector<Touch>& t) { onTouchesCancelled(t); };
            td->addMultiTouchHandler(this, std::move(h), touchPriority_);
        }
    }
    if (backKeyEnabled_) td->addBackKeyHandler(this, [this] { onBackKey(); });
    if (backKeyFilter_) td->addBackKeyFilter(this, backKeyFilter_, backKeyFilterPriority_);
    if (mouseWheelEnabled_) td->addWheelHandler(this, [this](float n) { onMouseWheel(n); });
    registered_ = true;
}

void Layer::unregisterInput() {
    if (!registered_) return;
    // Cleared even if the director is gone, so a later onEnter can register again.
    registered_ = false;
    if (Director* d = Director::getInstance()) d->getTouchDispatcher()->removeHandlersOf(this);
}

void Layer::reregisterIfRunning() {
    // Off stage the new setting is only stored, and the next onEnter picks it up.
    if (!isRunning()) return;
    unregisterInput();
    registerInput();
}

void Layer::setTouchEnabled(bool enabled) {
    // An unchanged value must return early, as registering again would move the layer ahead of
    // others with equal priority.
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    reregisterIfRunning();
}

void Layer::setTouchMode(TouchMode mode) {
    if (touchMode_ == mode) return;
    touchMode_ = mode;
    reregisterIfRunning();
}

void Layer::setTouchPriority(int priority) {
    if (touchPriority_ == priority) return;
    touchPriority_ = priority;
    reregisterIfRunning();
}

void Layer::setSwallowsTouches(bool swallows) {
    if (swallowsTouches_ == swallows) return;
    swallowsTouches_ = swallows;
    reregisterIfRunning();
}

void Layer::setBackKeyEnabled(bool enabled) {
    if (backKeyEnabled_ == enabled) return;
    backKeyEnabled_ = enabled;
    reregisterIfRunning();
}

void Layer::setMouseWheelEnabled(bool enabled) {
    if (mouseWheelEnabled_ == enabled) return;
    mouseWheelEnabled_ = enabled;
    reregisterIfRunning();
}

void Layer::setBackKeyFilter(std::function<bool()> takes, int priority) {
    // Functions cannot be compared, so unlike the other setters this one registers again on every
    // call while on stage.
    backKeyFilter_ = std::move(takes);
    backKeyFilterPriority_ = priority;
    reregisterIfRunning();
}

bool Layer::onTouchBegan(Touch&) {
    return false;
}
void Layer::onTouchMoved(Touch&) {}
void Layer::onTouchEnded(Touch&) {}
void Layer::onTouchCancelled(Touch&) {}
void Layer::onTouchesBegan(const std::vector<Touch>&) {}
void Layer::onTouchesMoved(const std::vector<Touch>&) {}
void Layer::onTouchesEnded(const std::vector<Touch>&) {}
void Layer::onTouchesCancelled(const std::vector<Touch>&) {}
void Layer::onBackKey() {}
void Layer::onMouseWheel(float) {}

} // namespace grove
