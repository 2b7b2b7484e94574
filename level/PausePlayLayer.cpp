#include "level/PausePlayLayer.h"

#include "common/LevelRefusedNotice.h"
#include "common/PictureNames.h"
#include "common/SoundNames.h"
#include "common/SwitchPicture.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "record/GlobalData.h"
#include "services/LocalisedPicture.h"
#include "services/MusicPlayManager.h"
#include "services/OrchardGlow_NewSdk.h"
#include "services/SceneFlow.h"

using namespace grove;

namespace {

constexpr const char* kGameMusic = "Music/GameBGM.mp3";
// Inside the board's paper card (the board is centred at (240, 400)): a row of
// four round buttons with their words under them, and a row of two switches.
constexpr float kButtonRowY = 445;
constexpr float kWordsRowY = 386;
constexpr float kSwitchRowY = 300;
constexpr Vec2 kMusicButton{105, kButtonRowY};
constexpr Vec2 kSoundButton{195, kButtonRowY};
constexpr Vec2 kMapButton{285, kButtonRowY};
constexpr Vec2 kReplayButton{375, kButtonRowY};
constexpr Vec2 kCloseButton{448, 566};
constexpr Vec2 kHintButton{150, kSwitchRowY};
constexpr Vec2 kCalmButton{330, kSwitchRowY};
// Beside the dialog on the screen below it, one z above it (the board opens
// it at 5), so the notice sits on the screen and not on the slid-in dialog.
constexpr int kNoticeZ = 6;
constexpr int kNoticeTag = 801;

void click() {
    MusicPlayManager::instance()->playSoundEffect(sounds::kButton);
}

void addOffOverlay(Node* parent, const char* picture, Vec2 at, int tag) {
    auto overlay = Sprite::create(picture);
    overlay->setPosition(at);
    // At z 2 the mark lies over the menu, which is at z 1. The tag is how the switch finds the
    // mark again to remove it.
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
    // The pause board, centred.
    Director* director = Director::getInstance();
    const Size visible = director ? director->getVisibleSize() : Size{480, 800};
    auto board = Sprite::create("OG_Stop_Board.png");
    board->setPosition(visible.width / 2, visible.height / 2);
    addChild(board, 0);

    // How far the player is (the ads depend on it); no button has been taken yet.
    GlobalData* record = GlobalData::instance();
    unlockedLevels_ = record->getUnlockedLevels();
    leaving_ = 0;

    // The buttons: map, replay, close, the music and sound switches, and the
    // idle-hint and calm-mode switches.
    auto map = MenuItemImage::create("PauseMenu.png", "PauseMenu2.png",
                                     [this](Node* sender) { returnToolCallback(sender); });
    map->setPosition(kMapButton);
    auto replay = MenuItemImage::create("PauseReplay1.png", "PauseReplay2.png",
                                        [this](Node* sender) { replayToolCallback(sender); });
    replay->setPosition(kReplayButton);
    auto closeItem = MenuItemImage::create(pictures::kCloseButton, pictures::kCloseButtonPressed,
                                           [this](Node* sender) { nextSceneCallback(sender); });
    closeItem->setPosition(kCloseButton);
    auto music = MenuItemImage::create("PauseMusic.png", "PauseMusic.png",
                                       [this](Node* sender) { musicSwitchCallback(sender); });
    music->setPosition(kMusicButton);
    auto sound = MenuItemImage::create("PauseSound.png", "PauseSound.png",
                                       [this](Node* sender) { soundSwitchCallback(sender); });
    sound->setPosition(kSoundButton);
    auto hint = MenuItemImage::create("", "", [this](Node* sender) { hintCallback(sender); });
    hint->setPosition(kHintButton);
    hintItem_ = hint;
    auto calm = MenuItemImage::create("", "", [this](Node* sender) { calmCallback(sender); });
    calm->setPosition(kCalmButton);
    calmItem_ = calm;
    showSwitches();
    auto menu = Menu::create({map.get(), replay.get(), closeItem.get(), music.get(), sound.get(),
                              hint.get(), calm.get()});
    menu->setPosition(0, 0);
    addChild(menu, 1);

    // The words under the round buttons.
    const int language = record->getUserLanguage();
    const std::pair<const char*, Vec2> words[] = {{"Pause_Label_Music.png", kMusicButton},
                                                  {"Pause_Label_Sounds.png", kSoundButton},
                                                  {"Pause_Label_Map.png", kMapButton},
                                                  {"Pause_Label_Replay.png", kReplayButton}};
    for (const auto& [picture, above] : words) {
        auto label = Sprite::create(LocalisedPicture::name(picture, language));
        label->setPosition(above.x, kWordsRowY);
        addChild(label, 1);
    }

    // A switch that is off shows its crossed-out picture.
    if (!record->isMusicOn())
        addOffOverlay(this, "PauseMusicSilent.png", kMusicButton, kMusicOffTag);
    if (!record->isSoundOn()) addOffOverlay(this, "PauseSilent.png", kSoundButton, kSoundOffTag);

    // An interstitial request now; after a short delay a second one and, from the third level
    // on, the native panel in place of the banner (showInterstitialAds).
    OrchardGlow_NewSdk::GoogleShowInterstitial2(1, 1, 0);
    scheduleOnce([this](float dt) { showInterstitialAds(dt); }, kAdsDelaySec, "ShowInterstitalAds");
    return true;
}

void PausePlayLayer::onExit() {
    // Whatever way the dialog leaves (its scene replaced included), the
    // native panel must not stay over the next screen.
    cleanUpAds();
    DialogLayer::onExit();
}

void PausePlayLayer::showInterstitialAds(float) {
    OrchardGlow_NewSdk::GoogleShowInterstitial2(1, 2, 1);
    if (OrchardGlow_NewSdk::GoogleHasNative() == 1 && unlockedLevels_ >= 3) {
        OrchardGlow_NewSdk::GoogleShowNative(470, 360, 240, 290);
        OrchardGlow_NewSdk::GoogleRemoveBanner();
    }
}

void PausePlayLayer::cleanUpAds() {
    OrchardGlow_NewSdk::GoogleHideNative();
    OrchardGlow_NewSdk::GoogleShowBanner(0);
}

void PausePlayLayer::cleanUpAdsOnLeaving() {
    if (unlockedLevels_ > 2) cleanUpAds();
}

void PausePlayLayer::nextSceneCallback(Node*) {
    if (isClosing() || leaving_) return;
    click();
    // The slide is the close move; the opener's callback is the resume.
    setSlideOut(this, {0, 700}, kSlideSec);
    cleanUpAdsOnLeaving();
    close(0);
}

void PausePlayLayer::onBack() {
    nextSceneCallback(nullptr);
}

void PausePlayLayer::replayToolCallback(Node*) {
    click();
    cleanUpAdsOnLeaving();
    // A level refused on the way in has logged why; the dialog stays and says so.
    if (!SceneFlow::goToBoard(SceneFlow::kFadeSec))
        LevelRefusedNotice::open(getParent() ? getParent() : this, kNoticeZ, kNoticeTag);
}

void PausePlayLayer::returnToolCallback(Node*) {
    click();
    if (leaving_) return;
    leaving_ = 1;
    MusicPlayManager* audio = MusicPlayManager::instance();
    if (GlobalData::instance()->isMusicOn() && audio->isPlayBackMusic())
        audio->stopCurrentBgMusic(true);
    cleanUpAdsOnLeaving();
    SceneFlow::goToLevelMap(SceneFlow::kFadeSec);
}

void PausePlayLayer::musicSwitchCallback(Node*) {
    GlobalData* record = GlobalData::instance();
    MusicPlayManager* audio = MusicPlayManager::instance();
    if (record->isMusicOn()) {
        addOffOverlay(this, "PauseMusicSilent.png", kMusicButton, kMusicOffTag);
        record->setMusicOn(false);
        // Released, so that switching back on starts the track from its start.
        audio->stopCurrentBgMusic(true);
    } else {
        removeChildByTag(kMusicOffTag);
        record->setMusicOn(true);
        audio->playBackMusic(kGameMusic, true);
    }
}

void PausePlayLayer::soundSwitchCallback(Node*) {
    GlobalData* record = GlobalData::instance();
    if (record->isSoundOn()) {
        addOffOverlay(this, "PauseSilent.png", kSoundButton, kSoundOffTag);
        record->setSoundOn(false);
    } else {
        removeChildByTag(kSoundOffTag);
        record->setSoundOn(true);
    }
}

void PausePlayLayer::showSwitches() {
    GlobalData* record = GlobalData::instance();
    const int language = record->getUserLanguage();
    // The harness names each switch by its node's name ("Hints: on").
    if (hintItem_)
        hintItem_->setNormalImage(
            SwitchPicture::create(LocalisedPicture::name("Pause_Label_Hints.png", language),
                                  record->getIdleHintFlag(), "Hints")
                .get());
    if (calmItem_)
        calmItem_->setNormalImage(
            SwitchPicture::create(LocalisedPicture::name("Pause_Label_Calm.png", language),
                                  record->isCalmMode(), "Calm mode")
                .get());
}

void PausePlayLayer::hintCallback(Node*) {
    if (isClosing() || leaving_) return;
    click();
    GlobalData* record = GlobalData::instance();
    record->setIdleHintFlag(!record->getIdleHintFlag());
    showSwitches();
}

void PausePlayLayer::calmCallback(Node*) {
    if (isClosing() || leaving_) return;
    click();
    GlobalData* record = GlobalData::instance();
    record->setCalmMode(!record->isCalmMode());
    showSwitches();
}
