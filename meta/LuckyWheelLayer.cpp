#include "meta/LuckyWheelLayer.h"

#include "common/BoosterRewardFlight.h"
#include "common/CoinFlight.h"
#include "common/FontNames.h"
#include "common/MapToolPanel.h"
#include "common/PictureNames.h"
#include "common/RewardFlow.h"
#include "common/SoundNames.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/Label.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/ProgressTo.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/Widget.h"
#include "record/GlobalData.h"
#include "services/MusicPlayManager.h"
#include "services/OrchardGlow_NewSdk.h"

#include <algorithm>
#include <cmath>

using namespace grove;

namespace {

constexpr const char* kSpinSound = "Music/Wheel_Spin.mp3";
constexpr const char* kCounterFont = "LuckyWheel_ProgressFont.fnt";
// Seven full turns before the sector's own 18 + 36a.
constexpr float kSpinBaseDegrees = 7 * 360 + 18;
// A spin lasts about 5 s (4.7 to 5.3 s by the draw k), slowing down on a sine
// ease-out: still turning visibly in its last second, so a player can follow
// the pointer onto the prize. The spin sound is made as long.
constexpr float kSpinSec = 4.7f;
constexpr float kSpinStepSec = 0.2f;
constexpr float kRestRotation = -18;
constexpr float kRingBase = 42;
constexpr int kChestPulseTag = 31;
constexpr int kToolPanelZ = 2;
// The wheel's own dialogs open above its booster panel and the boosters flying
// onto it (kToolPanelZ + 1): a panel still up from the chest must not take taps
// through the dialog on top.
constexpr int kShopZ = kToolPanelZ + 2;
constexpr int kDoublingZ = kToolPanelZ + 2;

// Indexed by sector, each entry being type and amount. sectorAtRotation, the draw and the circle's
// picture share this order, so moving an entry changes what the player sees being won.
const LuckyWheelLayer::Prize kPrizes[LuckyWheelLayer::kSectors] = {
    {2, 1}, {0, 20}, {0, 30}, {3, 1}, {0, 40}, {0, 2}, {1, 1}, {0, 10}, {1, 1}, {0, 100},
};

MusicPlayManager* audio() {
    return MusicPlayManager::instance();
}

GlobalData* record() {
    return GlobalData::instance();
}

RefPtr<Sprite> picture(const std::string& name) {
    return Widget::makePicture(name, TextureResType::Local);
}

// The ring's percentage for a spin count: integer steps, as the art expects.
float ringPercent(int spins) {
    // The division drops the fraction before the cast, so steps are uneven: 1 spin gives 600 / 360
    // = 1 and 43 percent, 2 spins give 3 and 45, 10 spins give 16 and 58.
    return kRingBase + static_cast<float>(spins * 600 / 360);
}

} // namespace

LuckyWheelLayer::Prize LuckyWheelLayer::prizeOfSector(int a) {
    if (a < 0 || a >= kSectors) return {};
    return kPrizes[a];
}

int LuckyWheelLayer::sectorAtRotation(float degrees) {
    // Sector a spans the rotations 36a .. 36a + 36, centred on 18 + 36a.
    float turned = std::fmod(degrees, 360.0f);
    // fmod keeps the sign of its input, so -18 stays -18 here and becomes 342.
    if (turned < 0) turned += 360;
    // The clamp catches a tiny negative angle that rounds to exactly 360 after the addition and
    // would otherwise give sector 10. A normal landing of 126 gives 3.5, hence sector 3.
    return std::clamp(static_cast<int>(turned / 36), 0, kSectors - 1);
}

RefPtr<LuckyWheelLayer> LuckyWheelLayer::create() {
    // Building happens after construction because build() hands the layer to child nodes and
    // callbacks, which need a finished, reference-counted object.
    auto layer = makeRef<LuckyWheelLayer>();
    layer->build();
    return layer;
}

LuckyWheelLayer::LuckyWheelLayer() : DialogLayer("LuckyWheelLayer") {}

LuckyWheelLayer::~LuckyWheelLayer() = default;

