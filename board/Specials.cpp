// Special fruits: line blasts, the preview, fairies' targets, the red circle,
// the rocket volley and the countdown bombs.

#include "board/Specials.h"

#include "board/BoardGeometry.h"
#include "board/BoardModel.h"
#include "board/ContinueOffers.h"
#include "board/Obstacles.h"
#include "board/TargetsAndEnd.h"
#include "common/BoardEffects.h"
#include "common/BoardTags.h"
#include "common/ItemKind.h"
#include "common/ShakeAction.h"
#include "engine/actions/Actions.h"
#include "engine/actions/ReducedMotion.h"
#include "engine/core/Layer.h"
#include "engine/platform/Random.h"
#include "engine/render/Animate.h"
#include "engine/render/Animation.h"
#include "engine/render/Sprite.h"
#include "record/GlobalData.h"
#include "services/MusicPlayManager.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

using namespace grove;

namespace {

// Where the rockets leave the energy meter.
constexpr Vec2 kRocketStart{100, 705};

// Entries before the first -1.
template <size_t N> int liveLength(const std::array<int, N>& list) {
    int n = 0;
    while (n < static_cast<int>(N) && list[n] >= 0)
        ++n;
    return n;
}

// Adds cell after the last live entry unless it is there already or the list
// is full.
template <size_t N> void appendOnce(std::array<int, N>& list, int cell) {
    const int n = liveLength(list);
    for (int i = 0; i < n; ++i)
        if (list[i] == cell) return;
    if (n < static_cast<int>(N)) list[n] = cell;
}

// A wave of a blast: travels toward its side's obstacle (distance d points,
// <= 0 when none) and removes itself.
void runWave(Node* wave, Vec2 direction, float obstacleDistance, float pointsPerTime) {
    float travel = 450, durationSec = 0.7f;
    if (obstacleDistance > 0) {
        travel = std::max(0.0f, obstacleDistance - 140);
        durationSec = std::clamp(obstacleDistance * 0.7f / pointsPerTime, 0.3f, 0.5f);
    }
    wave->runAction(
        Sequence::create(MoveBy::create(durationSec, {direction.x * travel, direction.y * travel}),
                         RemoveSelf::create()));
}

// The cutter turns fast as a blade; in calm mode it is drawn still, since its
// teeth sweeping by strobe even at a slow turn.
void turnCutter(Node* knife, float durationSec, float degrees) {
    if (ReducedMotion::isOn()) return;
    knife->runAction(RepeatForever::create(RotateBy::create(durationSec, degrees)));
}

} // namespace

Specials::Specials(BoardModel& model, Obstacles& obstacles, TargetsAndEnd& targets,
                   ContinueOffers& continueOffers, Host& host)
    : model_(model), obstacles_(obstacles), targets_(targets), continueOffers_(continueOffers),
      host_(host) {}

Node* Specials::itemOf(int cell) const {
    return host_.stage().getChildByTag(cell);
}

Vec2 Specials::cellPosition(int cell) const {
    return {static_cast<float>(model_.cell(cell).x), static_cast<float>(model_.cell(cell).y)};
}

// --- line blasts -------------------------------------------------------------

int Specials::nearestObstacleInRow(int cell, int side) const {
    if (!BoardModel::isCell(cell)) return -1;
    const int rowStart = BoardModel::rowOf(cell) * BoardModel::kColumns;
    if (side == 1) {
        for (int c = cell; c >= rowStart; --c)
            if (isObstacle(model_.cell(c).kind)) return c;
    } else {
        for (int c = cell; c < rowStart + BoardModel::kColumns; ++c)
            if (isObstacle(model_.cell(c).kind)) return c;
    }
    return -1;
}

int Specials::nearestObstacleInColumn(int cell, int side) const {
    if (!BoardModel::isCell(cell)) return -1;
    if (side == 1) {
        for (int c = cell; c < BoardModel::kCellCount; c += BoardModel::kColumns)
            if (isObstacle(model_.cell(c).kind)) return c;
    } else {
        for (int c = cell; c >= 0; c -= BoardModel::kColumns)
            if (isObstacle(model_.cell(c).kind)) return c;
    }
    return -1;
}

