#include "level/PausePlayLayer.h"

#include "common/FontNames.h"
#include "common/LevelRefusedNotice.h"
#include "common/PictureNames.h"
#include "common/SoundNames.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "record/GlobalData.h"
#include "services/MusicPlayManager.h"
#include "services/OrchardGlow_NewSdk.h"
#include "services/SceneFlow.h"

using namespace grove;

namespace {

constexpr const char* kGameMusic = "Music/GameBGM.mp3";
constexpr Vec2 kMusicButton{80, 390};
constexpr Vec2 kSoundButton{190, 390};
// Under the row of buttons, inside the board's card.
constexpr Vec2 kHintButton{240, 315};
// Beside the dialog on the screen below it, one z above it (the board opens
// it at 5), so the notice sits on the screen and not on the slid-in dialog.
constexpr int kNoticeZ = 6;
constexpr int kNoticeTag = 801;

void click() {
    MusicPlayManager::instance()->PlaySoundEffect(sounds::kButton);
}

void addOffOverlay(Node* parent, const char* picture, Vec2 at, int tag) {
    auto overlay = Sprite::create(picture);
    overlay->setPosition(at);
    parent->addChild(overlay, 2, tag);
}

} // namespace

RefPtr<PausePlayLayer> PausePlayLayer::create() {
    auto layer = makeRef<PausePlayLayer>();
    layer->init();
    return layer;
}

PausePlayLayer::PausePlayLayer() : DialogLayer("PausePlayLayer") {}

bool PausePlayLayer::init() {
    // 1.
    Director* director = Director::getInstance();
    const Size visible = director ? director->getVisibleSize() : Size{480, 800};
    auto board = Sprite::create("OG_Stop_Board.png");
    board->setPosition(visible.width / 2, visible.height / 2);
    addChild(board, 0);

    // 2.
    GlobalData* record = GlobalData::instance();
    unlockedLevels_ = record->GetLevelOfCurrent();
    leaving_ = 0;

    // 3.
    auto map = MenuItemImage::create("PauseMenu.png", "PauseMenu2.png",
                                     [this](Node* sender) { ReturnToolCallBack(sender); });
    map->setPosition(300, 390);
    auto replay = MenuItemImage::create("PauseReplay1.png", "PauseReplay2.png",
                                        [this](Node* sender) { ReplayToolCallBack(sender); });
    replay->setPosition(410, 390);
    auto closeItem = MenuItemImage::create(pictures::kCloseButton, pictures::kCloseButtonPressed,
                                           [this](Node* sender) { NextSceneCallBack(sender); });
    closeItem->setPosition(450, 460);
    auto music = MenuItemImage::create("PauseMusic.png", "PauseMusic.png",
                                       [this](Node* sender) { SoundCallback(sender); });
    music->setPosition(kMusicButton);
    auto sound = MenuItemImage::create("PauseSound.png", "PauseSound.png",
                                       [this](Node* sender) { MusicCallback(sender); });
    sound->setPosition(kSoundButton);
    auto hint = MenuItemImage::create("", "", [this](Node* sender) { HintCallback(sender); });
    hint->setPosition(kHintButton);
    hintItem_ = hint;
    LabelHintButton();
    auto menu = Menu::create(
        {map.get(), replay.get(), closeItem.get(), music.get(), sound.get(), hint.get()});
    menu->setPosition(0, 0);
    addChild(menu, 1);

    // 4.
    if (!record->GetBacakMusicFlagOfGame())
        addOffOverlay(this, "PauseMusicSilent.png", kMusicButton, kMusicOffTag);
    if (!record->GetSoundFlagOfGame())
        addOffOverlay(this, "PauseSilent.png", kSoundButton, kSoundOffTag);

    // 5. - 6.
    OrchardGlow_NewSdk::GoogleShowInterstitial2(1, 1, 0);
    scheduleOnce([this](float dt) { ShowInterstitalAds(dt); }, kAdsDelaySec, "ShowInterstitalAds");
    return true;
}

