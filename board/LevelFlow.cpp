// Start of play and the end of a level: the intro hand-over, the few-moves
// warning, the win banner and the bonus phase that turns the moves left into
// line fruits, the win hand-over and the out-of-moves banner.

#include "board/LevelFlow.h"

#include "board/BoardModel.h"
#include "board/BoardTutorial.h"
#include "board/Boosters.h"
#include "board/ContinueOffers.h"
#include "board/ScoreBar.h"
#include "common/BoardEffects.h"
#include "common/BoardTags.h"
#include "common/ItemKind.h"
#include "engine/actions/Actions.h"
#include "engine/actions/CalmMotion.h"
#include "engine/core/Layer.h"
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

LevelFlow::LevelFlow(BoardModel& model, Boosters& boosters, ScoreBar& scoreBar,
                     ContinueOffers& continueOffers, Host& host)
    : model_(model), boosters_(boosters), scoreBar_(scoreBar), continueOffers_(continueOffers),
      host_(host) {}

void LevelFlow::showTargetIntro(float) {
    auto intro = TargetShowLayer::create();
    if (!intro) {
        // Without its intro the level still has to start.
        popTargetIcons();
        startPlay();
        return;
    }
    intro->setOnFirstArrival([this] { popTargetIcons(); });
    intro->setOnClose([this](int) { startPlay(); });
    intro->openIn(&host_.stage(), 3, tag(BoardTag::Dialog));
    intro->dropIn(intro.get(), {-480, 0}, {30, 0}, {0, 0}, 0.4f, 0.2f);
}

void LevelFlow::popTargetIcons() {
    for (int i = 0; i < 4; ++i) {
        Node* icon = host_.stage().getChildByTag(boardTag(BoardTag::TargetIconBase, i));
        if (!icon) continue;
        icon->setScale(0.9f);
        icon->runAction(CalmMotion::scalePop(0.2f, 1.1f, 0.2f, 0.9f));
    }
    if (host_.statusPanel()) host_.statusPanel()->targetNumShowOut();
}

void LevelFlow::startPlay() {
    // Touch and the booster bar on.
    boosters_.setBarEnabled(true);
    // The timers of play.
    host_.startPlayTimers();
    // The first tutorial tip.
    if (host_.tutorial().tipsLeft() > 0) host_.showTip(1);
    // The start gift: three more moves, or a line fruit.
    const int gift = GlobalData::instance()->getGiftType();
    if (gift == 0) {
        model_.setMovesLeft(model_.movesLeft() + 3);
        if (host_.statusPanel()) host_.statusPanel()->updateLimitMove(3);
    } else if (gift == 1 || gift == 2) {
        int cell = host_.lineFruitTarget();
        if (!BoardModel::isCell(cell) || !model_.cell(cell).sprite) cell = host_.lineFruitTarget();
        if (BoardModel::isCell(cell) && model_.cell(cell).sprite) {
            auto fog = BoardEffects::createParticle("Bonus_Fog.plist", false);
            fog->setPosition(model_.cell(cell).sprite->getPosition());
            host_.stage().addChild(
                fog, 2,
                markerTag(gift == 1 ? LineDirection::Horizontal : LineDirection::Vertical, cell));
            host_.markerArrived(fog);
        }
    }
    // The level start is reported.
    OrchardGlow_NewSdk::UmengLevelCount(host_.currentLevel() + 1, 0);
}

void LevelFlow::showFewMovesWarning() {
    // The first five levels are short enough without it; one warning on
    // screen at a time.
    if (model_.levelWon() || host_.currentLevel() <= 4 ||
        host_.stage().getChildByTag(tag(BoardTag::Warning)))
        return;
    MusicPlayManager::instance()->playSoundEffect("Music/MoveLeft.mp3");
    auto warning = Sprite::createWithSpriteFrameName("ThreeMoveLeft.png");
    const float w = warning->getContentSize().width;
    warning->setPosition(480 + w / 2 + 10, 520);
    host_.stage().addChild(warning, 2, tag(BoardTag::Warning));
    warning->runAction(
        Sequence::create(MoveTo::create(0.3f, {480 - w / 2 + 10, 520}), DelayTime::create(2.5f),
                         MoveTo::create(0.3f, {480 + w / 2 + 20, 520}), RemoveSelf::create()));
}

void LevelFlow::showLevelComplete() {
    // Its sound.
    MusicPlayManager::instance()->playSoundEffect("Music/TargetComplete.mp3");
    // The banner.
    auto banner = Sprite::create("levelComplete.png");
    host_.stage().addChild(banner, 4);
    runBannerPath(banner, 1.5f, 0.3f);
    // The first level never has a bonus phase.
    host_.stage().scheduleOnce(
        [this](float) {
            if (model_.movesLeft() > 0 && host_.currentLevel() > 0)
                startBonusPhase();
            else
                endLevelWon();
        },
        3.0f, "LevelCompleteShow");
}

