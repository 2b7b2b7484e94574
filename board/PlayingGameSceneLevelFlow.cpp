// Start of play and the end of a level: the intro hand-over, the few-moves
// warning, the win banner and the bonus phase that turns the moves left into
// line fruits, the win hand-over and the out-of-moves banner.

#include "board/PlayingGameScene.h"
#include "common/BoardEffects.h"
#include "common/BoardTags.h"
#include "common/ItemKind.h"
#include "engine/actions/Actions.h"
#include "engine/platform/Random.h"
#include "engine/render/Sprite.h"
#include "level/ShowLevelTime.h"
#include "level/TargetShowLayer.h"
#include "record/GlobalData.h"
#include "services/MusicPlayManager.h"
#include "services/OrchardGlow_NewSdk.h"

#include <algorithm>
#include <cmath>

using namespace grove;

namespace {

// The banners' drop-in: from above the screen to just under y 410 and back
// up to it, a pause, then out at the top.
void runBannerPath(Node* banner, float waitSec, float leaveSec) {
    banner->setPosition(240, 900);
    banner->runAction(Sequence::create(
        EaseInOut::create(
            Sequence::create(MoveTo::create(0.3f, {240, 390}), MoveTo::create(0.3f, {240, 410})),
            0.5f),
        DelayTime::create(waitSec), MoveTo::create(leaveSec, {240, 910}), RemoveSelf::create()));
}

} // namespace

void PlayingGameScene::showTargetIntro(float) {
    auto intro = TargetShowLayer::create();
    if (!intro) {
        // Without its intro the level still has to start.
        popTargetIcons();
        startPlay();
        return;
    }
    intro->setOnFirstArrival([this] { popTargetIcons(); });
    intro->setOnClose([this](int) { startPlay(); });
    intro->openIn(this, 3, tag(BoardTag::Dialog));
    intro->dropIn(intro.get(), {-480, 0}, {30, 0}, {0, 0}, 0.4f, 0.2f);
}

void PlayingGameScene::popTargetIcons() {
    for (int i = 0; i < 4; ++i) {
        Node* icon = getChildByTag(boardTag(BoardTag::TargetIconBase, i));
        if (!icon) continue;
        icon->setScale(0.9f);
        icon->runAction(Sequence::create(ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.2f, 0.9f)));
    }
    if (statusPanel_) statusPanel_->targetNumShowOut();
}

void PlayingGameScene::startPlay() {
    // Touch and the booster bar on.
    boosters_.setBarEnabled(true);
    // The timers of play.
    schedule([this](float dt) { sampleFinger(dt); }, 0.02f, "Check_Fruit_Cut");
    schedule([this](float dt) { gravityPass(dt); }, 0.07f, "Check_Blank_Data");
    schedule([this](float dt) { scoreTick(dt); }, 0.08f, "UpdateTotalScore");
    schedule([this](float) { scoreBar_.tick(model_); }, 0.1f, "Check_Update_Progress");
    schedule([this](float dt) { checkPossibleMoves(dt); }, 3.0f, "Switch_Check_Blank");
    schedule([this](float dt) { idleHint_.tick(*this, dt); }, 0, "IdleHintTick");
    // The first tutorial tip.
    if (tutorial_.tipsLeft() > 0) showTip(1);
    // The start gift: three more moves, or a line fruit.
    const int gift = GlobalData::instance()->getGiftType();
    if (gift == 0) {
        model_.setMovesLeft(model_.movesLeft() + 3);
        if (statusPanel_) statusPanel_->updateLimitMove(3);
    } else if (gift == 1 || gift == 2) {
        int cell = lineFruitTarget();
        if (!isCell(cell) || !model_.cell(cell).sprite) cell = lineFruitTarget();
        if (isCell(cell) && model_.cell(cell).sprite) {
            auto fog = BoardEffects::createParticle("Bonus_Fog.plist", false);
            fog->setPosition(model_.cell(cell).sprite->getPosition());
            addChild(
                fog, 2,
                markerTag(gift == 1 ? LineDirection::Horizontal : LineDirection::Vertical, cell));
            markerArrived(fog);
        }
    }
    // The level start is reported.
    OrchardGlow_NewSdk::UmengLevelCount(currentLevel_ + 1, 0);
}

void PlayingGameScene::showFewMovesWarning(float) {
    // The first five levels are short enough without it; one warning on
    // screen at a time.
    if (model_.levelWon() || currentLevel_ <= 4 || getChildByTag(tag(BoardTag::Warning))) return;
    MusicPlayManager::instance()->playSoundEffect("Music/MoveLeft.mp3");
    auto warning = Sprite::createWithSpriteFrameName("ThreeMoveLeft.png");
    const float w = warning->getContentSize().width;
    warning->setPosition(480 + w / 2 + 10, 520);
    addChild(warning, 2, tag(BoardTag::Warning));
    warning->runAction(
        Sequence::create(MoveTo::create(0.3f, {480 - w / 2 + 10, 520}), DelayTime::create(2.5f),
                         MoveTo::create(0.3f, {480 + w / 2 + 20, 520}), RemoveSelf::create()));
}

void PlayingGameScene::showLevelComplete(float) {
    // Its sound.
    MusicPlayManager::instance()->playSoundEffect("Music/TargetComplete.mp3");
    // The banner.
    auto banner = Sprite::create("levelComplete.png");
    addChild(banner, 4);
    runBannerPath(banner, 1.5f, 0.3f);
    // The first level never has a bonus phase.
    scheduleOnce(
        [this](float) {
            if (model_.movesLeft() > 0 && currentLevel_ > 0)
                startBonusPhase(0);
            else
                endLevelWon(0);
        },
        3.0f, "LevelCompleteShow");
}

