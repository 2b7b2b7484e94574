#include "level/CompleteGameLayer.h"

#include "common/BoardEffects.h"
#include "common/BoardTags.h"
#include "common/CoinFlight.h"
#include "common/LevelRefusedNotice.h"
#include "common/PictureNames.h"
#include "common/RateStarsLayer.h"
#include "common/RewardFlow.h"
#include "common/SoundNames.h"
#include "common/WatchVideoDoubleLayer.h"
#include "engine/actions/Actions.h"
#include "engine/actions/CalmMotion.h"
#include "engine/actions/ReducedMotion.h"
#include "engine/core/Director.h"
#include "engine/platform/Random.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/Armature.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "level/CompleteTimeShow.h"
#include "record/GlobalData.h"
#include "services/LocalisedPicture.h"
#include "services/MusicPlayManager.h"
#include "services/OrchardGlow_NewSdk.h"
#include "services/SceneFlow.h"

#include <string>
#include <vector>

using namespace grove;

namespace {

// Starting and stopping the poll both use this key; if the two differed, the timer would keep
// running.
constexpr const char* kVideoPollKey = "CheckVideoPlayStatus";
// Levels are held from zero, so 399 is the last one that can be played.
constexpr int kLastLevel = 400;
// The offered rewards are all even, so single and doubled amounts divide into whole pieces: 6
// coins fly as three, 12 as six.
constexpr int kCoinPieceValue = 2;

// The grey stars' places; the earned stars land on them.
constexpr Vec2 kStarPlaces[3] = {{122, 610}, {240, 620}, {355, 610}};
// Shares its index with kStarPlaces, so an earned star takes the same tilt as the grey one beneath
// it.
constexpr float kStarTilt[3] = {-10, 0, 10};

MusicPlayManager* audio() {
    return MusicPlayManager::instance();
}

} // namespace

RefPtr<CompleteGameLayer> CompleteGameLayer::create() {
    auto layer = makeRef<CompleteGameLayer>();
    // The result can be ignored because init returns true on every path.
    layer->init();
    return layer;
}

CompleteGameLayer::CompleteGameLayer() : DialogLayer("CompleteGameLayer") {}

CompleteGameLayer::~CompleteGameLayer() = default;