void LevelFlow::startBonusPhase() {
    MusicPlayManager* music = MusicPlayManager::instance();
    // Its sound.
    music->playSoundEffect("Music/BlastTime.mp3");
    // A few moves go without the show.
    if (model_.movesLeft() <= 3) {
        host_.stage().scheduleOnce([this](float) { startBonusBursts(); }, 0.5f, "BlastTimeBow");
        return;
    }
    // The banner and fireworks while the phase runs.
    music->playSoundEffect("Music/WowAwesome.mp3");
    auto banner = Sprite::createWithSpriteFrameName("OG_Game_BlastTime.png");
    host_.stage().addChild(banner, 4);
    runBannerPath(banner, 1.5f, 0.2f);
    bonusFirework();
    host_.stage().schedule([this](float) { bonusFirework(); }, 0.6f, "BlastTimeShin");
    host_.stage().scheduleOnce([this](float) { startBonusBursts(); }, 3.0f, "BlastTimeBow");
    // Quick refills while the phase runs.
    host_.stage().schedule([this](float dt) { host_.gravityPass(dt); }, 0.02f, "Check_Blank_Data");
}

void LevelFlow::bonusFirework() {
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
    host_.stage().addChild(firework, 3);
}

void LevelFlow::startBonusBursts() {
    // Scheduled first: a check that ends the phase cancels the timer it runs under.
    host_.stage().schedule([this](float) { bonusPhaseStep(); }, 1.2f, "BlastTimeCheck");
    bonusPhaseStep();
}

void LevelFlow::bonusPhaseStep() {
    // The fireworks stop.
    host_.stage().unschedule("BlastTimeShin");

    // Line fruits on the board go first, each firing its line.
    bool burst = false;
    for (int cell = 0; cell < BoardModel::kCellCount; ++cell) {
        Node* fruit = model_.cell(cell).state == 1 ? host_.stage().getChildByTag(cell) : nullptr;
        if (!fruit) continue;
        auto found = model_.items().find(fruit);
        if (found == model_.items().end() || found->second.kind <= kindCode(ItemKind::None))
            continue;
        const bool horizontal = fruit->getChildByTag(tag(ItemTag::HorizontalMark)) != nullptr;
        const bool vertical = fruit->getChildByTag(tag(ItemTag::VerticalMark)) != nullptr;
        if (!horizontal && !vertical) continue;
        if (model_.lineState() < 0) model_.setLineState(0);
        host_.burstItem(fruit);
        if (vertical && model_.lineState() < 1) model_.setLineState(1);
        burst = true;
    }

    // Their bursts come first; the next check looks again.
    if (burst) return;

    // Up to three moves become fairies; their line fruits burst next tick.
    if (model_.movesLeft() > 0) {
        const int k = std::min(model_.movesLeft(), 3);
        model_.setMovesLeft(model_.movesLeft() - k);
        if (host_.statusPanel()) host_.statusPanel()->updateLimitMove(-k);
        for (int i = 0; i < k; ++i) {
            const int cell = host_.lineFruitTarget();
            if (!BoardModel::isCell(cell) || !model_.cell(cell).sprite) continue;
            LineDirection dir = i == 0 ? LineDirection::Horizontal : LineDirection::Vertical;
            if (i == 2)
                dir = Random::next() % 2 == 0 ? LineDirection::Horizontal : LineDirection::Vertical;
            auto fairy = Sprite::createWithSpriteFrameName("Game_Fairy.png");
            const Vec2 from{420, 700};
            fairy->setPosition(from);
            fairy->setScale(1.2f);
            host_.stage().addChild(fairy, 3, markerTag(dir, cell));
            const Vec2 to = model_.cell(cell).sprite->getPosition();
            const int dx = static_cast<int>(to.x - from.x);
            const int dy = static_cast<int>(to.y - from.y);
            const int d = static_cast<int>(std::sqrt(static_cast<float>(dx * dx + dy * dy)));
            // Tagged as a fairy in flight, so the model_.score() tick does not send it elsewhere.
            auto flight =
                Sequence::create(MoveTo::create(static_cast<float>(d) / 1000, to),
                                 CallFunc::create([this](Node* n) { host_.markerArrived(n); }));
            flight->setTag(tag(ActionTag::Flight));
            fairy->runAction(flight);
        }
        return;
    }

    // Nothing left to burst: the win hand-over in 2 s.
    host_.stage().unschedule("BlastTimeCheck");
    host_.stage().scheduleOnce([this](float) { endLevelWon(); }, 2.0f, "LevelShowOver");
}

void LevelFlow::endLevelWon() {
    GlobalData* record = GlobalData::instance();
    record->setPlayChance(3);
    // The bar lags the score (it may still be filling after the bonus
    // phase): it completes now, so the stars kept are those the model_.score() earned.
    scoreBar_.fillToScore(model_);
    record->setStarOfLevel(model_.starCount());
    continueOffers_.openResultScreen(0);
}

void LevelFlow::showOutOfMoves() {
    auto banner = Sprite::createWithSpriteFrameName("outofmove.png");
    host_.stage().addChild(banner, 3);
    runBannerPath(banner, 1.0f, 0.3f);
    GlobalData::instance()->setFailType(1);
    host_.stage().scheduleOnce([this](float dt) { continueOffers_.offerContinue(dt); }, 2.5f,
                               "MovesZeroToOver");
}
