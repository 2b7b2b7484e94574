/*
 * Holds a button's enabled and selected flags and runs its callback when a tap completes.
 */
#include "engine/ui/MenuItem.h"

namespace grove {

RefPtr<MenuItem> MenuItem::create(Callback callback) {
    RefPtr<MenuItem> item = makeRef<MenuItem>();
    item->setCallback(std::move(callback));
    return item;
}

MenuItem::MenuItem() {
    setAnchorPoint({0.5f, 0.5f});
}

void MenuItem::setEnabled(bool enabled) {
    changeTo(enabled_, enabled);
    if (!enabled) changeTo(selected_, false);
}

void MenuItem::selected() {
    changeTo(selected_, true);
}

void MenuItem::unselected() {
    changeTo(selected_, false);
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove this item (or its whole scene).
    RefPtr<MenuItem> keep(this);
    // A copy is called, so a callback that replaces callback_ does not destroy the function while
    // it runs.
    Callback callback = callback_;
    callback(this);
}

} // namespace grove
