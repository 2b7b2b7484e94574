// What the map pays when its dialogs hand rewards back: coin flights into
// the purse, the special offer's coins and boosters, booster flights into
// the count panel.
#include "meta/LevelChooseLayer.h"

#include "common/BoosterRewardFlight.h"
#include "common/CoinFlight.h"
#include "common/MapToolPanel.h"
#include "common/RewardFlow.h"
#include "engine/actions/Actions.h"
#include "engine/render/Sprite.h"
#include "engine/ui/MenuItemImage.h"
#include "meta/LevelChooseLayerShared.h"
#include "services/OrchardGlow_NewSdk.h"

using namespace grove;
using namespace level_map;

float LevelChooseLayer::getBonusButtonX() const {
    return bonusButton_ ? bonusButton_->getPositionX() : 0;
}

int LevelChooseLayer::coinPiecesFlying() const {
    // The map's own flights only, not those of a dialog open on it.
    int flying = 0;
    for (const auto& child : getChildren())
        if (auto* flight = dynamic_cast<const CoinFlight*>(child.get()))
            flying += flight->piecesFlying();
    return flying;
}

bool LevelChooseLayer::isSuperDealShown() const {
    return superDealButton_ && superDealButton_->isVisible();
}

// --- rewards ------------------------------------------------------------------

void LevelChooseLayer::getCoinContinuePlayGame() {
    const int reward = RewardFlow::drawFreeCoins();
    // A doubling already open (the wheel's, over this offer) is the one the
    // player answers; these coins then fly as they are.
    if (OrchardGlow_NewSdk::GetVideoADStatus() == 1 && !RewardFlow::doublingOpen()) {
        RewardFlow::storeOffer({0, reward}, 1);
        openDialog("WatchVideoDoubleLayer", 1, kDoublingZ, Click::No);
        return;
    }
    setCoinFlyNum(2, reward);
    checkTheWatchButton(0);
}

void LevelChooseLayer::rewardCoinContinueGame(int coins) {
    setCoinFlyNum(2, coins);
    checkTheWatchButton(0);
}

void LevelChooseLayer::giftRewardsPay() {
    // A real-money purchase: its coins and boosters land together or not at
    // all, never piece by piece with the flights.
    GlobalData::SaveStep step;
    GlobalData* gd = GlobalData::instance();
    gd->setTotalCoin(kSuperDealCoins);
    for (int type = 1; type <= 3; ++type)
        gd->setToolNum(type, gd->getToolNum(type) + kSuperDealBoosters);
}

void LevelChooseLayer::giftRewardsCallback() {
    if (superDealButton_) superDealButton_->setVisible(false);
    setCoinFlyNum(100, kSuperDealCoins, /*prepaid=*/true);
}

void LevelChooseLayer::setCoinFlyNum(int value, int total, bool prepaid) {
    auto flight = CoinFlight::paramsFor(CoinFlight::Purse::Map, value, total);
    flight.prepaid = prepaid;
    flight.onPieceLanded = [this](int) { setCoinNewNum(); };
    flight.onDone = [this](const CoinFlight& done) { coinFlyOverCall(done); };
    CoinFlight::start(this, std::move(flight));
}

void LevelChooseLayer::coinFlyOverCall(const CoinFlight& flight) {
    // The big purchases (more than 3 pieces, not the 2-coin free coins) bring
    // three of each booster after their coins.
    if (flight.pieceCount() > 3 && flight.pieceValue() != 2) {
        bonusToolType_ = 1;
        bonusPrepaid_ = flight.isPrepaid();
        schedule([this](float dt) { toolNumCall(dt); }, 0.8f, "ToolNumCall");
    }
}

void LevelChooseLayer::toolNumCall(float) {
    setToolNewNum(bonusToolType_, kSuperDealBoosters);
    if (++bonusToolType_ > 3) unschedule("ToolNumCall");
}

void LevelChooseLayer::setCoinNewNum() {
    coinNum_ = record()->getTotalCoin() - CoinFlight::prepaidFlyingIn(this);
    if (coinLabel_) coinLabel_->setString(std::to_string(coinNum_));
}

void LevelChooseLayer::refreshCoinsAfterShop() {
    setCoinNewNum();
}

void LevelChooseLayer::setToolNewNum(int type, int count) {
    if (type < 1 || type > 3) return;
    if (!toolPanel_) toolPanel_ = MapToolPanel::slideInto(this, kToolPanelZ);
    BoosterRewardFlight::start(this,
                               {.booster = type,
                                .count = count,
                                .start = {80.0f * type + 80, 320},
                                .holdSec = 0.8f,
                                .slot = toolPanel_->getTheToolPosition(type),
                                .z = 2,
                                .onLanded = [this, type, count] { toolFlyOverCall(type, count); }});
}

void LevelChooseLayer::toolFlyOverCall(int type, int count) {
    // A prepaid purchase (the special offer, giftRewardsPay) has put its
    // boosters in the record with its coins; the flight only shows them.
    if (!bonusPrepaid_) {
        GlobalData* gd = record();
        gd->setToolNum(type, gd->getToolNum(type) + count);
    }
    if (!toolPanel_) return;
    toolPanel_->updateToolUsedNum(type, 0);
    if (type == 3) {
        // A flight that starts while this panel leaves gets a new one.
        toolPanel_->slideOut(1.0f);
        toolPanel_ = nullptr;
    }
}
