// The booster bar and the pause button, and boosters in play: arming with the
// dark overlay, the three effects, the purchase way out and the reward flight.

#include "board/Boosters.h"

#include "board/BoardModel.h"
#include "board/BoardTutorial.h"
#include "common/BoardEffects.h"
#include "common/BoardTags.h"
#include "common/BoosterRewardFlight.h"
#include "common/PictureNames.h"
#include "common/ShakeAction.h"
#include "common/ShopBuyLayer.h"
#include "common/SoundNames.h"
#include "common/SpotlightSprite.h"
#include "common/ToolBuyLayer.h"
#include "engine/actions/Actions.h"
#include "engine/actions/ReducedMotion.h"
#include "engine/core/Layer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "level/PausePlayLayer.h"
#include "level/ShowLevelTime.h"
#include "record/GlobalData.h"
#include "services/ArmatureSets.h"
#include "services/MusicPlayManager.h"

#include <cstdio>

using namespace grove;

namespace {

struct ToolButton {
    const char* normal;
    const char* disabled;
    Vec2 position;
    int openAbove; // unlocked levels needed, exclusive
    const char* shade;
    const char* description;
};

constexpr ToolButton kToolButtons[3] = {
    {pictures::kBoosterButton[1],
     pictures::kBoosterButtonLocked[1],
     {145, 90},
     13,
     "Booster_lollipop_shade.png",
     "Booster_Desc_Lollipop.png"},
    {pictures::kBoosterButton[2],
     pictures::kBoosterButtonLocked[2],
     {240, 90},
     20,
     "Booster_Rainbow_shade.png",
     "Booster_Desc_Rainbow.png"},
    {pictures::kBoosterButton[3],
     pictures::kBoosterButtonLocked[3],
     {335, 90},
     29,
     "Booster_Reorder_shade.png",
     "Booster_Desc_Reorder.png"},
};

// Nodes of the armed state (children of the board, and the button's glow).
constexpr int kButtonShadeTag = tag(BoardTag::ToolShade);
constexpr int kDescriptionTag = tag(BoardTag::ToolDescription);
constexpr int kDescriptionLightTag = tag(BoardTag::ToolDescriptionLight);
constexpr int kGlowTag = tag(ToolButtonTag::Glow);
constexpr int kBadgeTag = tag(ToolButtonTag::CountBadge);
constexpr int kOverlayZ = 5;
constexpr int kLightZ = 4;
constexpr int kDescriptionZ = 3;
// Dialogs over the board.
constexpr int kDialogTag = tag(BoardTag::Dialog);
constexpr int kBuyDialogZ = 4;
constexpr int kPauseDialogZ = 5;

constexpr const char* kBoardSheet = "OrchardGlowPNG.plist";

bool isBooster(int booster) {
    return booster >= 1 && booster <= 3;
}

void addBadge(Node* button, const std::string& picture, float raise) {
    auto badge = Sprite::create(picture);
    Size size = button->getContentSize();
    badge->setPosition(size.width / 2, size.height / 2 + raise);
    button->addChild(badge, 1, kBadgeTag);
}

} // namespace

Boosters::Boosters(BoardModel& model, Host& host) : model_(model), host_(host) {}

// The overlay and its lights go; the pause button comes back.
void Boosters::removeArmedState() {
    for (int cell = 0; cell < BoardModel::kCellCount; ++cell)
        host_.stage().removeChildByTag(boardTag(BoardTag::ToolCellLightBase, cell));
    host_.stage().removeChildByTag(kButtonShadeTag);
    host_.stage().removeChildByTag(kDescriptionTag);
    host_.stage().removeChildByTag(kDescriptionLightTag);
    for (MenuItemImage* button : buttons_)
        if (button) button->removeChildByTag(kGlowTag);
    if (shade_) shade_->removeFromParent(true);
    shade_ = nullptr;
    if (pauseItem_) pauseItem_->setEnabled(true);
}

