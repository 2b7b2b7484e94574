#include "level/BeginLevelLayer.h"

#include "common/BoardEffects.h"
#include "common/PictureNames.h"
#include "common/SoundNames.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/platform/Random.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "record/GlobalData.h"
#include "services/LocalisedPicture.h"
#include "services/MusicPlayManager.h"
#include "services/OrchardGlow_NewSdk.h"

#include <cstdio>
#include <string>

using namespace grove;

namespace {

// The gift's caption sits this far below the prize, above the play button.
constexpr float kCaptionBelow = 78;

} // namespace

RefPtr<BeginLevelLayer> BeginLevelLayer::create() {
    auto layer = makeRef<BeginLevelLayer>();
    if (!layer->init()) return nullptr;
    return layer;
}

BeginLevelLayer::BeginLevelLayer() : DialogLayer("BeginLevelLayer") {}

// The nodes go with the node tree.
BeginLevelLayer::~BeginLevelLayer() = default;

bool BeginLevelLayer::init() {
    Director* director = Director::getInstance();
    const Size visible = director ? director->getVisibleSize() : Size{480, 800};
    setContentSize(visible);
    GlobalData* record = GlobalData::instance();

    // An intro left over from the previous level goes first.
    removeChildByTag(tag(Tag::Stale));

    // The dark backdrop over the board.
    addBackdrop(pictures::kDialogShade, 200, 1.8f);

    // The dialog's board, a little above the centre.
    auto board = Sprite::create("OG_Select_Board.png");
    board->setPosition(visible.width / 2, visible.height / 2 + 60);
    addChild(board, -2);

    // The level number, counted from 1 for the player.
    auto level = Label::createWithBMFont("Select_Font_LevelNum.fnt",
                                         std::to_string(record->getCurrentLevel() + 1));
    level->setPosition(300, 660);
    addChild(level);
    levelLabel_ = level;

    // The gift box, animated.
    auto gift = BoardEffects::createArmature("GiftAnimation");
    gift->setPosition(240, 470);
    addChild(gift, 1);
    BoardEffects::play(gift, 0);
    giftAnimation_ = gift;

    // The gift button and the box itself both open the gift; close starts the level without it.
    auto giftButton = MenuItemImage::create("OG_Select_GiftBtn_1.png", "OG_Select_GiftBtn_2.png",
                                            [this](Node* sender) { showGiftAds(sender); });
    giftButton->setPosition(240, 310);
    giftButton_ = giftButton;
    auto close = MenuItemImage::create(pictures::kCloseButton, pictures::kCloseButtonPressed,
                                       [this](Node* sender) { specialToolCallback(sender); });
    close->setPosition(410, 650);
    auto area = MenuItemImage::create("Gift_blankArea.png", "Gift_blankArea.png",
                                      [this](Node* sender) { showGiftAds(sender); });
    area->setPosition(240, 520);
    giftArea_ = area;
    auto menu = Menu::create({giftButton.get(), close.get(), area.get()});
    menu->setPosition(0, 0);
    addChild(menu, 1);
    menu_ = menu;

    // The level's best score, once it has one.
    const int best = record->getLevelRecordScore();
    if (best > 0) {
        auto text = Sprite::create("Select_BreakRecordTxt.png");
        text->setPosition(180, 375);
        addChild(text);
        auto number = Label::createWithBMFont("Win_Font_ScoreNum.fnt", std::to_string(best));
        number->setPosition(350, 380);
        addChild(number);
    }

    // The sound of the dialog sliding in.
    MusicPlayManager::instance()->playSoundEffect(sounds::kSlide);
    return true;
}

void BeginLevelLayer::onBack() {
    specialToolCallback(nullptr);
}

void BeginLevelLayer::showGiftAds(Node*) {
    // The gift button stays tappable until the play button replaces it: a
    // second tap must not play a second video or draw the gift again.
    if (gift_ >= 0 || isClosing()) return;
    // The box takes no second tap.
    if (giftArea_) giftArea_->setEnabled(false);
    // The gift costs a video (the bridge plays it).
    OrchardGlow_NewSdk::PlayGiftAD();
    // Show the prize: its animation, a turning light and one of three boosters drawn at random.
    const Vec2 at = giftArea_ ? giftArea_->getPosition() : Vec2{240, 520};
    auto prize = BoardEffects::createArmature("PrizeFX");
    prize->setPosition(at);
    prize->setScale(0.7f);
    addChild(prize, 1);
    BoardEffects::play(prize, 0);
    auto light = Sprite::create("Gift_light.png");
    light->setPosition(at);
    addChild(light, 1);
    light->runAction(RepeatForever::create(RotateBy::create(1.0f, 10)));
    const int g = static_cast<int>(Random::next() % 3);
    char name[32];
    std::snprintf(name, sizeof name, "reward%d.png", g);
    auto reward = Sprite::create(name);
    reward->setPosition(at);
    addChild(reward, 1);
    reward->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(1.0f, 1.0f), ScaleTo::create(1.5f, 0.9f))));
    // What the gift is, in words, between the prize and the play button.
    const std::string captionName =
        LocalisedPicture::name(pictures::giftCaption(g), GlobalData::instance()->getUserLanguage());
    auto caption = Sprite::create(captionName);
    caption->setName(captionName);
    caption->setPosition(at.x, at.y - kCaptionBelow);
    addChild(caption, 1);
    // The drawn booster is given at the start of the level.
    gift_ = g;
    GlobalData::instance()->setGiftType(g);
    // The box fades; then the play button takes the gift button's place.
    if (giftAnimation_)
        giftAnimation_->runAction(
            Sequence::create(FadeTo::create(0.3f, 180),
                             CallFunc::create([this](Node* n) { simpleRemoveItself(n); })));
    else
        simpleRemoveItself(nullptr);
}

void BeginLevelLayer::simpleRemoveItself(Node*) {
    MusicPlayManager::instance()->playSoundEffect("Music/Gift_Reward.mp3");
    if (giftAnimation_) giftAnimation_->removeFromParent(true);
    giftAnimation_ = nullptr;
    if (giftButton_) giftButton_->removeFromParent(true);
    giftButton_ = nullptr;
    if (!menu_) return;
    auto play = MenuItemImage::create("OG_Select_PlayBtn_1.png", "OG_Select_PlayBtn_2.png",
                                      [this](Node* sender) { specialToolCallback(sender); });
    play->setPosition(240, 310);
    menu_->addItem(play);
    playButton_ = play;
}

void BeginLevelLayer::specialToolCallback(Node*) {
    // One slide away, whatever is tapped during it.
    if (isClosing()) return;
    if (menu_) menu_->setEnabled(false);
    MusicPlayManager::instance()->playSoundEffect(sounds::kButton);
    if (Sprite* backdrop = getBackdrop()) backdrop->removeFromParent(true);
    setSlideOut(this, getPosition() + Vec2{0, 600}, 0.3f);
    close(gift_);
}
