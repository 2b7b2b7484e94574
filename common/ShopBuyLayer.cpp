#include "common/ShopBuyLayer.h"

#include "common/CoinFlight.h"
#include "common/EarnedPacks.h"
#include "common/FontNames.h"
#include "common/PictureNames.h"
#include "common/PurchasePoll.h"
#include "common/RewardFlow.h"
#include "common/SoundNames.h"
#include "engine/actions/Actions.h"
#include "engine/actions/CalmMotion.h"
#include "engine/core/Director.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/Widget.h"
#include "record/GlobalData.h"
#include "services/DesktopServices.h"
#include "services/LocalisedPicture.h"
#include "services/MusicPlayManager.h"
#include "services/OrchardGlow_NewSdk.h"

#include <string>

using namespace grove;

namespace {
constexpr float kPayPollSec = 0.1f;
constexpr float kVideoPollSec = 0.1f;
constexpr float kWatchCheckSec = 5.0f;
constexpr float kErrorSec = 1.3f;
constexpr int kDoublingZ = 1;
constexpr Vec2 kBoardAbove{240, 1200};
constexpr float kLeaveSec = 0.3f;
// The foot of a pack's card (156 x 180), where the desktop edition shows
// what unlocks the pack; a tag to find it again.
constexpr Vec2 kCardFoot{78, 31};
constexpr int kFootTag = 50;

struct Pack {
    const char* normal;
    const char* pressed;
    Vec2 at;
    int coins;
    int pieceValue;
};
// Store item n is kPacks[n - 1]; the button's tag is the item.
constexpr Pack kPacks[3] = {
    {"CoinShop_Btn2_0.png", "CoinShop_Btn2_1.png", {330, 340}, 100, 10},
    {"CoinShop_Btn3_0.png", "CoinShop_Btn3_1.png", {160, 140}, 600, 60},
    {"CoinShop_Btn4_0.png", "CoinShop_Btn4_1.png", {330, 140}, 1300, 100},
};

bool isPack(int item) {
    return item >= 1 && item <= 3;
}

MusicPlayManager* audio() {
    return MusicPlayManager::instance();
}

// The doubling dialog of the video coins. Its close result says how it
// ended: 2 doubled, anything else taken single (so a dialog closed any
// other way still pays the offered coins).
} // namespace

RefPtr<ShopBuyLayer> ShopBuyLayer::create() {
    return makeRef<ShopBuyLayer>();
}

int ShopBuyLayer::packCoins(int item) {
    return isPack(item) ? kPacks[item - 1].coins : 0;
}

int ShopBuyLayer::packPieceValue(int item) {
    return isPack(item) ? kPacks[item - 1].pieceValue : 0;
}

ShopBuyLayer::ShopBuyLayer() : DialogLayer("ShopBuyLayer") {
    GlobalData* gd = GlobalData::instance();
    windowType_ = gd->getWindowType();
    earned_ = !orchard::DesktopServices::instance().showsAds();
    addBackdrop();

    const Size visible = Director::getInstance()->getVisibleSize();
    auto board = Widget::makePicture("CoinShop_Board.png", TextureResType::Local);
    const Size size = board->getContentSize();
    addChild(board.get(), 1);
    board_ = board.get();
    dropIn(board_, {visible.width / 2, visible.height + size.height / 2 + 90}, {240, 420},
           {240, 440}, 0.25f, 0.1f);
    setSlideOut(board_, kBoardAbove, kLeaveSec);

    auto menu = Menu::create();
    menu->setPosition(0, 0);
    auto close = MenuItemImage::create(pictures::kCloseButton, pictures::kCloseButtonPressed,
                                       [this](Node* s) { closeButtonCallback(s); });
    close->setPosition(430, size.height - 70);
    menu->addItem(close.get());
    auto video =
        MenuItemImage::create("CoinShop_Btn1_0.png", "CoinShop_Btn1_1.png", "CoinShop_BtnGrey.png",
                              [this](Node* s) { videoWatchCallback(s); });
    video->setPosition(160, 340);
    video->setEnabled(OrchardGlow_NewSdk::GetVideoADStatus() == 1);
    menu->addItem(video.get());
    videoButton_ = video.get();
    for (int item = 1; item <= 3; ++item) {
        const Pack& pack = kPacks[item - 1];
        auto button = MenuItemImage::create(pack.normal, pack.pressed,
                                            [this](Node* s) { menuBuyCallback(s); });
        button->setPosition(pack.at);
        button->setTag(item);
        menu->addItem(button.get());
        packButtons_[item - 1] = button.get();
    }
    board_->addChild(menu.get(), 1);
    if (earned_) showPackStates();

    auto purse = Widget::makePicture(pictures::kPurse, TextureResType::Local);
    purse->setPosition(100, 600);
    board_->addChild(purse.get());
    coinNum_ = gd->getTotalCoin();
    auto label = Label::createWithBMFont(fonts::kPurse, std::to_string(coinNum_));
    label->setPosition(115, 600);
    board_->addChild(label.get(), 1);
    coinLabel_ = label.get();

    schedule([this](float dt) { checkTheWatchButton(dt); }, kWatchCheckSec, "CheckTheWatchButton");
}