void LuckyWheelLayer::build() {
    GlobalData* gd = record();
    freeSpin_ = gd->getLuckyWheelFree() == 1;
    spins_ = gd->getWheelSpins();
    if (spins_ < 0 || spins_ > kMaxSpins) {
        logWarning("LuckyWheelLayer: stored spin count " + std::to_string(spins_) +
                   " is outside 0.." + std::to_string(kMaxSpins) + "; using the nearest");
        spins_ = std::clamp(spins_, 0, kMaxSpins);
    }
    coinNum_ = gd->getTotalCoin();
    const float visibleWidth = Director::getInstance()->getVisibleSize().width;

    // Backdrop and board; closing moves the whole wheel up by 800.
    addBackdrop(pictures::kDialogShade, 180, 0.6f);
    auto board = picture("LuckyWheel_board.png");
    addChild(board.get(), 1);
    board_ = board.get();
    dropIn(board_, {visibleWidth / 2, 1200}, {240, 470}, {240, 490}, 0.25f, 0.1f);
    setSlideOut(this, {0, 800}, 0.3f);
    const Size bs = board_->getContentSize();
    const Vec2 centre{bs.width / 2, bs.height / 2 - 10};

    // Circle and ring (the pointer is a button, below).
    auto circle = picture("LuckyWheel_Circle.png");
    circle->setPosition(centre);
    circle->setRotation(kRestRotation);
    board_->addChild(circle.get(), 1);
    circle_ = circle.get();
    auto ring = ProgressTimer::create(picture("LuckyWheel_Progress.png").get());
    ring->setType(ProgressTimer::Type::Radial);
    ring->setReverseDirection(true);
    ring->setPercentage(ringPercent(spins_));
    ring->setPosition(bs.width / 2 - 1, 247);
    board_->addChild(ring.get(), 0);
    ring_ = ring.get();

    // Purse and spin counter. The purse sits where the map shows its own (x 325 on the screen,
    // x 295 on the board), so the map's star counter beside it stays uncovered.
    auto purse = picture(pictures::kPurse);
    purse->setPosition(295, 543);
    board_->addChild(purse.get(), 1);
    auto coins = Label::createWithBMFont(fonts::kPurse, std::to_string(coinNum_));
    coins->setPosition(305, 545);
    board_->addChild(coins.get(), 2);
    coinLabel_ = coins.get();
    auto counter = Label::createWithBMFont(kCounterFont, std::to_string(spins_));
    counter->setPosition(bs.width / 2 - 10, 40);
    board_->addChild(counter.get(), 2);
    spinLabel_ = counter.get();
    auto most = Label::createWithBMFont(kCounterFont, "/" + std::to_string(kMaxSpins));
    most->setPosition(bs.width / 2 + 18, 40);
    board_->addChild(most.get(), 2);

    // Buttons.
    auto close = MenuItemImage::create(pictures::kCloseButton, pictures::kCloseButtonPressed,
                                       [this](Node* s) { returnToolCallback(s); });
    close->setPosition(bs.width, bs.height - 40);
    const auto spinNow = [this](Node* s) {
        if (freeSpin_)
            watchVideoCallback(s);
        else
            nextSceneCallback(s);
    };
    auto spin =
        MenuItemImage::create(freeSpin_ ? "LuckyWheel_VideoBtn_0.png" : "LuckyWheel_BuyBtn_0.png",
                              freeSpin_ ? "LuckyWheel_VideoBtn_1.png" : "LuckyWheel_BuyBtn_1.png",
                              "LuckyWheel_WaitBtn_0.png", spinNow);
    spin->setPosition(bs.width / 2, -80);
    spinButton_ = spin.get();
    // The pointer's big "SPIN" hub is where a player reaches first: it spins
    // as the button below does (free or paid).
    auto hub = MenuItemImage::create("LuckyWheel_pointer.png", "LuckyWheel_pointer.png", spinNow);
    hub->setPosition(centre);
    auto chest = MenuItemImage::create("LuckyWheel_Gift_After.png", "LuckyWheel_Gift_After.png",
                                       "LuckyWheel_Gift_Before.png",
                                       [this](Node* s) { giftToolCallback(s); });
    chest->setPosition(305, 55);
    chest_ = chest.get();
    chest_->setEnabled(spins_ == kMaxSpins);
    if (spins_ == kMaxSpins) pulseChest(1.2f);
    auto menu = Menu::create({close.get(), spin.get(), chest.get(), hub.get()});
    menu->setPosition(0, 0);
    board_->addChild(menu.get(), 1);
    menu_ = menu.get();

    // The banner leaves while the wheel is open; the sound of the wheel sliding in.
    OrchardGlow_NewSdk::GoogleRemoveBanner();
    audio()->playSoundEffect(sounds::kSlide);
}

float LuckyWheelLayer::getCircleRotation() const {
    return circle_ ? circle_->getRotation() : 0;
}

bool LuckyWheelLayer::isChestEnabled() const {
    return chest_ && chest_->isEnabled();
}

