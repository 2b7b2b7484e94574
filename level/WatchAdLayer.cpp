#include "level/WatchAdLayer.h"

#include "common/PictureNames.h"
#include "common/SoundNames.h"
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "record/GlobalData.h"
#include "services/MusicPlayManager.h"
#include "services/OrchardGlow_NewSdk.h"

using namespace grove;

namespace {
// Names the repeating check; scheduling and unscheduling must use the same key or the check would
// go on.
constexpr const char* kPollKey = "CheckTheRewardNum";
constexpr float kLeaveRise = 600;
constexpr float kLeaveSec = 0.3f;
} // namespace

RefPtr<WatchAdLayer> WatchAdLayer::create() {
    auto layer = makeRef<WatchAdLayer>();
    layer->init();
    return layer;
}

WatchAdLayer::WatchAdLayer() : DialogLayer("WatchAdLayer") {}

WatchAdLayer::~WatchAdLayer() = default;

bool WatchAdLayer::init() {
    failType_ = GlobalData::instance()->getFailType();

    // An offer left over from an earlier failure goes first; the pictures share one holder.
    removeChildByTag(tag(Tag::Stale));
    auto container = Node::create();
    addChild(container, -3);

    // The offer's board.
    auto board = Sprite::create("OG_VideoAd_Board.png");
    board->setPosition(240, 430);
    container->addChild(board);

    // The title and the text name the failure: the spreading cubes (fail type 2), out of moves
    // (fail type 1) or a bomb.
    const char* title = "Continue_Title2.png";
    RefPtr<Sprite> text;
    if (failType_ == 2) {
        title = "Continue_Title3.png";
        text = Sprite::create("OG_VideoAd_VenomTxt.png");
    } else if (failType_ == 1) {
        title = "Continue_Title1.png";
        text = Sprite::create("OG_VideoAd_MoveTxt.png");
    } else {
        text = Sprite::create("Revive_Bomb.png");
        text->setScale(0.8f);
    }
    auto titleSprite = Sprite::create(title);
    titleSprite->setPosition(240, 540);
    container->addChild(titleSprite);
    text->setPosition(190, 380);
    container->addChild(text);

    // Close declines the offer; the pulsing watch button plays the video for the continue.
    auto close = MenuItemImage::create(pictures::kCloseButton, pictures::kCloseButtonPressed,
                                       [this](Node* sender) { returnToolCallback(sender); });
    close->setPosition(410, 570);
    auto watch = MenuItemImage::create("OG_VideoAd_WatchBtn_1.png", "OG_VideoAd_WatchBtn_2.png",
                                       [this](Node* sender) { nextSceneCallback(sender); });
    watch->setPosition(320, 380);
    watch->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(2.5f, 1.05f), ScaleTo::create(2.5f, 1.0f))));
    auto menu = Menu::create({close.get(), watch.get()});
    menu->setPosition(0, 0);
    addChild(menu, 1);
    menu_ = menu;

    // The sound of the dialog sliding in.
    MusicPlayManager::instance()->playSoundEffect(sounds::kSlide);
    return true;
}

void WatchAdLayer::onEnter() {
    DialogLayer::onEnter();
}

void WatchAdLayer::onExit() {
    DialogLayer::onExit();
}

void WatchAdLayer::returnToolCallback(Node*) {
    MusicPlayManager::instance()->playSoundEffect(sounds::kButton);
    removeItself(this);
}

void WatchAdLayer::nextSceneCallback(Node*) {
    MusicPlayManager::instance()->playSoundEffect(sounds::kButton);
    // One video at a time: a second tap while it runs would start another.
    if (menu_) menu_->setEnabled(false);
    watching_ = true;
    OrchardGlow_NewSdk::PlayVideoAD();
    schedule([this](float dt) { checkTheRewardNum(dt); }, 0.5f, kPollKey);
}

void WatchAdLayer::checkTheRewardNum(float) {
    const int status = OrchardGlow_NewSdk::GetVideoADPlayStatus();
    if (status != 1 && status != 2) return;
    unschedule(kPollKey);
    watching_ = false;
    if (status == 1)
        continueRemoveItself(this);
    else
        removeItself(this);
}

void WatchAdLayer::continueRemoveItself(Node*) {
    leave(kWatched);
}

void WatchAdLayer::removeItself(Node*) {
    leave(kDeclined);
}

void WatchAdLayer::leave(int result) {
    // A second exit during the slide must not replace the result already given.
    if (isClosing()) return;
    if (menu_) menu_->setEnabled(false);
    // The target is relative to where the dialog stands: from (0, 0) it leaves for (0, 600). It is
    // set before close so that the closing uses this slide.
    setSlideOut(this, getPosition() + Vec2{0, kLeaveRise}, kLeaveSec);
    close(result);
}

void WatchAdLayer::onBack() {
    if (watching_ || isClosing()) return;
    returnToolCallback(nullptr);
}