namespace {

void addLight(Node& board, const std::string& picture, Vec2 at, int tag) {
    // A light whose picture is missing simply cuts no hole.
    if (auto light = SpotlightSprite::create(picture)) {
        light->setPosition(at);
        board.addChild(light, kLightZ, tag);
    }
}

} // namespace

void Boosters::buildBar() {
    // The board keeps its own copy of the counts.
    for (int i = 1; i <= 3; ++i)
        counts_[i - 1] = GlobalData::instance()->getToolNum(i);

    // The pause button.
    auto pause = MenuItemImage::create("OG_Game_StopBtn_1.png", "OG_Game_StopBtn_2.png",
                                       [this](Node*) { pausePlay(); });
    pause->setPosition(40, 85);
    pauseItem_ = pause;

    // The bar and a button per booster with its count.
    auto background = Sprite::create("Booster_Background.png");
    background->setPosition(240, 80);
    host_.stage().addChild(background, 0);

    auto menu = Menu::create({pause.get()});
    const int unlocked = GlobalData::instance()->getUnlockedLevels();
    for (int i = 0; i < 3; ++i) {
        const ToolButton& tool = kToolButtons[i];
        auto button = MenuItemImage::create(tool.normal, tool.normal, tool.disabled,
                                            [this](Node* sender) { tapped(sender); });
        button->setPosition(tool.position);
        const int count = counts_[i];
        if (unlocked > tool.openAbove) {
            if (count == 0)
                addBadge(button, "Booster_Num_0.png", 3);
            else
                addBadge(button, "Booster_Num_Board.png", 3);
        } else {
            if (count > 0) addBadge(button, "Booster_Num_Board.png", 5);
            button->setEnabled(false);
        }
        menu->addItem(button, 0, i + 1);
        buttons_[i] = button;
    }

    // The bar waits for play to start.
    menu->setPosition(0, 0);
    menu->setEnabled(false);
    host_.stage().addChild(menu, 0);
    menu_ = menu;
}

void Boosters::setBarEnabled(bool enabled) {
    // Out of moves (the end check pending) or won (the bonus phase spending
    // the moves left) the board stays closed to chains: a pause or a booster
    // purchase closed then let the player play on below zero moves. Lost
    // with moves left (a board with no chain), likewise until the continue.
    host_.stage().setTouchEnabled(enabled && model_.movesLeft() > 0 && !model_.levelWon() &&
                                  !model_.gameOver());
    // A dialog over the board or the end of play: the hint must not pulse under it.
    if (!enabled) host_.stopIdleHint();
    if (menu_) menu_->setEnabled(enabled);
}

void Boosters::setMenuEnabled(bool enabled) {
    if (menu_) menu_->setEnabled(enabled);
}

void Boosters::markGranted(int booster) {
    if (!isBooster(booster)) return;
    MenuItemImage* button = buttons_[booster - 1];
    if (counts_[booster - 1] == 0 && button) {
        button->removeChildByTag(kBadgeTag);
        addBadge(button, "Booster_Num_Board.png", 0);
    }
}

