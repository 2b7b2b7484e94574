#include "level/RelifeTimeLayer.h"

#include "common/BoardEffects.h"
#include "common/BoardTags.h"
#include "common/FontNames.h"
#include "common/PictureNames.h"
#include "common/ShopBuyLayer.h"
#include "common/SoundNames.h"
#include "engine/actions/Actions.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "record/GlobalData.h"
#include "services/MusicPlayManager.h"

#include <string>

using namespace grove;

namespace {
// Indexed by tier. Slot 0 is filler, since priceOf returns before it would read it. Raising
// kTopTier needs a price added here, or the new top tier would cost 0.
constexpr int kPrices[RelifeTimeLayer::kTopTier + 1] = {0, 40, 80, 150, 220, 300};
// The coin shop's opener code for this offer.
constexpr int kShopOpener = 4;
} // namespace

int RelifeTimeLayer::priceOf(int tier) {
    if (tier <= 0) return 0;
    // Clamped to stay inside the table: tier 3 gives 150, and tier 7 reads slot 5 and gives 300.
    return kPrices[tier > kTopTier ? kTopTier : tier];
}

RefPtr<RelifeTimeLayer> RelifeTimeLayer::create() {
    auto layer = makeRef<RelifeTimeLayer>();
    layer->init();
    return layer;
}

RelifeTimeLayer::RelifeTimeLayer() : DialogLayer("RelifeTimeLayer") {}

RelifeTimeLayer::~RelifeTimeLayer() = default;

bool RelifeTimeLayer::init() {
    GlobalData* record = GlobalData::instance();
    tier_ = record->getContinueTier();
    shownCoins_ = record->getTotalCoin();

    // An offer left over from an earlier failure goes first; the pictures share one holder.
    removeChildByTag(tag(Tag::Stale));
    auto container = Node::create();
    addChild(container, -3);

    // The offer's board.
    auto board = Sprite::create("Continue_Board.png");
    board->setPosition(240, 420);
    container->addChild(board);

    // The purse, as the player has it now.
    auto coin = Sprite::create(pictures::kPurse);
    coin->setPosition(80, 630);
    container->addChild(coin);
    auto coins = Label::createWithBMFont(fonts::kPurse, std::to_string(shownCoins_));
    coins->setAnchorPoint({0, 0.5f});
    coins->setPosition(90, 630);
    container->addChild(coins);
    coinLabel_ = coins;

    // The title names the failure: out of moves (fail type 1) or any other end.
    auto title =
        Sprite::create(record->getFailType() == 1 ? "Continue_Title1.png" : "Continue_Title2.png");
    title->setPosition(240, 515);
    container->addChild(title);

    // Close declines the offer; buy pays this tier's price (its picture on the button) and
    // continues.
    auto close = MenuItemImage::create(pictures::kCloseButton, pictures::kCloseButtonPressed,
                                       [this](Node* sender) { returnToolCallback(sender); });
    close->setPosition(450, 550);
    auto buy = MenuItemImage::create("Continue_BuyBtn_0.png", "Continue_BuyBtn_1.png",
                                     [this](Node* sender) { nextSceneCallback(sender); });
    buy->setPosition(240, 340);
    if (tier_ > 0) {
        auto price = Sprite::create(formatName("Continue_BuyNum_%d.png", tier_));
        price->setAnchorPoint({0, 0.5f});
        price->setPosition(200, buy->getContentSize().height / 2);
        buy->addChild(price, 1);
    }
    auto menu = Menu::create({close.get(), buy.get()});
    menu->setPosition(0, 0);
    addChild(menu, 1);
    menu_ = menu;

    // The reward animation shows this tier's reward a moment after the dialog arrives.
    auto reward = BoardEffects::createArmature("ContinueAni");
    reward->setPosition(240, 420);
    addChild(reward, 2);
    rewardAnimation_ = reward;
    scheduleOnce([this](float dt) { checkTheRewardNum(dt); }, 0.7f, "CheckTheRewardNum");

    // The sound of the dialog sliding in.
    MusicPlayManager::instance()->playSoundEffect(sounds::kSlide);
    return true;
}

void RelifeTimeLayer::onEnter() {
    DialogLayer::onEnter();
}

void RelifeTimeLayer::onExit() {
    DialogLayer::onExit();
}

void RelifeTimeLayer::checkTheRewardNum(float) {
    if (tier_ >= 1) BoardEffects::play(rewardAnimation_, (tier_ > kTopTier ? kTopTier : tier_) - 1);
}

void RelifeTimeLayer::returnToolCallback(Node*) {
    MusicPlayManager::instance()->playSoundEffect(sounds::kButton);
    if (paid_ || isClosing()) return;
    if (menu_) menu_->setEnabled(false);
    setSlideOut(this, getPosition() + Vec2{0, 800}, 0.3f);
    removeItself(this);
}

void RelifeTimeLayer::nextSceneCallback(Node* sender) {
    if (tier_ <= 0) {
        returnToolCallback(sender);
        return;
    }
    MusicPlayManager::instance()->playSoundEffect(sounds::kButton);
    if (paid_ || isClosing()) return;
    const int price = priceOf(tier_);
    // Judged on the purse itself, so that a stale label can never buy a
    // continue with coins that are not there.
    GlobalData* record = GlobalData::instance();
    shownCoins_ = record->getTotalCoin();
    showCoins();
    if (shownCoins_ < price) {
        record->setWindowType(kShopOpener);
        auto shop = ShopBuyLayer::create();
        // The shop refreshes the shown purse as its coins land, and once more
        // when it closes.
        shop->setOnCoinsChanged([this] { setCoinNewNum(); });
        shop->setOnClose([this](int) { setCoinNewNum(); });
        shop->openIn(this, 2);
        return;
    }
    shownCoins_ -= price;
    showCoins();
    {
        // The price and the grant are one save.
        GlobalData::SaveStep step;
        record->setTotalCoin(-price);
        if (onPaid_) onPaid_();
    }
    // Paid once: further taps (buy or close) must not pay again or decline.
    paid_ = true;
    if (menu_) menu_->setEnabled(false);
    scheduleOnce([this](float) { continueRemoveItself(this); }, 0.3f, "ContinueRemoveItself");
}

void RelifeTimeLayer::continueRemoveItself(Node*) {
    setSlideOut(this, {0, 700}, 0.2f);
    close(kBought);
}

void RelifeTimeLayer::removeItself(Node*) {
    close(kDeclined);
}

void RelifeTimeLayer::setCoinNewNum() {
    shownCoins_ = GlobalData::instance()->getTotalCoin();
    showCoins();
}

void RelifeTimeLayer::showCoins() {
    if (coinLabel_) coinLabel_->setString(std::to_string(shownCoins_));
}

void RelifeTimeLayer::onBack() {
    if (paid_ || isClosing()) return;
    returnToolCallback(nullptr);
}
