#pragma once
// Director: runs the scene, the clock and the input of the process. The
// runner (window or harness) creates one; getInstance() returns it until it
// is destroyed. Single-threaded: call everything from the main thread.
//
// A frame is mainLoopStep(dtSec): apply a scene change asked for since the
// last frame, deliver queued input (keys and pad first, then touches; both
// dropped while a fade runs), advance the
// scheduler (timers, then actions) by dtSec * time scale, advance the fade,
// then draw if a renderer is attached and drawing is on. While the animation
// is stopped (the app in the background) a step does nothing at all.
//
// Scene changes: runWithScene/replaceScene ask for a change; it is applied
// at the start of the next frame step (runWithScene outside a frame step,
// with nothing running, applies at once). A replace with a fade enters the
// new scene at once and draws the old one fading to black for the first half,
// then the new one coming out of black; input is dropped meanwhile. When the
// fade ends the old scene leaves the stage, is cleaned up and released
// (destroyed unless someone else holds it), and the new scene gets
// onEnterTransitionDidFinish. Without a fade that all happens at once.
//
// Redrawing only on change (a window turns it on; off by default, so every
// step draws): a step then draws only when the picture may differ from the
// last one drawn: a scene change or fade ran, requestRedraw() was called (an
// expose, a resize, a touch), or a node marked a change
// (Node::markPictureChanged) that moves something by at least a whole output
// pixel (PictureSignature: a change that small is drawn once it adds up). On
// an output that keeps its last frame, such a frame redraws only the
// rectangle where it differs from the last one drawn. secondsUntilNextWork()
// tells a runner how long it may sleep before a step has anything to do.
//
// Geometry: design resolution (default 480 x 800) scaled uniformly onto the
// output and centred (the renderer's DesignFit), so the visible size is the
// design size and the origin is 0,0 whatever the window's shape.

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/PictureSignature.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace grove {

class ActionManager;
class Renderer;
class Scene;
class KeyInput;
class Scheduler;
class TouchDispatcher;

class Director {
  public:
    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // The live director, or nullptr before one is made / after it is gone.
    static Director* getInstance();

    // --- scenes -------------------------------------------------------------
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene, float fadeSec = 0);
    // The scene being shown (the incoming one during a fade), or nullptr.
    Scene* getRunningScene() const;
    bool isInTransition() const;

    // --- screen -------------------------------------------------------------
    void setDesignResolution(float width, float height);
    Size getDesignResolution() const { return designSize_; }
    Size getVisibleSize() const { return designSize_; }
    Vec2 getVisibleOrigin() const { return {0, 0}; }

    // --- clock --------------------------------------------------------------
    // Wanted seconds per frame (a window runner waits it out). Default 1/60.
    void setAnimationInterval(float sec);
    float getAnimationInterval() const { return animationIntervalSec_; }
    // Frame statistics on screen; the window runner shows them.
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // Multiplies dt for the scheduler, actions and fades. Default 1.
    void setTimeScale(float scale);
    float getTimeScale() const { return timeScale_; }
    // Unscaled seconds and frames stepped so far.
    double getTotalTime() const { return totalTimeSec_; }
    uint64_t getFrameCount() const { return frameCount_; }
    // dt handed to the scheduler in the last step (scaled).
    float getDeltaTime() const { return lastScaledDtSec_; }

    void mainLoopStep(float dtSec);

    // --- subsystems ---------------------------------------------------------
    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_.get(); }
    KeyInput* getKeyInput() const { return keyInput_.get(); }

    // --- drawing ------------------------------------------------------------
    // Not owned; nullptr detaches. The renderer gets the design size.
    void setRenderer(Renderer* renderer);
    Renderer* getRenderer() const { return renderer_; }
    // Whether mainLoopStep draws (default on). The harness turns it off and
    // draws only when it needs a picture.
    void setDrawingEnabled(bool on) { drawingEnabled_ = on; }
    bool isDrawingEnabled() const { return drawingEnabled_; }
    // Draws the current state once (no time passes). Needs a renderer.
    // The scene is clipped to the design rectangle; the backdrop picture
    // (if any) fills the whole output under it, so window margins and
    // whatever a shaken screen uncovers show the game's picture, never the
    // clear colour.
    void drawFrame();
    // See the top of this file. Off: every step with drawing on draws.
    void setDrawOnlyOnChange(bool on) { drawOnlyOnChange_ = on; }
    bool isDrawOnlyOnChange() const { return drawOnlyOnChange_; }
    // The next step draws even if nothing changed (the output was damaged).
    void requestRedraw() { redrawRequested_ = true; }
    // Whether the last mainLoopStep drew.
    bool didDrawLastStep() const { return drewLastStep_; }
    // Real seconds (time scale applied) until a step has work: 0 while an
    // action runs, a fade runs, a scene change, input or a redraw is pending,
    // or an every-frame timer is scheduled; else until the next timer fires;
    // infinity when nothing is scheduled at all.
    double secondsUntilNextWork() const;
    // Content name of the backdrop picture, dimmed by tint; "" for none.
    void setBackdrop(const std::string& pictureName, Color4B tint = {110, 110, 110, 255});
    // Drawn over the scene in design points each frame (the focus ring);
    // empty for none. Whoever sets it clears it before it goes.
    void setOverlay(std::function<void(Renderer& out)> overlay) { overlay_ = std::move(overlay); }

  private:
    void applyPendingScene();
    void advanceFade(float dtSec);
    void finishFade();
    // Destroys the screen just replaced and tells the renderer.
    void retire(RefPtr<Scene> old);
    // One frame's drawing on out (the output or a signature).
    void drawScene(Renderer& out);
    uint64_t pictureSignature();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<TouchDispatcher> touchDispatcher_;
    std::unique_ptr<KeyInput> keyInput_;
    std::function<void(Renderer& out)> overlay_;

    RefPtr<Scene> running_;
    RefPtr<Scene> pending_;
    float pendingFadeSec_ = 0;
    bool hasPending_ = false;
    RefPtr<Scene> outgoing_; // the old scene while a fade runs
    float fadeSec_ = 0;
    double fadeElapsedSec_ = 0;

    Size designSize_{480, 800};
    float animationIntervalSec_ = 1.0f / 60;
    bool displayStats_ = false;
    bool animating_ = true;
    float timeScale_ = 1;
    double totalTimeSec_ = 0;
    uint64_t frameCount_ = 0;
    float lastScaledDtSec_ = 0;
    bool inStep_ = false;

    Renderer* renderer_ = nullptr;
    bool drawingEnabled_ = true;
    bool drawOnlyOnChange_ = false;
    bool redrawRequested_ = true;
    bool drewLastStep_ = false;
    std::unique_ptr<PictureSignature> signature_;
    uint64_t drawnSignature_ = 0;
    std::vector<PictureSignature::Item> drawnItems_; // the calls of the frame last drawn
    bool drawnItemsValid_ = false;
    std::string backdropName_;
    // Held while it is the backdrop: drawn in every frame, it must not count
    // as a picture no screen holds when screens change.
    RefPtr<Texture> backdrop_;
    Color4B backdropTint_{110, 110, 110, 255};
};

} // namespace grove
