#include "engine/harness/ButtonReport.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/ui/Button.h"
#include "engine/ui/DialogLayer.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/WidgetLayer.h"

#include <cmath>

namespace grove {

namespace {

// Walks up to the root, because a hidden ancestor hides a node whose own flag is still set.
bool shown(const Node* node) {
    for (const Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// The nearest dialog's class, else the screen that holds the node.
std::string ownerOf(const Node* node) {
    const Node* screen = nullptr;
    for (const Node* n = node; n; n = n->getParent()) {
        if (auto* dialog = dynamic_cast<const DialogLayer*>(n)) return dialog->getClassName();
        // The dialog test comes first, so a dialog that is itself a direct child of the scene
        // gives its class name, not its node name.
        if (n->getParent() && dynamic_cast<const Scene*>(n->getParent())) screen = n;
    }
    return screen ? screen->getName() : std::string();
}

class Collector {
  public:
    Collector(Size screen) : screen_(screen) {}

    void add(Node* node, std::string name, bool enabled) {
        const Size s = node->getContentSize();
        const Rect box = node->getNodeToWorldTransform().applyRect(Rect(0, 0, s.width, s.height));
        if (box.size.width <= 0 || box.size.height <= 0) return;
        const Vec2 centre{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
        if (centre.x < 0 || centre.y < 0 || centre.x > screen_.width || centre.y > screen_.height)
            return;
        // Only read here; the focus ring keeps the node to find it again.
        out.push_back(
            {const_cast<Node*>(node), std::move(name), centre, box.size, enabled, ownerOf(node)});
    }

    void menu(Menu* menu) {
        if (!menu->isEnabled() || !shown(menu)) return;
        const auto& items = menu->getChildren();
        // Last drawn is on top and asked first, as Menu does.
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            auto* item = dynamic_cast<MenuItem*>(it->get());
            if (item && item->isVisible()) add(item, item->getPictureName(), item->isEnabled());
        }
    }

    // Reverse drawing order, as the widget search goes: top-most first.
    void widgets(Node* node) {
        if (!node->isVisible()) return;
        const auto& kids = node->getChildren();
        size_t firstAbove = 0;
        while (firstAbove < kids.size() && kids[firstAbove]->getLocalZOrder() < 0)
            ++firstAbove;
        auto* widget = dynamic_cast<Widget*>(node);
        if (widget && widget->isClippingEnabled()) clips_.push_back(widget);
        for (size_t i = kids.size(); i > firstAbove; --i)
            widgets(kids[i - 1].get());
        if (auto* button = dynamic_cast<Button*>(node);
            button && button->isTouchEnabled() && !clippedAway(button))
            add(button, button->getPictureName(), button->isEnabled());
        for (size_t i = firstAbove; i > 0; --i)
            widgets(kids[i - 1].get());
        if (widget && widget->isClippingEnabled()) clips_.pop_back();
    }

    std::vector<ReachableButton> out;

  private:
    // A clipping parent takes no touches outside its rectangle (a page of a
    // paged view out of sight).
    bool clippedAway(const Widget* button) const {
        // Tests the centre in each clip's own space, so a scaled clip needs no special case; lying
        // outside one clip is enough.
        const Size s = button->getContentSize();
        const Vec2 centre = button->convertToWorldSpace({s.width / 2, s.height / 2});
        for (const Widget* clip : clips_) {
            const Size c = clip->getContentSize();
            if (!Rect(0, 0, c.width, c.height).containsPoint(clip->convertToNodeSpace(centre)))
                return true;
        }
        return false;
    }

    Size screen_;
    std::vector<const Widget*> clips_;
};

// Halves go away from zero: 12.25 becomes 122.5, then 123, then 12.3.
double rounded(float v) {
    return std::round(double(v) * 10) / 10;
}

} // namespace

std::vector<ReachableButton> ButtonReport::collect(const Director& director) {
    Collector collector(director.getVisibleSize());
    for (Node* owner : director.getTouchDispatcher()->targetedOwners()) {
        if (!owner->isRunning()) continue;
        if (auto* menu = dynamic_cast<Menu*>(owner)) {
            collector.menu(menu);
        } else if (auto* layer = dynamic_cast<WidgetLayer*>(owner)) {
            if (layer->isWidgetTouchEnabled() && shown(layer)) collector.widgets(layer);
        } else if (auto* widget = dynamic_cast<Widget*>(owner)) {
            if (shown(widget)) collector.widgets(widget);
        }
        // A dialog takes every touch its own handlers left.
        if (dynamic_cast<DialogLayer*>(owner)) break;
    }
    // out is a member, so a plain return would copy the vector; the collector is finished here and
    // can give it up.
    return std::move(collector.out);
}

nlohmann::json ButtonReport::toJson(const std::vector<ReachableButton>& buttons) {
    nlohmann::json out = nlohmann::json::array();
    for (const ReachableButton& b : buttons)
        out.push_back({{"name", b.name},
                       {"x", rounded(b.centre.x)},
                       {"y", rounded(b.centre.y)},
                       {"w", rounded(b.size.width)},
                       {"h", rounded(b.size.height)},
                       {"enabled", b.enabled},
                       {"owner", b.owner}});
    return out;
}

} // namespace grove
