// Chain resolution and scoring: the staggered bursts of a released chain,
// one burst, the listed line blasts, the 0.08 s tick (previews, light
// markers, fairies) and the end-of-move step.

#include "board/ChainResolution.h"

#include "board/BoardModel.h"
#include "board/Boosters.h"
#include "board/LineDrawing.h"
#include "board/Obstacles.h"
#include "board/Specials.h"
#include "board/TargetsAndEnd.h"
#include "common/BoardEffects.h"
#include "common/BoardTags.h"
#include "common/ItemKind.h"
#include "common/ShakeAction.h"
#include "engine/actions/Actions.h"
#include "engine/actions/ReducedMotion.h"
#include "engine/core/Layer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "level/ShowLevelTime.h"
#include "record/LevelData.h"
#include "services/MusicPlayManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace grove;

ChainResolution::ChainResolution(BoardModel& model, const LevelData& levelData,
                                 TargetsAndEnd& targets, Obstacles& obstacles, Specials& specials,
                                 LineDrawing& lineDrawing, Boosters& boosters, Host& host)
    : model_(model), levelData_(levelData), targets_(targets), obstacles_(obstacles),
      specials_(specials), lineDrawing_(lineDrawing), boosters_(boosters), host_(host) {}

Node* ChainResolution::itemOf(int cell) const {
    return host_.stage().getChildByTag(cell);
}

void ChainResolution::burstChain() {
    model_.setBurstCount(0);
    bool burstStarted = false;
    int n = 0;
    for (int i = 0; i < BoardModel::kCellCount; ++i) {
        n = i;
        const int entry = model_.chainAt(i);
        if (entry >= 0 && model_.chainCount() > 2) {
            model_.setBoardBusy(true);
            Node* fruit = itemOf(entry);
            if (!model_.chainBurst()) model_.setChainBurst(true);
            if (fruit) {
                fruit->runAction(
                    Sequence::create(DelayTime::create(i * 0.12f),
                                     CallFunc::create([this](Node* node) { burstItem(node); })));
                burstStarted = true;
            }
            host_.stage().removeChildByTag(boardTag(BoardTag::SegmentBase, i));
            model_.chainAt(i) = -1;
            n = i + 1;
            continue;
        }
        for (int j = i; j < BoardModel::kCellCount && model_.chainAt(j) >= 0; ++j) {
            if (Node* fruit = itemOf(model_.chainAt(j))) lineDrawing_.undoChainFruit(fruit);
            host_.stage().removeChildByTag(boardTag(BoardTag::SegmentBase, j));
            model_.chainAt(j) = -1;
            model_.setChainCount(model_.chainCount() - 1);
        }
        n = i;
        break;
    }

    if (burstStarted) {
        if (host_.statusPanel()) host_.statusPanel()->updateLimitMove(-1);
        model_.setMovesLeft(model_.movesLeft() - 1);
        if (model_.movesLeft() <= 0) host_.stage().setTouchEnabled(false);
    }
    if (lineDrawing_.redSpinner() && lineDrawing_.redCircle()) {
        MusicPlayManager::instance()->playSoundEffect("Music/Red_Spin.mp3");
        lineDrawing_.redSpinner()->runAction(
            ScaleTo::create(1.0f, lineDrawing_.redCircle()->getScale()));
    }
    float delaySec = n * 0.15f;
    if (!lineDrawing_.fingerDown() && burstStarted) {
        if (model_.lineBlastCount() > 0 && n <= 7) delaySec = 1.04f;
        if (model_.chainKind() == model_.energyKind() && targets_.energyMeterAnimation())
            BoardEffects::play(targets_.energyMeterAnimation(), 0);
    } else {
        model_.setSpreadArmed(0);
    }
    // A move that burst ends on its own timer: a chain released before it has
    // run must not replace it. A release without a burst keeps the shared
    // timer, which also merges with the end a bee or booster asks for.
    if (burstStarted)
        scheduleMoveEnd(delaySec + 0.1f);
    else
        host_.stage().scheduleOnce([this](float dt) { finishMove(dt); }, delaySec + 0.1f,
                                   "SetStartDrop");
}

