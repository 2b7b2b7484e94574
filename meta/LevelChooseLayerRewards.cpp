// What the map pays when its dialogs hand rewards back: coin flights into
// the purse, the special offer's coins and boosters, booster flights into
// the count panel.
#include "meta/LevelChooseLayer.h"

#include "app/OrchardGlow_NewSdk.h"
#include "engine/actions/Actions.h"
#include "engine/platform/Random.h"
#include "engine/render/Sprite.h"
#include "engine/ui/MenuItemImage.h"
#include "meta/CoinFlight.h"
#include "meta/LevelChooseLayerShared.h"
#include "meta/MapToolPanel.h"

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

void LevelChooseLayer::GetCoinContinuePlayGame() {
    const int r = static_cast<int>(Random::next() % 4);
    int reward = (r + 1) * 2;
    if (reward == 8) reward = 10;
    if (OrchardGlow_NewSdk::GetVideoADStatus() == 1) {
        record()->setDoubleType(0);
        record()->setDoubleCoin(reward);
        openDialog("WatchVideoDoubleLayer", 1, kDoublingZ, Click::No);
        return;
    }
    SetCoinFlyNum(2, reward);
    CheckTheWatchButton(0);
}

void LevelChooseLayer::RewardCoinContinueGame(int multiplier) {
    SetCoinFlyNum(2, multiplier * record()->getDoubleCoin());
    CheckTheWatchButton(0);
}

void LevelChooseLayer::GiftRewardsPay() {
    // A real-money purchase: its coins and boosters land together or not at
    // all, never piece by piece with the flights.
    GlobalData::SaveStep step;
    GlobalData* gd = GlobalData::instance();
    gd->setTotalCoin(kSuperDealCoins);
    for (int type = 1; type <= 3; ++type)
        gd->setToolNum(type, gd->getToolNum(type) + kSuperDealBoosters);
}

void LevelChooseLayer::GiftRewardsCallBack() {
    if (superDealButton_) superDealButton_->setVisible(false);
    SetCoinFlyNum(100, kSuperDealCoins, /*prepaid=*/true);
}

void LevelChooseLayer::SetCoinFlyNum(int value, int total, bool prepaid) {
    CoinFlight::Params flight;
    flight.pieceValue = value;
    flight.total = total;
    flight.prepaid = prepaid;
    flight.purse = {kPurseX, kPurseY};
    flight.pieceScale = value > 9 ? 0.4f : 0.3f;
    flight.jumpSteps = 4;
    flight.onPieceLanded = [this](int) { SetCoinNewNum(); };
    flight.onDone = [this](const CoinFlight& done) { CoinFlyOverCall(done); };
    CoinFlight::start(this, std::move(flight));
}

void LevelChooseLayer::CoinFlyOverCall(const CoinFlight& flight) {
    // The big purchases (more than 3 pieces, not the 2-coin free coins) bring
    // three of each booster after their coins.
    if (flight.pieceCount() > 3 && flight.pieceValue() != 2) {
        bonusToolType_ = 1;
        bonusPrepaid_ = flight.isPrepaid();
        schedule([this](float dt) { ToolNumCall(dt); }, 0.8f, "ToolNumCall");
    }
}

void LevelChooseLayer::ToolNumCall(float) {
    SetToolNewNum(bonusToolType_, kSuperDealBoosters);
    if (++bonusToolType_ > 3) unschedule("ToolNumCall");
}

void LevelChooseLayer::SetCoinNewNum() {
    coinNum_ = record()->getTotalCoin() - CoinFlight::prepaidFlyingIn(this);
    if (coinLabel_) coinLabel_->setString(std::to_string(coinNum_));
}

void LevelChooseLayer::RebackWindowCoin() {
    SetCoinNewNum();
}

void LevelChooseLayer::SetToolNewNum(int type, int count) {
    if (type < 1 || type > 3) return;
    audio()->PlaySoundEffect(kRewardSound);
    if (!toolPanel_) {
        auto panel = MapToolPanel::create();
        panel->setPosition(0, kToolPanelHiddenY);
        panel->runAction(
            Sequence::create(MoveTo::create(0.2f, {0, 20}), MoveTo::create(0.2f, {0, 0})));
        addChild(panel.get(), kToolPanelZ);
        toolPanel_ = panel.get();
    }
    auto picture = Sprite::create(kBoosterPictures[type]);
    const float x = 80.0f * type + 80;
    picture->setPosition(x, 320);
    picture->setScale(0.3f);
    auto light = Sprite::create("Light.png");
    light->runAction(RepeatForever::create(RotateBy::create(3.0f, -270)));
    addAtCentre(picture.get(), light.get(), {0, 0}, -1);
    if (count >= 1 && count <= 3) {
        auto badge = Sprite::create(formatted("Reward_Booster_%d.png", count));
        addAtCentre(picture.get(), badge.get(), {40, -50}, 1);
    }
    const Vec2 slot = toolPanel_->GetTheToolPosition(type);
    picture->runAction(Sequence::create(
        Spawn::create(ScaleTo::create(0.5f, 1.0f), MoveTo::create(0.5f, {x, 500})),
        DelayTime::create(0.8f),
        Spawn::create(ScaleTo::create(0.5f, 0.5f), MoveTo::create(0.5f, slot)),
        CallFunc::create([this, type, count](Node* n) { ToolFlyOverCall(n, type, count); })));
    addChild(picture.get(), 2);
}

void LevelChooseLayer::ToolFlyOverCall(Node* picture, int type, int count) {
    audio()->PlaySoundEffect(kArrivalSound);
    picture->removeFromParent();
    // A prepaid purchase (the special offer, GiftRewardsPay) has put its
    // boosters in the record with its coins; the flight only shows them.
    if (!bonusPrepaid_) {
        GlobalData* gd = record();
        gd->setToolNum(type, gd->getToolNum(type) + count);
    }
    if (!toolPanel_) return;
    toolPanel_->UpdateToolUsedNum(type, 0);
    if (type == 3) {
        // A flight that starts while this panel leaves gets a new one.
        MapToolPanel* leaving = toolPanel_;
        toolPanel_ = nullptr;
        leaving->runAction(Sequence::create(DelayTime::create(1.0f), MoveTo::create(0.3f, {0, 20}),
                                            MoveTo::create(0.2f, {0, kToolPanelHiddenY}),
                                            RemoveSelf::create()));
    }
}
