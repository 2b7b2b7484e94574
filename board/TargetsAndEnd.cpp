// Level targets and progress: target counts and icons, the counters'
// positions, the top board with the energy meter, and the end check.

#include "board/TargetsAndEnd.h"

#include "board/BoardModel.h"
#include "board/BoardTutorial.h"
#include "common/BoardEffects.h"
#include "common/BoardTags.h"
#include "common/ItemKind.h"
#include "common/TargetIcon.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/ProgressTo.h"
#include "engine/render/Sprite.h"
#include "level/ShowLevelTime.h"
#include "record/GlobalData.h"
#include "services/MusicPlayManager.h"

#include <algorithm>
#include <cstdio>

using namespace grove;

TargetsAndEnd::TargetsAndEnd(BoardModel& model, LevelData& levelData, Host& host)
    : model_(model), levelData_(levelData), host_(host) {}

void TargetsAndEnd::buildTargetEffect() {
    auto effect = BoardEffects::createArmature("TargetEffect");
    effect->setPosition(-100, -100);
    host_.stage().addChild(effect, 3);
    targetEffect_ = effect;
}

int TargetsAndEnd::targetCap(int kind) const {
    switch (kind) {
    case kindCode(ItemKind::BlueMonster):
        return model_.groundCount();
    case kindCode(ItemKind::Ice):
        return model_.iceCount();
    case kindCode(ItemKind::StoneBlock3):
        return model_.stoneCounts()[2];
    case kindCode(ItemKind::StoneBlock2):
        return model_.stoneCounts()[1];
    case kindCode(ItemKind::StoneBlock1):
        return model_.stoneCounts()[0];
    case kindCode(ItemKind::DropBlock3):
        return model_.dropCounts()[2];
    case kindCode(ItemKind::DropBlock2):
        return model_.dropCounts()[1];
    case kindCode(ItemKind::DropBlock1):
        return model_.dropCounts()[0];
    default:
        return -1;
    }
}

void TargetsAndEnd::layTargets() {
    Director* director = Director::getInstance();
    const Size visible = director ? director->getVisibleSize() : Size{480, 800};

    // Target counts are capped by what the board holds.
    model_.setTargetIntCount(static_cast<int>(model_.targetList().size()));
    if (model_.targetIntCount() != 1) {
        for (int n = 0; 2 * n + 1 < model_.targetIntCount(); ++n) {
            const int cap = targetCap(model_.targetList()[2 * n]);
            if (cap >= 0 && model_.targetList()[2 * n + 1] > cap)
                model_.targetList()[2 * n + 1] = cap;
            if (n < 4) {
                model_.targetRemaining(n) = model_.targetList()[2 * n + 1];
                levelData_.targetCounts[n] = model_.targetList()[2 * n + 1];
            }
        }
    }

    // The status board.
    auto board = Sprite::create("OG_Game_Board.png");
    board->setPosition(240, 800 - board->getContentSize().height / 2);
    host_.stage().addChild(board, -2);

    // The energy meter.
    auto circle = Sprite::create("EnergyCircle0.png");
    circle->setPosition(80, 110);
    board->addChild(circle, 1);
    auto bar = ProgressTimer::create(Sprite::create("EnergyCircle.png"));
    bar->setType(ProgressTimer::Type::Bar);
    bar->setPercentage(0);
    bar->setReverseDirection(false);
    bar->setMidpoint({0, 0});
    bar->setBarChangeRate({0, 1});
    bar->setPosition(circle->getPositionX() + 1, 98);
    board->addChild(bar, 1);
    energyBar_ = bar;
    auto bee = BoardEffects::createArmature("BeeEnergy");
    bee->setPosition(circle->getPositionX() + 5, circle->getPositionY() + 5);
    board->addChild(bee, 1);
    BoardEffects::play(bee, 0);
    energyMeterAnimation_ = bee;

    // Where the target icons go.
    const float x0 =
        visible.width / 2 - static_cast<float>((model_.targetIntCount() / 2) * 33) - 20;
    const float y0 = visible.height * 6 / 7 + 45;

    if (model_.targetIntCount() == 1 && model_.targetList()[0] > 100) {
        // A score goal: one counter.
        model_.targetRemaining(0) = model_.targetList()[0];
        levelData_.targetCounts[0] = model_.targetList()[0];
        levelData_.targetType = 1;
        levelData_.targetNum = 1;
        targetPositions_[0] = {visible.width / 2, y0};
        levelData_.targetPositions[0] = static_cast<int>(targetPositions_[0].x);
        levelData_.targetPositions[1] = static_cast<int>(targetPositions_[0].y);
    } else {
        // At most four targets have a place in the level summary.
        for (int n = 0; 2 * n + 1 < model_.targetIntCount() && n < 4; ++n) {
            const int kind = model_.targetList()[2 * n];
            const int count = model_.targetList()[2 * n + 1];
            RefPtr<Sprite> icon = TargetIcon::create(kind);
            if (!icon) icon = Sprite::create();
            levelData_.targetKinds[n] = kind;
            levelData_.targetCounts[n] = count;
            model_.targetRemaining(n) = count;
            icon->setScale(0);
            icon->setPosition(x0 + 50 + 70 * n, y0);
            targetPositions_[n] = icon->getPosition();
            levelData_.targetPositions[2 * n] = static_cast<int>(targetPositions_[n].x);
            levelData_.targetPositions[2 * n + 1] = static_cast<int>(targetPositions_[n].y);
            host_.stage().addChild(icon, -2, boardTag(BoardTag::TargetIconBase, n));
        }
        levelData_.targetType = 0;
        levelData_.targetNum = model_.targetIntCount() / 2;
    }

    // The level summary other screens show.
    GlobalData::instance()->setCurrentLevelData(levelData_);
}