void Boosters::tapped(Node* sender) {
    // Not while a tip shows or a move is under way.
    if (!sender || host_.tutorial().picture() || model_.boardBusy()) return;
    const int booster = sender->getTag();
    if (!isBooster(booster)) return;
    // The click.
    MusicPlayManager::instance()->playSoundEffect(sounds::kButton);

    // None left: the purchase dialog opens.
    if (counts_[booster - 1] <= 0) {
        setBarEnabled(false);
        GlobalData::instance()->setBuyType(booster);
        auto dialog = ToolBuyLayer::create();
        dialog->setOnClose([this](int result) {
            if (result == ToolBuyLayer::kBought)
                resumeAfterPurchase();
            else if (result == ToolBuyLayer::kNoCoins)
                openCoinShop();
            else
                host_.resumePlay();
        });
        dialog->openIn(&host_.stage(), kBuyDialogZ, kDialogTag);
        return;
    }

    // No pause while a booster is armed.
    if (pauseItem_) pauseItem_->setEnabled(false);

    // Any booster tap while one is armed disarms; a second tap arms.
    if (shade_) {
        removeArmedState();
        armed_ = 0;
        return;
    }

    // A shade over the board with the armed button and its description.
    auto overlay = RenderTexture::create(480, 800);
    overlay->setPosition(240, 400);
    // Cleared to this once a frame, before the lights cut their holes.
    overlay->setClearColor({0, 0, 0, static_cast<uint8_t>(255 * 0.7f)});
    host_.stage().addChild(overlay, kOverlayZ);
    if (ReducedMotion::isOn()) {
        // Calm mode: the screen darkens gradually, not in one frame.
        overlay->setOpacity(0);
        overlay->runAction(FadeTo::create(0.4f, 255));
    }
    shade_ = overlay;
    for (int cell = 0; cell < BoardModel::kCellCount; ++cell)
        if (model_.cell(cell).state > 0)
            addLight(host_.stage(), "og_cube1.png",
                     Vec2{static_cast<float>(model_.cell(cell).x),
                          static_cast<float>(model_.cell(cell).y)},
                     boardTag(BoardTag::ToolCellLightBase, cell));

    const ToolButton& tool = kToolButtons[booster - 1];
    auto glow = Sprite::create("Booster_ClickLight.png");
    Size size = sender->getContentSize();
    glow->setPosition(size.width / 2, size.height / 2);
    sender->addChild(glow, -2, kGlowTag);
    addLight(host_.stage(), tool.shade, sender->getPosition(), kButtonShadeTag);
    auto description = Sprite::create(tool.description);
    description->setPosition(240, 710);
    host_.stage().addChild(description, kDescriptionZ, kDescriptionTag);
    addLight(host_.stage(), tool.description, {240, 710}, kDescriptionLightTag);
    armed_ = booster;
}

void Boosters::useArmed(Node* item) {
    const int booster = armed_;
    if (!item || !isBooster(booster)) return;
    // The lollipop and the rainbow bomb stay armed until their effect ends so
    // that the finger draws no chain meanwhile; the overlay goes at the first
    // use, and without it a finger sliding on must not spend the booster again
    // (the count went below zero, one booster per fruit touched).
    if (!shade_) return;
    RefPtr<Node> keep(item);
    const Vec2 at = item->getPosition();
    MusicPlayManager* music = MusicPlayManager::instance();

    // The armed look goes.
    removeArmedState();

    // One booster used.
    const int left = --counts_[booster - 1];
    if (MenuItemImage* button = buttons_[booster - 1]) {
        button->removeChildByTag(kBadgeTag);
        addBadge(button, left == 0 ? formatName("Booster_Num_%d.png", 0) : "Booster_Num_Board.png",
                 0);
    }
    if (host_.statusPanel()) host_.statusPanel()->updateToolUsedNum(booster, -1);
    GlobalData::instance()->setToolNum(booster, left);

    // The booster's effect on the item.
    if (booster == 1) {
        music->playSoundEffect("Music/LollipopUse.mp3");
        ArmatureSets::registerSet("bangbangtang");
        auto lollipop = BoardEffects::createArmature("bangbangtang");
        lollipop->setPosition(at);
        host_.stage().addChild(lollipop, 2);
        BoardEffects::play(lollipop, 0, 1.0f);
        model_.setBoardBusy(true);
        item->runAction(Sequence::create(
            DelayTime::create(0.2f), CallFunc::create([this](Node* n) { host_.burstItem(n); })));
        host_.stage().scheduleOnce([this](float dt) { host_.endBoosterMove(dt); }, 0.3f,
                                   "Set_Drop_Flag");
    } else if (booster == 2) {
        music->playSoundEffect("Music/RainbowBombUse.mp3");
        model_.setBoardBusy(true);
        host_.stage().runAction(
            Sequence::create(ShakeAction::create(0.5f, 10),
                             CallFunc::create([this](Node*) { host_.stage().setPosition(0, 0); })));
        ArmatureSets::registerSet("anim1");
        auto flame = BoardEffects::createArmature("anim1");
        flame->setPosition(at);
        flame->setOpacity(160);
        host_.stage().addChild(flame, -2);
        BoardEffects::play(flame, 0, 0.9f);
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kBoardSheet);
        host_.startCutter(at);
        // The sampler cuts around the blade (radius 100 at scale 1) until
        // the red circle's end removes it.
        host_.stage().scheduleOnce([this](float dt) { host_.endRedCircle(dt); }, 0.7f,
                                   "SpecialFreezeEnd");
        host_.stage().scheduleOnce([this](float dt) { host_.endBoosterMove(dt); }, 0.9f,
                                   "Set_Drop_Flag");
    } else {
        host_.reorderBoard();
        host_.stage().unschedule("Switch_Check_Blank");
        armed_ = 0;
    }
}