void Specials::fireLineBlast(Vec2 point, int cell, int dir) {
    if (!BoardModel::isCell(cell)) return;
    // Its sound.
    MusicPlayManager::instance()->playSoundEffect("Music/Bow-timefruit.mp3");

    // The blast stops at the nearest obstacle on each side.
    int lo = -1, hi = -1;
    if (model_.hasStones()) {
        lo = dir == 0 ? nearestObstacleInRow(cell, 1) : nearestObstacleInColumn(cell, 1);
        hi = dir == 0 ? nearestObstacleInRow(cell, 2) : nearestObstacleInColumn(cell, 2);
    }

    // Horizontal: left then right; vertical: up then down.
    auto distanceTo = [&](int obstacle) {
        return obstacle < 0 ? 0.0f : point.distance(cellPosition(obstacle));
    };
    const float pointsPerTime = dir == 0 ? 450.0f : 400.0f;
    for (int side = 0; side < 2; ++side) {
        auto wave = BoardEffects::createArmature("BurstWaveAnimation");
        wave->setPosition(point);
        Vec2 direction;
        int obstacle;
        if (dir == 0) {
            if (side == 0) wave->setScaleX(-1);
            direction = side == 0 ? Vec2{-1, 0} : Vec2{1, 0};
            obstacle = side == 0 ? lo : hi;
        } else {
            wave->setRotation(side == 0 ? -90.0f : 90.0f);
            direction = side == 0 ? Vec2{0, 1} : Vec2{0, -1};
            obstacle = side == 0 ? hi : lo;
        }
        host_.stage().addChild(wave, 1);
        BoardEffects::play(wave, 0);
        runWave(wave, direction, distanceTo(obstacle), pointsPerTime);
    }

    // The cells on the line burst one after another.
    burstAlongLine(dir, lo, hi, cell);
}

void Specials::burstAlongLine(int dir, int lo, int hi, int cell) {
    if (!BoardModel::isCell(cell)) return;
    model_.setLineBlastCount(model_.lineBlastCount() + 1);
    int n = 0;
    if (dir == 0) {
        const int rowStart = BoardModel::rowOf(cell) * BoardModel::kColumns;
        const int last = hi >= 0 ? hi : rowStart + BoardModel::kColumns - 1;
        for (int c = cell; c <= last; ++c)
            burstCellLater(c, ++n);
        const int first = lo >= 0 ? lo : rowStart;
        for (int c = cell - 1; c >= first; --c)
            burstCellLater(c, ++n);
    } else {
        const int top = hi >= 0 ? hi : BoardModel::columnOf(cell);
        for (int c = cell; c >= top; c -= BoardModel::kColumns)
            burstCellLater(c, ++n);
        const int bottom =
            lo >= 0 ? lo
                    : BoardModel::columnOf(cell) + BoardModel::kColumns * (BoardModel::kRows - 1);
        for (int c = cell + BoardModel::kColumns; c <= bottom; c += BoardModel::kColumns)
            burstCellLater(c, ++n);
    }
    // The model_.cells() above set model_.boardBusy(); with no step left to clear it the board
    // would never refill, so the blast ends on its own timer after its last
    // burst. A later blast restarts that timer: the blasts end together.
    if (!busyClearPending())
        host_.stage().scheduleOnce([this](float) { lineBlastEnd(); }, (n + 1) * 0.1f,
                                   "LineBlastEnd");
}

bool Specials::busyClearPending() const {
    return host_.moveEndPending() || host_.stage().isScheduled("SpecialFreezeEnd") ||
           host_.stage().isScheduled("Set_Drop_Flag");
}

void Specials::lineBlastEnd() {
    // A move or a booster that started meanwhile ends the blast with its own end.
    if (model_.levelWon() || busyClearPending()) return;
    model_.setBoardBusy(false);
    // The blast left blanks: the gravity pass looks again even if it had
    // found the board full before the blast.
    model_.setBoardSettled(false);
    // The move's own end already counted the bombs down and let the cubes
    // spread; a late blast may still have freed a monster or hit a target.
    if (model_.hasGroundIce()) obstacles_.freeBlueMonsters();
    if (model_.pendingFlights() <= 0)
        host_.stage().scheduleOnce([this](float dt) { targets_.checkEnd(dt); }, 1.2f,
                                   "CheckTargetOver");
}

void Specials::burstCellLater(int cell, int n) {
    model_.setBoardBusy(true);
    Node* item = BoardModel::isCell(cell) ? itemOf(cell) : nullptr;
    if (!item) return;
    // Runs on the item itself, so an item removed in the meantime never bursts.
    item->runAction(
        Sequence::create(DelayTime::create(n * 0.1f),
                         CallFunc::create([this](Node* node) { host_.burstItem(node); })));
}