void TargetsAndEnd::flyToTarget(Node* node, int index) {
    if (!node || index < 0 || index > 3) return;
    // The piece leaves its marks and flies above the board.
    node->removeChildByTag(tag(ItemTag::HorizontalMark));
    node->removeChildByTag(tag(ItemTag::VerticalMark));
    node->setScale(1);
    node->setLocalZOrder(3);
    // A piece on its way is no longer its cell's item: what falls in next is.
    if (BoardModel::isCell(node->getTag())) node->setTag(tag(BoardTag::Detached));

    // A curve out and up to the counter.
    const Vec2 from = node->getPosition();
    const Vec2 to = targetPositions_[index];
    const Vec2 c1{from.x - 30, from.y - 40};
    const Vec2 c2{c1.x, (c1.y + to.y) / 2};

    // The flight, tagged so others know it is on its way.
    node->stopAllActions();
    auto flight = Sequence::create(MoveTo::create(0.3f, c1),
                                   EaseOut::create(BezierTo::create(0.9f, {c1, c2, to}), 1),
                                   CallFunc::create([this](Node* n) { targetFlightArrived(n); }));
    flight->setTag(tag(ActionTag::TargetFlight));
    node->runAction(flight);
}

void TargetsAndEnd::flyCreatureToTarget(Node* node, int cell, int index) {
    if (!node || index < 0 || index > 3) return;
    // Its sound; it counts as a flight until it lands.
    MusicPlayManager::instance()->playSoundEffect("Music/KeyDrop.mp3");
    model_.setPendingFlights(model_.pendingFlights() + 1);
    // A spline from its cell to the counter.
    const Vec2 from = BoardModel::isCell(cell) ? Vec2{static_cast<float>(model_.cell(cell).x),
                                                      static_cast<float>(model_.cell(cell).y)}
                                               : node->getPosition();
    auto path = Spawn::create(CardinalSplineTo::create(1.7f, {from, targetPositions_[index]}, 0.3f),
                              ScaleTo::create(1.7f, 1));
    node->runAction(
        Sequence::create(DelayTime::create(0.5f), EaseOut::create(path, 0.5f),
                         CallFunc::create([this](Node* n) { targetFlightArrived(n); })));
}

void TargetsAndEnd::targetFlightArrived(Node* node) {
    if (!node) return;
    RefPtr<Node> keep(node); // removed below, still read after
    MusicPlayManager* music = MusicPlayManager::instance();

    // The counter it reached, found by its x.
    int j = 0;
    const int targets = std::min(model_.targetIntCount() / 2, 4);
    for (int i = 0; i < targets; ++i) {
        if (static_cast<int>(targetPositions_[i].x) == static_cast<int>(node->getPositionX())) {
            j = i;
            break;
        }
    }
    const int kind = levelData_.targetType == 1 ? 0 : levelData_.targetKinds[j];

    // The counter's effect; a monster landing may end the flights.
    auto showEffect = [this, node](int animation) {
        if (!targetEffect_) return;
        targetEffect_->setPosition(node->getPosition());
        BoardEffects::play(targetEffect_, animation);
    };
    if (isRedMonster(kind)) {
        music->playSoundEffect("Music/TargetShow.mp3");
        host_.redMonsterLanded();
        model_.setPendingFlights(model_.pendingFlights() - 1);
        if (model_.pendingFlights() <= 0) {
            model_.setPendingFlights(0);
            showEffect(0);
            host_.stage().scheduleOnce([this](float dt) { checkEnd(dt); }, 0.4f, "CheckTargetOver");
        }
    } else if (isBlueMonster(kind)) {
        music->playSoundEffect("Music/TargetShow.mp3");
        model_.setPendingFlights(model_.pendingFlights() - 1);
        node->runAction(Sequence::create(ScaleTo::create(0.3f, 0.3f), RemoveSelf::create()));
        if (model_.pendingFlights() < 1) {
            model_.setPendingFlights(0);
            showEffect(3);
            host_.stage().scheduleOnce([this](float dt) { checkEnd(dt); }, 0.4f, "CheckTargetOver");
        }
    } else if (isIce(kind)) {
        showEffect(2);
    }

    // A target already met counts nothing more.
    if (model_.targetRemaining(j) > 0) {
        --model_.targetRemaining(j);
        if (host_.statusPanel())
            host_.statusPanel()->updateTargetLabel(j, model_.targetRemaining(j));
        if (Node* icon = host_.stage().getChildByTag(boardTag(BoardTag::TargetIconBase, j))) {
            const bool monster = isRedMonster(kind) || isBlueMonster(kind);
            const float d = monster ? 0.2f : 0.15f;
            const float f = monster ? 1.0f : 0.9f;
            icon->setScale(0.8f);
            icon->runAction(Sequence::create(ScaleTo::create(d, f), ScaleTo::create(d, 0.8f)));
        }
    }

    // The piece goes (a blue monster shrinks away on its own).
    if (!isBlueMonster(kind)) node->removeFromParent(true);
}

