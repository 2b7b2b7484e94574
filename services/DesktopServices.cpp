#include "services/DesktopServices.h"

#include "engine/core/Log.h"
#include "engine/platform/ServiceBridge.h"
#include "services/OrchardGlow_NewSdk.h"
#include "services/ServicePresenter.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

using grove::ServiceBridge;

namespace orchard {

namespace {

using Args = ServiceBridge::Args;

std::string utcTimestamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buffer;
}

} // namespace

const std::vector<DesktopServices::Method>& DesktopServices::methods() {
    static const std::vector<Method> table = {
        {"GoogleShowStartBanner", "(I)V"},
        {"GoogleShowBanner", "(I)V"},
        {"GoogleRemoveBanner", "()V"},
        {"GoogleHasNative", "()I"},
        {"GoogleShowNative", "(IIII)V"},
        {"GoogleHideNative", "()V"},
        {"GoogleShowInterstitial2", "(III)V"},
        {"GetVideoADStatus", "()I"},
        {"PlayVideoAD", "()V"},
        {"GetVideoADPlayStatus", "()I"},
        {"GetGiftADStatus", "()I"},
        {"PlayGiftAD", "()V"},
        {"GoogleClickIcon", "()V"},
        {"GoogleHideIcon", "()V"},
        {"BillPayButtonCall", "(I)V"},
        {"GetBillPayBack", "()I"},
        {"GoogleLB", "()V"},
        {"GoogleUploadLB", "(II)V"},
        {"GoogleLike", "()V"},
        {"GoogleShare", "()V"},
        {"GoogleExitGame", "()V"},
        {"UmengLevelCount", "(II)V"},
    };
    return table;
}

bool DesktopServices::isKnownMethod(const std::string& name) {
    for (const Method& m : methods())
        if (name == m.name) return true;
    return false;
}

DesktopServices& DesktopServices::instance() {
    static DesktopServices services;
    return services;
}

void DesktopServices::install(const std::string& dataDir) {
    reset();
    showAds_ = false;
    capture_ = nullptr;
    analyticsPath_.clear();
    if (!dataDir.empty())
        analyticsPath_ = (std::filesystem::path(dataDir) / "analytics.jsonl").string();
    ServiceBridge::clearMissing();
    registerMethods();
}

void DesktopServices::reset() {
    videoReady_ = true;
    videoResult_ = 1;
    giftReady_ = true;
    nativeReady_ = true;
    purchaseResult_ = 1;
    bannerShown_ = false;
    nativeShown_ = false;
    iconHidden_ = false;
    exitRequested_ = false;
    interstitials_ = 0;
    videoStatus_ = 0;
    purchaseStatus_ = kPurchasePending;
    purchaseItem_ = 0;
    purchaseWaiting_ = false;
    ++videoGeneration_;
    ++purchaseGeneration_;
    uploads_.clear();
}

void DesktopServices::setPurchaseResult(int result) {
    purchaseResult_ = result;
    if (purchaseWaiting_ && !presenter_ && result != kPurchasePending) {
        purchaseStatus_ = result;
        purchaseWaiting_ = false;
    }
}

void DesktopServices::notice(const std::string& text) {
    // The desktop edition has no store page, share sheet or promotions to
    // stand in for; only the phone edition says what would open.
    if (presenter_ && showAds_) presenter_->showNotice(text);
}

void DesktopServices::captureScreen(const std::string& path,
                                    std::function<void(const std::string& error)> done) {
    if (!capture_) {
        if (done) done("no screen to capture");
        return;
    }
    capture_(path, std::move(done));
}

void DesktopServices::appendAnalytics(const std::string& event, int a, int b) {
    if (analyticsPath_.empty()) return;
    nlohmann::json line = {{"event", event}, {"args", {a, b}}, {"time", utcTimestamp()}};
    FILE* file = std::fopen(analyticsPath_.c_str(), "a");
    if (!file) {
        grove::logOnce("analytics-log", "services: cannot append to " + analyticsPath_ + ": " +
                                            std::strerror(errno));
        return;
    }
    std::string text = line.dump() + "\n";
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size())
        grove::logOnce("analytics-log-write",
                       "services: cannot write " + analyticsPath_ + ": " + std::strerror(errno));
    std::fclose(file);
}

