#include "meta/EntryGameLayer.h"

#include "meta/QuitConfirmLayer.h"
#include "services/LocalisedPicture.h"

#include "common/SoundNames.h"
#include "common/SwitchPicture.h"
#include "engine/actions/Actions.h"
#include "engine/actions/ReducedMotion.h"
#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "record/GlobalData.h"
#include "services/DesktopServices.h"
#include "services/MusicPlayManager.h"
#include "services/OrchardGlow_NewSdk.h"
#include "services/SceneFlow.h"

using namespace grove;

namespace {
constexpr const char* kLikeShareSound = "presssub_button.ogg";
constexpr const char* kMenuMusic = "Music/MainBGM.mp3";
constexpr const char* kMusicClosed = "OG_Main_MusicBtnClose_1.png";
constexpr const char* kSoundClosed = "OG_Main_SoundBtnClose_1.png";

MusicPlayManager* audio() {
    return MusicPlayManager::instance();
}
GlobalData* record() {
    return GlobalData::instance();
}
} // namespace

RefPtr<Scene> EntryGameLayer::scene() {
    auto scene = Scene::create();
    RefPtr<EntryGameLayer> layer(new EntryGameLayer());
    if (layer->init()) scene->addChild(layer.get(), -1, tag(Tag::Scene));
    return scene;
}

bool EntryGameLayer::init() {
    setName("EntryGameLayer");
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("OrchardGlowPNG.plist");
    const Size visible = Director::getInstance()->getVisibleSize();

    auto item = [this](const char* normal, const char* pressed, void (EntryGameLayer::*fn)(Node*),
                       float x, float y) {
        auto button =
            MenuItemImage::create(normal, pressed, [this, fn](Node* s) { (this->*fn)(s); });
        button->setPosition(x, y);
        return button;
    };
    auto play = item("OG_Main_PlayBtn_1.png", "OG_Main_PlayBtn_2.png",
                     &EntryGameLayer::menuItemCallback, visible.width * 0.5f, kPlayY);
    play->setScale(0);
    playButton_ = play.get();
    const bool phone = orchard::DesktopServices::instance().showsAds();
    musicX_ = phone ? kMusicX : kDesktopMusicX;
    soundX_ = phone ? kSoundX : kDesktopSoundX;
    auto music = item("OG_Main_MusicBtn_1.png", "OG_Main_MusicBtn_1.png",
                      &EntryGameLayer::musicButtonCallback, musicX_, kSwitchRowY);
    auto sound = item("OG_Main_SoundBtn_1.png", "OG_Main_SoundBtn_1.png",
                      &EntryGameLayer::soundButtonCallback, soundX_, kSwitchRowY);
    auto crown =
        item("OG_Main_CrownBtn_1.png", "OG_Main_CrownBtn_1.png",
             &EntryGameLayer::achievementsCallback, phone ? kCrownX : kDesktopCrownX, kSwitchRowY);
    auto share = item("fx.png", "fx01.png", &EntryGameLayer::shareCallback, kShareX, kShareY);

    auto calm = item("", "", &EntryGameLayer::calmButtonCallback, kCalmX, kCalmY);
    calmButton_ = calm.get();
    showCalmSwitch();

    auto menu = Menu::create();
    menu->setPosition(0, 0);
    menu->addItem(play.get(), 0, tag(Tag::Play));
    for (MenuItemImage* b : {music.get(), sound.get(), crown.get(), share.get(), calm.get()})
        menu->addItem(b);
    if (phone) {
        auto like = item("Main_Like_1.png", "Main_Like_2.png", &EntryGameLayer::likeCallback,
                         kLikeX, kSwitchRowY);
        auto icon =
            item("ad_icon.png", "ad_icon.png", &EntryGameLayer::clickIconScreen, kIconX, kIconY);
        icon->setScale(0.4f);
        icon->runAction(
            RepeatForever::create(
                Sequence::create(ScaleTo::create(1.2f, 0.4f), ScaleTo::create(1.2f, 0.45f)).get())
                .get());
        menu->addItem(like.get());
        menu->addItem(icon.get());
    }
    addChild(menu.get(), 1, tag(Tag::Menu));

    auto background = Sprite::create("OG_Main_Bg.png");
    background->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    addChild(background.get(), 0);
    auto logo = Sprite::create("OG_Logo.png");
    logo->setPosition(visible.width * 0.5f, 1000);
    addChild(logo.get(), 1);
    logo_ = logo.get();

    setBackKeyEnabled(true);

    GlobalData* gd = record();
    if (gd->isMusicOn() && !audio()->isPlayBackMusic()) audio()->playBackMusic(kMenuMusic, true);
    if (!gd->isMusicOn()) addClosedOverlay(kMusicClosed, musicX_, tag(Tag::MusicClosed));
    if (!gd->isSoundOn()) addClosedOverlay(kSoundClosed, soundX_, tag(Tag::SoundClosed));
    return true;
}

