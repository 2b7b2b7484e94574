#pragma once
// DialogLayer: the base of every modal dialog, a full-screen layer added over
// a screen (or over another dialog) that removes itself when it closes.
//
// Touches: a single-touch layer at priority -128 that claims and swallows
// every touch, so nothing below it reacts. Touches follow the drawing order:
// the top-most dialog is asked first, whenever it opened, and its own menus,
// being inside it, are asked before it; widgets inside a dialog need a
// WidgetLayer at the same priority (addWidgetLayer) to be asked before the
// dialog swallows the touch.
//
// Back key: routed to the top-most open dialog of the running scene only
// (last in drawing order, not closing), through onBack(); the screen and the
// dialogs below never hear it while a dialog is open. Default: close(0).
// Dialogs need no setBackKeyEnabled for this.
//
// Life: openIn() adds it; close() runs the exit moves set with setSlideOut /
// the backdrop's fade-out, then removes the dialog with clean-up and calls the
// opener's callback once with the result. Removal is applied by a timer or an
// action, never inside the caller's handler, so a dialog may close itself from
// its own button. A dialog that leaves the stage any other way (its scene is
// replaced) is simply destroyed, and the callback is not called.
//
// The harness lists open dialogs by getClassName(), bottom to top
// (openDialogs), and lists their buttons with getClassName() as owner.
// Positions are design points; durations seconds.

#include "engine/core/Layer.h"

#include <functional>
#include <string>
#include <vector>

namespace grove {

class Sprite;
class WidgetLayer;

class DialogLayer : public Layer {
  public:
    static constexpr int kTouchPriority = -128;
    // The tag dialogs carry unless the opener says otherwise.
    static constexpr int kDefaultTag = 800;
    // What slideIn(..., overshoot = true) runs past the target, and how long
    // it takes to settle back.
    static constexpr float kOvershootPoints = 20;
    static constexpr float kSettleSec = 0.1f;

    // className is what the harness lists in dump "dialogs" (for example
    // "CompleteGameLayer"); it is also the node name.
    explicit DialogLayer(std::string className);
    ~DialogLayer() override;

    const std::string& getClassName() const { return className_; }

    // Adds the dialog to parent at z with tag. Safe from any handler; its
    // touch handlers take part from the next input event on. Opening a dialog
    // that already has a parent does nothing.
    void openIn(Node* parent, int z, int tag = kDefaultTag);

    // The dim backdrop: picture (sprite frame or file) centred on the screen at
    // (240, 400), z -3, transparent, fading to opacity in fadeSec. close()
    // fades it out (setBackdropFadeOut). Returns it (non-owning). A second call
    // replaces the first backdrop.
    Sprite* addBackdrop(const std::string& picture = "OG_Win_Black.png", int opacity = 160,
                        float fadeSec = 0.6f);
    Sprite* getBackdrop() const { return backdrop_.get(); }
    // How long close() fades the backdrop out before removing (default 0.08).
    void setBackdropFadeOut(float fadeSec) { backdropFadeOutSec_ = fadeSec; }

    // Places node at from and moves it to `to` in durationSec. With overshoot
    // the move runs kOvershootPoints past `to` (in the direction of travel)
    // and settles back in kSettleSec: the common drop-in.
    void slideIn(Node* node, Vec2 from, Vec2 to, float durationSec, bool overshoot = false);
    // The two-move drop with exact numbers: from -> past in firstSec, then
    // past -> to in settleSec. With ReducedMotion on, both drops go straight
    // to `to`, easing out, in the same total time (no overshoot).
    void dropIn(Node* node, Vec2 from, Vec2 past, Vec2 to, float firstSec, float settleSec);
    // The move close() runs before removing: node (the dialog itself or its
    // board) to `to` in durationSec. Without one, close() only fades the
    // backdrop. node must be the dialog or inside it.
    void setSlideOut(Node* node, Vec2 to, float durationSec);

    // A WidgetLayer child at the dialog's touch priority, so its widgets are
    // asked before the dialog swallows the touch. Returns it (non-owning).
    WidgetLayer* addWidgetLayer(int z = 0);

    // Closes: runs the slide-out and the backdrop fade, then removes the dialog
    // from its parent with clean-up, then calls the close callback once with
    // result. A second call while closing does nothing.
    void close(int result = 0);
    bool isClosing() const { return closing_; }

    // The opener's callback: called once when the dialog closes, after it has
    // been removed, with the close result. Openers never reach a dialog through
    // casts of the running scene; dialogs never reach their opener through
    // casts either when a callback can say it.
    void setOnClose(std::function<void(int result)> onClose) { onClose_ = std::move(onClose); }

    // Every DialogLayer in root's subtree, in drawing order (bottom to top).
    static std::vector<DialogLayer*> openDialogs(Node* root);
    // The top-most dialog of the running scene that is not closing, or null.
    static DialogLayer* topDialog();

    bool onTouchBegan(Touch& touch) override;
    void onBackKey() final;

  protected:
    // The back key, when this is the top dialog. Default: close(0).
    virtual void onBack();

  private:
    void finishClose(int result);

    std::string className_;
    RefPtr<Sprite> backdrop_;
    float backdropFadeOutSec_ = 0.08f;
    // The dialog itself is not held (it would hold itself); a child is.
    bool slideOutSelf_ = false;
    RefPtr<Node> slideOutNode_;
    Vec2 slideOutTo_;
    float slideOutSec_ = 0;
    bool closing_ = false;
    std::function<void(int)> onClose_;
};

} // namespace grove
