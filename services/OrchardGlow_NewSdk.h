#pragma once
// OrchardGlow_NewSdk: the game's calls into the platform services (ads,
// rewarded videos, store purchases, leaderboard, rating, sharing, analytics,
// exit). One function per service method; each looks the method up by class,
// name and signature through grove::ServiceBridge and calls it.
//
// When the lookup fails the call is skipped and a status query answers 0.
// That 0 is a safe answer everywhere: no native ad, no video ready, a video
// still running (so a video poll keeps polling), a failed purchase (so a
// purchase poll ends and the caller shows its error). Main thread only; the
// calls are synchronous and outcomes are learned by polling.

namespace OrchardGlow_NewSdk {

// Class path the desktop services register their methods under.
inline constexpr const char* kClassPath = "com/RezoVeveze/OrchardGlow_NewSdk";

void GoogleShowStartBanner(int arg); // start-up banner, arg 0
void GoogleShowBanner(int arg);      // show the banner, arg 0
void GoogleRemoveBanner();
int GoogleHasNative(); // 1 = a native ad is loaded
// The panel's width and height, then its centre (the game passes 470, 360, 240, 290).
void GoogleShowNative(int width, int height, int centreX, int centreY);
void GoogleHideNative();
void GoogleShowInterstitial2(int a, int b, int c);
int GetVideoADStatus(); // 1 = a rewarded video is ready
void PlayVideoAD();
int GetVideoADPlayStatus(); // 0 running, 1 watched to the end, 2 closed early
int GetGiftADStatus();      // 1 = the gift video is ready
void PlayGiftAD();
void GoogleClickIcon();
void GoogleHideIcon();
void BillPayButtonCall(int item); // store item 1-4
int GetBillPayBack();             // 1 bought, 0 failed, other pending
void GoogleLB();
void GoogleUploadLB(int stars, int board); // star total, board 0
void GoogleLike();
void GoogleShare();
void GoogleExitGame();
void UmengLevelCount(int a, int b); // analytics pair, see the callers

} // namespace OrchardGlow_NewSdk

// Native entry the Java side may call; it does nothing.
extern "C" void Java_com_RezoVeveze_onGameCall(void* env, void* thiz);