void LuckyWheelLayer::pulseChest(float scale) {
    // Without this, a second call would leave two endless scale actions pulling at the chest. The
    // tag also lets GiftToolCallBack end the pulse.
    chest_->stopActionByTag(kChestPulseTag);
    auto pulse = RepeatForever::create(
        Sequence::create(ScaleTo::create(2.5f, scale), ScaleTo::create(2.5f, 1.0f)));
    pulse->setTag(kChestPulseTag);
    chest_->runAction(pulse.get());
}

void LuckyWheelLayer::setSpins(int spins) {
    spins_ = spins;
    // Saved at once: a spin paid for must count even if the game ends now.
    record()->setWheelSpins(spins_);
    if (spinLabel_) spinLabel_->setString(std::to_string(spins_));
}

// --- spinning -------------------------------------------------------------------

void LuckyWheelLayer::watchVideoCallback(Node*) {
    if (!freeSpin_ || spinning_ || isClosing()) return;
    audio()->playSoundEffect(sounds::kButton);
    freeSpin_ = false;
    scheduleOnce(
        [this](float) {
            spinButton_->setNormalImage("LuckyWheel_BuyBtn_0.png");
            spinButton_->setSelectedImage("LuckyWheel_BuyBtn_1.png");
        },
        0.1f, "PaidSpinButton");
    scheduleOnce([](float) { record()->setLuckyWheelFree(0); }, 1.0f, "FreeSpinUsed");
    luckyWheelStartRotate();
}

void LuckyWheelLayer::nextSceneCallback(Node*) {
    if (spinning_ || isClosing()) return;
    audio()->playSoundEffect(sounds::kButton);
    // The purse as the record has it, so a stale label can neither refuse nor
    // overcharge.
    coinNum_ = record()->getTotalCoin();
    if (coinNum_ >= kSpinPrice) {
        // The price and the spin it buys (the spin count) are one save.
        GlobalData::SaveStep step;
        record()->setTotalCoin(-kSpinPrice);
        setCoinNewNum();
        luckyWheelStartRotate();
        return;
    }
    record()->setWindowType(kShopOpener);
    RefPtr<DialogLayer> shop = dialogMaker_ ? dialogMaker_("ShopBuyLayer") : nullptr;
    if (!shop) {
        logWarning("LuckyWheelLayer: no coin shop to open");
        return;
    }
    // Coins bought there show on the wheel's purse when the shop closes.
    shop->setOnClose([this](int) { setCoinNewNum(); });
    shop->openIn(this, kShopZ, kDefaultTag);
}

void LuckyWheelLayer::luckyWheelStartRotate() {
    audio()->playSoundEffect(kSpinSound);
    spinning_ = true;
    menu_->setEnabled(false);
    spinButton_->setEnabled(false);

    sector_ = static_cast<int>(Random::next() % kSectors);
    const int k = static_cast<int>(Random::next() % 4);
    // From the rest angle within one turn, forward to the absolute angle.
    float from = std::fmod(circle_->getRotation(), 360.0f);
    if (from < 0) from += 360;
    circle_->setRotation(from);
    const float to = kSpinBaseDegrees + 36.0f * static_cast<float>(sector_);
    circle_->runAction(Sequence::create(
        EaseSineOut::create(
            RotateBy::create(kSpinSec + kSpinStepSec * static_cast<float>(k), to - from).get()),
        CallFunc::create([this](Node* c) { stopRotateItself(c); })));

    if (spins_ < kMaxSpins) {
        setSpins(spins_ + 1);
        ring_->runAction(ProgressTo::create(1.0f, ringPercent(spins_)));
        if (spins_ == kMaxSpins) {
            chest_->setEnabled(true);
            pulseChest(1.1f);
        }
    }
}

void LuckyWheelLayer::stopRotateItself(Node*) {
    spinning_ = false;
    landed_ = sector_;
    spinButton_->setEnabled(true);
    menu_->setEnabled(true);

    const Prize prize = prizeOfSector(sector_);
    RewardFlow::offerDoubling(
        this, {prize.type, prize.amount}, kDoublingOpener, kDoublingZ, kDefaultTag,
        [this](RewardFlow::Reward taken) { doubleTheLuckyGift(taken.type, taken.amount); });
}

// --- prizes ---------------------------------------------------------------------

void LuckyWheelLayer::doubleTheLuckyGift(int type, int amount) {
    if (amount <= 0) return;
    if (type == 0)
        setCoinFlyNumCall(amount > 10 ? 10 : 2, amount);
    else if (type >= 1 && type <= 3)
        setToolNewNumCall(type, amount, /*leavesAfter=*/true);
}

