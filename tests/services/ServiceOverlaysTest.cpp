#include "services/ServiceOverlays.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/ServiceBridge.h"
#include "engine/ui/DialogLayer.h"
#include "services/DesktopServices.h"
#include "services/OrchardGlow_NewSdk.h"

#include <gtest/gtest.h>

using grove::ServiceBridge;
using orchard::DesktopServices;
using orchard::ServiceOverlays;

namespace {

const std::string kClass = OrchardGlow_NewSdk::kClassPath;

int ask(const char* method) {
    return ServiceBridge::callStaticInt(kClass, method, "()I");
}
template <class... A> void tell(const char* method, const char* sig, A... args) {
    ServiceBridge::callStaticVoid(kClass, method, sig, args...);
}

// A window's view of the services: a director with a scene, the overlays as
// presenter, frames stepped by hand.
class ServiceOverlaysTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ServiceBridge::clear();
        director_ = std::make_unique<grove::Director>();
        auto scene = grove::Scene::create();
        director_->runWithScene(scene.get());
        // The developer option on: these tests look at the ad panels too.
        overlays_ = std::make_unique<ServiceOverlays>(/*showAds=*/true);
        DesktopServices::instance().install("");
        DesktopServices::instance().setShowAds(true);
        DesktopServices::instance().setPresenter(overlays_.get());
        step(1);
    }
    void TearDown() override {
        DesktopServices::instance().setPresenter(nullptr);
        DesktopServices::instance().setShowAds(false);
        overlays_.reset();
        director_.reset();
        ServiceBridge::clear();
    }
    void step(int frames) {
        for (int i = 0; i < frames; ++i)
            director_->mainLoopStep(1.0f / 60);
    }
    void tap(grove::Vec2 point) {
        director_->getTouchDispatcher()->touchesBegan({grove::Touch::at(0, point)});
        step(1);
        director_->getTouchDispatcher()->touchesEnded({grove::Touch::at(0, point)});
        step(1);
    }
    std::unique_ptr<grove::Director> director_;
    std::unique_ptr<ServiceOverlays> overlays_;
};

TEST_F(ServiceOverlaysTest, VideoWatchedToTheEndOrClosedEarly) {
    tell("PlayVideoAD", "()V");
    step(1);
    EXPECT_EQ(overlays_->topModal(), "video");
    EXPECT_EQ(ask("GetVideoADPlayStatus"), 0);
    step(static_cast<int>(ServiceOverlays::kVideoSec * 60) + 2);
    EXPECT_EQ(overlays_->topModal(), "");
    EXPECT_EQ(ask("GetVideoADPlayStatus"), 1);

    tell("PlayVideoAD", "()V");
    step(60);
    // The close button sits at the bottom of the panel; a real tap closes it.
    tap({240, 260});
    EXPECT_EQ(overlays_->topModal(), "");
    EXPECT_EQ(ask("GetVideoADPlayStatus"), 2);
}

TEST_F(ServiceOverlaysTest, PurchaseWaitsForTheChoice) {
    tell("BillPayButtonCall", "(I)V", 2);
    step(30);
    EXPECT_EQ(ask("GetBillPayBack"), DesktopServices::kPurchasePending);
    EXPECT_EQ(overlays_->buttons(), (std::vector<std::string>{"Buy", "Cancel"}));
    EXPECT_TRUE(overlays_->press("Buy"));
    EXPECT_EQ(ask("GetBillPayBack"), 1);

    tell("BillPayButtonCall", "(I)V", 1);
    director_->getTouchDispatcher()->backKey();
    step(1);
    EXPECT_EQ(ask("GetBillPayBack"), 0);
}