void DesktopServices::registerMethods() {
    const std::string cls = OrchardGlow_NewSdk::kClassPath;
    auto onVoid = [&](const char* name, const char* sig, ServiceBridge::VoidMethod body) {
        ServiceBridge::registerVoidMethod(cls, name, sig, std::move(body));
    };
    auto onInt = [&](const char* name, ServiceBridge::IntMethod body) {
        ServiceBridge::registerIntMethod(cls, name, "()I", std::move(body));
    };

    onVoid("GoogleShowStartBanner", "(I)V", [this](const Args&) {
        bannerShown_ = true;
        if (presenter_) presenter_->showBanner(true);
    });
    onVoid("GoogleShowBanner", "(I)V", [this](const Args&) {
        bannerShown_ = true;
        if (presenter_) presenter_->showBanner(true);
    });
    onVoid("GoogleRemoveBanner", "()V", [this](const Args&) {
        bannerShown_ = false;
        if (presenter_) presenter_->showBanner(false);
    });
    onInt("GoogleHasNative", [this](const Args&) { return nativeReady_ ? 1 : 0; });
    onVoid("GoogleShowNative", "(IIII)V", [this](const Args& a) {
        nativeShown_ = true;
        if (presenter_) presenter_->showNative(true, a[0], a[1], a[2], a[3]);
    });
    onVoid("GoogleHideNative", "()V", [this](const Args&) {
        nativeShown_ = false;
        if (presenter_) presenter_->showNative(false, 0, 0, 0, 0);
    });
    onVoid("GoogleShowInterstitial2", "(III)V", [this](const Args&) {
        ++interstitials_;
        if (presenter_) presenter_->showInterstitial();
    });

    onInt("GetVideoADStatus", [this](const Args&) { return videoReady_ ? 1 : 0; });
    onVoid("PlayVideoAD", "()V", [this](const Args&) {
        videoStatus_ = 0;
        if (!presenter_) {
            videoStatus_ = videoResult_;
            return;
        }
        // Only the latest video's ending counts.
        int generation = ++videoGeneration_;
        presenter_->playVideo("Rewarded video", [this, generation](int result) {
            if (generation == videoGeneration_) videoStatus_ = result == 1 ? 1 : 2;
        });
    });
    onInt("GetVideoADPlayStatus", [this](const Args&) { return videoStatus_; });
    onInt("GetGiftADStatus", [this](const Args&) { return giftReady_ ? 1 : 0; });
    onVoid("PlayGiftAD", "()V", [this](const Args&) {
        if (presenter_) presenter_->playVideo("Gift video", [](int) {});
    });
    onVoid("GoogleClickIcon", "()V",
           [this](const Args&) { notice("Promotion: more games would open here"); });
    onVoid("GoogleHideIcon", "()V", [this](const Args&) { iconHidden_ = true; });

    onVoid("BillPayButtonCall", "(I)V", [this](const Args& a) {
        purchaseItem_ = a[0];
        if (a[0] < 1 || a[0] > 4) {
            purchaseStatus_ = 0;
            purchaseWaiting_ = false;
            return;
        }
        if (!presenter_) {
            purchaseStatus_ = purchaseResult_;
            purchaseWaiting_ = purchaseResult_ == kPurchasePending;
            return;
        }
        purchaseStatus_ = kPurchasePending;
        purchaseWaiting_ = true;
        int generation = ++purchaseGeneration_;
        presenter_->confirmPurchase(a[0], [this, generation](bool bought) {
            if (generation != purchaseGeneration_) return;
            purchaseStatus_ = bought ? 1 : 0;
            purchaseWaiting_ = false;
        });
    });
    onInt("GetBillPayBack", [this](const Args&) { return purchaseStatus_; });

    onVoid("GoogleLB", "()V", [this](const Args&) {
        if (!showAds_) {
            if (answers_.leaderboard) answers_.leaderboard();
            return;
        }
        if (presenter_) presenter_->showLeaderboard({uploads_.rbegin(), uploads_.rend()});
    });
    onVoid("GoogleUploadLB", "(II)V", [this](const Args& a) {
        // The record keeps the run's uploads; a long session must not grow it without end.
        if (uploads_.size() >= 1000) uploads_.erase(uploads_.begin());
        uploads_.push_back(a[0]);
    });
    onVoid("GoogleLike", "()V", [this](const Args&) {
        // The game has no store page (nor a web page of its own) on the desktop.
        grove::logInfo("services: GoogleLike: rating asked; no store page to open on the desktop");
        notice("Rating: the store page would open here");
    });
    onVoid("GoogleShare", "()V", [this](const Args&) {
        if (!showAds_) {
            if (answers_.share) answers_.share();
            return;
        }
        notice("Sharing: the share sheet would open here");
    });
    onVoid("GoogleExitGame", "()V", [this](const Args&) {
        exitRequested_ = true;
        if (exitHandler_) exitHandler_();
    });
    onVoid("UmengLevelCount", "(II)V",
           [this](const Args& a) { appendAnalytics("UmengLevelCount", a[0], a[1]); });
}

bool applyScriptedService(const std::string& name, const std::string& value, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what;
        return false;
    };
    auto flag = [&](void (DesktopServices::*set)(bool)) {
        if (value != "0" && value != "1")
            return fail("service " + name + ": expected 0 or 1, got '" + value + "'");
        (DesktopServices::instance().*set)(value == "1");
        return true;
    };
    DesktopServices& services = DesktopServices::instance();
    if (name == "video-ready") return flag(&DesktopServices::setVideoReady);
    if (name == "gift-ready") return flag(&DesktopServices::setGiftReady);
    if (name == "native-ready") return flag(&DesktopServices::setNativeReady);
    if (name == "video-result") {
        if (value != "1" && value != "2")
            return fail("service video-result: expected 1 or 2, got '" + value + "'");
        services.setVideoResult(value == "1" ? 1 : 2);
        return true;
    }
    if (name == "purchase-result") {
        if (value == "pending")
            services.setPurchaseResult(DesktopServices::kPurchasePending);
        else if (value == "0" || value == "1")
            services.setPurchaseResult(value == "1" ? 1 : 0);
        else
            return fail("service purchase-result: expected 0, 1 or pending, got '" + value + "'");
        return true;
    }
    if (name == "missing" || name == "present") {
        if (!DesktopServices::isKnownMethod(value))
            return fail("service " + name + ": unknown method '" + value + "'");
        ServiceBridge::setMissing(value, name == "missing");
        return true;
    }
    return fail("unknown service '" + name +
                "' (video-ready, video-result, gift-ready, native-ready, purchase-result, "
                "missing, present)");
}

} // namespace orchard