bool CompleteGameLayer::init() {
    GlobalData* record = GlobalData::instance();
    Director* director = Director::getInstance();
    const Size visible = director ? director->getVisibleSize() : Size{480, 800};
    userLanguage_ = record->getUserLanguage();
    level_ = record->getCurrentLevel();
    unlocked_ = record->getUnlockedLevels();
    win_ = record->getChance() == record->getWinChance();

    // The dark backdrop and the result board.
    if (Sprite* dark = addBackdrop(pictures::kDialogShade, 200, 2.0f))
        dark->setTag(tag(Tag::Backdrop));
    auto board = Sprite::createWithSpriteFrameName("OG_Win_Board.png");
    board->setPosition(visible.width / 2, visible.height / 2 + 100);
    addChild(board, 0);

    // Three grey stars; the stars won are drawn over them later (starShow).
    for (int i = 0; i < 3; ++i) {
        auto grey = Sprite::create("OG_Fail_FailStar.png");
        grey->setPosition(kStarPlaces[i]);
        grey->setRotation(kStarTilt[i]);
        addChild(grey, 2);
    }

    // A win saves the level's progress before anything is shown, so leaving early loses nothing.
    // A loss shows one of seven tips instead.
    if (win_) {
        GlobalData::SaveStep step; // the level's progress is saved as one
        record->saveUnlockedLevels();
        stars_ = record->getStarOfLevel();
        record->setLevelStar(stars_);
        scheduleOnce([this](float dt) { starShow(dt); }, 1.0f, "StarShow");
        audio()->playSoundEffect("Music/GameWin.mp3");
    } else {
        scheduleOnce([this](float dt) { starShow(dt); }, 0.8f, "StarShow");
        const int tip = static_cast<int>(Random::next() % 7) + 1;
        auto hint = Sprite::create(
            LocalisedPicture::name(formatName("OG_Fail_Tip%d.png", tip), userLanguage_));
        hint->setPosition(visible.width / 2, 420);
        addChild(hint, 1);
    }

    // Analytics: the level played, 1 for a win, 2 for a loss.
    OrchardGlow_NewSdk::UmengLevelCount(level_ + 1, win_ ? 1 : 2);

    // The score panel (level number, score, best score, coins).
    auto panel = CompleteTimeShow::create();
    panel->setPosition(0, 0);
    addChild(panel, 2);
    panel_ = panel;

    // Close, replay and next; replay and next rise in during the star show (showButtons,
    // showNextButton), next only when a star was won.
    auto close = MenuItemImage::create(pictures::kCloseButton, pictures::kCloseButtonPressed,
                                       [this](Node* sender) { closeCallback(sender); });
    close->setPosition(420, 690);
    auto replay = MenuItemImage::create("OG_Win_ReplayBtn_1.png", "OG_Win_ReplayBtn_2.png",
                                        [this](Node* sender) { replayCallback(sender); });
    replay->setPosition(win_ ? 160 : 240, 170);
    replay->setVisible(false);
    replayButton_ = replay;
    auto next = MenuItemImage::create("OG_Win_NextBtn_1.png", "OG_Win_NextBtn_2.png",
                                      [this](Node* sender) { nextCallback(sender); });
    next->setPosition(330, 170);
    next->setVisible(false);
    nextButton_ = next;
    auto menu = Menu::create({close.get(), replay.get(), next.get()});
    menu->setPosition(0, 0);
    addChild(menu, 2);

    // The bottom offer: free coins for a video when one is ready, else the leaderboard.
    // Its button grows in with the replay button.
    auto bottom = Sprite::create("OG_Win_Google_Board.png");
    bottom->setPosition(visible.width / 2, 180);
    addChild(bottom, 3);
    const Vec2 bottomCentre{bottom->getContentSize().width / 2,
                            bottom->getContentSize().height / 2};
    RefPtr<MenuItemImage> button;
    Vec2 buttonAt;
    if (OrchardGlow_NewSdk::GetVideoADStatus() == 1) {
        freeCoinOffer_ = true;
        auto offer = Sprite::create("End_GetFreeCoin_Board.png");
        offer->setPosition(bottomCentre);
        bottom->addChild(offer);
        button = MenuItemImage::create(
            "End_GetFreeCoin_FreeBtn_0.png", "End_GetFreeCoin_FreeBtn_1.png",
            "End_GetFreeCoin_FreeBtn_Grey.png", [this](Node* sender) { freeCoinCallback(sender); });
        button->setEnabled(OrchardGlow_NewSdk::GetVideoADStatus() == 1);
        buttonAt = {370, 180};
    } else {
        const bool signIn = record->getSignInFlag() != 0;
        auto picture = Sprite::create(LocalisedPicture::name(
            signIn ? "OG_Win_Google.png" : "OG_Win_Google2.png", userLanguage_));
        picture->setPosition(bottomCentre);
        bottom->addChild(picture);
        const char* look = signIn ? "OG_Main_GoogleBtn_1.png" : "OG_Main_CrownBtn_1.png";
        button = MenuItemImage::create(look, look,
                                       [this](Node* sender) { leaderboardCallback(sender); });
        buttonAt = {380, 180};
    }
    button->setPosition(buttonAt);
    button->setScale(0);
    bottomButton_ = button;
    auto bottomMenu = Menu::create({button.get()});
    bottomMenu->setPosition(0, 0);
    addChild(bottomMenu, 3);

    // An interstitial ad once more than eight levels are open, except on every sixth level.
    askInterstitial(1);

    // The back key reaches onBack through the dialog frame.
    return true;
}

void CompleteGameLayer::onEnter() {
    DialogLayer::onEnter();
}

void CompleteGameLayer::onExit() {
    DialogLayer::onExit();
}

void CompleteGameLayer::askInterstitial(int b) {
    if (unlocked_ > 7 && level_ % 6 != 0) OrchardGlow_NewSdk::GoogleShowInterstitial2(1, b, 0);
}

// --- star show ------------------------------------------------------------------

