#include "engine/ui/Widget.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/WidgetLayer.h"
#include "engine/ui/WidgetTouchRouter.h"

namespace grove {

RefPtr<Widget> Widget::create() {
    return makeRef<Widget>();
}

Widget::Widget() {
    setAnchorPoint({0.5f, 0.5f});
}

Widget::~Widget() {
    // The router goes with the widget.
}

void Widget::setEnabled(bool enabled) {
    // Buttons draw another picture when disabled.
    changeTo(enabled_, enabled);
    if (!enabled) setHighlighted(false);
}

bool Widget::hitTest(Vec2 worldPoint) const {
    const Size s = getContentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(convertToNodeSpace(worldPoint));
}

RefPtr<Sprite> Widget::makePicture(const std::string& name, TextureResType type) {
    if (type == TextureResType::Plist) return Sprite::createWithSpriteFrameName(name);
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
        return Sprite::createWithSpriteFrame(frame);
    return Sprite::create(name);
}

void Widget::addChildAtCenter(Node* child, Vec2 offset, int zOrder, int tag) {
    const Size s = getContentSize();
    child->setPosition(s.width * 0.5f + offset.x, s.height * 0.5f + offset.y);
    addChild(child, zOrder, tag);
}

namespace {

// Depth first in reverse drawing order: children drawn after the node (z >= 0)
// lie on top of it, children with z < 0 lie below it.
Widget* search(Node* node, Vec2 p) {
    if (!node->isVisible()) return nullptr;
    auto* asWidget = dynamic_cast<Widget*>(node);
    if (asWidget && asWidget->isClippingEnabled()) {
        const Size s = node->getContentSize();
        if (!Rect(0, 0, s.width, s.height).containsPoint(node->convertToNodeSpace(p)))
            return nullptr;
    }
    const auto& kids = node->getChildren();
    size_t firstAbove = 0;
    while (firstAbove < kids.size() && kids[firstAbove]->getLocalZOrder() < 0)
        ++firstAbove;
    for (size_t i = kids.size(); i > firstAbove; --i)
        if (Widget* w = search(kids[i - 1].get(), p)) return w;
    if (asWidget && asWidget->isTouchEnabled() && asWidget->isEnabled() && asWidget->hitTest(p))
        return asWidget;
    for (size_t i = firstAbove; i > 0; --i)
        if (Widget* w = search(kids[i - 1].get(), p)) return w;
    return nullptr;
}

} // namespace

Widget* Widget::findTouchTarget(Node* root, Vec2 worldPoint) {
    return root ? search(root, worldPoint) : nullptr;
}

void Widget::onEnter() {
    // Only the top widget of a tree that no WidgetLayer serves takes touches
    // for the tree; inner widgets are found by its search.
    bool served = false;
    for (Node* p = getParent(); p && !served; p = p->getParent())
        served = dynamic_cast<Widget*>(p) || dynamic_cast<WidgetLayer*>(p);
    if (!served) {
        if (!ownRouter_) ownRouter_ = std::make_unique<WidgetTouchRouter>(this, this);
        ownRouter_->activate(touchPriority_);
    }
    Node::onEnter();
}

void Widget::onExit() {
    if (ownRouter_) ownRouter_->deactivate();
    setHighlighted(false);
    Node::onExit();
}

bool Widget::onTouchBegan(Touch&) {
    if (!enabled_ || !touchEnabled_) return false;
    setHighlighted(true);
    fireTouchEvent(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(Touch& touch) {
    // Disabled mid-touch: no pressed look and no tap.
    setHighlighted(enabled_ && hitTest(touch.location));
    fireTouchEvent(TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch& touch) {
    setHighlighted(false);
    const bool inside = enabled_ && hitTest(touch.location);
    fireTouchEvent(inside ? TouchEventType::Ended : TouchEventType::Canceled);
}

void Widget::onTouchCancelled(Touch&) {
    setHighlighted(false);
    fireTouchEvent(TouchEventType::Canceled);
}

bool Widget::interceptTouchEvent(TouchEventType, Widget*, Touch&) {
    return false;
}

void Widget::setHighlighted(bool on) {
    if (highlighted_ == on) return;
    highlighted_ = on;
    markChanged();
    onHighlightChanged();
}

void Widget::fireTouchEvent(TouchEventType type) {
    if (!touchCallback_) return;
    // The listener may drop the last reference to this widget or replace
    // itself; keep both alive for the call.
    RefPtr<Widget> keep(this);
    TouchCallback cb = touchCallback_;
    cb(this, type);
}

} // namespace grove
