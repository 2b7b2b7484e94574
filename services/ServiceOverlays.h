#pragma once
// ServiceOverlays: the desktop services as a player in a window sees them.
//
// The desktop edition (the default) shows no ads and sells nothing: a
// rewarded video is a short bonus clip drawn in the game's own style and
// language (the orchard's fruits hopping round a coin pile, a progress bar
// and the seconds left, and the game's close button: closing early ends it
// with status 2, the clip's end with 1); banners, native panels and
// interstitials show nothing.
//
// The phone edition (showAds, the developer option --show-ads, for testing
// the phone's paths) draws developer stand-ins instead: placeholder panels
// where the ads would be (banner strip at the bottom, native-ad panel,
// interstitial), a video as a countdown overlay with a close button, a
// purchase asking for confirmation (Buy / Cancel), the leaderboard listing
// the uploaded star totals, and notices for rating and sharing; each says
// plainly that it is a stand-in. The banner and native panel belong to the
// screen that asked for them and go with it, so they never linger over the
// board.
//
// The overlays live in one layer kept on top of whatever scene runs: it
// follows scene changes, and while a modal overlay is open it takes every
// touch before the game's menus do: each modal is a grove::DialogLayer
// ("ServiceOverlay") at a lower touch priority than any menu, so the back
// key goes to it too. Needs a running director; create it
// after the window opens, hand it to DesktopServices::setPresenter, and
// destroy it before the director. Main thread only.

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "services/ServicePresenter.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace grove {
class Label;
class Layer;
class Node;
} // namespace grove

namespace orchard {

class ServiceOverlays : public ServicePresenter {
  public:
    // Seconds a video overlay counts down before it counts as watched.
    static constexpr float kVideoSec = 5.0f;
    static constexpr float kNoticeSec = 2.0f;

    explicit ServiceOverlays(bool showAds = false);
    ~ServiceOverlays() override;
    ServiceOverlays(const ServiceOverlays&) = delete;
    ServiceOverlays& operator=(const ServiceOverlays&) = delete;

    void showBanner(bool visible) override;
    void showNative(bool visible, int width, int height, int centreX, int centreY) override;
    void showInterstitial() override;
    void playVideo(const std::string& title, std::function<void(int status)> done) override;
    void confirmPurchase(int item, std::function<void(bool bought)> done) override;
    void showLeaderboard(const std::vector<int>& totals) override;
    void showNotice(const std::string& text) override;

    // --- state, for the demo and tests --------------------------------------
    // Name of the topmost modal overlay ("video", "purchase", "leaderboard",
    // "interstitial") or "" when none is open.
    std::string topModal() const;
    bool bannerVisible() const;
    bool nativeVisible() const;
    bool noticeVisible() const;
    // Captions of the top modal's buttons.
    std::vector<std::string> buttons() const;
    // Presses a button of the top modal by caption, as a tap would; false
    // when there is no such button.
    bool press(const std::string& caption);
    // The layer holding every overlay (on the running scene once ticked).
    grove::Layer* layer() const;

    // Advances countdowns and keeps the layer on the running scene; runs
    // every frame on its own timer, public for tests that step by hand.
    void tick(float dtSec);

    // Touch routing from the layer (design points).
    bool touchBegan(grove::Vec2 point);
    void touchEnded(grove::Vec2 point);
    // The back key closes the top modal (as its close or cancel would) and
    // is taken from the game; true when a modal was open.
    bool backKey();

  private:
    struct Button {
        std::string caption;
        grove::RefPtr<grove::Node> node;
        std::function<void()> onPress;
    };
    struct Modal {
        std::string kind;
        grove::RefPtr<grove::Node> node;
        std::vector<Button> buttons;
        float remainingSec = -1; // counts down when >= 0
        grove::RefPtr<grove::Label> countdown;
        std::function<void()> onTimeout;
        std::function<void()> onBack;
    };

    void playBonusClip(std::function<void(int status)> done);
    void openModal(Modal modal);
    void closeModal(grove::Node* node);
    Modal* findModal(grove::Node* node);
    Button makeButton(grove::Node* parent, const std::string& caption, grove::Vec2 centre,
                      std::function<void()> onPress);
    const Button* buttonAt(grove::Vec2 point) const;

    bool showAds_ = false;
    // Director frames of the last requests, to tell whose screen they were.
    uint64_t bannerFrame_ = 0;
    uint64_t nativeFrame_ = 0;
    grove::RefPtr<grove::Layer> root_;
    grove::RefPtr<grove::Node> banner_;
    grove::RefPtr<grove::Node> native_;
    grove::RefPtr<grove::Node> notice_;
    float noticeRemainingSec_ = 0;
    std::vector<Modal> modals_;
    std::string pressedCaption_;
    grove::Node* pressedModal_ = nullptr;
};

} // namespace orchard