// --- the preview while a chain is drawn -------------------------------------

void Specials::previewLineBlasts(int) {
    for (int c = 0; c < BoardModel::kCellCount; ++c) {
        if (model_.cell(c).state < 0) continue;
        bool hit = false;
        // The lists may grow inside this loop: a line fruit enlisted here
        // lights its own line from the next model_.cells() on.
        for (size_t i = 0; i < model_.horizontalLines().size() && model_.horizontalLines()[i] >= 0;
             ++i) {
            const int b = model_.horizontalLines()[i];
            if (BoardModel::rowOf(c) != BoardModel::rowOf(b)) continue;
            if (model_.hasStones()) {
                const int lo = nearestObstacleInRow(b, 1), hi = nearestObstacleInRow(b, 2);
                if (lo >= 0 && c < lo) continue;
                if (hi >= 0 && c > hi) continue;
            }
            hit = true;
            previewLineCell(c, 0);
        }
        for (size_t i = 0; i < model_.verticalLines().size() && model_.verticalLines()[i] >= 0;
             ++i) {
            const int b = model_.verticalLines()[i];
            if (BoardModel::columnOf(c) != BoardModel::columnOf(b)) continue;
            if (model_.hasStones()) {
                const int below = nearestObstacleInColumn(b, 1),
                          above = nearestObstacleInColumn(b, 2);
                if (below >= 0 && c > below) continue;
                if (above >= 0 && c < above) continue;
            }
            hit = true;
            previewLineCell(c, 1);
        }
        if (hit) continue;
        Node* square = host_.stage().getChildByTag(boardTag(BoardTag::PreviewBase, c));
        if (!square) continue;
        square->removeFromParent(true);
        if (Node* fruit = itemOf(c)) {
            if (Node* h = fruit->getChildByTag(tag(ItemTag::HorizontalMark)))
                h->runAction(RotateTo::create(0.3f, 0));
            if (Node* v = fruit->getChildByTag(tag(ItemTag::VerticalMark)))
                v->runAction(RotateTo::create(0.3f, 0));
        }
    }
}

void Specials::previewLineCell(int cell, int dir) {
    if (!BoardModel::isCell(cell)) return;
    // A dark square on the cell, once.
    if (host_.stage().getChildByTag(boardTag(BoardTag::PreviewBase, cell))) return;
    auto square = Sprite::create("OG_DarkCube.png");
    square->setPosition(cellPosition(cell));
    host_.stage().addChild(square, -4, boardTag(BoardTag::PreviewBase, cell));

    // The chain's own firing cell.
    const bool ownH =
        (model_.lineState() == 0 || model_.lineState() == 2) && model_.horizontalLines()[0] == cell;
    const bool ownV =
        (model_.lineState() == 1 || model_.lineState() == 2) && model_.verticalLines()[0] == cell;
    if (ownH || ownV) return;

    // A fruit not in the chain only.
    Node* fruit = itemOf(cell);
    if (!fruit || fruit->getChildByTag(tag(ItemTag::Highlight))) return;

    // A line fruit fires across the line that hit it.
    Node* h = fruit->getChildByTag(tag(ItemTag::HorizontalMark));
    Node* v = fruit->getChildByTag(tag(ItemTag::VerticalMark));
    if (!h && !v) return;
    if (dir == 0) {
        if (h) h->runAction(RotateTo::create(0.3f, 90));
        appendOnce(model_.verticalLines(), cell);
    } else {
        if (v) v->runAction(RotateTo::create(0.3f, 90));
        appendOnce(model_.horizontalLines(), cell);
    }
}

// --- making line fruits -----------------------------------------------------------

int Specials::lineFruitTarget() {
    auto qualifies = [this](int c) {
        const CellRecord& rec = model_.cell(c);
        if (rec.state != 1 || !rec.sprite) return false;
        for (BoardTag base : {BoardTag::HorizontalMarkerBase, BoardTag::VerticalMarkerBase,
                              BoardTag::RocketBase, BoardTag::BeeBase})
            if (host_.stage().getChildByTag(boardTag(base, c))) return false;
        if (Obstacles::isBee(rec.sprite) || rec.sprite->getActionByTag(tag(ActionTag::Fall)))
            return false;
        if (model_.lastHitCell() >= 0) {
            for (int offset : {-9, -8, -7, -1, 0, 1, 7, 8, 9})
                if (c == model_.lastHitCell() + offset) return false;
        }
        if (!scoresOnBurst(rec.kind)) return false;
        return !rec.sprite->getChildByTag(tag(ItemTag::HorizontalMark)) &&
               !rec.sprite->getChildByTag(tag(ItemTag::VerticalMark)) &&
               !rec.sprite->getChildByTag(tag(ItemTag::Highlight));
    };
    for (int attempt = 0; attempt < 30; ++attempt) {
        const int c = 9 * static_cast<int>(Random::next() % 8);
        if (qualifies(c)) return c;
    }
    for (int c = 0; c < BoardModel::kCellCount; ++c)
        if (qualifies(c)) return c;
    return -1;
}

