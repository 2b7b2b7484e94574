/*
 * Each action does its work in a single execute() call on the target. Where that call can detach
 * the node, a local reference keeps the node alive until it returns.
 */
#include "engine/actions/InstantActions.h"

#include "engine/core/Node.h"

namespace grove {

RefPtr<CallFunc> CallFunc::create(std::function<void(Node*)> fn) {
    return RefPtr<CallFunc>(new CallFunc(std::move(fn)));
}

RefPtr<CallFunc> CallFunc::create(std::function<void()> fn) {
    // Adapts the function to the node-taking form. The wrapper itself is never empty, so an empty
    // f must be tested inside it.
    return RefPtr<CallFunc>(new CallFunc([f = std::move(fn)](Node*) {
        if (f) f();
    }));
}

void CallFunc::execute() {
    if (!fn_) return;
    // The call may stop this action and so release the only other holder.
    RefPtr<CallFunc> self(this);
    // Taken before the call, since stopping the action may clear target_ and removing the node may
    // drop its other references.
    RefPtr<Node> node(target_);
    fn_(node.get());
}

RefPtr<Show> Show::create() {
    return RefPtr<Show>(new Show);
}
void Show::execute() {
    target_->setVisible(true);
}

RefPtr<Hide> Hide::create() {
    return RefPtr<Hide>(new Hide);
}
void Hide::execute() {
    target_->setVisible(false);
}

RefPtr<ToggleVisibility> ToggleVisibility::create() {
    return RefPtr<ToggleVisibility>(new ToggleVisibility);
}
void ToggleVisibility::execute() {
    target_->setVisible(!target_->isVisible());
}

RefPtr<RemoveSelf> RemoveSelf::create(bool cleanup) {
    return RefPtr<RemoveSelf>(new RemoveSelf(cleanup));
}
void RemoveSelf::execute() {
    // The parent may hold the last other reference to the node.
    RefPtr<Node> node(target_);
    node->removeFromParent(cleanup_);
}

RefPtr<Place> Place::create(Vec2 position) {
    return RefPtr<Place>(new Place(position));
}
void Place::execute() {
    target_->setPosition(position_);
}

} // namespace grove