void PlayingGameScene::startBonusPhase(float) {
    MusicPlayManager* music = MusicPlayManager::instance();
    // Its sound.
    music->playSoundEffect("Music/BlastTime.mp3");
    // A few moves go without the show.
    if (model_.movesLeft() <= 3) {
        scheduleOnce([this](float dt) { startBonusBursts(dt); }, 0.5f, "BlastTimeBow");
        return;
    }
    // The banner and fireworks while the phase runs.
    music->playSoundEffect("Music/WowAwesome.mp3");
    auto banner = Sprite::createWithSpriteFrameName("OG_Game_BlastTime.png");
    addChild(banner, 4);
    runBannerPath(banner, 1.5f, 0.2f);
    bonusFirework(0);
    schedule([this](float dt) { bonusFirework(dt); }, 0.6f, "BlastTimeShin");
    scheduleOnce([this](float dt) { startBonusBursts(dt); }, 3.0f, "BlastTimeBow");
    // Quick refills while the phase runs.
    schedule([this](float dt) { gravityPass(dt); }, 0.02f, "Check_Blank_Data");
}

void PlayingGameScene::bonusFirework(float) {
    MusicPlayManager::instance()->playSoundEffect("Music/Fireworks.mp3");
    const long a = Random::next();
    const long b = Random::next();
    const long c = Random::next();
    static const char* const kFireworks[3] = {"Fireworks.plist", "Fireworks_Blue.plist",
                                              "Fireworks_Green.plist"};
    auto firework = BoardEffects::createParticle(kFireworks[c % 3], true);
    firework->setPosition(static_cast<float>(100 + 50 * (a % 5)),
                          static_cast<float>(250 + 100 * (b % 5)));
    firework->setScale(1.4f);
    addChild(firework, 3);
}

void PlayingGameScene::startBonusBursts(float) {
    // Scheduled first: a check that ends the phase cancels the timer it runs under.
    schedule([this](float dt) { bonusPhaseStep(dt); }, 1.2f, "BlastTimeCheck");
    bonusPhaseStep(0);
}

void PlayingGameScene::bonusPhaseStep(float) {
    // The fireworks stop.
    unschedule("BlastTimeShin");

    // Line fruits on the board go first, each firing its line.
    bool burst = false;
    for (int cell = 0; cell < kCellCount; ++cell) {
        Node* fruit = model_.cell(cell).state == 1 ? itemOf(cell) : nullptr;
        if (!fruit) continue;
        auto found = model_.items().find(fruit);
        if (found == model_.items().end() || found->second.kind <= kindCode(ItemKind::None))
            continue;
        const bool horizontal = fruit->getChildByTag(tag(ItemTag::HorizontalMark)) != nullptr;
        const bool vertical = fruit->getChildByTag(tag(ItemTag::VerticalMark)) != nullptr;
        if (!horizontal && !vertical) continue;
        if (model_.lineState() < 0) model_.setLineState(0);
        burstItem(fruit);
        if (vertical && model_.lineState() < 1) model_.setLineState(1);
        burst = true;
    }

    // Their bursts come first; the next check looks again.
    if (burst) return;

    // Up to three moves become fairies; their line fruits burst next tick.
    if (model_.movesLeft() > 0) {
        const int k = std::min(model_.movesLeft(), 3);
        model_.setMovesLeft(model_.movesLeft() - k);
        if (statusPanel_) statusPanel_->updateLimitMove(-k);
        for (int i = 0; i < k; ++i) {
            const int cell = lineFruitTarget();
            if (!isCell(cell) || !model_.cell(cell).sprite) continue;
            LineDirection dir = i == 0 ? LineDirection::Horizontal : LineDirection::Vertical;
            if (i == 2)
                dir = Random::next() % 2 == 0 ? LineDirection::Horizontal : LineDirection::Vertical;
            auto fairy = Sprite::createWithSpriteFrameName("Game_Fairy.png");
            const Vec2 from{420, 700};
            fairy->setPosition(from);
            fairy->setScale(1.2f);
            addChild(fairy, 3, markerTag(dir, cell));
            const Vec2 to = model_.cell(cell).sprite->getPosition();
            const int dx = static_cast<int>(to.x - from.x);
            const int dy = static_cast<int>(to.y - from.y);
            const int d = static_cast<int>(std::sqrt(static_cast<float>(dx * dx + dy * dy)));
            // Tagged as a fairy in flight, so the model_.score() tick does not send it elsewhere.
            auto flight = Sequence::create(MoveTo::create(static_cast<float>(d) / 1000, to),
                                           CallFunc::create([this](Node* n) { markerArrived(n); }));
            flight->setTag(tag(ActionTag::Flight));
            fairy->runAction(flight);
        }
        return;
    }

    // Nothing left to burst: the win hand-over in 2 s.
    unschedule("BlastTimeCheck");
    scheduleOnce([this](float dt) { endLevelWon(dt); }, 2.0f, "LevelShowOver");
}

void PlayingGameScene::endLevelWon(float) {
    GlobalData* record = GlobalData::instance();
    record->setPlayChance(3);
    // The bar lags the score (it may still be filling after the bonus
    // phase): it completes now, so the stars kept are those the model_.score() earned.
    scoreBar_.fillToScore(model_);
    record->setStarOfLevel(model_.starCount());
    continueOffers_.openResultScreen(0);
}

void PlayingGameScene::showOutOfMoves(float) {
    auto banner = Sprite::createWithSpriteFrameName("outofmove.png");
    addChild(banner, 3);
    runBannerPath(banner, 1.0f, 0.3f);
    GlobalData::instance()->setFailType(1);
    scheduleOnce([this](float dt) { continueOffers_.offerContinue(dt); }, 2.5f, "MovesZeroToOver");
}
