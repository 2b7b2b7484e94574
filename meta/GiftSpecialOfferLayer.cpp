#include "meta/GiftSpecialOfferLayer.h"

#include "common/EarnedPacks.h"
#include "common/FontNames.h"
#include "common/PictureNames.h"
#include "common/PurchasePoll.h"
#include "common/SoundNames.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/Armature.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/Widget.h"
#include "record/GlobalData.h"
#include "services/DesktopServices.h"
#include "services/LocalisedPicture.h"
#include "services/MusicPlayManager.h"

#include <string>

using namespace grove;

namespace {
constexpr float kPayPollSec = 0.2f;
constexpr float kErrorSec = 1.3f;
constexpr Vec2 kBoardAbove{240, 1200};
constexpr Vec2 kBoardPlace{240, 480};
// The map is the opener that pays for the offer.
constexpr int kMapOpener = 0;
// The purse's place on the board by its layout, (130, 730), is above the top
// of the screen for a board of ordinary height; there it is lowered under
// the board's title, level with the close button.
constexpr float kPurseX = 130, kPurseY = 730;
constexpr float kPurseBelowTop = 90;
// The board's foot, where the buy area is: y 90 on the board.
constexpr float kFootY = 90;
} // namespace

RefPtr<GiftSpecialOfferLayer> GiftSpecialOfferLayer::create() {
    return makeRef<GiftSpecialOfferLayer>();
}

GiftSpecialOfferLayer::GiftSpecialOfferLayer() : DialogLayer("GiftSpecialOfferLayer") {
    GlobalData* gd = GlobalData::instance();
    windowType_ = gd->getWindowType();
    earned_ = !orchard::DesktopServices::instance().showsAds();
    addBackdrop();

    const Size visible = Director::getInstance()->getVisibleSize();
    auto board = Widget::makePicture("SuperDeal_Board.png", TextureResType::Local);
    const Size size = board->getContentSize();
    addChild(board.get(), 1);
    board_ = board.get();
    dropIn(board_, {visible.width / 2, 1200}, {240, 470}, kBoardPlace, 0.25f, 0.1f);
    setSlideOut(board_, kBoardAbove, 0.3f);

    auto purse = Widget::makePicture(pictures::kPurse, TextureResType::Local);
    const float boardTop = kBoardPlace.y + size.height / 2;
    const float purseY =
        boardTop - size.height + kPurseY > visible.height ? size.height - kPurseBelowTop : kPurseY;
    purse->setPosition(kPurseX, purseY);
    board_->addChild(purse.get(), 1);
    purse_ = purse.get();
    coinNum_ = gd->getTotalCoin();
    auto label = Label::createWithBMFont(fonts::kPurse, std::to_string(coinNum_));
    label->setPosition(kPurseX + 15, purseY + 5);
    board_->addChild(label.get(), 2);

    auto deal = Armature::create("SuperDealAni");
    deal->getAnimation()->playWithIndex(0);
    deal->setPosition(size.width / 2, 330);
    board_->addChild(deal.get(), 2);

    auto buy = MenuItemImage::create("Gift_blankArea.png", "Gift_blankArea.png",
                                     [this](Node* s) { toolBuyCallback(s); });
    buy->setPosition(size.width / 2, kFootY);
    auto close = MenuItemImage::create(pictures::kCloseButton, pictures::kCloseButtonPressed,
                                       [this](Node* s) { nextSceneCallback(s); });
    close->setPosition(size.width - 40, size.height - 110);
    auto menu = Menu::create({buy.get(), close.get()});
    menu->setPosition(0, 0);
    board_->addChild(menu.get(), 3);
    addFoot();
}

void GiftSpecialOfferLayer::addFoot() {
    const float centreX = board_->getContentSize().width / 2;
    const EarnedPacks::Status status = EarnedPacks::status(EarnedPacks::kOfferItem);
    const bool locked = earned_ && !status.ready;
    auto foot = Sprite::create(
        LocalisedPicture::name(locked ? "Earn_OfferLocked.png" : "Earn_OfferTake.png"));
    foot->setPosition(centreX, kFootY);
    board_->addChild(foot.get(), 2);
    if (!locked) return;
    // The stars collected of those the offer needs, beside the foot.
    auto progress = Label::createWithBMFont(fonts::kPurse, std::to_string(status.stars) + "/" +
                                                               std::to_string(status.starsNeeded));
    progress->setPosition(centreX, kFootY + 45);
    board_->addChild(progress.get(), 2);
}

GiftSpecialOfferLayer::~GiftSpecialOfferLayer() = default;