MoveEnds::Counters ChainResolution::moveEndCounters() const {
    return {model_.chainCount(), model_.chainBurst(), model_.lineBlastCount(),
            model_.spreadArmed()};
}

void ChainResolution::setMoveEndCounters(const MoveEnds::Counters& counters) {
    model_.setChainCount(counters.chainCount);
    model_.setChainBurst(counters.chainBurst);
    model_.setLineBlastCount(counters.lineBlastCount);
    model_.setSpreadArmed(counters.spreadArmed);
}

void ChainResolution::scheduleMoveEnd(float delaySec) {
    const int id = moveEnds_.open();
    host_.stage().scheduleOnce([this, id](float) { runMoveEnd(id); }, delaySec,
                               "SetStartDrop#" + std::to_string(id));
}

void ChainResolution::runMoveEnd(int id) {
    const std::optional<MoveEnds::Counters> own = moveEnds_.close(id);
    if (!own) {
        // No finger went down since the release: the counters are this move's.
        endOfMoveStep();
        return;
    }
    // A newer chain owns the board's counters: this move ends on its own copy.
    const MoveEnds::Counters live = moveEndCounters();
    setMoveEndCounters(*own);
    endOfMoveStep();
    setMoveEndCounters(live);
}

void ChainResolution::finishMove(float) {
    if (!lineDrawing_.fingerDown()) {
        endOfMoveStep();
        return;
    }
    // The end a bee, a booster or a release without a chain asks for, while
    // the next chain is being drawn: that chain keeps its counts.
    MoveEnds::Counters drawn = moveEndCounters();
    setMoveEndCounters({0, 0, 0, model_.spreadArmed()});
    endOfMoveStep();
    drawn.spreadArmed = model_.spreadArmed();
    setMoveEndCounters(drawn);
}

void ChainResolution::releaseFairies(Node* fruit, Vec2 pos, bool caneForm) {
    const int lights[2] = {tag(ItemTag::HorizontalLight), tag(ItemTag::VerticalLight)};
    const LineDirection dirs[2] = {LineDirection::Horizontal, LineDirection::Vertical};
    for (int k = 0; k < 2; ++k) {
        if (!fruit->getChildByTag(lights[k])) continue;
        int fairyTag = -1;
        for (int slot = 0; slot <= 7; ++slot) {
            if (!host_.stage().getChildByTag(markerTag(dirs[k], slot))) {
                fairyTag = markerTag(dirs[k], slot);
                break;
            }
        }
        if (fairyTag >= 0) {
            auto ring = Sprite::create("Ring1.png");
            ring->setPosition(pos);
            ring->setScale(0.3f);
            host_.stage().addChild(ring, 2);
            ring->runAction(Sequence::create(
                Spawn::create(FadeTo::create(0.6f, 255), ScaleTo::create(0.6f, 1.4f)),
                CallFunc::create([](Node* n) {
                    if (n) n->removeFromParent(true);
                })));
            if (caneForm) {
                auto fairy = Sprite::createWithSpriteFrameName("Game_Fairy.png");
                fairy->setPosition(pos);
                fairy->setScale(1.2f);
                host_.stage().addChild(fairy, 3, fairyTag);
            } else {
                auto fairy = BoardEffects::createArmature("FairyAnimation");
                fairy->setPosition(pos);
                host_.stage().addChild(fairy, 3, fairyTag);
                BoardEffects::play(fairy, 0);
            }
        }
        fruit->removeChildByTag(lights[k]);
    }
}

