#include "common/WatchVideoDoubleLayer.h"

#include "common/PictureNames.h"
#include "common/SoundNames.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/Widget.h"
#include "record/GlobalData.h"
#include "services/MusicPlayManager.h"
#include "services/OrchardGlow_NewSdk.h"

#include <string>

using namespace grove;

namespace {

constexpr const char* kPollKey = "CheckTheRewardNum";
constexpr Vec2 kBoardAbove{240, 1200};
constexpr float kBoardY = 470;

// The pictures of one double type.
struct Look {
    std::string prize, amount, badge;
};

bool lookFor(int type, int n, Look& out) {
    switch (type) {
    case 0:
        out = {"Reward_Coins.png", "Reward_Coins_" + std::to_string(n) + ".png",
               "LuckyBonus_BtnCoin_" + std::to_string(n) + ".png"};
        return true;
    case 1:
        out = {pictures::kBoosterReward[1], "Reward_Hammer_1.png", "LuckyBonus_BtnHammer_1.png"};
        return true;
    case 2:
        out = {pictures::kBoosterReward[2], "Reward_Blade_1.png", "LuckyBonus_BtnBlade_1.png"};
        return true;
    case 3:
        out = {pictures::kBoosterReward[3], "Reward_Rearrange_1.png",
               "LuckyBonus_BtnRearrange_1.png"};
        return true;
    default:
        return false;
    }
}

RefPtr<Sprite> picture(const std::string& name) {
    return Widget::makePicture(name, TextureResType::Local);
}

} // namespace

RefPtr<WatchVideoDoubleLayer> WatchVideoDoubleLayer::create() {
    auto layer = makeRef<WatchVideoDoubleLayer>();
    layer->build();
    return layer;
}

WatchVideoDoubleLayer::WatchVideoDoubleLayer() : DialogLayer("WatchVideoDoubleLayer") {}

void WatchVideoDoubleLayer::build() {
    GlobalData* record = GlobalData::instance();
    windowType_ = record->getWindowType();
    doubleType_ = record->getDoubleType();
    doubleCoin_ = record->getDoubleCoin();
    const int n = doubleCoin_;
    const float visibleWidth = Director::getInstance()->getVisibleSize().width;

    // Backdrop and board.
    addBackdrop(pictures::kDialogShade, 160, 0.6f);
    auto board = picture("LuckyBonus_Board.png");
    addChild(board.get(), 1);
    board_ = board.get();
    dropIn(board_, {visibleWidth / 2, kBoardAbove.y}, {240, 460}, {240, kBoardY}, 0.3f, 0.1f);
    setSlideOut(board_, kBoardAbove, 0.3f);
    const Size bs = board_->getContentSize();

    // The prize, its amount and the buttons.
    Look look;
    const bool known = lookFor(doubleType_, n, look);
    if (!known)
        logWarning("WatchVideoDoubleLayer: double type " + std::to_string(doubleType_) +
                   " has no pictures (0 coins, 1..3 boosters)");
    auto light = picture("LuckyBonus_Light.png");
    light->setPosition(bs.width / 2, 340);
    light->runAction(RepeatForever::create(RotateBy::create(12.0f, -360)));
    board_->addChild(light.get(), 0);
    if (known) {
        auto prize = picture(look.prize);
        prize->setPosition(bs.width / 2, 340);
        if (doubleType_ != 0) prize->setScale(0.8f);
        board_->addChild(prize.get(), 1);
        auto amount = picture(look.amount);
        amount->setPosition(bs.width / 2, 265);
        amount->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(2.0f, 1.1f), ScaleTo::create(2.0f, 1.0f))));
        board_->addChild(amount.get(), 1);
    }

    auto take = [this](Node* s) { nextSceneCallback(s); };
    auto area = MenuItemImage::create("Gift_blankArea.png", "Gift_blankArea.png", take);
    area->setPosition(bs.width / 2, 300);
    auto got = MenuItemImage::create("LuckyBonus_GotBtn_0.png", "LuckyBonus_GotBtn_1.png", take);
    got->setPosition(bs.width / 2, 160);
    auto video =
        MenuItemImage::create("LuckyBonus_VideoBtn_0.png", "LuckyBonus_VideoBtn_1.png",
                              "LuckyBonus_VideoBtn_2.png", [this](Node* s) { toolBuyCallback(s); });
    video->setPosition(bs.width / 2, 90);
    video->setEnabled(OrchardGlow_NewSdk::GetVideoADStatus() == 1);
    videoButton_ = video.get();
    if (known) {
        auto badge = picture(look.badge);
        badge->setPosition(80, got->getContentSize().height / 2);
        got->addChild(badge.get(), 1);
        auto videoBadge = picture(look.badge);
        videoBadge->setPosition(n > 99 ? 65 : 70, video->getContentSize().height / 2);
        video->addChild(videoBadge.get(), 1);
        const Size badgeSize = videoBadge->getContentSize();
        const float x2 = badgeSize.width + (n > 99 ? 15.0f : n < 10 ? -5.0f : 5.0f);
        auto times2 = picture("LuckyBonus_X2.png");
        times2->setPosition(x2, badgeSize.height / 2 - 2);
        videoBadge->addChild(times2.get(), 1);
    }
    auto close = MenuItemImage::create(pictures::kCloseButton, pictures::kCloseButtonPressed, take);
    close->setPosition(bs.width - 40, bs.height - 75);
    auto menu = Menu::create({area.get(), got.get(), video.get(), close.get()});
    menu->setPosition(0, 0);
    board_->addChild(menu.get(), 1);

    scheduleOnce([](float) { MusicPlayManager::instance()->playSoundEffect(sounds::kReward); },
                 0.7f, "GetReward");
}

