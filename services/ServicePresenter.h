#pragma once
// ServicePresenter: how the desktop services show themselves to a player in
// a window (placeholder ads, video and purchase overlays, notices). The
// harness runs without one and the services answer from their scripted
// state instead. Implementations draw with the engine's nodes; the services
// never depend on how.

#include <functional>
#include <string>
#include <vector>

namespace orchard {

class ServicePresenter {
  public:
    virtual ~ServicePresenter() = default;

    virtual void showBanner(bool visible) = 0;
    // The four numbers the game passes (470, 360, 240, 290): the panel's
    // width and height and its centre, in design points.
    virtual void showNative(bool visible, int width, int height, int centreX, int centreY) = 0;
    virtual void showInterstitial() = 0;
    // Shows a video overlay; done(1) when watched to the end, done(2) when
    // closed before. done is called once, from the frame loop.
    virtual void playVideo(const std::string& title, std::function<void(int status)> done) = 0;
    // Asks to confirm buying item; done(true) bought, done(false) cancelled.
    virtual void confirmPurchase(int item, std::function<void(bool bought)> done) = 0;
    // Lists star totals uploaded this run, newest first.
    virtual void showLeaderboard(const std::vector<int>& totals) = 0;
    virtual void showNotice(const std::string& text) = 0;
};

} // namespace orchard