void ChainResolution::burstItem(Node* node) {
    if (!node || !BoardModel::isCell(node->getTag())) return;
    RefPtr<Node> keep(node); // the node may leave the tree below
    const Vec2 pos = node->getPosition();
    const int cell = node->getTag();
    MusicPlayManager* music = MusicPlayManager::instance();

    // The board shakes.
    host_.stage().runAction(
        Sequence::create(ShakeAction::create(0.2f, 5),
                         CallFunc::create([this](Node*) { host_.stage().setPosition(0, 0); })));

    // A lock or a cover breaks alone; the fruit stays.
    const bool locked = node->getChildByTag(tag(ItemTag::Lock)) != nullptr;
    if (locked || node->getChildByTag(tag(ItemTag::Cover))) {
        node->removeChildByTag(locked ? tag(ItemTag::Lock) : tag(ItemTag::Cover));
        node->setScale(1.0f);
        music->playSoundEffect("Music/Lock.mp3");
        auto effect =
            BoardEffects::createArmature(locked ? "LockAnimation" : "CaneSpieceAnimation");
        effect->setPosition(pos);
        host_.stage().addChild(effect, 1);
        BoardEffects::play(effect, 0, 1.0f);
        node->removeChildByTag(tag(ItemTag::Highlight));
        node->stopActionByTag(tag(ActionTag::Wobble));
        releaseFairies(node, pos, !locked);
        return;
    }

    // A monster loses its marks only; an obstacle takes a hit instead.
    auto found = model_.items().find(node);
    if (found == model_.items().end()) return;
    const int kind = found->second.kind;
    if (isRedMonster(kind)) {
        node->removeChildByTag(tag(ItemTag::HorizontalMark));
        node->removeChildByTag(tag(ItemTag::VerticalMark));
        return;
    }
    if (isObstacle(kind)) {
        obstacles_.hitObstacle(cell);
        return;
    }

    // Its sound.
    music->playBurstSound(kind);
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("OrchardGlowPNG.plist");

    // The blast: a bomb's own, or the basic one (with an energy light for the energy fruit).
    const bool bomb = node->getChildByTag(tag(ItemTag::BombNumber)) != nullptr;
    const bool bee = Obstacles::isBee(node);
    if (bomb) {
        auto blast = Sprite::create("4.png");
        blast->setPosition(pos);
        blast->setScale(0.9f);
        host_.stage().addChild(blast, -2);
        blast->runAction(
            Sequence::create(ScaleTo::create(0.5f, 1.6f), CallFunc::create([](Node* n) {
                                 if (n) n->removeFromParent(true);
                             })));
    } else {
        auto blast = BoardEffects::createArmature("BasicBlast");
        blast->setPosition(pos);
        host_.stage().addChild(blast, 0);
        BoardEffects::play(blast, 0, 1.0f);
        if (kind == model_.energyKind()) {
            auto light = Sprite::createWithSpriteFrameName("BombFrame1.png");
            light->setPosition(pos);
            light->setScale(0.7f);
            host_.stage().addChild(light, 2);
            const Vec2 meter{85, 720};
            float t = pos.distance(meter) / 300;
            if (t < 0.1f || t > 2) t = 1.2f;
            light->runAction(Sequence::create(
                MoveTo::create(t, meter),
                CallFunc::create([this](Node* n) { targets_.energyLightArrived(n); })));
        }
    }

    // Its juice sound and the fairies of its lights.
    music->playJuiceSound(kind);
    releaseFairies(node, pos, false);

    // Chain fruits fire their lines from the line lists at release.
    if (!node->getChildByTag(tag(ItemTag::Highlight))) {
        if (node->getChildByTag(tag(ItemTag::HorizontalMark)))
            specials_.fireLineBlast(pos, cell, 0);
        if (node->getChildByTag(tag(ItemTag::VerticalMark))) specials_.fireLineBlast(pos, cell, 1);
    }

    // Points that grow with the bursts of the move.
    model_.setBurstCount(model_.burstCount() + 1);
    if (scoresOnBurst(kind)) {
        const int points = 10 * (std::min(model_.burstCount() / 5, 5) + 1);
        auto label = Sprite::createWithSpriteFrameName(formatName("Game_ScoreAdd-%d.png", points));
        label->setPosition(pos.x, pos.y + 20);
        host_.stage().addChild(label, 1);
        label->runAction(Sequence::create(
            Spawn::create(FadeTo::create(1.4f, 200), MoveTo::create(1.4f, {pos.x, pos.y + 30})),
            CallFunc::create([](Node* n) {
                if (n) n->removeFromParent(true);
            })));
        model_.setScore(model_.score() + points);
        if (host_.statusPanel()) host_.statusPanel()->updateScoreLabel(points);
    }

    // Ice under it breaks.
    Node* ice = host_.stage().getChildByTag(boardTag(BoardTag::IceBase, cell));
    Node* secondIce = nullptr;
    if (ice) {
        auto spray = BoardEffects::createParticle("IceeSpiece.plist", true);
        spray->setPosition(pos);
        spray->setScale(1.2f);
        host_.stage().addChild(spray, -1);
        music->playSoundEffect("Music/IceBreak.mp3");
        secondIce = ice->getChildByTag(tag(LayerTag::Inner));
    }

    // The fruit (or the ice) flies to a target that counts it.
    bool flew = false;
    if (!bee) {
        for (int i = 0; i + 1 < model_.targetIntCount() &&
                        i + 1 < static_cast<int>(model_.targetList().size());
             i += 2) {
            const int targetKind = model_.targetList()[i];
            if (targetKind == kind && kind <= kindCode(ItemKind::LastLockedTarget) && !bomb) {
                targets_.flyToTarget(node, i / 2);
                flew = true;
                break;
            }
            if (isIce(targetKind) && ice) {
                if (secondIce) {
                    auto piece = Sprite::create("ice_cube.png");
                    piece->setPosition(pos);
                    host_.stage().addChild(piece, -4);
                    targets_.flyToTarget(piece, i / 2);
                    secondIce->removeFromParent(true);
                    secondIce = nullptr;
                } else {
                    targets_.flyToTarget(ice, i / 2);
                }
                break;
            }
        }
    }

    if (!flew) {
        // A chain fruit hits the blocks and cubes next to it.
        if ((model_.hasStones() || model_.hasSpreading()) && isFruit(kind) &&
            node->getChildByTag(tag(ItemTag::Highlight))) {
            if (BoardModel::columnOf(cell) != 0) obstacles_.hitObstacle(cell - 1);
            if (BoardModel::columnOf(cell) != 7) obstacles_.hitObstacle(cell + 1);
            if (cell - 8 >= 0) obstacles_.hitObstacle(cell - 8);
            if (cell + 8 <= 71) obstacles_.hitObstacle(cell + 8);
        }
        // A bee fruit sends its bee; the juice splashes; the fruit goes.
        if (bee) obstacles_.launchBee(pos, model_.cell(cell).kind);
        if (!bomb && isFruitCode(kind)) {
            auto juice = BoardEffects::createParticle(
                formatName("Juice%d.plist", isFruit(kind) ? kind : kind % 6), true);
            juice->setPosition(pos);
            host_.stage().addChild(juice, -1);
        }
        node->removeFromParent(true);
    }

    // The cell is blank until the refill.
    model_.cell(cell).state = 0;
    model_.cell(cell).sprite = nullptr;
    model_.cell(cell).kind = 0;
    model_.bombCountdown(cell) = -1;

    // Ice that is no target melts with the fruit.
    ice = host_.stage().getChildByTag(boardTag(BoardTag::IceBase, cell));
    if (ice && !model_.isTargetKind(kindCode(ItemKind::Ice)) &&
        !ice->getActionByTag(tag(ActionTag::TargetFlight))) {
        secondIce = ice->getChildByTag(tag(LayerTag::Inner));
        if (secondIce) {
            if (secondIce->getOpacity() > 240) secondIce->removeFromParent(true);
        } else if (ice->getOpacity() > 240) {
            ice->removeFromParent(true);
        }
    }

    // The item leaves the item table.
    model_.items().erase(found);
}