TEST_F(ServiceOverlaysTest, ModalOverlayTakesTouchesBeforeTheGame) {
    // A game layer that would claim any touch, at the menus' priority.
    class Grabber : public grove::Layer {
      public:
        bool onTouchBegan(grove::Touch&) override {
            ++touches;
            return true;
        }
        int touches = 0;
    };
    auto game = grove::makeRef<Grabber>();
    game->setTouchMode(grove::Layer::TouchMode::Single);
    game->setTouchPriority(-128);
    game->setTouchEnabled(true);
    director_->getRunningScene()->addChild(game.get());
    step(1);

    tap({100, 700});
    EXPECT_EQ(game->touches, 1); // nothing open: the game gets it

    tell("GoogleLB", "()V");
    step(1);
    tap({100, 700});
    EXPECT_EQ(game->touches, 1);
    EXPECT_EQ(overlays_->topModal(), "leaderboard");
    EXPECT_TRUE(overlays_->press("Close"));
    tap({100, 700});
    EXPECT_EQ(game->touches, 2);
}

TEST_F(ServiceOverlaysTest, BackKeyClosesTheOpenOverlayWithoutReachingTheScreenUnderIt) {
    // The main menu quits on the back key; closing an overlay must not.
    class Menu : public grove::Layer {
      public:
        Menu() { setBackKeyEnabled(true); }
        void onBackKey() override { ++backs; }
        int backs = 0;
    };
    auto menu = grove::makeRef<Menu>();
    director_->getRunningScene()->addChild(menu.get());
    step(1);

    tell("GoogleLB", "()V");
    step(1);
    director_->getTouchDispatcher()->backKey();
    step(1);
    EXPECT_EQ(overlays_->topModal(), "");
    EXPECT_EQ(menu->backs, 0);

    tell("PlayVideoAD", "()V");
    step(1);
    director_->getTouchDispatcher()->backKey();
    step(1);
    EXPECT_EQ(ask("GetVideoADPlayStatus"), 2);
    EXPECT_EQ(menu->backs, 0);

    // A game dialog opened after the overlays still comes second to them.
    auto shop = grove::makeRef<grove::DialogLayer>("ShopBuyLayer");
    shop->openIn(menu.get(), 4);
    step(1);
    tell("GoogleLB", "()V");
    step(1);
    director_->getTouchDispatcher()->backKey();
    step(2);
    EXPECT_EQ(overlays_->topModal(), "");
    EXPECT_EQ(shop->getParent(), menu.get()) << "the overlay took the key";
    director_->getTouchDispatcher()->backKey();
    step(2);
    EXPECT_EQ(shop->getParent(), nullptr) << "then the dialog";
    EXPECT_EQ(menu->backs, 0);

    director_->getTouchDispatcher()->backKey(); // nothing open: the screen's own key
    step(1);
    EXPECT_EQ(menu->backs, 1);
}

TEST_F(ServiceOverlaysTest, PanelsFollowTheRunningSceneAndNoticesExpire) {
    tell("GoogleShowBanner", "(I)V", 0);
    tell("GoogleShowNative", "(IIII)V", 470, 360, 240, 290);
    EXPECT_TRUE(overlays_->bannerVisible());
    EXPECT_TRUE(overlays_->nativeVisible());

    // The next screen (the board, say) did not ask for them: they go, so
    // they never cover its booster bar.
    step(5);
    auto next = grove::Scene::create();
    director_->replaceScene(next.get(), 0.3f);
    step(60);
    EXPECT_EQ(director_->getRunningScene(), next.get());
    EXPECT_EQ(overlays_->layer()->getParent(), next.get());
    EXPECT_FALSE(overlays_->bannerVisible());
    EXPECT_FALSE(overlays_->nativeVisible());

    // A screen that asks for the banner while it is built (the map) keeps it.
    step(5);
    auto map = grove::Scene::create();
    tell("GoogleShowBanner", "(I)V", 0);
    director_->replaceScene(map.get(), 0.3f);
    step(60);
    EXPECT_EQ(overlays_->layer()->getParent(), map.get());
    EXPECT_TRUE(overlays_->bannerVisible());

    tell("GoogleShowNative", "(IIII)V", 470, 360, 240, 290);
    EXPECT_TRUE(overlays_->nativeVisible());
    tell("GoogleRemoveBanner", "()V");
    tell("GoogleHideNative", "()V");
    EXPECT_FALSE(overlays_->bannerVisible());
    EXPECT_FALSE(overlays_->nativeVisible());

    tell("GoogleShare", "()V");
    EXPECT_TRUE(overlays_->noticeVisible());
    step(static_cast<int>(ServiceOverlays::kNoticeSec * 60) + 2);
    EXPECT_FALSE(overlays_->noticeVisible());
}