void TargetsAndEnd::checkEnd(float) {
    // Nothing more after a win.
    if (model_.levelWon()) return;

    // A tutorial level waits for its first points before it judges.
    if (host_.tutorial().tipsLeft() > 0) {
        if (model_.score() == 0 && host_.currentLevel() > 0) return;
        host_.showTip(host_.tutorial().tipsLeft() == 1 ? host_.tutorial().tipsTotal()
                                                       : host_.tutorial().tipsLeft());
    }

    // A monster still flying may yet meet a target; its landing checks again.
    if (model_.gameOver() || model_.pendingFlights() > 0) return;

    // A score goal: won at the score, lost out of moves.
    if (levelData_.targetType == 1) {
        if (model_.score() >= model_.targetRemaining(0)) {
            host_.releaseFinger();
            host_.stage().setTouchEnabled(false);
            if (!model_.levelWon()) {
                model_.setLevelWon(true);
                host_.announceLevelComplete();
            }
            model_.setGameOver(true);
        }
        if (model_.movesLeft() == 5) host_.warnFewMoves();
        if (model_.movesLeft() <= 0 && !model_.gameOver()) {
            host_.stage().setTouchEnabled(false);
            host_.announceOutOfMoves();
            model_.setGameOver(true);
        }
        return;
    }

    // A cube target with no cube left is lost.
    bool open = false;
    const int targets = std::min(model_.targetIntCount() / 2, 4);
    for (int j = 0; j < targets; ++j) {
        if (model_.targetRemaining(j) <= 0) continue;
        open = true;
        if (isSpreadingCube(levelData_.targetKinds[j]) && !model_.anyCubeLeft() &&
            !model_.gameOver()) {
            host_.stage().setTouchEnabled(false);
            host_.disableBoosterMenu();
            GlobalData::instance()->setFailType(2);
            host_.stage().scheduleOnce([this](float dt) { host_.offerContinue(dt); }, 1.2f,
                                       "MovesZeroToOver");
            model_.setGameOver(true);
        }
    }

    // Every target met: the level is won.
    if (!open) {
        if (!model_.gameOver()) {
            host_.releaseFinger();
            host_.stage().setTouchEnabled(false);
            GlobalData::instance()->setPlayChance(3);
            if (!model_.levelWon()) {
                model_.setLevelWon(true);
                host_.announceLevelComplete();
            }
        }
        model_.setGameOver(true);
        return;
    }

    // Moves left: play goes on (a warning at five).
    if (model_.movesLeft() > 0) {
        if (model_.movesLeft() == 5) host_.warnFewMoves();
        return;
    }

    // Cascades may still finish the targets: the first time, look again later.
    if (outOfMovesRecheck_ == 0) {
        outOfMovesRecheck_ = -1;
        host_.stage().scheduleOnce([this](float) { checkEnd(0); }, 1.2f, "CheckTargetOverModified");
    } else if (!model_.gameOver()) {
        host_.stage().setTouchEnabled(false);
        host_.announceOutOfMoves();
        model_.setGameOver(true);
    }
}

void TargetsAndEnd::energyLightArrived(Node* light) {
    if (light) light->removeFromParent(true);
    if (!host_.statusPanel()) return;
    energyPercent_ = host_.statusPanel()->updateEnergyNum();
    if (!energyBar_) return;
    if (energyPercent_ < 100) {
        if (!energyBar_->getActionByTag(tag(ActionTag::Flight))) {
            auto fill = ProgressTo::create(0.3f, static_cast<float>(energyPercent_));
            fill->setTag(tag(ActionTag::Flight));
            energyBar_->runAction(fill);
        }
        return;
    }
    energyPercent_ = 0;
    energyBar_->stopAllActions();
    auto flash = Sequence::create(ProgressTo::create(0.2f, 99), ProgressTo::create(2.0f, 0));
    flash->setTag(tag(ActionTag::Flight));
    energyBar_->runAction(flash);
    BoardEffects::play(energyMeterAnimation_, 1);
    // A level already lost launches no rockets.
    if (!(model_.gameOver() && !model_.levelWon())) host_.energyMeterFull();
}