void ChainResolution::fireChainLines(int a, int) {
    if (a >= 0) return;
    auto lineAllowed = [this] { return model_.chainAt(2) >= 0 || model_.levelWon(); };
    for (size_t i = 0; i < model_.horizontalLines().size() && lineAllowed(); ++i) {
        const int cell = model_.horizontalLines()[i];
        if (!BoardModel::isCell(cell)) break;
        Node* fruit = itemOf(cell);
        if (!fruit) break;
        specials_.fireLineBlast(fruit->getPosition(), cell, 0);
        if (model_.lineState() == 0) burstItem(fruit);
    }
    for (size_t i = 0; i < 8 && lineAllowed(); ++i) {
        const int cell = model_.verticalLines()[i];
        if (!BoardModel::isCell(cell)) break;
        Node* fruit = itemOf(cell);
        if (!fruit) break;
        specials_.fireLineBlast(fruit->getPosition(), cell, 1);
        burstItem(fruit);
    }
    for (int cell = 0; cell < BoardModel::kCellCount; ++cell) {
        Node* square = host_.stage().getChildByTag(boardTag(BoardTag::PreviewBase, cell));
        if (!square) continue;
        if (Node* fruit = itemOf(cell)) {
            if (Node* h = fruit->getChildByTag(tag(ItemTag::HorizontalMark)))
                h->runAction(RotateTo::create(0.3f, 0));
            if (Node* v = fruit->getChildByTag(tag(ItemTag::VerticalMark)))
                v->runAction(RotateTo::create(0.3f, 0));
        }
        square->removeFromParent(true);
    }
}