bool WatchVideoDoubleLayer::isVideoEnabled() const {
    return videoButton_ && videoButton_->isEnabled();
}

void WatchVideoDoubleLayer::nextSceneCallback(Node*) {
    // After the video's outcome the doubled reward is on its way instead.
    if (doubling_ || isClosing()) return;
    MusicPlayManager::instance()->playSoundEffect(sounds::kButton);
    unschedule(kPollKey);
    waitingForVideo_ = false;
    payAndClose(kTakePlain);
}

void WatchVideoDoubleLayer::payAndClose(int taken) {
    if (isClosing()) return;
    // Moved out first: a callback that opens another dialog cannot pay twice.
    std::function<void(int)> reward = std::move(onReward_);
    onReward_ = nullptr;
    if (reward) reward(taken);
    close(taken);
}

void WatchVideoDoubleLayer::onBack() {
    nextSceneCallback(nullptr);
}

void WatchVideoDoubleLayer::toolBuyCallback(Node*) {
    if (doubling_ || waitingForVideo_ || isClosing()) return;
    MusicPlayManager::instance()->playSoundEffect(sounds::kButton);
    OrchardGlow_NewSdk::UmengLevelCount(4, GlobalData::instance()->getUnlockedLevels());
    OrchardGlow_NewSdk::PlayVideoAD();
    waitingForVideo_ = true;
    schedule([this](float dt) { checkTheRewardNum(dt); }, 0.5f, kPollKey);
}

void WatchVideoDoubleLayer::checkTheRewardNum(float) {
    const int status = OrchardGlow_NewSdk::GetVideoADPlayStatus();
    // A video closed early doubles too.
    if (status != 1 && status != 2) return;
    unschedule(kPollKey);
    waitingForVideo_ = false;
    doubling_ = true;
    if (videoButton_) videoButton_->setEnabled(false);
    if (!board_) return;
    board_->stopAllActions();
    board_->runAction(
        Sequence::create(DelayTime::create(0.5f), MoveBy::create(0.3f, {0, 600}),
                         CallFunc::create([this](Node* b) { buyOverRemoveItself(b); })));
    if (Sprite* backdrop = getBackdrop()) {
        backdrop->stopAllActions();
        backdrop->runAction(Sequence::create(DelayTime::create(0.5f), FadeTo::create(0.3f, 20)));
    }
}

void WatchVideoDoubleLayer::buyOverRemoveItself(Node*) {
    if (windowType_ == kResultScreenOpener) {
        setSlideOut(board_, kBoardAbove, 0.3f);
        setBackdropFadeOut(0.08f);
    } else {
        // The board has already risen out of sight.
        setSlideOut(nullptr, {}, 0);
        setBackdropFadeOut(0);
    }
    payAndClose(kTakeDouble);
}
