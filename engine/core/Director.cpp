#include "engine/core/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/input/KeyInput.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/PictureSignature.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <limits>

namespace grove {

namespace {
Director* current = nullptr;
} // namespace

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()), actionManager_(std::make_unique<ActionManager>()),
      touchDispatcher_(std::make_unique<TouchDispatcher>()),
      keyInput_(std::make_unique<KeyInput>(*touchDispatcher_)) {
    if (current) logWarning("a second director replaces the first as the current one");
    current = this;
}

Director::~Director() {
    // Scenes leave the stage while this is still the current director, so
    // their exits can unregister and stop what they started.
    pending_.reset();
    hasPending_ = false;
    // The renderer may be gone already; there is nothing left to draw.
    renderer_ = nullptr;
    finishFade();
    if (running_) {
        running_->onExit();
        running_->cleanup();
        running_.reset();
    }
    keyInput_->removeAllHandlers();
    touchDispatcher_->removeAllHandlers();
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    if (current == this) current = nullptr;
}

Director* Director::getInstance() {
    return current;
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    // Inside a step a scene's own callback may be on the call stack, so the change is queued even
    // if nothing is running.
    if (running_ || inStep_) {
        replaceScene(scene, 0);
        return;
    }
    running_ = scene;
    redrawRequested_ = true;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene, float fadeSec) {
    if (!scene) return;
    // The last request before a step wins: asking for A with a fade and then B without one leaves
    // only B, unfaded, and A is never entered.
    pending_ = scene;
    pendingFadeSec_ = std::max(0.0f, fadeSec);
    hasPending_ = true;
}

Scene* Director::getRunningScene() const {
    return running_.get();
}

bool Director::isInTransition() const {
    return outgoing_ != nullptr;
}

void Director::setDesignResolution(float width, float height) {
    if (width <= 0 || height <= 0) {
        logWarning("setDesignResolution: size must be positive; keeping the old one");
        return;
    }
    designSize_ = {width, height};
    redrawRequested_ = true;
    if (renderer_) renderer_->setDesignSize(designSize_);
}

void Director::setAnimationInterval(float sec) {
    if (sec > 0) animationIntervalSec_ = sec;
}

void Director::setTimeScale(float scale) {
    // At 0 timers, actions and fades stand still while totalTimeSec_ goes on counting.
    timeScale_ = std::max(0.0f, scale);
}

void Director::setRenderer(Renderer* renderer) {
    renderer_ = renderer;
    // The signature was built on the previous renderer, so it is dropped here and made again on
    // the next use.
    signature_.reset();
    drawnItemsValid_ = false;
    redrawRequested_ = true;
    if (renderer_) renderer_->setDesignSize(designSize_);
}

