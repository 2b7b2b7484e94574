#include "services/OrchardGlow_NewSdk.h"

#include "engine/platform/ServiceBridge.h"

using grove::ServiceBridge;

namespace OrchardGlow_NewSdk {

namespace {

template <class... A> void callVoid(const char* method, const char* signature, A... args) {
    ServiceBridge::callStaticVoid(kClassPath, method, signature, args...);
}

int callInt(const char* method) {
    return ServiceBridge::callStaticInt(kClassPath, method, "()I");
}

} // namespace

void GoogleShowStartBanner(int arg) {
    callVoid("GoogleShowStartBanner", "(I)V", arg);
}
void GoogleShowBanner(int arg) {
    callVoid("GoogleShowBanner", "(I)V", arg);
}
void GoogleRemoveBanner() {
    callVoid("GoogleRemoveBanner", "()V");
}
int GoogleHasNative() {
    return callInt("GoogleHasNative");
}
void GoogleShowNative(int width, int height, int centreX, int centreY) {
    callVoid("GoogleShowNative", "(IIII)V", width, height, centreX, centreY);
}
void GoogleHideNative() {
    callVoid("GoogleHideNative", "()V");
}
void GoogleShowInterstitial2(int a, int b, int c) {
    callVoid("GoogleShowInterstitial2", "(III)V", a, b, c);
}
int GetVideoADStatus() {
    return callInt("GetVideoADStatus");
}
void PlayVideoAD() {
    callVoid("PlayVideoAD", "()V");
}
int GetVideoADPlayStatus() {
    return callInt("GetVideoADPlayStatus");
}
int GetGiftADStatus() {
    return callInt("GetGiftADStatus");
}
void PlayGiftAD() {
    callVoid("PlayGiftAD", "()V");
}
void GoogleClickIcon() {
    callVoid("GoogleClickIcon", "()V");
}
void GoogleHideIcon() {
    callVoid("GoogleHideIcon", "()V");
}
void BillPayButtonCall(int item) {
    callVoid("BillPayButtonCall", "(I)V", item);
}
int GetBillPayBack() {
    return callInt("GetBillPayBack");
}
void GoogleLB() {
    callVoid("GoogleLB", "()V");
}
void GoogleUploadLB(int stars, int board) {
    callVoid("GoogleUploadLB", "(II)V", stars, board);
}
void GoogleLike() {
    callVoid("GoogleLike", "()V");
}
void GoogleShare() {
    callVoid("GoogleShare", "()V");
}
void GoogleExitGame() {
    callVoid("GoogleExitGame", "()V");
}
void UmengLevelCount(int a, int b) {
    callVoid("UmengLevelCount", "(II)V", a, b);
}

} // namespace OrchardGlow_NewSdk

extern "C" __attribute__((visibility("default"))) void Java_com_RezoVeveze_onGameCall(void*,
                                                                                      void*) {}
