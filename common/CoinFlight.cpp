#include "common/CoinFlight.h"

#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/Armature.h"
#include "record/GlobalData.h"
#include "services/MusicPlayManager.h"

#include <algorithm>
#include <string>

using namespace grove;

namespace {
constexpr const char* kCoinSound = "Music/GetCoin.mp3";
constexpr const char* kPieceAnimation = "CoinGetAni";
constexpr const char* kSoundTimerKey = "CoinSoundCall";
constexpr float kPieceGapSec = 0.2f;
constexpr float kFlySec = 0.5f;

void collect(const Node* node, std::vector<const CoinFlight*>& out) {
    if (auto* flight = dynamic_cast<const CoinFlight*>(node)) out.push_back(flight);
    for (const auto& child : node->getChildren())
        collect(child.get(), out);
}
} // namespace

CoinFlight::Params CoinFlight::paramsFor(Purse purse, int pieceValue, int total) {
    Params p;
    p.pieceValue = pieceValue;
    p.total = total;
    // Bigger pieces for bigger values: the 100-coin pieces of a pack stand
    // out from the 2-coin pieces of free coins.
    const auto scaleFor = [pieceValue](float small, float tens, float hundreds) {
        return pieceValue > 99 ? hundreds : pieceValue > 9 ? tens : small;
    };
    switch (purse) {
    case Purse::ResultScreen:
        p.purse = {50, 760};
        break;
    case Purse::Shop:
        p.purse = {50, 750};
        p.pieceScale = scaleFor(0.3f, 0.4f, 0.5f);
        break;
    case Purse::Map:
        p.purse = {278, 770};
        p.pieceScale = scaleFor(0.3f, 0.4f, 0.4f);
        p.jumpSteps = 4;
        break;
    case Purse::Wheel:
        p.purse = {278, 780}; // the wheel's purse, over the map's
        p.pieceScale = scaleFor(0.2f, 0.4f, 0.6f);
        break;
    }
    return p;
}

RefPtr<CoinFlight> CoinFlight::start(Node* parent, Params params) {
    if (!parent) {
        logWarning("CoinFlight: no parent to fly " + std::to_string(params.total) + " coins on");
        return nullptr;
    }
    if (params.total <= 0) {
        if (params.total < 0)
            logWarning("CoinFlight: a total of " + std::to_string(params.total) +
                       " coins flies nothing");
        return nullptr;
    }
    if (params.pieceValue < 1) {
        logWarning("CoinFlight: piece value " + std::to_string(params.pieceValue) +
                   " is below 1; the " + std::to_string(params.total) + " coins fly as one piece");
        params.pieceValue = params.total;
    }
    if (params.startSlots < 1) params.startSlots = 1;
    if (params.jumpSteps < 1) params.jumpSteps = 1;
    RefPtr<CoinFlight> flight(new CoinFlight(std::move(params)));
    parent->addChild(flight.get(), flight->params_.z);
    flight->launch();
    return flight;
}

CoinFlight::CoinFlight(Params params) : params_(std::move(params)) {
    setName("CoinFlight");
    const int value = params_.pieceValue;
    const int pieces = std::max(1, params_.total / value);
    // The last piece takes what integer division leaves over, so the total
    // arrives whole.
    amounts_.assign(pieces, value);
    amounts_.back() = params_.total - value * (pieces - 1);
}

void CoinFlight::launch() {
    const int pieces = pieceCount();
    for (int i = 0; i < pieces; ++i) {
        const long r = Random::next();
        auto piece = Armature::create(kPieceAnimation);
        piece->getAnimation()->playWithIndex(0);
        piece->setPosition(params_.start.x +
                               params_.startStepX * static_cast<float>(r % params_.startSlots),
                           params_.start.y);
        piece->setScale(params_.pieceScale);
        const float k = static_cast<float>(Random::next() % params_.jumpSteps);
        Sequence::Parts steps;
        if (i > 0) steps.push_back(DelayTime::create(kPieceGapSec * static_cast<float>(i)));
        steps.push_back(JumpBy::create(1.0f + 0.1f * k, {0, 0}, 200 + 30 * k, 1));
        steps.push_back(MoveTo::create(kFlySec, params_.purse));
        steps.push_back(CallFunc::create(
            [this, amount = amounts_[i]](Node* n) { coinFlyOverCall(n, amount); }));
        piece->runAction(Sequence::createWithList(std::move(steps)));
        addChild(piece.get(), params_.z);
    }
    MusicPlayManager::instance()->playSoundEffect(kCoinSound);
    schedule([this](float dt) { coinSoundCall(dt); }, kSoundIntervalSec, kSoundTimerKey);
}

void CoinFlight::coinSoundCall(float) {
    MusicPlayManager::instance()->playSoundEffect(kCoinSound);
}

void CoinFlight::coinFlyOverCall(Node* piece, int amount) {
    RefPtr<CoinFlight> keep(this);
    ++landed_;
    if (isDone()) unschedule(kSoundTimerKey);
    if (!params_.prepaid) GlobalData::instance()->setTotalCoin(amount);
    paid_ += amount;
    piece->removeFromParent();
    if (params_.onPieceLanded) params_.onPieceLanded(amount);
    if (!isDone()) return;
    if (params_.onDone) params_.onDone(*this);
    removeFromParent();
}

void CoinFlight::onExit() {
    // Leaving early (the screen replaced under the flight): the coins still
    // in the air are the player's all the same.
    if (!isDone()) {
        const int unpaid = params_.total - paid_;
        landed_ = pieceCount();
        paid_ = params_.total;
        unschedule(kSoundTimerKey);
        if (unpaid > 0 && !params_.prepaid) GlobalData::instance()->setTotalCoin(unpaid);
    }
    Node::onExit();
}

std::vector<const CoinFlight*> CoinFlight::flightsIn(const Node* root) {
    std::vector<const CoinFlight*> out;
    if (root) collect(root, out);
    return out;
}

int CoinFlight::prepaidFlyingIn(const Node* root) {
    int coins = 0;
    for (const CoinFlight* flight : flightsIn(root))
        if (flight->params_.prepaid) coins += flight->total() - flight->paid();
    return coins;
}

int CoinFlight::piecesFlyingIn(const Node* root) {
    int flying = 0;
    for (const CoinFlight* flight : flightsIn(root))
        flying += flight->piecesFlying();
    return flying;
}