void LuckyWheelLayer::giftToolCallback(Node*) {
    if (spins_ < kMaxSpins || isClosing()) return;
    audio()->playSoundEffect(sounds::kButton);
    ring_->runAction(ProgressTo::create(1.0f, kRingBase));
    setSpins(0);
    chest_->stopActionByTag(kChestPulseTag);
    chest_->setScale(1.0f);
    chest_->setEnabled(false);
    // Counted from now, so the wheel cannot close between the coins and the boosters.
    boostersFlying_ += 2;
    setCoinFlyNumCall(10, 50, [this] {
        --boostersFlying_;
        setToolNewNumCall(1, 1, /*leavesAfter=*/false);
        scheduleOnce(
            [this](float) {
                --boostersFlying_;
                setToolNewNumCall(3, 1, /*leavesAfter=*/true);
            },
            0.8f, "ChestReorder" + std::to_string(++flightSerial_));
    });
}

void LuckyWheelLayer::setCoinNewNum() {
    coinNum_ = record()->getTotalCoin();
    if (coinLabel_) coinLabel_->setString(std::to_string(coinNum_));
    if (onCoinsChanged_) onCoinsChanged_();
}

// --- flights --------------------------------------------------------------------

void LuckyWheelLayer::setCoinFlyNumCall(int value, int total, std::function<void()> then) {
    auto params = CoinFlight::paramsFor(CoinFlight::Purse::Wheel, value, total);
    params.onPieceLanded = [this](int amount) { coinFlyOverCall(amount); };
    if (then) params.onDone = [then](const CoinFlight&) { then(); };
    if (!CoinFlight::start(this, std::move(params)) && then) then();
}

void LuckyWheelLayer::coinFlyOverCall(int) {
    // The flight has already put the piece's coins in the purse.
    setCoinNewNum();
}

int LuckyWheelLayer::coinsFlying() const {
    // The wheel's own flights; a shop opened on it counts its own.
    int flying = 0;
    for (const CoinFlight* flight : CoinFlight::flightsIn(this))
        if (flight->getParent() == this) flying += flight->piecesFlying();
    return flying;
}

void LuckyWheelLayer::setToolNewNumCall(int type, int count, bool leavesAfter) {
    if (type < 1 || type > 3 || count < 1) return;
    if (!toolPanel_) toolPanel_ = MapToolPanel::slideInto(this, kToolPanelZ);
    ++boostersFlying_;
    BoosterRewardFlight::start(this, {.booster = type,
                                      .count = count,
                                      .holdSec = 1.0f,
                                      .slot = toolPanel_->getTheToolPosition(type),
                                      .z = kToolPanelZ + 1,
                                      .onLanded = [this, type, count, leavesAfter] {
                                          toolFlyOverCall(type, count, leavesAfter);
                                      }});
}

void LuckyWheelLayer::toolFlyOverCall(int type, int count, bool leavesAfter) {
    --boostersFlying_;
    GlobalData* gd = record();
    gd->setToolNum(type, gd->getToolNum(type) + count);
    if (!toolPanel_) return;
    toolPanel_->updateToolUsedNum(type, 0);
    if (!leavesAfter) return;
    // A flight that starts while this panel leaves gets a new one.
    toolPanel_->slideOut(0.8f);
    toolPanel_ = nullptr;
}

// --- closing --------------------------------------------------------------------

bool LuckyWheelLayer::ownDialogOpen() const {
    for (const auto& child : getChildren())
        if (dynamic_cast<const DialogLayer*>(child.get())) return true;
    return false;
}

void LuckyWheelLayer::returnToolCallback(Node*) {
    if (isClosing()) return;
    audio()->playSoundEffect(sounds::kButton);
    // A turning circle, a flight or a dialog of the wheel's own still has
    // something to hand over.
    if (spinning_ || coinsFlying() > 0 || boostersFlying_ > 0 || toolPanel_ || ownDialogOpen())
        return;
    setSpins(spins_);
    close(record()->getWindowType() == kDailyCheckOpener ? kAskForSpecialOffer : kClosed);
}

void LuckyWheelLayer::onBack() {
    returnToolCallback(nullptr);
}

void LuckyWheelLayer::onExit() {
    // Leaving by its own close (not with a replaced scene) gives the banner back.
    if (isClosing()) OrchardGlow_NewSdk::GoogleShowBanner(0);
    DialogLayer::onExit();
}
