#pragma once
// WidgetLayer: the container that holds widgets on a screen or dialog. It is
// a full-screen Layer whose one touch handler serves every widget under it
// (see Widget for the rules); plain nodes may be added to it too. It
// registers while on stage, at its touch priority (default 0); being inside
// the layer that holds it, it is asked before that layer's own handler at
// equal priority.

#include "engine/core/Layer.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetTouchRouter.h"

#include <memory>
#include <string>

namespace grove {

class WidgetLayer : public Layer {
  public:
    static RefPtr<WidgetLayer> create();
    WidgetLayer();
    ~WidgetLayer() override;

    // Same as addChild; for readability at call sites.
    void addWidget(Widget* widget, int zOrder = 0, int tag = -1) { addChild(widget, zOrder, tag); }
    // First widget in the subtree with that tag / name (depth first), or null.
    Widget* getWidgetByTag(int tag) const;
    Widget* getWidgetByName(const std::string& name) const;

    // Priority of the widget handler; takes effect at once when on stage.
    void setWidgetTouchPriority(int priority);
    int getWidgetTouchPriority() const { return priority_; }
    // Whether widgets under it take touches at all (default true).
    void setWidgetTouchEnabled(bool enabled);
    bool isWidgetTouchEnabled() const { return widgetTouchEnabled_; }

    void onEnter() override;
    void onExit() override;

  private:
    std::unique_ptr<WidgetTouchRouter> router_;
    int priority_ = 0;
    bool widgetTouchEnabled_ = true;
};

} // namespace grove
