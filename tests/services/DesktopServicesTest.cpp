#include "services/DesktopServices.h"
#include "engine/platform/ServiceBridge.h"
#include "services/OrchardGlow_NewSdk.h"
#include "services/ServicePresenter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

using grove::ServiceBridge;
using orchard::DesktopServices;
namespace fs = std::filesystem;

namespace {

const std::string kClass = OrchardGlow_NewSdk::kClassPath;

int ask(const char* method) {
    return ServiceBridge::callStaticInt(kClass, method, "()I");
}
template <class... A> bool tell(const char* method, const char* sig, A... args) {
    return ServiceBridge::callStaticVoid(kClass, method, sig, args...);
}
void script(const std::string& name, const std::string& value) {
    std::string error;
    ASSERT_TRUE(orchard::applyScriptedService(name, value, &error)) << error;
}

class DesktopServicesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ServiceBridge::clear();
        dir_ = fs::temp_directory_path() / ("orchard-services-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        services().setPresenter(nullptr);
        services().setExitHandler(nullptr);
        services().install(dir_.string());
    }
    void TearDown() override {
        services().setPresenter(nullptr);
        services().setShowAds(false);
        ServiceBridge::clear();
        fs::remove_all(dir_);
    }
    static DesktopServices& services() { return DesktopServices::instance(); }
    fs::path dir_;
};

TEST_F(DesktopServicesTest, EveryMethodIsReachableUnderItsNameAndSignature) {
    for (const auto& m : DesktopServices::methods()) {
        SCOPED_TRACE(m.name);
        int argc = ServiceBridge::argumentCount(m.signature);
        ASSERT_GE(argc, 0);
        ServiceBridge::Args args(argc, 1);
        if (std::string(m.signature).back() == 'I')
            ServiceBridge::callStaticIntMethod(kClass, m.name, m.signature, args);
        else
            EXPECT_TRUE(ServiceBridge::callStaticVoidMethod(kClass, m.name, m.signature, args));
        auto calls = ServiceBridge::takeCalls();
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_TRUE(calls[0].found);
        EXPECT_EQ(calls[0].args, args);
    }
}

TEST_F(DesktopServicesTest, ReadinessAndVideoEndingsFollowTheScript) {
    EXPECT_EQ(ask("GetVideoADStatus"), 1);
    EXPECT_EQ(ask("GetVideoADPlayStatus"), 0); // no video yet
    tell("PlayVideoAD", "()V");
    EXPECT_EQ(ask("GetVideoADPlayStatus"), 1);

    script("video-ready", "0");
    script("gift-ready", "0");
    script("native-ready", "0");
    EXPECT_EQ(ask("GetVideoADStatus"), 0);
    EXPECT_EQ(ask("GetGiftADStatus"), 0);
    EXPECT_EQ(ask("GoogleHasNative"), 0);
    script("video-result", "2");
    tell("PlayVideoAD", "()V");
    EXPECT_EQ(ask("GetVideoADPlayStatus"), 2);
    script("native-ready", "1");
    EXPECT_EQ(ask("GoogleHasNative"), 1);

    tell("GoogleShowBanner", "(I)V", 0);
    tell("GoogleShowNative", "(IIII)V", 470, 360, 240, 290);
    EXPECT_TRUE(services().bannerShown());
    EXPECT_TRUE(services().nativeShown());
    tell("GoogleRemoveBanner", "()V");
    tell("GoogleHideNative", "()V");
    EXPECT_FALSE(services().bannerShown());
    EXPECT_FALSE(services().nativeShown());
}

TEST_F(DesktopServicesTest, PurchaseTakesTheScriptedResultAndPendingWaits) {
    tell("BillPayButtonCall", "(I)V", 2);
    EXPECT_EQ(ask("GetBillPayBack"), 1);

    script("purchase-result", "pending");
    tell("BillPayButtonCall", "(I)V", 3);
    EXPECT_EQ(ask("GetBillPayBack"), DesktopServices::kPurchasePending);
    EXPECT_EQ(ask("GetBillPayBack"), DesktopServices::kPurchasePending);
    script("purchase-result", "0");
    EXPECT_EQ(ask("GetBillPayBack"), 0);

    script("purchase-result", "1");
    tell("BillPayButtonCall", "(I)V", 9); // no such store item
    EXPECT_EQ(ask("GetBillPayBack"), 0);
}

TEST_F(DesktopServicesTest, MissingMethodSkipsTheCallAndAnswersZeroUntilPresent) {
    script("missing", "GetVideoADStatus");
    script("missing", "BillPayButtonCall");
    EXPECT_EQ(ask("GetVideoADStatus"), 0);
    EXPECT_FALSE(tell("BillPayButtonCall", "(I)V", 1));
    EXPECT_EQ(services().lastPurchaseItem(), 0);
    script("present", "GetVideoADStatus");
    EXPECT_EQ(ask("GetVideoADStatus"), 1);
}