void Specials::markerArrived(Node* fairy) {
    if (!fairy) return;
    RefPtr<Node> keep(fairy);
    const MarkerTarget target = markerOf(fairy->getTag());
    const bool horizontal = target.dir == LineDirection::Horizontal;
    const int cell = target.cell;
    Node* fruit = cell >= 0 ? itemOf(cell) : nullptr;
    if (fruit) {
        // Its sound; a lock (and for a horizontal fairy a cover) breaks.
        MusicPlayManager::instance()->playSoundEffect("Music/StripeFruitFlyingOver.mp3");
        const Vec2 pos = fruit->getPosition();
        if (fruit->getChildByTag(tag(ItemTag::Lock))) {
            fruit->removeChildByTag(tag(ItemTag::Lock));
            auto pieces = BoardEffects::createParticle("LockSpiece.plist", true);
            pieces->setPosition(pos);
            host_.stage().addChild(pieces, 1);
        }
        if (horizontal && fruit->getChildByTag(tag(ItemTag::Cover))) {
            fruit->removeChildByTag(tag(ItemTag::Cover));
            auto pieces = BoardEffects::createArmature("CaneSpieceAnimation");
            pieces->setPosition(pos);
            host_.stage().addChild(pieces, 1);
            BoardEffects::play(pieces, 0, 1.0f);
        }

        // A flash.
        auto flash = Sprite::create("Game_Circle.png");
        flash->setPosition(pos);
        flash->setScale(0.2f);
        host_.stage().addChild(flash, 2);
        if (ReducedMotion::isOn()) {
            // The circle still grows from the new line fruit, but fades in and out softly.
            flash->setOpacity(0);
            flash->runAction(Sequence::create(
                Spawn::create(Sequence::create(FadeTo::create(0.2f, 90), FadeTo::create(0.4f, 0)),
                              ScaleTo::create(0.6f, 2.5f)),
                RemoveSelf::create()));
        } else {
            flash->setOpacity(150);
            flash->runAction(Sequence::create(
                Spawn::create(FadeTo::create(0.4f, 200), ScaleTo::create(0.4f, 4.0f)),
                RemoveSelf::create()));
        }

        // The line mark, and the fruit's glow.
        const int markTag = tag(lineMark(target.dir));
        const Size size = fruit->getContentSize();
        if (!fruit->getChildByTag(markTag)) {
            auto marker = Sprite::createWithSpriteFrameName(
                horizontal ? "OG_GameEffect_Horizontal.png" : "OG_GameEffect_Vertical.png");
            marker->setPosition(size.width / 2, size.height / 2 - (horizontal ? 2 : 0));
            marker->setScale(0.8f);
            fruit->addChild(marker, -1, markTag);
            marker->runAction(RepeatForever::create(
                Sequence::create(ScaleTo::create(1.0f, 1.0f), ScaleTo::create(1.0f, 0.8f))));
        }
        fruit->setLocalZOrder(0);
        const int kind = model_.cell(cell).kind;
        if (isFruit(kind)) {
            auto glow = Sprite::createWithSpriteFrameName(
                fruit->getChildByTag(tag(ItemTag::BombNumber)) ? std::string("HLight_Bomb.png")
                                                               : formatName("HLight%d.png", kind));
            glow->setPosition(size.width / 2, size.height / 2);
            fruit->addChild(glow, 1);
        }
    }
    // The marker goes.
    fairy->removeFromParent(true);
}

// --- the red circle -------------------------------------------------------------------

