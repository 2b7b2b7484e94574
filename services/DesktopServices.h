#pragma once
// DesktopServices: the desktop stand-in for the app's platform part. It
// registers one implementation for every OrchardGlow_NewSdk method with
// grove::ServiceBridge under the game's class path, with the same names,
// signatures and result codes:
//
//   GetVideoADStatus / GetGiftADStatus / GoogleHasNative  1 ready, 0 not
//   GetVideoADPlayStatus  0 running (or no video yet), 1 watched, 2 closed early
//   GetBillPayBack        1 bought, 0 failed, kPurchasePending otherwise
//
// Without a presenter (the harness) the answers come from scripted state:
// a video ends at once with the scripted result, a purchase takes the
// scripted result (a pending one resolves when the script sets 0 or 1).
// With a presenter (a window) videos and purchases end when the player
// chooses in the overlay. UmengLevelCount lines go to analytics.jsonl in the
// data folder; GoogleExitGame calls the exit handler. Main thread only.
//
// Two editions answer through the same methods. The desktop edition (the
// default) sells nothing and shows no ads: the screens give their coin packs
// and the special offer for stars and days played (EarnedPacks), a rewarded
// video is a short bonus clip of the game's own art, and the ad calls show
// nothing. The phone edition (showsAds, the developer switch --show-ads)
// keeps store purchases and ads as the phone game has them, for testing
// those paths and for the balance tools.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace orchard {

class ServicePresenter;

class DesktopServices {
  public:
    static constexpr int kPurchasePending = -1;

    struct Method {
        const char* name;
        const char* signature;
    };
    // Every bridge method the game may call, with its signature.
    static const std::vector<Method>& methods();
    static bool isKnownMethod(const std::string& name);

    static DesktopServices& instance();

    // Registers every method with the bridge, makes every lookup work again
    // and resets the state (a fresh run). dataDir
    // is where the analytics log goes ("" keeps no log).
    void install(const std::string& dataDir);
    // Scripted answers back to their defaults (everything ready, videos
    // watched to the end, purchases bought), and nothing shown or pending.
    void reset();

    // The phone edition's store and ads (--show-ads); off after install().
    void setShowAds(bool on) { showAds_ = on; }
    bool showsAds() const { return showAds_; }

    // --- the desktop edition's own answers ---------------------------------
    // What the leaderboard and share methods do on the desktop edition (the
    // application sets them at launch: a local table of best scores, a
    // screenshot with a notice). Kept across install().
    struct DesktopAnswers {
        std::function<void()> leaderboard;
        std::function<void()> share;
    };
    void setDesktopAnswers(DesktopAnswers answers) { answers_ = std::move(answers); }
    // Saves the frame on view as a PNG at path and then calls done with ""
    // or what failed (at once headless, after the next frame is drawn in a
    // window). The runner sets it; install() clears it.
    using ScreenCapture = std::function<void(const std::string& path,
                                             std::function<void(const std::string& error)> done)>;
    void setScreenCapture(ScreenCapture capture) { capture_ = std::move(capture); }
    void captureScreen(const std::string& path, std::function<void(const std::string& error)> done);

    // --- scripted answers (the harness's `service NAME VALUE`) -------------
    void setVideoReady(bool ready) { videoReady_ = ready; }
    void setVideoResult(int status) { videoResult_ = status; } // 1 or 2
    void setGiftReady(bool ready) { giftReady_ = ready; }
    void setNativeReady(bool ready) { nativeReady_ = ready; }
    // 0, 1 or kPurchasePending; a purchase waiting for an answer takes it.
    void setPurchaseResult(int result);

    // --- window ------------------------------------------------------------
    // nullptr: answer from the scripted state. Not owned.
    void setPresenter(ServicePresenter* presenter) { presenter_ = presenter; }
    // Called by GoogleExitGame; without one, exitRequested() is set.
    void setExitHandler(std::function<void()> handler) { exitHandler_ = std::move(handler); }
    bool exitRequested() const { return exitRequested_; }

    // --- state, for overlays and tests -------------------------------------
    bool bannerShown() const { return bannerShown_; }
    bool nativeShown() const { return nativeShown_; }
    bool iconHidden() const { return iconHidden_; }
    int interstitialsShown() const { return interstitials_; }
    int videoPlayStatus() const { return videoStatus_; }
    int purchaseStatus() const { return purchaseStatus_; }
    int lastPurchaseItem() const { return purchaseItem_; }
    // Star totals uploaded this run, oldest first.
    const std::vector<int>& uploadedTotals() const { return uploads_; }
    // "" when no data folder was given.
    const std::string& analyticsLogPath() const { return analyticsPath_; }

  private:
    DesktopServices() = default;
    void registerMethods();
    void appendAnalytics(const std::string& event, int a, int b);
    void notice(const std::string& text);

    ServicePresenter* presenter_ = nullptr;
    std::function<void()> exitHandler_;
    bool showAds_ = false;
    DesktopAnswers answers_;
    ScreenCapture capture_;
    std::string analyticsPath_;

    bool videoReady_ = true;
    int videoResult_ = 1;
    bool giftReady_ = true;
    bool nativeReady_ = true;
    int purchaseResult_ = 1;

    bool bannerShown_ = false;
    bool nativeShown_ = false;
    bool iconHidden_ = false;
    bool exitRequested_ = false;
    int interstitials_ = 0;
    int videoStatus_ = 0;
    int purchaseStatus_ = kPurchasePending;
    int purchaseItem_ = 0;
    bool purchaseWaiting_ = false;
    // Overlays answer later; an answer for an older request is ignored.
    int videoGeneration_ = 0;
    int purchaseGeneration_ = 0;
    std::vector<int> uploads_;
};

// Applies one scripted answer: name is video-ready, video-result,
// gift-ready, native-ready, purchase-result, missing or present (value: a
// method name, whose bridge lookup then fails / works again). On a bad name
// or value returns false with a one-line message in error (when not null).
bool applyScriptedService(const std::string& name, const std::string& value, std::string* error);

} // namespace orchard
