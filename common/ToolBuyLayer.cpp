#include "common/ToolBuyLayer.h"

#include "common/FontNames.h"
#include "common/PictureNames.h"
#include "common/SoundNames.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/Label.h"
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
constexpr Vec2 kBoardAbove{240, 1200};
constexpr float kLeaveSec = 0.3f;

std::string numbered(const char* prefix, int n) {
    return std::string(prefix) + std::to_string(n) + ".png";
}
} // namespace

RefPtr<ToolBuyLayer> ToolBuyLayer::create() {
    return makeRef<ToolBuyLayer>();
}

int ToolBuyLayer::priceOf(int type) {
    switch (type) {
    case 2:
        return 110;
    case 3:
        return 80;
    default:
        return 60;
    }
}

ToolBuyLayer::ToolBuyLayer() : DialogLayer("ToolBuyLayer") {
    GlobalData* gd = GlobalData::instance();
    windowType_ = gd->getWindowType();
    buyType_ = gd->getBuyType();
    // The backdrop waits for the board to start falling.
    if (Sprite* backdrop = addBackdrop()) {
        backdrop->stopAllActions();
        backdrop->runAction(Sequence::create(DelayTime::create(0.3f), FadeTo::create(0.6f, 160)));
    }

    const Size visible = Director::getInstance()->getVisibleSize();
    auto board = Widget::makePicture("Booster_StoreBoard.png", TextureResType::Local);
    const Size size = board->getContentSize();
    addChild(board.get(), 1);
    board_ = board.get();
    dropIn(board_, {visible.width / 2, 1200}, {240, 430}, {240, 440}, 0.3f, 0.1f);
    setSlideOut(board_, kBoardAbove, kLeaveSec);

    auto purse = Widget::makePicture(pictures::kPurse, TextureResType::Local);
    purse->setPosition(80, 400);
    board_->addChild(purse.get());
    coinNum_ = gd->getTotalCoin();
    auto label = Label::createWithBMFont(fonts::kPurse, std::to_string(coinNum_));
    label->setPosition(90, 400);
    board_->addChild(label.get(), 1);
    coinLabel_ = label.get();

    const float midX = size.width / 2, midY = size.height / 2;
    auto booster =
        Widget::makePicture(numbered("Booster_StoreBoard_", buyType_), TextureResType::Local);
    booster->setPosition(midX + 10, midY + 30);
    board_->addChild(booster.get(), 1);
    auto light = Widget::makePicture("Gift_light.png", TextureResType::Local);
    light->setPosition(midX - 120, midY + 25);
    light->setScale(0.8f);
    light->runAction(RepeatForever::create(RotateBy::create(1.0f, 10)));
    board_->addChild(light.get());

    auto buy = MenuItemImage::create(numbered("Booster_BuyButton_", buyType_),
                                     numbered("Booster_BuyButtonPress_", buyType_),
                                     [this](Node* s) { toolBuyCallback(s); });
    buy->setPosition(midX, 90);
    buy->setScale(0.9f);
    auto close = MenuItemImage::create(pictures::kCloseButton, pictures::kCloseButtonPressed,
                                       [this](Node* s) { nextSceneCallback(s); });
    close->setPosition(size.width - 30, size.height - 25);
    auto menu = Menu::create({buy.get(), close.get()});
    menu->setPosition(0, 0);
    board_->addChild(menu.get(), 2);
}

void ToolBuyLayer::toolBuyCallback(Node*) {
    if (isClosing()) return;
    MusicPlayManager::instance()->playSoundEffect(sounds::kButton);
    const int price = priceOf(buyType_);
    if (coinNum_ < price) {
        // Never below zero: the coin shop sells what is missing.
        setBackdropFadeOut(0.1f);
        close(kNoCoins);
        return;
    }
    coinNum_ -= price;
    if (coinLabel_) coinLabel_->setString(std::to_string(coinNum_));
    // The coins and what they buy are one save: the boosters are the
    // player's from the moment they are paid for, not when the flight lands.
    {
        GlobalData* record = GlobalData::instance();
        GlobalData::SaveStep step;
        record->setTotalCoin(-price);
        record->setToolNum(buyType_, record->getToolNum(buyType_) + kPackCount);
    }
    setBackdropFadeOut(0.08f);
    close(kBought);
}

void ToolBuyLayer::nextSceneCallback(Node*) {
    if (isClosing()) return;
    MusicPlayManager::instance()->playSoundEffect(sounds::kButton);
    close(kClosed);
}

void ToolBuyLayer::onBack() {
    nextSceneCallback(nullptr);
}

void ToolBuyLayer::onExit() {
    OrchardGlow_NewSdk::GoogleHideNative();
    OrchardGlow_NewSdk::GoogleShowBanner(0);
    DialogLayer::onExit();
}