Vec2 GiftSpecialOfferLayer::pursePosition() const {
    return purse_ ? purse_->convertToWorldSpace(
                        {purse_->getContentSize().width / 2, purse_->getContentSize().height / 2})
                  : Vec2{};
}

// A poll counts as pending only while it is still a child of this dialog; one that has been handed
// over belongs to the opener's side.
bool GiftSpecialOfferLayer::isPurchasePending() const {
    return poll_ && poll_->getParent() == this;
}

std::function<void()> GiftSpecialOfferLayer::delivery() const {
    return windowType_ == kMapOpener ? onBought_ : nullptr;
}

// The step lives until the function returns, so the sold mark and whatever pay writes fall inside
// it. Static, because the handed-over poll calls it when the dialog may be gone. An empty pay is
// allowed.
void GiftSpecialOfferLayer::markSold(const std::function<void()>& pay) {
    GlobalData::SaveStep step;
    GlobalData::instance()->setGiftPackShow(0);
    if (pay) pay();
}

void GiftSpecialOfferLayer::toolBuyCallback(Node*) {
    if (isClosing() || sold_) return;
    MusicPlayManager::instance()->playSoundEffect(sounds::kButton);
    if (earned_) {
        // Earned: taken at once, as a completed purchase; else the reason.
        if (EarnedPacks::status(EarnedPacks::kOfferItem).ready)
            getPayResult(1);
        else
            showTip(LocalisedPicture::name("Earn_MoreStars.png"));
        return;
    }
    pendingItem_ = kStoreItem;
    poll_ = PurchasePoll::start(this, kStoreItem, kPayPollSec,
                                [this](int result) { getPayResult(result); });
}

void GiftSpecialOfferLayer::getPayResult(int result) {
    poll_ = nullptr;
    if (result == 1) {
        sold_ = true;
        scheduleOnce([this](float dt) { setNewCoinNum(dt); }, 0.01f, "SetNewCoinNum");
        return;
    }
    showError();
    pendingItem_ = kNoItem;
}

void GiftSpecialOfferLayer::setNewCoinNum(float) {
    markSold(windowType_ == kMapOpener ? onPaid_ : nullptr);
    pendingItem_ = kNoItem;
    board_->stopAllActions();
    board_->runAction(Sequence::create(DelayTime::create(0.5f), MoveBy::create(0.3f, {0, 800}),
                                       CallFunc::create([this](Node*) { buyOverRemoveItself(); })));
    if (Sprite* backdrop = getBackdrop()) {
        backdrop->stopAllActions();
        backdrop->runAction(Sequence::create(DelayTime::create(0.5f), FadeTo::create(0.3f, 20)));
    }
}

void GiftSpecialOfferLayer::buyOverRemoveItself() {
    if (auto deliver = delivery()) deliver();
    setSlideOut(nullptr, {}, 0);
    setBackdropFadeOut(0);
    close(kBought);
}

void GiftSpecialOfferLayer::showError() {
    showTip("Result_error.png");
}

void GiftSpecialOfferLayer::showTip(const std::string& picture) {
    if (errorTip_) return;
    auto tip = Widget::makePicture(picture, TextureResType::Local);
    tip->setPosition(board_->getContentSize().width / 2, 300);
    tip->setScale(0);
    tip->runAction(ScaleTo::create(0.1f, 1.0f));
    board_->addChild(tip.get(), 4);
    errorTip_ = tip.get();
    scheduleOnce([this](float) { removeResultTips(); }, kErrorSec, "RemoveResultTips");
}

void GiftSpecialOfferLayer::removeResultTips() {
    if (!errorTip_) return;
    errorTip_->stopAllActions();
    errorTip_->runAction(Sequence::create(ScaleTo::create(0.1f, 0.0f), RemoveSelf::create()));
    errorTip_ = nullptr;
}

void GiftSpecialOfferLayer::nextSceneCallback(Node*) {
    // Once bought, the offer leaves by itself and delivers.
    if (isClosing() || sold_) return;
    MusicPlayManager::instance()->playSoundEffect(sounds::kButton);
    if (isPurchasePending() && getParent()) {
        // Bought after the dialog has gone: still sold once and delivered.
        auto deliver = delivery();
        auto pay = windowType_ == kMapOpener ? onPaid_ : nullptr;
        poll_->handOver(getParent(), [deliver, pay](int result) {
            if (result != 1) return;
            markSold(pay);
            if (deliver) deliver();
        });
        poll_ = nullptr;
        pendingItem_ = kNoItem;
    }
    close(kClosed);
}

void GiftSpecialOfferLayer::onBack() {
    nextSceneCallback(nullptr);
}