ShopBuyLayer::~ShopBuyLayer() = default;

bool ShopBuyLayer::isVideoEnabled() const {
    return videoButton_ && videoButton_->isEnabled();
}

bool ShopBuyLayer::isPurchasePending() const {
    return poll_ && poll_->getParent() == this;
}

// --- buying -------------------------------------------------------------------

void ShopBuyLayer::menuBuyCallback(Node* sender) {
    if (isClosing()) return;
    audio()->playSoundEffect(sounds::kButton);
    pendingItem_ = sender ? sender->getTag() : kNoItem;
    if (!isPack(pendingItem_)) return;
    if (earned_) {
        takeEarnedPack(pendingItem_);
        return;
    }
    // A purchase still pending is replaced: the store answers the latest one.
    poll_ = PurchasePoll::start(this, pendingItem_, kPayPollSec,
                                [this](int result) { getPayResult(result); });
}

void ShopBuyLayer::getPayResult(int result) {
    poll_ = nullptr;
    if (result == 1) {
        scheduleOnce([this](float dt) { setNewCoinNum(dt); }, 0.01f, "SetNewCoinNum");
        return;
    }
    showError();
    pendingItem_ = kNoItem;
}

// --- earned packs (desktop edition) -------------------------------------------

void ShopBuyLayer::takeEarnedPack(int item) {
    pendingItem_ = kNoItem;
    {
        // The pack taken and its coins are saved together, or neither.
        GlobalData::SaveStep step;
        if (!EarnedPacks::take(item)) {
            showTip(LocalisedPicture::name(item == EarnedPacks::kDailyItem ? "Earn_ComeBack.png"
                                                                           : "Earn_MoreStars.png"));
            return;
        }
        GlobalData::instance()->setTotalCoin(packCoins(item));
    }
    flyCoins(packPieceValue(item), packCoins(item), /*prepaid=*/true);
    showPackStates();
}

void ShopBuyLayer::showPackStates() {
    for (int item = 1; item <= 3; ++item) {
        MenuItemImage* button = packButtons_[item - 1];
        if (!button) continue;
        button->removeChildByTag(kFootTag);
        const EarnedPacks::Status status = EarnedPacks::status(item);
        std::string picture;
        if (item == EarnedPacks::kDailyItem)
            picture = status.ready ? "Earn_FreeToday.png" : "Earn_Tomorrow.png";
        else if (status.ready)
            picture = "Earn_TakeIt.png";
        auto foot = Node::create();
        foot->setPosition(kCardFoot);
        button->addChild(foot.get(), 1, kFootTag);
        if (!picture.empty()) {
            foot->addChild(Sprite::create(LocalisedPicture::name(picture)).get());
            continue;
        }
        // A star pack on its way (none is left to earn past the last star):
        // the stars collected of those it needs.
        if (status.starsNeeded == 0) continue;
        foot->addChild(Sprite::create("Earn_StarGoal.png").get());
        auto progress = Label::createWithBMFont(
            fonts::kPurse, std::to_string(status.stars) + "/" + std::to_string(status.starsNeeded));
        progress->setPosition(10, 0);
        progress->setScale(0.85f);
        foot->addChild(progress.get(), 1);
    }
}

// --- tips -----------------------------------------------------------------------

void ShopBuyLayer::showError() {
    showTip("Result_error.png");
}

void ShopBuyLayer::showTip(const std::string& picture) {
    if (errorTip_) return;
    auto tip = Widget::makePicture(picture, TextureResType::Local);
    tip->setPosition(240, 300);
    tip->setScale(0);
    tip->runAction(ScaleTo::create(0.1f, 1.0f));
    board_->addChild(tip.get(), 2);
    errorTip_ = tip.get();
    scheduleOnce([this](float) { removeResultTips(); }, kErrorSec, "RemoveResultTips");
}

