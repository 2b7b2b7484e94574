// The end of a lost level: the continue offers, the continue itself, the
// failure hand-over and the hand-over to the result screen.

#include "board/ContinueOffers.h"

#include "board/BoardModel.h"
#include "board/Boosters.h"
#include "board/Obstacles.h"
#include "board/TargetsAndEnd.h"
#include "common/BoardEffects.h"
#include "common/BoardTags.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "level/CompleteGameLayer.h"
#include "level/RelifeTimeLayer.h"
#include "level/ShowLevelTime.h"
#include "level/WatchAdLayer.h"
#include "record/GlobalData.h"
#include "services/MusicPlayManager.h"
#include "services/OrchardGlow_NewSdk.h"

#include <algorithm>

using namespace grove;

namespace {

// Offers sit over the board as its dialog and slide in from above.
constexpr int kOfferZ = 4;
constexpr Vec2 kOfferFrom{0, 700};
constexpr float kOfferSlideSec = 0.3f;
constexpr int kTopTier = 5;

struct TierGrant {
    int moves;
    bool lineFruit;
    int booster; // 0 none, else 2 of this booster
};

// Index = continue tier (0 the video continue, 1..5 the coin continues).
constexpr TierGrant kTierGrants[kTopTier + 1] = {
    {0, false, 0}, {5, false, 0}, {5, true, 0}, {8, true, 1}, {8, true, 2}, {8, true, 2},
};

} // namespace

ContinueOffers::ContinueOffers(BoardModel& model, TargetsAndEnd& targets, Boosters& boosters,
                               Obstacles& obstacles, Host& host)
    : model_(model), targets_(targets), boosters_(boosters), obstacles_(obstacles), host_(host) {}

void ContinueOffers::offerContinue(float) {
    // No touch or sampling while the offer decides.
    host_.stage().setTouchEnabled(false);
    host_.stage().unschedule("Check_Fruit_Cut");

    // The spreading-cube failure is offered the video every time; the
    // other failures only before any coin continue.
    GlobalData* record = GlobalData::instance();
    bool offerVideo = record->getFailType() == 2;
    if (!offerVideo && tier_ == -1) {
        tier_ = 0;
        offerVideo = true;
    }
    if (offerVideo && OrchardGlow_NewSdk::GetVideoADStatus() == 1) {
        auto offer = WatchAdLayer::create();
        offer->setOnClose([this](int result) {
            if (result == WatchAdLayer::kWatched)
                startContinue();
            else if (GlobalData::instance()->getFailType() == 2)
                endLevelLost();
            else
                offerContinue(0);
        });
        offer->openIn(&host_.stage(), kOfferZ, tag(BoardTag::Dialog));
        offer->slideIn(offer.get(), kOfferFrom, {0, 0}, kOfferSlideSec);
        return;
    }

    // The coin continue, one tier dearer each time; past the last, the level is lost.
    if (tier_ < 0 || tier_ > 99) {
        endLevelLost();
        return;
    }
    tier_ = std::min(tier_ + 1, kTopTier);
    record->setContinueTier(tier_);
    auto offer = RelifeTimeLayer::create();
    offer->setOnPaid([this] { saveGrant(); });
    offer->setOnClose([this](int result) {
        if (result == RelifeTimeLayer::kBought)
            startContinue();
        else
            endLevelLost();
    });
    offer->openIn(&host_.stage(), kOfferZ, tag(BoardTag::Dialog));
    offer->slideIn(offer.get(), kOfferFrom, {0, 0}, kOfferSlideSec);
}

void ContinueOffers::endLevelLost() {
    GlobalData* record = GlobalData::instance();
    record->setPlayChance(0);
    record->setStarOfLevel(0);
    openResultScreen(0);
}

void ContinueOffers::startContinue() {
    // Praise for the continue.
    MusicPlayManager::instance()->playSoundEffect("Music/Cool.mp3");
    auto words = BoardEffects::createArmature("dh_ziti");
    words->setPosition(240, 510);
    host_.stage().addChild(words, 4);
    BoardEffects::play(words, 1, 1.5f);

    // The out-of-moves check may look twice again.
    targets_.resetOutOfMovesCheck();

    // The grant: a new cube for the cube failure, else the tier's moves, line fruit and boosters.
    GlobalData* record = GlobalData::instance();
    if (record->getFailType() == 2) {
        obstacles_.spreadCubeOnContinue();
        boosters_.setMenuEnabled(true);
    } else {
        const int tier = std::clamp(tier_, 0, kTopTier);
        const TierGrant& grant = kTierGrants[tier];
        int moves = grant.moves;
        if (tier == 0 && record->getFailType() == 1) moves = 3;
        if (moves > 0) {
            model_.setMovesLeft(model_.movesLeft() + moves);
            if (host_.statusPanel()) host_.statusPanel()->updateLimitMove(moves);
        }
        if (grant.lineFruit) {
            const int cell = host_.lineFruitTarget();
            if (BoardModel::isCell(cell) && model_.cell(cell).sprite) {
                auto fog = BoardEffects::createParticle("Bonus_Fog.plist", false);
                fog->setPosition(model_.cell(cell).sprite->getPosition());
                host_.stage().addChild(fog, 2, markerTag(LineDirection::Vertical, cell));
                host_.markerArrived(fog);
            }
        }
        if (grant.booster > 0) {
            const int booster = grant.booster;
            boosters_.markGranted(booster);
            // Saved with the price when it was paid; a continue reached
            // any other way saves it here.
            if (!grantSaved_) saveGrant();
            boosters_.setCount(booster, record->getToolNum(booster));
            if (host_.statusPanel()) host_.statusPanel()->updateToolUsedNum(booster, 0);
        }
    }
    grantSaved_ = false;

    // Bombs about to explode are wound back to 5.
    for (int cell = 0; cell < BoardModel::kCellCount; ++cell) {
        if (model_.bombCountdown(cell) >= 1 && model_.bombCountdown(cell) <= 4) {
            model_.bombCountdown(cell) = 5;
            host_.showBombCountdown(cell, 5);
        }
    }

    // Play resumes.
    host_.stage().setTouchEnabled(true);
    host_.stage().schedule([this](float dt) { host_.sampleFinger(dt); }, 0.02f, "Check_Fruit_Cut");
    host_.stage().schedule([this](float dt) { host_.gravityPass(dt); }, 0.08f, "Check_Blank_Data");
    model_.setGameOver(false);
}

void ContinueOffers::saveGrant() {
    // The spreading-cube continue puts a cube back and grants no boosters.
    GlobalData* record = GlobalData::instance();
    const TierGrant& grant = kTierGrants[std::clamp(tier_, 0, kTopTier)];
    if (grant.booster > 0 && record->getFailType() != 2)
        record->setToolNum(grant.booster, record->getToolNum(grant.booster) + 2);
    grantSaved_ = true;
}

void ContinueOffers::openResultScreen(float) {
    // The best model_.score() and the result screen's progress are one save.
    GlobalData::SaveStep step;
    GlobalData::instance()->setLevelScore(model_.score());
    // Over the board, on the board's own scene, so that the board's touch
    // stays off below it until a button replaces the scene.
    Node* scene = host_.stage().getParent();
    if (!scene) {
        Director* director = Director::getInstance();
        scene = director ? director->getRunningScene() : nullptr;
    }
    if (!scene) return;
    auto result = CompleteGameLayer::create();
    if (!result) return;
    result->openIn(scene, 2);
    result->slideIn(result.get(), {0, 700}, {0, 0}, 0.3f);
}