TEST_F(DesktopServicesTest, BadScriptLinesAreRefusedWithAReason) {
    struct {
        const char* name;
        const char* value;
        const char* mentions;
    } cases[] = {
        {"video-ready", "yes", "video-ready"},
        {"video-result", "0", "video-result"},
        {"purchase-result", "2", "pending"},
        {"gift-ready", "", "gift-ready"},
        {"missing", "NoSuchMethod", "NoSuchMethod"},
        {"present", "", "unknown method"},
        {"colour", "1", "colour"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.value);
        std::string error;
        EXPECT_FALSE(orchard::applyScriptedService(c.name, c.value, &error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
    EXPECT_EQ(ask("GetVideoADStatus"), 1); // nothing changed
}

TEST_F(DesktopServicesTest, AnalyticsGoToAJsonLinesLogAndExitCallsTheHandler) {
    tell("UmengLevelCount", "(II)V", 5, 0);
    tell("UmengLevelCount", "(II)V", 5, 1);
    std::ifstream log(services().analyticsLogPath());
    std::string line;
    std::vector<nlohmann::json> lines;
    while (std::getline(log, line))
        lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "UmengLevelCount");
    EXPECT_EQ(lines[1]["args"], nlohmann::json::array({5, 1}));

    int exits = 0;
    services().setExitHandler([&] { ++exits; });
    tell("GoogleExitGame", "()V");
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(services().exitRequested());

    tell("GoogleUploadLB", "(II)V", 12, 0);
    tell("GoogleUploadLB", "(II)V", 30, 0);
    EXPECT_EQ(services().uploadedTotals(), (std::vector<int>{12, 30}));
}

// Stands in for the window overlays: keeps the callbacks for the test to fire.
class FakePresenter : public orchard::ServicePresenter {
  public:
    void showBanner(bool) override {}
    void showNative(bool, int, int, int, int) override {}
    void showInterstitial() override {}
    void playVideo(const std::string&, std::function<void(int)> done) override {
        videos.push_back(std::move(done));
    }
    void confirmPurchase(int, std::function<void(bool)> done) override {
        purchases.push_back(std::move(done));
    }
    void showLeaderboard(const std::vector<int>& totals) override { board = totals; }
    void showNotice(const std::string& text) override { notices.push_back(text); }
    std::vector<std::function<void(int)>> videos;
    std::vector<std::function<void(bool)>> purchases;
    std::vector<int> board;
    std::vector<std::string> notices;
};

TEST_F(DesktopServicesTest, InAWindowThePlayerDecidesHowVideosAndPurchasesEnd) {
    FakePresenter presenter;
    services().setPresenter(&presenter);

    tell("PlayVideoAD", "()V");
    EXPECT_EQ(ask("GetVideoADPlayStatus"), 0); // running
    tell("PlayVideoAD", "()V");
    ASSERT_EQ(presenter.videos.size(), 2u);
    presenter.videos[0](1); // a stale overlay's ending is ignored
    EXPECT_EQ(ask("GetVideoADPlayStatus"), 0);
    presenter.videos[1](2); // closed early
    EXPECT_EQ(ask("GetVideoADPlayStatus"), 2);

    tell("BillPayButtonCall", "(I)V", 1);
    EXPECT_EQ(ask("GetBillPayBack"), DesktopServices::kPurchasePending);
    script("purchase-result", "1"); // the script does not answer for the player
    EXPECT_EQ(ask("GetBillPayBack"), DesktopServices::kPurchasePending);
    presenter.purchases.at(0)(false);
    EXPECT_EQ(ask("GetBillPayBack"), 0);

    // The phone edition's stand-ins say what would open.
    services().setShowAds(true);
    tell("GoogleUploadLB", "(II)V", 12, 0);
    tell("GoogleUploadLB", "(II)V", 30, 0);
    tell("GoogleLB", "()V");
    EXPECT_EQ(presenter.board, (std::vector<int>{30, 12}));
    tell("GoogleLike", "()V");
    tell("GoogleShare", "()V");
    EXPECT_EQ(presenter.notices.size(), 2u);
}

// The desktop edition answers the leaderboard and share with its own
// features and shows no stand-in for a store page or a promotion.
TEST_F(DesktopServicesTest, TheDesktopEditionAnswersWithItsOwnFeatures) {
    FakePresenter presenter;
    services().setPresenter(&presenter);
    int boards = 0, shares = 0;
    services().setDesktopAnswers({.leaderboard = [&] { ++boards; }, .share = [&] { ++shares; }});

    tell("GoogleUploadLB", "(II)V", 12, 0);
    tell("GoogleLB", "()V");
    tell("GoogleShare", "()V");
    tell("GoogleLike", "()V");
    tell("GoogleClickIcon", "()V");
    EXPECT_EQ(boards, 1);
    EXPECT_EQ(shares, 1);
    EXPECT_TRUE(presenter.board.empty());
    EXPECT_TRUE(presenter.notices.empty());

    // --show-ads: the phone's path through the stand-ins again.
    services().setShowAds(true);
    tell("GoogleLB", "()V");
    EXPECT_EQ(boards, 1);
    EXPECT_EQ(presenter.board, (std::vector<int>{12}));
    services().setDesktopAnswers({});
}

TEST_F(DesktopServicesTest, AScreenCaptureReportsWhatFailedWhenThereIsNone) {
    std::string result = "unset";
    services().captureScreen("/tmp/x.png", [&](const std::string& error) { result = error; });
    EXPECT_EQ(result, "no screen to capture");
    std::string asked;
    services().setScreenCapture([&](const std::string& path, auto done) {
        asked = path;
        done("");
    });
    services().captureScreen("/tmp/y.png", [&](const std::string& error) { result = error; });
    EXPECT_EQ(asked, "/tmp/y.png");
    EXPECT_EQ(result, "");
    services().install(""); // a fresh run forgets the runner's capture
    services().captureScreen("/tmp/z.png", [&](const std::string& error) { result = error; });
    EXPECT_EQ(result, "no screen to capture");
}

} // namespace