void CompleteGameLayer::starShow(float) {
    if (stars_ >= 1) showStar(1);
    if (stars_ >= 2) scheduleOnce([this](float) { showStar(2); }, 0.6f, "ShowStar2");
    if (stars_ >= 3) scheduleOnce([this](float) { showStar(3); }, 1.1f, "ShowStar3");
    scheduleOnce([this](float dt) { showResultWord(dt); }, 0.3f, "ShowResultWord");
    scheduleOnce([this](float dt) { showButtons(dt); }, 0.9f, "ShowButtons");
    if (stars_ >= 1)
        scheduleOnce([this](float dt) { showNextButton(dt); }, 1.05f, "ShowNextButton");
}

void CompleteGameLayer::showStar(int n) {
    if (n < 1 || n > 3) return;
    const Vec2 at = kStarPlaces[n - 1];
    audio()->playSoundEffect(n == 1 ? "Music/StarShin1.mp3" : "Music/StarShin2.mp3");

    auto flash = Sprite::createWithSpriteFrameName("starshin.png");
    flash->setPosition(at);
    flash->setScale(0.1f);
    addChild(flash, 2);
    if (ReducedMotion::isOn()) {
        // A gentle glow that fades out, not a light that vanishes at full strength.
        flash->setOpacity(0);
        flash->runAction(Sequence::create(
            Spawn::create(Sequence::create(FadeTo::create(0.3f, 90), FadeTo::create(0.3f, 0)),
                          ScaleTo::create(0.6f, 1.5f)),
            RemoveSelf::create()));
    } else {
        flash->runAction(
            Sequence::create(Spawn::create(FadeTo::create(0.3f, 200), ScaleTo::create(0.3f, 3)),
                             RemoveSelf::create()));
    }

    auto particles = BoardEffects::createParticle("Star_Hit.plist", true);
    particles->setPosition(at);
    addChild(particles, 3);

    std::vector<std::string> frames;
    for (int i = 0; i <= 12; ++i)
        frames.push_back(formatName("Star_Hit_%d.png", i));
    auto hit = Sprite::createWithSpriteFrameName("Star_Hit_0.png");
    hit->setPosition(at);
    addChild(hit, 2);
    hit->runAction(
        Sequence::create(Animate::create(Animation::createWithFrameNames(frames, 0.06f).get()),
                         RemoveSelf::create()));

    auto star = Sprite::createWithSpriteFrameName("OG_Win_WinStar.png");
    star->setPosition(at);
    star->setRotation(kStarTilt[n - 1]);
    star->setOpacity(50);
    star->setScale(0.2f);
    addChild(star, 2);
    star->runAction(
        Spawn::create(FadeTo::create(0.3f, 255), CalmMotion::scalePop(0.2f, 1.5f, 0.1f, 1)));
}

void CompleteGameLayer::showResultWord(float) {
    const char* word = "OG_Fail_TryAgainTxt.png";
    if (stars_ == 3)
        word = "OG_Win_AwesomeTxt.png";
    else if (stars_ == 2)
        word = "OG_Win_GreatTxt.png";
    else if (stars_ == 1)
        word = "OG_Win_NotBadTxt.png";
    resultWord_ = word;
    auto text = Sprite::create(word);
    text->setPosition(240, 520);
    text->setScale(0);
    addChild(text, 2);
    text->runAction(ScaleTo::create(0.2f, 0.9f));

    if (RateStarsLayer::shouldAsk(stars_)) {
        scheduleOnce(
            [this](float) {
                auto rate = RateStarsLayer::create();
                rate->openIn(this, 3);
            },
            1.5f, "RateStarsLayer");
    }
}

void CompleteGameLayer::riseButton(Node* button) {
    if (!button) return;
    button->setVisible(true);
    button->runAction(CalmMotion::moveOvershoot(0.15f, {0, 175}, 0.1f, {0, -15}));
}

void CompleteGameLayer::showButtons(float) {
    askInterstitial(2);
    riseButton(replayButton_);
    if (bottomButton_) bottomButton_->runAction(CalmMotion::scalePop(0.5f, 1.2f, 0.2f, 1));
}

void CompleteGameLayer::showNextButton(float) {
    riseButton(nextButton_);
}

// --- buttons --------------------------------------------------------------------