void PausePlayLayer::onExit() {
    // Whatever way the dialog leaves (its scene replaced included), the
    // native panel must not stay over the next screen.
    CleanUpAds();
    DialogLayer::onExit();
}

void PausePlayLayer::ShowInterstitalAds(float) {
    OrchardGlow_NewSdk::GoogleShowInterstitial2(1, 2, 1);
    if (OrchardGlow_NewSdk::GoogleHasNative() == 1 && unlockedLevels_ >= 3) {
        OrchardGlow_NewSdk::GoogleShowNative(470, 360, 240, 290);
        OrchardGlow_NewSdk::GoogleRemoveBanner();
    }
}

void PausePlayLayer::CleanUpAds() {
    OrchardGlow_NewSdk::GoogleHideNative();
    OrchardGlow_NewSdk::GoogleShowBanner(0);
}

void PausePlayLayer::CleanUpAdsOnLeaving() {
    if (unlockedLevels_ > 2) CleanUpAds();
}

void PausePlayLayer::NextSceneCallBack(Node*) {
    if (isClosing() || leaving_) return;
    click();
    // The slide is the close move; the opener's callback is the resume.
    setSlideOut(this, {0, 700}, kSlideSec);
    CleanUpAdsOnLeaving();
    close(0);
}

void PausePlayLayer::onBack() {
    NextSceneCallBack(nullptr);
}

void PausePlayLayer::ReplayToolCallBack(Node*) {
    click();
    CleanUpAdsOnLeaving();
    // A level refused on the way in has logged why; the dialog stays and says so.
    if (!SceneFlow::goToBoard(SceneFlow::kFadeSec))
        LevelRefusedNotice::open(getParent() ? getParent() : this, kNoticeZ, kNoticeTag);
}

void PausePlayLayer::ReturnToolCallBack(Node*) {
    click();
    if (leaving_) return;
    leaving_ = 1;
    MusicPlayManager* audio = MusicPlayManager::instance();
    if (GlobalData::instance()->GetBacakMusicFlagOfGame() && audio->IsPlayBackMusic())
        audio->StopCurrentBgMusic(true);
    CleanUpAdsOnLeaving();
    SceneFlow::goToLevelMap(SceneFlow::kFadeSec);
}

void PausePlayLayer::SoundCallback(Node*) {
    GlobalData* record = GlobalData::instance();
    MusicPlayManager* audio = MusicPlayManager::instance();
    if (record->GetBacakMusicFlagOfGame()) {
        addOffOverlay(this, "PauseMusicSilent.png", kMusicButton, kMusicOffTag);
        record->SetBackMusicFlag(false);
        // Released, so that switching back on starts the track from its start.
        audio->StopCurrentBgMusic(true);
    } else {
        removeChildByTag(kMusicOffTag);
        record->SetBackMusicFlag(true);
        audio->PlayBackMusic(kGameMusic, true);
    }
}

void PausePlayLayer::MusicCallback(Node*) {
    GlobalData* record = GlobalData::instance();
    if (record->GetSoundFlagOfGame()) {
        addOffOverlay(this, "PauseSilent.png", kSoundButton, kSoundOffTag);
        record->SetSoundFlagOfGame(false);
    } else {
        removeChildByTag(kSoundOffTag);
        record->SetSoundFlagOfGame(true);
    }
}

void PausePlayLayer::LabelHintButton() {
    if (!hintItem_) return;
    const std::string text = GlobalData::instance()->GetIdleHintFlag() ? "Hints: on" : "Hints: off";
    auto label = Label::createWithBMFont(fonts::kPurse, text, TextHAlignment::Center);
    // The harness names a text button by its text.
    label->setName(text);
    hintItem_->setNormalImage(label.get());
}

void PausePlayLayer::HintCallback(Node*) {
    if (isClosing() || leaving_) return;
    click();
    GlobalData* record = GlobalData::instance();
    record->SetIdleHintFlag(!record->GetIdleHintFlag());
    LabelHintButton();
}
