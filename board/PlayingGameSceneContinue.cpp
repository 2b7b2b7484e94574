// The end of a lost level: the continue offers, the continue itself, the
// failure hand-over, the hand-over to the result screen, and the resume hooks
// of the dialogs opened over the board.

#include "board/PlayingGameScene.h"
#include "common/BoardEffects.h"
#include "common/BoardTags.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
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

void PlayingGameScene::offerContinue(float) {
    // No touch or sampling while the offer decides.
    setTouchEnabled(false);
    unschedule("Check_Fruit_Cut");

    // The spreading-cube failure is offered the video every time; the
    // other failures only before any coin continue.
    GlobalData* record = GlobalData::instance();
    bool offerVideo = record->getFailType() == 2;
    if (!offerVideo && continueTier_ == -1) {
        continueTier_ = 0;
        offerVideo = true;
    }
    if (offerVideo && OrchardGlow_NewSdk::GetVideoADStatus() == 1) {
        auto offer = WatchAdLayer::create();
        offer->setOnClose([this](int result) {
            if (result == WatchAdLayer::kWatched)
                startContinue();
            else if (GlobalData::instance()->getFailType() == 2)
                endLevelLost(0);
            else
                offerContinue(0);
        });
        offer->openIn(this, kOfferZ, tag(BoardTag::Dialog));
        offer->slideIn(offer.get(), kOfferFrom, {0, 0}, kOfferSlideSec);
        return;
    }

    // The coin continue, one tier dearer each time; past the last, the level is lost.
    if (continueTier_ < 0 || continueTier_ > 99) {
        endLevelLost(0);
        return;
    }
    continueTier_ = std::min(continueTier_ + 1, kTopTier);
    record->setContinueTier(continueTier_);
    auto offer = RelifeTimeLayer::create();
    offer->setOnPaid([this] { saveContinueGrant(); });
    offer->setOnClose([this](int result) {
        if (result == RelifeTimeLayer::kBought)
            startContinue();
        else
            endLevelLost(0);
    });
    offer->openIn(this, kOfferZ, tag(BoardTag::Dialog));
    offer->slideIn(offer.get(), kOfferFrom, {0, 0}, kOfferSlideSec);
}

void PlayingGameScene::endLevelLost(float) {
    GlobalData* record = GlobalData::instance();
    record->setPlayChance(0);
    record->setStarOfLevel(0);
    openResultScreen(0);
}

void PlayingGameScene::startContinue() {
    // Praise for the continue.
    MusicPlayManager::instance()->playSoundEffect("Music/Cool.mp3");
    auto words = BoardEffects::createArmature("dh_ziti");
    words->setPosition(240, 510);
    addChild(words, 4);
    BoardEffects::play(words, 1, 1.5f);

    // The out-of-moves check may look twice again.
    moveOutRecheck_ = 0;

    // The grant: a new cube for the cube failure, else the tier's moves, line fruit and boosters.
    GlobalData* record = GlobalData::instance();
    if (record->getFailType() == 2) {
        spreadCubeOnContinue();
        if (toolMenu_) toolMenu_->setEnabled(true);
    } else {
        const int tier = std::clamp(continueTier_, 0, kTopTier);
        const TierGrant& grant = kTierGrants[tier];
        int moves = grant.moves;
        if (tier == 0 && record->getFailType() == 1) moves = 3;
        if (moves > 0) {
            model_.setMovesLeft(model_.movesLeft() + moves);
            if (statusPanel_) statusPanel_->updateLimitMove(moves);
        }
        if (grant.lineFruit) {
            const int cell = lineFruitTarget();
            if (isCell(cell) && model_.cell(cell).sprite) {
                auto fog = BoardEffects::createParticle("Bonus_Fog.plist", false);
                fog->setPosition(model_.cell(cell).sprite->getPosition());
                addChild(fog, 2, markerTag(LineDirection::Vertical, cell));
                markerArrived(fog);
            }
        }
        if (grant.booster > 0) {
            const int booster = grant.booster;
            MenuItemImage* button = toolItems_[booster - 1];
            if (toolCounts_[booster - 1] == 0 && button) {
                button->removeChildByTag(tag(ToolButtonTag::CountBadge));
                auto badge = Sprite::create("Booster_Num_Board.png");
                const Size size = button->getContentSize();
                badge->setPosition(size.width / 2, size.height / 2);
                button->addChild(badge, 1, tag(ToolButtonTag::CountBadge));
            }
            // Saved with the price when it was paid; a continue reached
            // any other way saves it here.
            if (!continueGrantSaved_) saveContinueGrant();
            toolCounts_[booster - 1] = record->getToolNum(booster);
            if (statusPanel_) statusPanel_->updateToolUsedNum(booster, 0);
        }
    }
    continueGrantSaved_ = false;

    // Bombs about to explode are wound back to 5.
    for (int cell = 0; cell < kCellCount; ++cell) {
        if (model_.bombCountdown(cell) >= 1 && model_.bombCountdown(cell) <= 4) {
            model_.bombCountdown(cell) = 5;
            showBombCountdown(cell, 5);
        }
    }

    // Play resumes.
    setTouchEnabled(true);
    schedule([this](float dt) { sampleFinger(dt); }, 0.02f, "Check_Fruit_Cut");
    schedule([this](float dt) { gravityPass(dt); }, 0.08f, "Check_Blank_Data");
    model_.setGameOver(false);
}

void PlayingGameScene::saveContinueGrant() {
    // The spreading-cube continue puts a cube back and grants no boosters.
    GlobalData* record = GlobalData::instance();
    const TierGrant& grant = kTierGrants[std::clamp(continueTier_, 0, kTopTier)];
    if (grant.booster > 0 && record->getFailType() != 2)
        record->setToolNum(grant.booster, record->getToolNum(grant.booster) + 2);
    continueGrantSaved_ = true;
}

void PlayingGameScene::openResultScreen(float) {
    // The best model_.score() and the result screen's progress are one save.
    GlobalData::SaveStep step;
    GlobalData::instance()->setLevelScore(model_.score());
    // Over the board, on the board's own scene, so that the board's touch
    // stays off below it until a button replaces the scene.
    Node* scene = getParent();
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

void PlayingGameScene::resumePlay() {
    resume();
    // After the win the bonus phase spends the moves left: a pause closed
    // then must not hand the board back (the player chained on with the moves
    // being converted, down below zero, and the level counted as not over).
    if (model_.levelWon()) return;
    // A loss decided while the dialog was open stays decided (its offer is on
    // its way); handed back, the board decided it again and opened a second
    // offer over the first. Only the continue reopens play.
    setBoosterBarEnabled(true);
}

void PlayingGameScene::resumeAfterCoinDialog() {
    setBoosterBarEnabled(true);
}
