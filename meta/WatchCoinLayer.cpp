#include "meta/WatchCoinLayer.h"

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

#include <algorithm>
#include <string>

using namespace grove;

namespace {
constexpr float kVideoPollSec = 0.5f;
constexpr float kWatchCheckSec = 5.0f;
constexpr Vec2 kBoardAbove{240, 1200};
constexpr Vec2 kBoardPlace{240, 470};
// The purse's place on the board, y 530, can lie above a board of ordinary
// height; it is kept this far inside the top of the screen. It sits where the
// map shows its own purse (x 325 on the screen), so the map's star counter
// beside it stays uncovered.
constexpr float kPurseScreenX = 325, kPurseY = 530;
constexpr float kPurseMarginTop = 6;
// The analytics event sent before a free-coins video.
constexpr int kVideoEvent = 4;
} // namespace

RefPtr<WatchCoinLayer> WatchCoinLayer::create() {
    return makeRef<WatchCoinLayer>();
}

WatchCoinLayer::WatchCoinLayer() : DialogLayer("WatchCoinLayer") {
    GlobalData* gd = GlobalData::instance();
    windowType_ = gd->getWindowType();
    addBackdrop();

    const Size visible = Director::getInstance()->getVisibleSize();
    auto board = Widget::makePicture("Bonus_Board.png", TextureResType::Local);
    const Size size = board->getContentSize();
    addChild(board.get(), 1);
    board_ = board.get();
    dropIn(board_, {visible.width / 2, 1200}, {240, 460}, kBoardPlace, 0.25f, 0.1f);
    setSlideOut(board_, kBoardAbove, 0.3f);

    auto purse = Widget::makePicture(pictures::kPurse, TextureResType::Local);
    const float boardBottom = kBoardPlace.y - size.height / 2;
    const float highestY =
        visible.height - kPurseMarginTop - purse->getContentSize().height / 2 - boardBottom;
    const float purseY = std::min(kPurseY, highestY);
    const float purseX = kPurseScreenX - (kBoardPlace.x - size.width / 2);
    purse->setPosition(purseX, purseY);
    board_->addChild(purse.get());
    coinNum_ = gd->getTotalCoin();
    auto label = Label::createWithBMFont(fonts::kPurse, std::to_string(coinNum_));
    label->setPosition(purseX + 15, purseY);
    board_->addChild(label.get(), 1);

    auto play = MenuItemImage::create("Bonus_Play_1.png", "Bonus_Play_2.png", "Bonus_Buffering.png",
                                      [this](Node* s) { toolBuyCallback(s); });
    play->setPosition(size.width / 2, 110);
    play->setEnabled(OrchardGlow_NewSdk::GetVideoADStatus() == 1);
    playButton_ = play.get();
    auto close = MenuItemImage::create(pictures::kCloseButton, pictures::kCloseButtonPressed,
                                       [this](Node* s) { nextSceneCallback(s); });
    close->setPosition(size.width - 50, size.height - 80);
    auto menu = Menu::create({play.get(), close.get()});
    menu->setPosition(0, 0);
    board_->addChild(menu.get(), 1);

    schedule([this](float dt) { checkTheWatchButton(dt); }, kWatchCheckSec, "CheckTheWatchButton");
}

bool WatchCoinLayer::isPlayEnabled() const {
    return playButton_ && playButton_->isEnabled();
}

void WatchCoinLayer::checkTheWatchButton(float) {
    if (!paying_ && OrchardGlow_NewSdk::GetVideoADStatus() == 1) playButton_->setEnabled(true);
}

void WatchCoinLayer::toolBuyCallback(Node*) {
    if (isClosing() || paying_) return;
    MusicPlayManager::instance()->playSoundEffect(sounds::kButton);
    OrchardGlow_NewSdk::UmengLevelCount(kVideoEvent, GlobalData::instance()->getUnlockedLevels());
    OrchardGlow_NewSdk::PlayVideoAD();
    schedule([this](float dt) { checkTheRewardNum(dt); }, kVideoPollSec, "CheckTheRewardNum");
}

void WatchCoinLayer::checkTheRewardNum(float) {
    // Closed early counts as watched: the offer pays for either ending.
    const int status = OrchardGlow_NewSdk::GetVideoADPlayStatus();
    if (status != 1 && status != 2) return;
    unschedule("CheckTheRewardNum");
    ++videosWatched_;
    paying_ = true;
    playButton_->setEnabled(false);
    board_->stopAllActions();
    board_->runAction(Sequence::create(DelayTime::create(0.5f), MoveBy::create(0.3f, {0, 600}),
                                       CallFunc::create([this](Node*) { buyOverRemoveItself(); })));
    if (Sprite* backdrop = getBackdrop()) {
        backdrop->stopAllActions();
        backdrop->runAction(Sequence::create(DelayTime::create(0.5f), FadeTo::create(0.3f, 20)));
    }
}

void WatchCoinLayer::buyOverRemoveItself() {
    // The board has already left; the dialog goes at once and the opener pays.
    setSlideOut(nullptr, {}, 0);
    setBackdropFadeOut(0);
    close(kWatched);
}

void WatchCoinLayer::nextSceneCallback(Node*) {
    if (isClosing() || paying_) return;
    MusicPlayManager::instance()->playSoundEffect(sounds::kButton);
    close(kClosed);
}

void WatchCoinLayer::onBack() {
    nextSceneCallback(nullptr);
}