void CompleteGameLayer::closeCallback(Node*) {
    if (videoPlaying_) return;
    audio()->playSoundEffect(sounds::kButton);
    GlobalData* record = GlobalData::instance();
    if (record->isMusicOn() && audio()->isPlayBackMusic()) audio()->stopCurrentBgMusic(false);
    record->setWindowType(8);
    SceneFlow::goToLevelMap(SceneFlow::kFadeShortSec);
}

void CompleteGameLayer::replayCallback(Node*) {
    if (videoPlaying_) return;
    audio()->playSoundEffect(sounds::kButton);
    // A level refused on the way in has logged why; the player stays and is told.
    if (!SceneFlow::goToBoard(SceneFlow::kFadeShortSec))
        LevelRefusedNotice::open(this, kNoticeZ, tag(Tag::Notice));
}

void CompleteGameLayer::nextCallback(Node*) {
    if (videoPlaying_) return;
    audio()->playSoundEffect(sounds::kButton);
    if (level_ + 1 >= kLastLevel) {
        SceneFlow::goToLevelMap(SceneFlow::kFadeShortSec);
        return;
    }
    GlobalData* record = GlobalData::instance();
    const int played = record->getCurrentLevel();
    record->setLevelCurrentNum(1);
    if (SceneFlow::goToBoard(SceneFlow::kFadeShortSec)) return;
    // Refused: the player stays here, where replay still means the level just played.
    record->setCurrentLevel(played);
    LevelRefusedNotice::open(this, kNoticeZ, tag(Tag::Notice));
}

void CompleteGameLayer::leaderboardCallback(Node*) {
    OrchardGlow_NewSdk::GoogleLB();
    GlobalData::instance()->setSignInFlag(0);
}

void CompleteGameLayer::freeCoinCallback(Node*) {
    OrchardGlow_NewSdk::PlayVideoAD();
    if (bottomButton_) bottomButton_->setEnabled(false);
    // On a phone the video covers the screen until it ends; here the screen
    // stays, so that its reward dialog is never opened on a screen left.
    videoPlaying_ = true;
    videoWaitSec_ = 0;
    schedule([this](float dt) { checkVideoPlayStatus(dt); }, 0.1f, kVideoPollKey);
}

void CompleteGameLayer::checkVideoPlayStatus(float dtSec) {
    const int status = OrchardGlow_NewSdk::GetVideoADPlayStatus();
    // A video service that never answers must not keep the player here.
    videoWaitSec_ += dtSec;
    if (status == 1 || status == 2 || videoWaitSec_ > kVideoWaitLimitSec) videoPlaying_ = false;
    if (status == 1) {
        unschedule(kVideoPollKey);
        videoState_ = 0;
        scheduleOnce([this](float dt) { offerVideoReward(dt); }, 0.01f, "OfferVideoReward");
    } else if (status == 2) {
        unschedule(kVideoPollKey);
        videoState_ = -1;
    }
}

void CompleteGameLayer::offerVideoReward(float) {
    static_assert(tag(Tag::Dialog) == grove::DialogLayer::kDefaultTag);
    RewardFlow::offerDoubling(
        this, {0, RewardFlow::drawFreeCoins()}, WatchVideoDoubleLayer::kResultScreenOpener, 4,
        tag(Tag::Dialog),
        [this](RewardFlow::Reward taken) { setCoinFlyNum(kCoinPieceValue, taken.amount); });
    videoState_ = -1;
}

void CompleteGameLayer::onBack() {
    if (videoPlaying_) return;
    SceneFlow::goToMainMenu(SceneFlow::kFadeSec);
}

// --- coins ----------------------------------------------------------------------

void CompleteGameLayer::setCoinNewNum() {
    if (panel_) panel_->setCoinNewNum();
}

void CompleteGameLayer::setCoinFlyNum(int value, int total) {
    auto flight = CoinFlight::paramsFor(CoinFlight::Purse::ResultScreen, value, total);
    flight.onPieceLanded = [this](int) {
        ++coinsArrived_;
        setCoinNewNum();
    };
    coinsArrived_ = 0;
    auto started = CoinFlight::start(this, std::move(flight));
    coinsLaunched_ = started ? started->pieceCount() : 0;
}