void ChainResolution::scoreTick(float) {
    // The line preview follows the chain's line fruits.
    if (((model_.lineState() == 0 || model_.lineState() == 2) &&
         model_.horizontalLines()[0] >= 0) ||
        (model_.lineState() == 1 && model_.verticalLines()[0] >= 0)) {
        specials_.previewLineBlasts(model_.lineState());
    } else if (model_.lineState() == -1) {
        fireChainLines(-1, -1);
        model_.setLineState(-2);
    }

    layFairyLights();

    // Waiting fairies fly to a fruit once the board has settled, else rise.
    for (int k = 0; k <= 7; ++k) {
        Node* fairies[2] = {host_.stage().getChildByTag(markerTag(LineDirection::Horizontal, k)),
                            host_.stage().getChildByTag(markerTag(LineDirection::Vertical, k))};
        if (!fairies[0] && !fairies[1]) break;
        for (int f = 0; f < 2; ++f) {
            Node* fairy = fairies[f];
            if (!fairy || fairy->getActionByTag(tag(ActionTag::Flight))) continue;
            if (model_.boardSettled()) {
                const int target = specials_.lineFruitTarget();
                Node* fruit = BoardModel::isCell(target) ? itemOf(target) : nullptr;
                if (!fruit) continue;
                fairy->setTag(markerTag(
                    f == 0 ? LineDirection::Horizontal : LineDirection::Vertical, target));
                MusicPlayManager::instance()->playSoundEffect("Music/StripeFruitFlying.mp3");
                auto fog = BoardEffects::createParticle("Bonus_Fog.plist", false);
                fog->setPosition(0, 0);
                fairy->addChild(fog, 1);
                auto flight = Sequence::create(
                    MoveTo::create(0.5f, fruit->getPosition()),
                    CallFunc::create([this](Node* n) { specials_.markerArrived(n); }));
                flight->setTag(tag(ActionTag::Flight));
                fairy->runAction(flight);
            } else if (fairy->getPositionY() < 630) {
                fairy->setPositionY(fairy->getPositionY() + 2);
            }
        }
    }
}

void ChainResolution::layFairyLights() {
    // Every third chain fruit from the seventh on gets a fairy light.
    if (model_.chainAt(6) < 0) return;
    const int b = model_.chainAt(6), c = model_.chainAt(0);
    const int dx = std::abs(BoardModel::columnOf(b) - BoardModel::columnOf(c));
    const int dy = std::abs(BoardModel::rowOf(b) - BoardModel::rowOf(c));
    const int first = dx < dy ? 1 : 0;
    for (int i = 0; i <= 12 && 6 + 3 * i < BoardModel::kCellCount && model_.chainAt(6 + 3 * i) >= 0;
         ++i)
        addFairyLight(model_.chainAt(6 + 3 * i),
                      i % 2 == first ? tag(ItemTag::HorizontalLight) : tag(ItemTag::VerticalLight));
}