void Specials::fireRedCircle(Vec2 point, int) {
    // Its sound and a shake.
    MusicPlayManager::instance()->playSoundEffect("Music/Red_Bomb.mp3");
    host_.stage().runAction(
        Sequence::create(ShakeAction::create(0.5f, 10),
                         CallFunc::create([this](Node*) { host_.stage().setPosition(0, 0); })));
    // The cutter starts where the circle was.
    host_.setTouchPoint(point);

    // A cutter still turning from an earlier circle gives way.
    const float s = host_.redCircleScale();
    if (cutter_) cutter_->removeFromParent(true);
    auto knife = Sprite::create("FireKnife.png");
    knife->setPosition(point);
    knife->setScale(s);
    host_.stage().addChild(knife, 2);
    turnCutter(knife.get(), 0.6f, -700);
    cutter_ = knife;
    auto flame = BoardEffects::createArmature("anim1");
    flame->setPosition(point);
    flame->setScale(s);
    host_.stage().addChild(flame, 1);
    // Calm mode holds the ring still and fades it, without the burst of white.
    if (ReducedMotion::isOn())
        BoardEffects::showStill(flame, 0, 0.45f, 0.8f);
    else
        BoardEffects::play(flame, 0, 0.8f);

    // The sampler cuts around the cutter while it exists.
    host_.stage().scheduleOnce([this](float dt) { endRedCircle(dt); }, 0.8f, "SpecialFreezeEnd");
}

void Specials::startCutter(Vec2 at) {
    if (cutter_) return;
    auto knife = Sprite::createWithSpriteFrameName("FireKnife.png");
    knife->setPosition(at);
    host_.stage().addChild(knife, -2);
    turnCutter(knife.get(), 0.5f, -360);
    cutter_ = knife;
}

void Specials::endRedCircle(float) {
    if (cutter_) cutter_->removeFromParent(true);
    cutter_ = nullptr;
    host_.setTouchPoint({0, 0});
    model_.setBoardBusy(false);
    host_.stage().scheduleOnce([this](float dt) { host_.finishMove(dt); }, 0.1f, "SetStartDrop");
}

// --- the rocket volley ------------------------------------------------------------------

void Specials::launchRocketVolley(float dtSec) {
    if (dtSec <= 0) {
        // The meter just filled: the beats start 1.7 s from now.
        rocketsFired_ = 0;
        host_.stage().schedule([this](float dt) { launchRocketVolley(dt); }, 1.7f,
                               "ActionZhuFireFly");
        return;
    }
    if (rocketsFired_ >= 3) {
        host_.stage().unschedule("ActionZhuFireFly");
        return;
    }
    ++rocketsFired_;
    BoardEffects::play(targets_.energyMeterAnimation(), 2);
    host_.stage().scheduleOnce([this](float) { launchRocket(); }, 0.5f, "RocketFireFly");
    if (rocketsFired_ >= 3) host_.stage().unschedule("ActionZhuFireFly");
}

void Specials::launchRocket() {
    const int cell = lineFruitTarget();
    Node* fruit = BoardModel::isCell(cell) ? model_.cell(cell).sprite : nullptr;
    if (!fruit) return;
    const Vec2 target = fruit->getPosition();
    Vec2 end{target.x, target.y + 10};
    if (target.x > kRocketStart.x)
        end.x -= 10;
    else if (target.x < kRocketStart.x)
        end.x += 10;
    const float durationSec = 0.0013f * kRocketStart.distance(end);

    auto rocket = Sprite::create("FlyEnergy2.png");
    rocket->setPosition(kRocketStart);
    rocket->setScale(0.7f);
    rocket->setRotation(
        static_cast<float>(270 - angleDegrees(end.y - kRocketStart.y, end.x - kRocketStart.x)));
    host_.stage().addChild(rocket, 3, boardTag(BoardTag::RocketBase, cell));
    rocket->runAction(Sequence::create(MoveTo::create(durationSec, end),
                                       CallFunc::create([this](Node* n) { rocketArrived(n); })));

    auto trail = BoardEffects::createParticle("Rainbow_Particle_3.plist", false);
    trail->setPosition(kRocketStart);
    host_.stage().addChild(trail, 3);
    trail->runAction(Sequence::create(MoveTo::create(durationSec, end), RemoveSelf::create()));

    MusicPlayManager::instance()->playSoundEffect("Music/StripeFruitFlying.mp3");
    model_.setSpreadArmed(0);
}