// A player's window: the same calls draw nothing and open nothing, while the
// stand-ins that are not ads (videos, purchases) still show.
TEST_F(ServiceOverlaysTest, WithoutTheDeveloperOptionNoAdIsDrawn) {
    DesktopServices::instance().setPresenter(nullptr);
    overlays_ = std::make_unique<ServiceOverlays>();
    DesktopServices::instance().setPresenter(overlays_.get());
    step(1);
    tell("GoogleShowBanner", "(I)V", 0);
    tell("GoogleShowNative", "(IIII)V", 470, 360, 240, 290);
    tell("GoogleShowInterstitial2", "(III)V", 1, 1, 0);
    step(1);
    EXPECT_FALSE(overlays_->bannerVisible());
    EXPECT_FALSE(overlays_->nativeVisible());
    EXPECT_EQ(overlays_->topModal(), "");
    EXPECT_EQ(overlays_->layer()->getChildrenCount(), 0u);

    tell("BillPayButtonCall", "(I)V", 1);
    EXPECT_EQ(overlays_->topModal(), "purchase");
}

// The desktop edition's window: a rewarded video is the game's own bonus
// clip, ended by its close button (status 2) or by playing to the end (1);
// the ad panels and the stand-in notices show nothing.
TEST(DesktopEditionOverlaysTest, AVideoIsABonusClipAndAdsShowNothing) {
    ServiceBridge::clear();
    grove::Director director;
    auto scene = grove::Scene::create();
    director.runWithScene(scene.get());
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i)
            director.mainLoopStep(1.0f / 60);
    };
    {
        ServiceOverlays overlays(/*showAds=*/false);
        DesktopServices::instance().install("");
        DesktopServices::instance().setPresenter(&overlays);
        step(1);

        tell("PlayVideoAD", "()V");
        step(1);
        EXPECT_EQ(overlays.topModal(), "video");
        EXPECT_EQ(ask("GetVideoADPlayStatus"), 0);
        // Nothing in it says it is a stand-in: its parts are the game's pictures.
        EXPECT_EQ(overlays.buttons(), std::vector<std::string>{"Close"});
        step(static_cast<int>(ServiceOverlays::kVideoSec * 60) + 2);
        EXPECT_EQ(overlays.topModal(), "");
        EXPECT_EQ(ask("GetVideoADPlayStatus"), 1);

        tell("PlayVideoAD", "()V");
        step(30);
        const grove::Vec2 close{240 + 185, 600};
        director.getTouchDispatcher()->touchesBegan({grove::Touch::at(0, close)});
        step(1);
        director.getTouchDispatcher()->touchesEnded({grove::Touch::at(0, close)});
        step(1);
        EXPECT_EQ(overlays.topModal(), "");
        EXPECT_EQ(ask("GetVideoADPlayStatus"), 2) << "closed early";

        tell("GoogleShowBanner", "(I)V", 0);
        tell("GoogleShowNative", "(IIII)V", 470, 360, 240, 290);
        tell("GoogleShowInterstitial2", "(III)V", 1, 1, 0);
        tell("GoogleLike", "()V");
        tell("GoogleClickIcon", "()V");
        step(1);
        EXPECT_FALSE(overlays.bannerVisible());
        EXPECT_FALSE(overlays.nativeVisible());
        EXPECT_FALSE(overlays.noticeVisible());
        EXPECT_EQ(overlays.topModal(), "");
        DesktopServices::instance().setPresenter(nullptr);
    }
    ServiceBridge::clear();
}

} // namespace
