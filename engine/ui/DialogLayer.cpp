#include "engine/ui/DialogLayer.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/ReducedMotion.h"
#include "engine/actions/TransformActions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetLayer.h"

#include <algorithm>
#include <cmath>

namespace grove {

namespace {

constexpr int kBackdropZ = -3;
constexpr const char* kCloseTimerKey = "grove.dialog.close";
// Filters of modal things that sit above every dialog (a platform service's
// own screen) use a lower number and are asked first.
constexpr int kBackKeyFilterPriority = DialogLayer::kTouchPriority;

void collect(Node* node, std::vector<DialogLayer*>& out) {
    // Drawing order: children below z 0, the node, the rest.
    const auto& kids = node->getChildren();
    size_t firstAbove = 0;
    while (firstAbove < kids.size() && kids[firstAbove]->getLocalZOrder() < 0)
        ++firstAbove;
    for (size_t i = 0; i < firstAbove; ++i)
        collect(kids[i].get(), out);
    if (auto* dialog = dynamic_cast<DialogLayer*>(node)) out.push_back(dialog);
    for (size_t i = firstAbove; i < kids.size(); ++i)
        collect(kids[i].get(), out);
}

bool isInside(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

} // namespace

DialogLayer::DialogLayer(std::string className) : className_(std::move(className)) {
    setName(className_);
    setTouchMode(TouchMode::Single);
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    // One routing rule for every dialog: whichever dialog's filter is asked
    // first hands the key to the top dialog, so the order in which dialogs
    // registered does not matter.
    setBackKeyFilter(
        [] {
            Director* director = Director::getInstance();
            Scene* scene = director ? director->getRunningScene() : nullptr;
            if (!scene || openDialogs(scene).empty()) return false;
            if (DialogLayer* top = topDialog()) {
                RefPtr<DialogLayer> keep(top);
                top->onBack();
            }
            // Only closing dialogs: the key still stays away from the screen.
            return true;
        },
        kBackKeyFilterPriority);
}

DialogLayer::~DialogLayer() = default;

void DialogLayer::openIn(Node* parent, int z, int tag) {
    if (!parent || getParent()) {
        if (!parent) logWarning("DialogLayer " + className_ + ": openIn without a parent");
        return;
    }
    parent->addChild(this, z, tag);
}

Sprite* DialogLayer::addBackdrop(const std::string& picture, int opacity, float fadeSec) {
    if (backdrop_) backdrop_->removeFromParent(true);
    backdrop_ = Widget::makePicture(picture, TextureResType::Local);
    backdrop_->setPosition(240, 400);
    backdrop_->setOpacity(0);
    addChild(backdrop_.get(), kBackdropZ);
    backdrop_->runAction(FadeTo::create(fadeSec, uint8_t(std::clamp(opacity, 0, 255))).get());
    return backdrop_.get();
}

void DialogLayer::slideIn(Node* node, Vec2 from, Vec2 to, float durationSec, bool overshoot) {
    if (!node) return;
    if (!overshoot) {
        node->setPosition(from);
        node->runAction(MoveTo::create(durationSec, to).get());
        return;
    }
    Vec2 travel = to - from;
    const float length = std::sqrt(travel.x * travel.x + travel.y * travel.y);
    Vec2 past = to;
    if (length > 0) past = to + travel * (kOvershootPoints / length);
    dropIn(node, from, past, to, durationSec, kSettleSec);
}

void DialogLayer::dropIn(Node* node, Vec2 from, Vec2 past, Vec2 to, float firstSec,
                         float settleSec) {
    if (!node) return;
    node->setPosition(from);
    if (ReducedMotion::isOn()) {
        // Calm: straight to the rest, slowing down, in the same time.
        node->runAction(EaseSineOut::create(MoveTo::create(firstSec + settleSec, to).get()).get());
        return;
    }
    node->runAction(
        Sequence::create(MoveTo::create(firstSec, past), MoveTo::create(settleSec, to)).get());
}

void DialogLayer::setSlideOut(Node* node, Vec2 to, float durationSec) {
    slideOutSelf_ = node == this;
    slideOutNode_ = slideOutSelf_ ? nullptr : node;
    slideOutTo_ = to;
    slideOutSec_ = node ? std::max(durationSec, 0.0f) : 0;
}

WidgetLayer* DialogLayer::addWidgetLayer(int z) {
    RefPtr<WidgetLayer> layer = WidgetLayer::create();
    layer->setWidgetTouchPriority(kTouchPriority);
    addChild(layer.get(), z);
    return layer.get();
}

void DialogLayer::close(int result) {
    if (closing_) return;
    closing_ = true;

    float waitSec = 0;
    Node* slide = slideOutSelf_ ? this : slideOutNode_.get();
    // A board removed meanwhile has nothing left to move.
    if (slide && slideOutSec_ > 0 && isInside(slide, this)) {
        slide->stopAllActions();
        slide->runAction(MoveTo::create(slideOutSec_, slideOutTo_).get());
        waitSec = slideOutSec_;
    }
    if (backdrop_ && backdrop_->getParent() == this && backdropFadeOutSec_ > 0) {
        backdrop_->stopAllActions();
        backdrop_->runAction(FadeTo::create(backdropFadeOutSec_, 0).get());
        waitSec = std::max(waitSec, backdropFadeOutSec_);
    }
    // A timer of the dialog's own ends the close, so nothing is removed inside
    // the handler that asked for it; without moves it fires in the next
    // scheduler step. A timer, not an action, so that a dialog stopping its
    // own actions cannot lose it.
    scheduleOnce([this, result](float) { finishClose(result); }, waitSec, kCloseTimerKey);
}

void DialogLayer::finishClose(int result) {
    RefPtr<DialogLayer> keep(this);
    std::function<void(int)> onClose = std::move(onClose_);
    onClose_ = nullptr;
    removeFromParent(true);
    if (onClose) onClose(result);
}

std::vector<DialogLayer*> DialogLayer::openDialogs(Node* root) {
    std::vector<DialogLayer*> out;
    if (root) collect(root, out);
    return out;
}

DialogLayer* DialogLayer::topDialog() {
    Director* director = Director::getInstance();
    Scene* scene = director ? director->getRunningScene() : nullptr;
    if (!scene) return nullptr;
    auto dialogs = openDialogs(scene);
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it)
        if (!(*it)->isClosing()) return *it;
    return nullptr;
}

bool DialogLayer::onTouchBegan(Touch&) {
    // Modal: whatever its own menus did not take stops here.
    return true;
}

void DialogLayer::onBackKey() {
    onBack();
}

void DialogLayer::onBack() {
    close(0);
}

} // namespace grove