void Specials::rocketArrived(Node* rocket) {
    if (!rocket) return;
    RefPtr<Node> keep(rocket);
    const int cell = boardIndex(BoardTag::RocketBase, rocket->getTag());
    if (BoardModel::isCell(cell)) {
        if (Node* item = model_.cell(cell).sprite) {
            auto blast = BoardEffects::createArmature("BeeBlast");
            blast->setPosition(item->getPosition());
            blast->setScale(0.4f);
            host_.stage().addChild(blast, -1);
            BoardEffects::play(blast, 0, 1.0f);
        }
        int chosen = cell;
        if (model_.cell(cell).kind <= kindCode(ItemKind::None)) {
            chosen = -1;
            const int col = BoardModel::columnOf(cell);
            const int around[4] = {col > 0 ? cell - 1 : -1,
                                   col < BoardModel::kColumns - 1 ? cell + 1 : -1,
                                   cell - BoardModel::kColumns, cell + BoardModel::kColumns};
            for (int n : around) {
                if (BoardModel::isCell(n) && model_.cell(n).sprite &&
                    isFruit(model_.cell(n).kind)) {
                    chosen = n;
                    break;
                }
            }
            const int down = cell + BoardModel::kColumns;
            if (chosen < 0 && BoardModel::isCell(down) &&
                model_.cell(down).kind > kindCode(ItemKind::None) && model_.cell(down).sprite)
                chosen = down;
        }
        // Only a sprite can show the bee picture (a red monster cannot).
        auto* fruit = chosen >= 0 ? dynamic_cast<Sprite*>(model_.cell(chosen).sprite) : nullptr;
        if (fruit && model_.cell(chosen).kind >= kindCode(ItemKind::FirstFruit)) {
            fruit->setSpriteFrame(formatName("Bee_%d.png", model_.cell(chosen).kind));
            fruit->setOpacity(254);
        }
    }
    rocket->removeFromParent(true);
}

// --- countdown bombs ------------------------------------------------------------------------

void Specials::showBombCountdown(int cell, int n) {
    if (!BoardModel::isCell(cell)) return;
    Node* fruit = itemOf(cell);
    if (!fruit || !fruit->getChildByTag(tag(ItemTag::BombNumber))) return;
    fruit->removeChildByTag(tag(ItemTag::BombNumber));
    auto number = Sprite::createWithSpriteFrameName(formatName("Bomb_Num_%d.png", n));
    Size size = fruit->getContentSize();
    number->setPosition(size.width / 2, size.height / 2);
    fruit->addChild(number, 2, tag(ItemTag::BombNumber));
    if (n <= 3) {
        auto ring = Sprite::create("Bomb_Num_RedCircle.png");
        ring->setPosition(number->getContentSize().width * 3 / 4, 16);
        ring->setOpacity(200);
        number->addChild(ring, -2);
        ring->runAction(RepeatForever::create(
            Sequence::create(FadeTo::create(0.5f, 255), FadeTo::create(0.5f, 160))));
    }
}

void Specials::explodeBomb(int cell) {
    if (!BoardModel::isCell(cell)) return;
    Node* fruit = itemOf(cell);
    if (!fruit) return;
    RefPtr<Node> keep(fruit);
    MusicPlayManager::instance()->playSoundEffect("Music/Bomb.mp3");
    auto explosion = Sprite::createWithSpriteFrameName("Explosion_0.png");
    explosion->setPosition(fruit->getPosition());
    explosion->setScale(1.5f);
    host_.stage().addChild(explosion, 2);
    std::vector<std::string> frames;
    for (int i = 0; i <= 12; ++i)
        frames.push_back(formatName("Explosion_%d.png", i));
    explosion->runAction(
        Sequence::create(Animate::create(Animation::createWithFrameNames(frames, 0.12f).get()),
                         RemoveSelf::create()));

    if (auto found = model_.items().find(fruit); found != model_.items().end())
        model_.items().erase(found);
    fruit->removeFromParent(true);
    // The cell is a plain blank for the refill, as after a burst: no kind and
    // no countdown left behind.
    model_.cell(cell).state = 0;
    model_.cell(cell).sprite = nullptr;
    model_.cell(cell).kind = 0;
    model_.bombCountdown(cell) = -1;

    if (model_.gameOver()) return;
    host_.stage().setTouchEnabled(false);
    host_.stage().runAction(
        Sequence::create(ShakeAction::create(0.5f, 10),
                         CallFunc::create([this](Node*) { host_.stage().setPosition(0, 0); })));
    GlobalData::instance()->setFailType(0);
    host_.stage().scheduleOnce([this](float dt) { continueOffers_.offerContinue(dt); }, 2.0f,
                               "MovesZeroToOver");
    model_.setGameOver(true);
}
