/*
 * Follows one touch from began to ended or cancelled, matched by trackedId_, and turns it into a
 * press on an item. The touch handlers ask itemAt() what lies under the finger and change the
 * selection through select(), which unselects the old item before selecting the new one.
 */
#include "engine/ui/Menu.h"

namespace grove {

RefPtr<Menu> Menu::create(std::initializer_list<MenuItem*> items) {
    RefPtr<Menu> menu = makeRef<Menu>();
    for (MenuItem* item : items) {
        if (item) menu->addChild(item);
    }
    return menu;
}

Menu::Menu() {
    setTouchMode(TouchMode::Single);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
}

// Disabling during a tap drops the selection but leaves tracking_ set: the touch stays claimed
// until it ends, and fires nothing while the menu is disabled.
void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled && selected_) {
        selected_->unselected();
        selected_ = nullptr;
    }
}

bool Menu::shownOnScreen() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

MenuItem* Menu::itemAt(Vec2 worldPoint) const {
    // Item rects are in the menu's space, so the point is converted to it first.
    const Vec2 local = convertToNodeSpace(worldPoint);
    const auto& children = getChildren();
    // Last drawn is on top, so it is asked first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->rect().containsPoint(local)) return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    if (selected_.get() == item) return;
    if (selected_) selected_->unselected();
    selected_ = item;
    if (item) item->selected();
}

bool Menu::onTouchBegan(Touch& touch) {
    if (tracking_ || !enabled_ || !shownOnScreen()) return false;
    MenuItem* item = itemAt(touch.location);
    if (!item) return false;
    tracking_ = true;
    trackedId_ = touch.id;
    select(item);
    return true;
}

void Menu::onTouchMoved(Touch& touch) {
    if (!tracking_ || touch.id != trackedId_) return;
    select(enabled_ ? itemAt(touch.location) : nullptr);
}

void Menu::onTouchEnded(Touch& touch) {
    if (!tracking_ || touch.id != trackedId_) return;
    tracking_ = false;
    // Fire only if the finger is still over the item it selected.
    RefPtr<MenuItem> item = selected_;
    // The callback may release the menu, so it is held to the end of the method. The item was
    // copied above because select(nullptr) clears selected_.
    RefPtr<Menu> keep(this);
    select(nullptr);
    if (item && enabled_ && item->getParent() == this && itemAt(touch.location) == item.get()) {
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch& touch) {
    if (!tracking_ || touch.id != trackedId_) return;
    tracking_ = false;
    select(nullptr);
}

void Menu::onExit() {
    // A menu removed during a tap would otherwise keep tracking_ set and refuse every touch once
    // added again.
    tracking_ = false;
    select(nullptr);
    Layer::onExit();
}

} // namespace grove