void ChainResolution::addFairyLight(int cell, int markerTag) {
    if (host_.currentLevel() <= 1 || !BoardModel::isCell(cell)) return;
    Node* fruit = itemOf(cell);
    if (!fruit || fruit->getChildByTag(markerTag)) return;
    MusicPlayManager::instance()->playSoundEffect("Music/StarShin1.mp3");
    fruit->setLocalZOrder(-1);
    auto ring = Sprite::create("Ring1.png");
    ring->setPosition(fruit->getPosition());
    ring->setScale(0.3f);
    host_.stage().addChild(ring, 2);
    if (ReducedMotion::isOn()) {
        // The ring fades in and out instead of vanishing at full light.
        ring->setOpacity(0);
        ring->runAction(Sequence::create(
            Spawn::create(Sequence::create(FadeTo::create(0.15f, 140), FadeTo::create(0.25f, 0)),
                          ScaleTo::create(0.4f, 1.0f)),
            RemoveSelf::create()));
    } else {
        ring->runAction(
            Sequence::create(Spawn::create(FadeTo::create(0.4f, 255), ScaleTo::create(0.4f, 1.0f)),
                             CallFunc::create([](Node* n) {
                                 if (n) n->removeFromParent(true);
                             })));
    }
    auto circle = Sprite::createWithSpriteFrameName("OG_GameEffect_LightCircle.png");
    Size size = fruit->getContentSize();
    circle->setPosition(size.width / 2, size.height / 2);
    fruit->addChild(circle, -1, markerTag);
    circle->runAction(RepeatForever::create(RotateBy::create(6.0f, 180)));
    auto inner = Sprite::createWithSpriteFrameName("OG_GameEffect_LightCircle1.png");
    Size cs = circle->getContentSize();
    inner->setPosition(cs.width / 2, cs.height / 2);
    circle->addChild(inner, 1);
    inner->runAction(RepeatForever::create(RotateBy::create(8.0f, 180)));
}

void ChainResolution::endOfMoveStep() {
    if (model_.levelWon()) return;
    MusicPlayManager* music = MusicPlayManager::instance();

    // Praise for long chains and several line blasts.
    int praise = -1;
    if (model_.chainCount() > 11 || model_.lineBlastCount() > 2) {
        music->playSoundEffect("Music/Awesome.mp3");
        praise = 2;
    } else if (model_.chainCount() > 9 || model_.lineBlastCount() == 2) {
        music->playSoundEffect("Music/Cool.mp3");
        praise = 1;
    } else if (model_.chainCount() > 7) {
        music->playSoundEffect("Music/Great.mp3");
        praise = 0;
    }
    if (praise >= 0) {
        auto words = BoardEffects::createArmature("dh_ziti");
        words->setPosition(240, 510);
        host_.stage().addChild(words, 4);
        // Calm mode shows the word at rest (its pose once the pop has settled).
        if (ReducedMotion::isOn())
            BoardEffects::showStill(words, praise, 0.45f, 1.5f);
        else
            BoardEffects::play(words, praise, 1.5f);
    }

    // The red circle fires; otherwise the board may refill now.
    if (lineDrawing_.redCircle()) {
        specials_.fireRedCircle(lineDrawing_.redCircle()->getPosition(),
                                static_cast<int>(lineDrawing_.redCircle()->getScale() * 60));
        lineDrawing_.removeRedCircle();
    } else {
        model_.setBoardBusy(false);
    }

    // Blue monsters whose ice is gone come free.
    if (model_.hasGroundIce()) obstacles_.freeBlueMonsters();

    // Bombs count down after a move that burst a chain.
    if (levelData_.bombOdds > 0 && model_.chainBurst()) {
        for (int cell = 0; cell < BoardModel::kCellCount; ++cell) {
            if (model_.bombCountdown(cell) <= 0) continue;
            const int left = --model_.bombCountdown(cell);
            if (left == 0)
                specials_.explodeBomb(cell);
            else
                specials_.showBombCountdown(cell, left);
        }
    }

    // A spreading cube spreads unless something hit one this move.
    if (model_.hasSpreading() && model_.spreadArmed() == 1)
        obstacles_.spreadCube();
    else
        model_.setSpreadArmed(1);

    // The move's counters start over.
    model_.setChainBurst(false);
    model_.setChainCount(0);
    model_.setLineBlastCount(0);

    // With no flight under way, the end check runs in 1.2 s.
    if (model_.pendingFlights() <= 0)
        host_.stage().scheduleOnce([this](float dt) { targets_.checkEnd(dt); }, 1.2f,
                                   "CheckTargetOver");
}

void ChainResolution::endBoosterMove(float) {
    model_.setBoardBusy(false);
    if (!lineDrawing_.fingerDown()) host_.releaseFinger();
    boosters_.disarm();
}