// The picture lies at z-order 2, over the menu at 1. The tag is how the switch callbacks find it
// again, so each tag may be on the layer once; they add it only when the flag was on, when no such
// picture is there.
void EntryGameLayer::addClosedOverlay(const char* picture, float x, int tag) {
    auto closed = Sprite::create(picture);
    closed->setPosition(x, kSwitchRowY);
    addChild(closed.get(), 2, tag);
}

void EntryGameLayer::onEnter() {
    Layer::onEnter();
    logo_->runAction(MoveBy::create(0.6f, {0, -350}).get());
    playButton_->runAction(ScaleTo::create(0.6f, 1.0f).get());
    scheduleOnce([this](float dt) { startActionSchedule(dt); }, 1.0f, "StartActionSchedule");
    OrchardGlow_NewSdk::GoogleHideNative();
    OrchardGlow_NewSdk::GoogleShowBanner(0);
}

void EntryGameLayer::startActionSchedule(float) {
    logo_->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(1.2f, 1.03f, 0.98f),
                                                            ScaleTo::create(1.2f, 1.0f, 1.0f),
                                                            ScaleTo::create(1.2f, 0.98f, 1.03f),
                                                            ScaleTo::create(1.2f, 1.0f, 1.0f))
                                               .get())
                         .get());
    // The play button's squash-and-stretch is a bounce; calm mode leaves it at rest.
    if (!ReducedMotion::isOn())
        playButton_->runAction(
            RepeatForever::create(Sequence::create(ScaleTo::create(0.18f, 1.16f, 0.84f),
                                                   ScaleTo::create(0.1f, 1.0f, 1.0f),
                                                   ScaleTo::create(0.1f, 0.9f, 1.1f),
                                                   ScaleTo::create(0.14f, 1.0f, 1.0f),
                                                   DelayTime::create(3.0f))
                                      .get())
                .get());
    language_ = record()->getUserLanguage();
}

void EntryGameLayer::menuItemCallback(Node*) {
    audio()->playSoundEffect(sounds::kButton);
    if (playPressed_) return;
    playPressed_ = true;
    language_ = record()->getUserLanguage();
    // Compared unsigned so that negative codes count as out of range too.
    if (static_cast<unsigned>(language_) > 6u) {
        language_ = 0;
        record()->setUserLanguage(0);
    }
    SceneFlow::goToLevelMap(SceneFlow::kFadeSec);
}

void EntryGameLayer::musicButtonCallback(Node*) {
    audio()->playSoundEffect(sounds::kButton);
    if (record()->isMusicOn()) {
        addClosedOverlay(kMusicClosed, musicX_, tag(Tag::MusicClosed));
        record()->setMusicOn(false);
        audio()->stopCurrentBgMusic(true);
    } else {
        removeChildByTag(tag(Tag::MusicClosed));
        record()->setMusicOn(true);
        audio()->playBackMusic(kMenuMusic, true);
    }
}

void EntryGameLayer::soundButtonCallback(Node*) {
    audio()->playSoundEffect(sounds::kButton);
    if (record()->isSoundOn()) {
        addClosedOverlay(kSoundClosed, soundX_, tag(Tag::SoundClosed));
        record()->setSoundOn(false);
    } else {
        removeChildByTag(tag(Tag::SoundClosed));
        record()->setSoundOn(true);
    }
}

void EntryGameLayer::calmButtonCallback(Node*) {
    audio()->playSoundEffect(sounds::kButton);
    record()->setCalmMode(!record()->isCalmMode());
    showCalmSwitch();
}

void EntryGameLayer::showCalmSwitch() {
    if (!calmButton_) return;
    const std::string words =
        LocalisedPicture::name("Pause_Label_Calm.png", record()->getUserLanguage());
    calmButton_->setNormalImage(
        SwitchPicture::create(words, record()->isCalmMode(), "Calm mode").get());
}

void EntryGameLayer::achievementsCallback(Node*) {
    audio()->playSoundEffect(sounds::kButton);
    OrchardGlow_NewSdk::GoogleLB();
}

void EntryGameLayer::likeCallback(Node*) {
    audio()->playSoundEffect(kLikeShareSound);
    OrchardGlow_NewSdk::GoogleLike();
}

void EntryGameLayer::shareCallback(Node*) {
    audio()->playSoundEffect(kLikeShareSound);
    OrchardGlow_NewSdk::GoogleShare();
}

void EntryGameLayer::clickIconScreen(Node*) {
    audio()->playSoundEffect(sounds::kButton);
    OrchardGlow_NewSdk::GoogleClickIcon();
}

void EntryGameLayer::onBackKey() {
    // A desktop player presses Escape lightly: the game asks before it ends.
    // On the way to the map the key is too late to mean anything.
    if (playPressed_) return;
    auto confirm = QuitConfirmLayer::create();
    confirm->setOnClose([](int result) {
        if (result == QuitConfirmLayer::kQuit) OrchardGlow_NewSdk::GoogleExitGame();
    });
    confirm->openIn(this, kQuitConfirmZ);
}