void Boosters::openCoinShop() {
    setBarEnabled(false);
    GlobalData::instance()->setWindowType(1);
    auto shop = ShopBuyLayer::create();
    // The player taps the booster again to buy once the purse is filled.
    shop->setOnClose([this](int) { host_.resumeAfterCoinDialog(); });
    shop->openIn(&host_.stage(), kBuyDialogZ);
}

void Boosters::resumeAfterPurchase() {
    // A level decided (won, or lost with its offer on the way) stays over.
    setBarEnabled(true);
    flyBoostersIn(GlobalData::instance()->getBuyType(), 3);
}

Vec2 Boosters::buttonPosition(int booster) const {
    if (!isBooster(booster) || !buttons_[booster - 1]) return {};
    const Vec2 menuAt = menu_ ? menu_->getPosition() : Vec2{};
    return buttons_[booster - 1]->getPosition() + menuAt;
}

void Boosters::flyBoostersIn(int booster, int count) {
    if (!isBooster(booster)) return;
    BoosterRewardFlight::start(&host_.stage(),
                               {.booster = booster,
                                .count = count,
                                .slot = buttonPosition(booster),
                                .z = 2,
                                .tag = tag(BoardTag::ToolReward),
                                .onLanded = [this, booster] { flightArrived(booster); }});
}

void Boosters::flightArrived(int booster) {
    if (!isBooster(booster)) return;
    // The purchase already put the boosters in the record with its coins (one
    // save, ToolBuyLayer); the arrival only shows them.
    counts_[booster - 1] = 3;
    if (MenuItemImage* button = buttons_[booster - 1]) {
        button->removeChildByTag(kBadgeTag);
        button->removeChildByTag(kGlowTag);
        addBadge(button, "Booster_Num_Board.png", 0);
    }
    if (host_.statusPanel()) host_.statusPanel()->updateToolUsedNum(booster, 0);
}

void Boosters::pauseFromBackKey() {
    // Only while a tap on the pause button would be taken: dialogs over the
    // board hear the key first, and an armed booster hides the button.
    if (!menu_ || !menu_->isEnabled() || !pauseItem_ || !pauseItem_->isEnabled() ||
        !pauseItem_->isVisible())
        return;
    pausePlay();
}

void Boosters::pausePlay() {
    MusicPlayManager::instance()->playSoundEffect(sounds::kButton);
    setBarEnabled(false);
    // The board's own timers and actions stop (a pending end check waits);
    // its children, the dialog among them, keep running.
    host_.stage().pause();
    auto dialog = PausePlayLayer::create();
    dialog->setOnClose([this](int) { host_.resumePlay(); });
    dialog->openIn(&host_.stage(), kPauseDialogZ, kDialogTag);
    dialog->slideIn(dialog.get(), {0, 700}, {0, 110}, PausePlayLayer::kSlideSec);
}