void Director::applyPendingScene() {
    if (!hasPending_) return;
    hasPending_ = false;
    RefPtr<Scene> next = std::move(pending_);
    float fade = pendingFadeSec_;
    if (next == running_) return;
    redrawRequested_ = true;
    // A change asked for during a fade ends that fade first.
    finishFade();
    RefPtr<Scene> old = std::move(running_);
    running_ = next;
    if (old && fade > 0) {
        outgoing_ = std::move(old);
        fadeSec_ = fade;
        fadeElapsedSec_ = 0;
        touchDispatcher_->discardPending();
        keyInput_->discardPending();
        next->onEnter();
        return;
    }
    if (old) retire(std::move(old));
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

void Director::advanceFade(float dtSec) {
    if (!outgoing_) return;
    fadeElapsedSec_ += dtSec;
    // The margin absorbs rounding: fifty steps of 0.01f add up to just under 0.5, and without it a
    // 0.5 s fade would need one step more.
    if (fadeElapsedSec_ + 1e-6 >= fadeSec_) finishFade();
}

void Director::finishFade() {
    if (!outgoing_) return;
    redrawRequested_ = true;
    RefPtr<Scene> old = std::move(outgoing_);
    outgoing_.reset();
    retire(std::move(old));
    if (running_) running_->onEnterTransitionDidFinish();
}

namespace {

// A screen's kind: the name of the scene's first named child (its screen
// layer), else the scene's own name.
std::string screenKindOf(const Scene* scene) {
    if (!scene) return "";
    for (const auto& child : scene->getChildren())
        if (!child->getName().empty()) return child->getName();
    return scene->getName();
}

} // namespace

void Director::retire(RefPtr<Scene> old) {
    const bool sameKind = screenKindOf(old.get()) == screenKindOf(running_.get());
    old->onExit();
    old->cleanup();
    old.reset();
    if (renderer_) renderer_->screenReplaced(sameKind);
}

void Director::mainLoopStep(float dtSec) {
    if (!animating_) return;
    dtSec = std::max(0.0f, dtSec);
    inStep_ = true;
    applyPendingScene();
    if (outgoing_) {
        keyInput_->discardPending();
        touchDispatcher_->discardPending();
    } else {
        // Keys first: a tap a key starts reaches the touch handlers in this step.
        keyInput_->dispatchPending();
        touchDispatcher_->dispatchPending();
    }
    float scaled = dtSec * timeScale_;
    lastScaledDtSec_ = scaled;
    scheduler_->update(scaled);
    actionManager_->update(scaled);
    advanceFade(scaled);
    totalTimeSec_ += dtSec;
    ++frameCount_;
    inStep_ = false;
    drewLastStep_ = false;
    if (!renderer_ || !drawingEnabled_) return;
    // Read and clear the mark every step, so a change is never drawn twice.
    const bool changed = Node::takePictureChanged();
    if (!drawOnlyOnChange_) {
        drawFrame();
        drewLastStep_ = true;
        return;
    }
    const bool forced = redrawRequested_ || outgoing_;
    if (!changed && !forced) return;
    // Something changed, but maybe by less than a pixel: draw only when the
    // picture would differ from the one last drawn.
    const uint64_t signature = pictureSignature();
    if (!forced && signature == drawnSignature_) return;
    // An output that keeps its last frame redraws only where the two differ.
    int x = 0, y = 0, w = 0, h = 0;
    if (!forced && drawnItemsValid_ && renderer_->keepsLastFrame() &&
        !signature_->touchedTargets() &&
        PictureSignature::changedArea(drawnItems_, signature_->items(), x, y, w, h))
        renderer_->limitNextFrameTo(x, y, w, h);
    drawScene(*renderer_);
    redrawRequested_ = false;
    drawnSignature_ = signature;
    drawnItems_ = signature_->items();
    drawnItemsValid_ = true;
    drewLastStep_ = true;
}

// Needs a renderer, which mainLoopStep has checked. The scene is visited here and again for the
// real draw, so a node's drawing code must not advance its state on each visit.
uint64_t Director::pictureSignature() {
    if (!signature_) signature_ = std::make_unique<PictureSignature>(*renderer_);
    drawScene(*signature_);
    return signature_->value();
}

double Director::secondsUntilNextWork() const {
    if (hasPending_ || outgoing_ || redrawRequested_ || touchDispatcher_->hasPending() ||
        keyInput_->hasPending() || actionManager_->hasRunnableActions())
        return 0;
    const double timerSec = scheduler_->secondsUntilNextTimer();
    if (timerSec <= 0) return 0;
    if (timeScale_ <= 0) return std::numeric_limits<double>::infinity();
    return timerSec / timeScale_;
}

void Director::drawFrame() {
    if (!renderer_) return;
    drawScene(*renderer_);
    redrawRequested_ = false;
    // Drawn outside a step: the next partial frame has nothing sure to build on.
    drawnItemsValid_ = false;
}

void Director::drawScene(Renderer& out) {
    out.beginFrame({0, 0, 0, 255});
    if (!backdropName_.empty()) {
        if (!backdrop_) backdrop_ = TextureCache::getInstance()->addImage(backdropName_);
        out.drawBackdrop(backdrop_.get(), backdropTint_);
    }
    out.pushClip({0, 0, designSize_.width, designSize_.height});
    Affine identity;
    if (outgoing_) {
        // First half: the old scene darkens; second half: the new one clears.
        double p = fadeSec_ > 0 ? std::clamp(fadeElapsedSec_ / fadeSec_, 0.0, 1.0) : 1.0;
        Scene* shown = p < 0.5 ? outgoing_.get() : running_.get();
        double dark = p < 0.5 ? p * 2 : (1 - p) * 2;
        if (shown) shown->visit(out, identity, 255);
        auto alpha = static_cast<uint8_t>(std::clamp(dark, 0.0, 1.0) * 255 + 0.5);
        out.fillRect(identity, {0, 0, designSize_.width, designSize_.height}, {0, 0, 0, alpha});
    } else if (running_) {
        running_->visit(out, identity, 255);
    }
    if (overlay_) overlay_(out);
    out.popClip();
    out.endFrame();
    // What drawing itself marked (a render target drawn into while the frame
    // is drawn) is shown now; it is no reason for another frame.
    Node::takePictureChanged();
}

void Director::setBackdrop(const std::string& pictureName, Color4B tint) {
    if (backdropName_ != pictureName || !(backdropTint_ == tint)) redrawRequested_ = true;
    if (backdropName_ != pictureName) backdrop_.reset();
    backdropName_ = pictureName;
    backdropTint_ = tint;
}

} // namespace grove
