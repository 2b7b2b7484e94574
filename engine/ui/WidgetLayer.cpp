/*
 * Owns the touch router that serves the widgets under the layer, and finds those widgets by tag or
 * name. The router is active only while the layer is on stage with widget touch enabled.
 */
#include "engine/ui/WidgetLayer.h"

namespace grove {

RefPtr<WidgetLayer> WidgetLayer::create() {
    return makeRef<WidgetLayer>();
}

WidgetLayer::WidgetLayer() : router_(std::make_unique<WidgetTouchRouter>(this, this)) {}

WidgetLayer::~WidgetLayer() = default;

namespace {

// Depth first, testing a widget before its own children and also looking inside plain nodes. With
// duplicates the first match wins; the starting node itself is not tested.
template <class Pred> Widget* findWidget(const Node* node, const Pred& pred) {
    for (const auto& c : node->getChildren()) {
        if (auto* w = dynamic_cast<Widget*>(c.get()); w && pred(*w)) return w;
        if (Widget* w = findWidget(c.get(), pred)) return w;
    }
    return nullptr;
}

} // namespace

Widget* WidgetLayer::getWidgetByTag(int tag) const {
    return findWidget(this, [tag](const Widget& w) { return w.getTag() == tag; });
}

Widget* WidgetLayer::getWidgetByName(const std::string& name) const {
    return findWidget(this, [&name](const Widget& w) { return w.getName() == name; });
}

void WidgetLayer::setWidgetTouchPriority(int priority) {
    if (priority_ == priority) return;
    priority_ = priority;
    // The priority is handed over on activation, so an active router has to register again.
    if (router_->isActive()) {
        router_->deactivate();
        router_->activate(priority_);
    }
}

void WidgetLayer::setWidgetTouchEnabled(bool enabled) {
    widgetTouchEnabled_ = enabled;
    // Off stage only the flag changes; onEnter reads it later.
    if (!enabled)
        router_->deactivate();
    else if (isRunning())
        router_->activate(priority_);
}

void WidgetLayer::onEnter() {
    // Registered before the children enter, as every layer is.
    if (widgetTouchEnabled_) router_->activate(priority_);
    Layer::onEnter();
}

void WidgetLayer::onExit() {
    router_->deactivate();
    Layer::onExit();
}

} // namespace grove
