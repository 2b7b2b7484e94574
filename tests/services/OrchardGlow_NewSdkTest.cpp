// The game's service calls: each reaches its method under the game's class
// path with the right signature and arguments, and a failed lookup skips the
// call and answers 0.

#include "services/OrchardGlow_NewSdk.h"

#include "engine/platform/ServiceBridge.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using grove::ServiceBridge;
namespace sdk = OrchardGlow_NewSdk;

struct Expected {
    std::function<void()> call;
    const char* method;
    const char* signature;
    std::vector<int> args;
};

class NewSdkTest : public ::testing::Test {
  protected:
    void SetUp() override { ServiceBridge::clear(); }
    void TearDown() override { ServiceBridge::clear(); }
};

TEST_F(NewSdkTest, EveryMethodIsCalledWithItsSignatureAndArguments) {
    const std::vector<Expected> table = {
        {[] { sdk::GoogleShowStartBanner(0); }, "GoogleShowStartBanner", "(I)V", {0}},
        {[] { sdk::GoogleShowBanner(0); }, "GoogleShowBanner", "(I)V", {0}},
        {[] { sdk::GoogleRemoveBanner(); }, "GoogleRemoveBanner", "()V", {}},
        {[] { sdk::GoogleHasNative(); }, "GoogleHasNative", "()I", {}},
        {[] { sdk::GoogleShowNative(470, 360, 240, 290); },
         "GoogleShowNative",
         "(IIII)V",
         {470, 360, 240, 290}},
        {[] { sdk::GoogleHideNative(); }, "GoogleHideNative", "()V", {}},
        {[] { sdk::GoogleShowInterstitial2(1, 2, 0); },
         "GoogleShowInterstitial2",
         "(III)V",
         {1, 2, 0}},
        {[] { sdk::GetVideoADStatus(); }, "GetVideoADStatus", "()I", {}},
        {[] { sdk::PlayVideoAD(); }, "PlayVideoAD", "()V", {}},
        {[] { sdk::GetVideoADPlayStatus(); }, "GetVideoADPlayStatus", "()I", {}},
        {[] { sdk::GetGiftADStatus(); }, "GetGiftADStatus", "()I", {}},
        {[] { sdk::PlayGiftAD(); }, "PlayGiftAD", "()V", {}},
        {[] { sdk::GoogleClickIcon(); }, "GoogleClickIcon", "()V", {}},
        {[] { sdk::GoogleHideIcon(); }, "GoogleHideIcon", "()V", {}},
        {[] { sdk::BillPayButtonCall(3); }, "BillPayButtonCall", "(I)V", {3}},
        {[] { sdk::GetBillPayBack(); }, "GetBillPayBack", "()I", {}},
        {[] { sdk::GoogleLB(); }, "GoogleLB", "()V", {}},
        {[] { sdk::GoogleUploadLB(57, 0); }, "GoogleUploadLB", "(II)V", {57, 0}},
        {[] { sdk::GoogleLike(); }, "GoogleLike", "()V", {}},
        {[] { sdk::GoogleShare(); }, "GoogleShare", "()V", {}},
        {[] { sdk::GoogleExitGame(); }, "GoogleExitGame", "()V", {}},
        {[] { sdk::UmengLevelCount(4, 17); }, "UmengLevelCount", "(II)V", {4, 17}},
    };
    for (const Expected& e : table) {
        e.call();
        auto calls = ServiceBridge::takeCalls();
        ASSERT_EQ(calls.size(), 1u) << e.method;
        EXPECT_EQ(calls[0].className, sdk::kClassPath) << e.method;
        EXPECT_EQ(calls[0].method, e.method);
        EXPECT_EQ(calls[0].signature, e.signature) << e.method;
        EXPECT_EQ(calls[0].args, e.args) << e.method;
    }
}

TEST_F(NewSdkTest, StatusQueriesPassAnswersThroughAndReadZeroWhenTheLookupFails) {
    const std::string cls = sdk::kClassPath;
    ServiceBridge::registerIntMethod(cls, "GetBillPayBack", "()I", [](auto&) { return 7; });
    ServiceBridge::registerIntMethod(cls, "GetVideoADPlayStatus", "()I", [](auto&) { return 2; });
    int plays = 0;
    ServiceBridge::registerVoidMethod(cls, "PlayVideoAD", "()V", [&](auto&) { ++plays; });
    EXPECT_EQ(sdk::GetBillPayBack(), 7);
    EXPECT_EQ(sdk::GetVideoADPlayStatus(), 2);
    sdk::PlayVideoAD();
    EXPECT_EQ(plays, 1);

    for (const char* m : {"GetBillPayBack", "GetVideoADPlayStatus", "PlayVideoAD"})
        ServiceBridge::setMissing(m, true);
    EXPECT_EQ(sdk::GetBillPayBack(), 0) << "a purchase poll that cannot look up has failed";
    EXPECT_EQ(sdk::GetVideoADPlayStatus(), 0) << "a video poll that cannot look up keeps going";
    sdk::PlayVideoAD();
    EXPECT_EQ(plays, 1) << "the call is skipped";
    EXPECT_EQ(sdk::GetGiftADStatus(), 0) << "nothing registered reads as not ready";
}

TEST_F(NewSdkTest, NativeEntryDoesNothing) {
    Java_com_RezoVeveze_onGameCall(nullptr, nullptr);
    EXPECT_TRUE(ServiceBridge::takeCalls().empty());
}

} // namespace