void ShopBuyLayer::removeResultTips() {
    if (!errorTip_) return;
    unschedule("RemoveResultTips");
    errorTip_->stopAllActions();
    errorTip_->runAction(Sequence::create(ScaleTo::create(0.1f, 0.0f), RemoveSelf::create()));
    errorTip_ = nullptr;
}

bool ShopBuyLayer::onTouchBegan(Touch& touch) {
    removeResultTips();
    return DialogLayer::onTouchBegan(touch);
}

// --- video coins ----------------------------------------------------------------

void ShopBuyLayer::videoWatchCallback(Node*) {
    if (isClosing()) return;
    audio()->playSoundEffect(sounds::kButton);
    OrchardGlow_NewSdk::PlayVideoAD();
    schedule([this](float dt) { checkVideoTheRewardNum(dt); }, kVideoPollSec,
             "CheckVideoTheRewardNum");
}

void ShopBuyLayer::checkVideoTheRewardNum(float) {
    const int status = OrchardGlow_NewSdk::GetVideoADPlayStatus();
    if (status != 1 && status != 2) return;
    unschedule("CheckVideoTheRewardNum");
    videoButton_->setEnabled(false);
    if (status == 1) {
        pendingItem_ = kVideoItem;
        scheduleOnce([this](float dt) { setNewCoinNum(dt); }, 0.01f, "SetNewCoinNum");
    } else {
        pendingItem_ = kNoItem;
    }
}

void ShopBuyLayer::checkTheWatchButton(float) {
    if (videoButton_) videoButton_->setEnabled(OrchardGlow_NewSdk::GetVideoADStatus() == 1);
}

// --- paying ---------------------------------------------------------------------

void ShopBuyLayer::setNewCoinNum(float) {
    if (pendingItem_ == kVideoItem) {
        openDoubling();
    } else if (isPack(pendingItem_)) {
        // A paid pack is saved whole the moment it is bought; its flight only
        // shows the coins arriving, so a crash mid-flight loses none of them.
        GlobalData::instance()->setTotalCoin(packCoins(pendingItem_));
        flyCoins(packPieceValue(pendingItem_), packCoins(pendingItem_), /*prepaid=*/true);
    }
    pendingItem_ = kNoItem;
}

void ShopBuyLayer::openDoubling() {
    RewardFlow::offerDoubling(this, {0, RewardFlow::drawFreeCoins()}, 0, kDoublingZ, kDefaultTag,
                              [this](RewardFlow::Reward taken) { flyCoins(2, taken.amount); });
}

void ShopBuyLayer::flyCoins(int value, int total, bool prepaid) {
    auto flight = CoinFlight::paramsFor(CoinFlight::Purse::Shop, value, total);
    flight.prepaid = prepaid;
    flight.onPieceLanded = [this](int) { setNewCoinChange(); };
    CoinFlight::start(this, std::move(flight));
}

void ShopBuyLayer::setNewCoinChange() {
    coinNum_ = GlobalData::instance()->getTotalCoin() - CoinFlight::prepaidFlyingIn(this);
    if (onCoinsChanged_) onCoinsChanged_();
    if (!coinLabel_) return;
    coinLabel_->setString(std::to_string(coinNum_));
    coinLabel_->stopAllActions();
    coinLabel_->runAction(CalmMotion::scalePop(0.2f, 1.5f, 0.2f, 1.0f));
}

// --- closing --------------------------------------------------------------------

void ShopBuyLayer::closeButtonCallback(Node*) {
    if (isClosing()) return;
    audio()->playSoundEffect(sounds::kButton);
    if (CoinFlight::piecesFlyingIn(this) > 0) return;
    if (isPurchasePending() && getParent()) {
        // The purchase may still complete after the shop has gone: its coins
        // go straight into the purse and the opener hears of it.
        const int coins = packCoins(poll_->item());
        auto notify = onCoinsChanged_;
        poll_->handOver(getParent(), [coins, notify](int result) {
            if (result != 1) return;
            GlobalData::instance()->setTotalCoin(coins);
            if (notify) notify();
        });
        poll_ = nullptr;
        pendingItem_ = kNoItem;
    }
    close(0);
}

void ShopBuyLayer::onBack() {
    closeButtonCallback(nullptr);
}
