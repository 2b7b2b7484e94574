// The map's buttons and the dialogs they open, and its timers: the
// free-coins button check and the daily free spin of the wheel.
#include "meta/LevelChooseLayer.h"

#include "common/LevelRefusedNotice.h"
#include "common/RewardFlow.h"
#include "common/ShopBuyLayer.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/ui/Button.h"
#include "engine/ui/DialogLayer.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/PageView.h"
#include "meta/GiftSpecialOfferLayer.h"
#include "meta/LevelChooseLayerShared.h"
#include "meta/LuckyWheelLayer.h"
#include "meta/WatchCoinLayer.h"
#include "services/OrchardGlow_NewSdk.h"
#include "services/SceneFlow.h"

#include <algorithm>

using namespace grove;
using namespace level_map;

// --- buttons ------------------------------------------------------------------

void LevelChooseLayer::chooseCallback(Widget* sender, TouchEventType type) {
    if (type != TouchEventType::Ended) return;
    if (record()->isMusicOn()) audio()->stopCurrentBgMusic(true);
    audio()->playSoundEffect(sounds::kButton);
    OrchardGlow_NewSdk::GoogleHideIcon();
    record()->setCurrentLevel(sender->getActionTag());
    // A refused level has logged why; the player stays on the map and is told.
    if (!SceneFlow::goToBoard(SceneFlow::kFadeSec)) showLevelRefused();
}

void LevelChooseLayer::showLevelRefused() {
    LevelRefusedNotice::open(this, kDialogZ, tag(Tag::Dialog));
}

void LevelChooseLayer::exitToMainScreen(Node*) {
    audio()->playSoundEffect(sounds::kButton);
    OrchardGlow_NewSdk::GoogleHideIcon();
    SceneFlow::goToMainMenu(SceneFlow::kFadeLongSec);
}

void LevelChooseLayer::leftToPage(Node*) {
    pageView_->scrollToPage(currentGroup_ * kPagesPerGroup - kPagesPerGroup);
}

void LevelChooseLayer::rightToPage(Node*) {
    pageView_->scrollToPage(currentGroup_ * kPagesPerGroup + kPagesPerGroup);
}

void LevelChooseLayer::turnPages(int pages) {
    if (!pageView_ || pages == 0 || pageView_->isDragging()) return;
    const int to = std::clamp(pageView_->getCurPageIndex() + pages, 0, kPageCount - 1);
    if (to != pageView_->getCurPageIndex()) pageView_->scrollToPage(to);
}

void LevelChooseLayer::buyCoinButtonCall(Node*) {
    openDialog("ShopBuyLayer", 0, kDialogZ, Click::Yes);
}

void LevelChooseLayer::getCoinButtonCall(Node*) {
    openDialog("WatchCoinLayer", 0, kDialogZ, Click::Yes);
}

void LevelChooseLayer::getLuckyWheelCall(Node*) {
    openDialog("LuckyWheelLayer", 0, kDialogZ, Click::Yes);
}

void LevelChooseLayer::getGiftButtonCall(Node*) {
    openDialog("GiftSpecialOfferLayer", 0, kDialogZ, Click::Yes);
}

void LevelChooseLayer::setGoToTheSuperDeal() {
    if (record()->getGiftPackShow() == 0) return;
    openDialog("GiftSpecialOfferLayer", 0, kDialogZ, Click::No);
}

void LevelChooseLayer::openDialog(const std::string& className, int windowType, int zOrder,
                                  Click click) {
    // The daily wheel and the wheel button can fire in the same frame, before
    // the first wheel takes touches: one of a kind is enough.
    for (grove::DialogLayer* open : grove::DialogLayer::openDialogs(this))
        if (open->getClassName() == className && !open->isClosing()) return;
    if (click == Click::Yes) audio()->playSoundEffect(sounds::kButton);
    // The dialog reads the opener code back to know whom to call when it closes.
    record()->setWindowType(windowType);
    static_assert(tag(Tag::Dialog) == grove::DialogLayer::kDefaultTag);
    if (auto dialog = makeDialog(className)) dialog->openIn(this, zOrder, tag(Tag::Dialog));
}

// The one place that knows which class stands behind a dialog's name and
// how it calls the map back.
grove::RefPtr<grove::DialogLayer> LevelChooseLayer::makeDialog(const std::string& className) {
    if (className == "ShopBuyLayer") {
        auto shop = ShopBuyLayer::create();
        shop->setOnCoinsChanged([this] { refreshCoinsAfterShop(); });
        return shop;
    }
    if (className == "WatchCoinLayer") {
        auto offer = WatchCoinLayer::create();
        offer->setOnClose([this](int result) {
            if (result == WatchCoinLayer::kWatched) getCoinContinuePlayGame();
        });
        return offer;
    }
    if (className == "GiftSpecialOfferLayer") {
        auto offer = GiftSpecialOfferLayer::create();
        offer->setOnPaid([] { giftRewardsPay(); });
        offer->setOnBought([this] { giftRewardsCallback(); });
        return offer;
    }
    if (className == "LuckyWheelLayer") {
        auto wheel = LuckyWheelLayer::create();
        wheel->setOnCoinsChanged([this] { setCoinNewNum(); });
        wheel->setDialogMaker([this](const std::string& name) { return makeDialog(name); });
        wheel->setOnClose([this](int result) {
            if (result == LuckyWheelLayer::kAskForSpecialOffer) setGoToTheSuperDeal();
        });
        return wheel;
    }
    if (className == "WatchVideoDoubleLayer") {
        return RewardFlow::makeDoubling(
            [this](RewardFlow::Reward taken) { rewardCoinContinueGame(taken.amount); });
    }
    logWarning("level map: no dialog named \"" + className + "\"");
    return nullptr;
}

// --- timers -------------------------------------------------------------------

void LevelChooseLayer::checkTheWatchButton(float) {
    if (!bonusButton_) return;
    if (OrchardGlow_NewSdk::GetVideoADStatus() == 1) {
        if (bonusButton_->getPositionX() > 480) {
            bonusButton_->setEnabled(true);
            bonusButton_->runAction(MoveTo::create(0.3f, {kBonusShownX, kBonusY}));
        }
    } else {
        bonusButton_->runAction(MoveTo::create(0.3f, {kBonusHiddenX, kBonusY}));
    }
}

CalendarDate LevelChooseLayer::getTimeDay() {
    return Clock::today();
}

void LevelChooseLayer::dailyRewardCheck(float) {
    if (unlocked_ < 5) return;
    // A level chosen within the first moments: the map is fading out, and a
    // wheel opened now would take the day and never be seen. The next visit
    // checks again.
    if (running() != this) return;
    const CalendarDate today = getTimeDay();
    GlobalData* gd = record();
    if (today.month == gd->getTimeRecordMonth() && today.day == gd->getTimeRecordDay()) return;
    {
        // The new day and its free spin are one save.
        GlobalData::SaveStep step;
        gd->setTimeRecord(today.month, today.day);
        gd->setLuckyWheelFree(1);
    }
    openDialog("LuckyWheelLayer", 1, kDialogZ, Click::No);
}
