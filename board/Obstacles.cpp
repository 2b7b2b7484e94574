// Obstacles and creatures: layered blocks and their damage, spreading cubes,
// blue monsters under ground and ice, and the bees of bee fruits.

#include "board/Obstacles.h"

#include "board/BoardModel.h"
#include "board/TargetsAndEnd.h"
#include "common/BoardEffects.h"
#include "common/BoardTags.h"
#include "common/ItemKind.h"
#include "engine/actions/Actions.h"
#include "engine/actions/CalmMotion.h"
#include "engine/core/Layer.h"
#include "engine/platform/Random.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "record/LevelData.h"
#include "services/MusicPlayManager.h"

#include <vector>

using namespace grove;

namespace {

int randomBelow(long bound) {
    return static_cast<int>(Random::nextBelow(bound));
}

// Debris of a damaging hit on a block of kind; "" for kinds that take none.
const char* debrisOf(int kind) {
    switch (kind) {
    case kindCode(ItemKind::SpreadingCube):
        return "Obstacle_Honey.plist";
    case kindCode(ItemKind::StoneBlock3):
        return "ObstacleSpiece3.plist";
    case kindCode(ItemKind::StoneBlock2):
        return "ObstacleSpiece2.plist";
    case kindCode(ItemKind::StoneBlock1):
        return "ObstacleSpiece1.plist";
    case kindCode(ItemKind::DropBlock3):
        return "ObstacleDropPiece3.plist";
    case kindCode(ItemKind::DropBlock2):
        return "ObstacleDropPiece2.plist";
    case kindCode(ItemKind::DropBlock1):
        return "ObstacleDropPiece1.plist";
    default:
        return "";
    }
}

// The picture of the outer layer a hit removes from a block of kind.
const char* layerPictureOf(int kind) {
    switch (kind) {
    case kindCode(ItemKind::StoneBlock3):
        return "obstale3.png";
    case kindCode(ItemKind::StoneBlock2):
        return "obstale2.png";
    case kindCode(ItemKind::DropBlock3):
        return "obstacleDrop3.png";
    case kindCode(ItemKind::DropBlock2):
        return "obstacleDrop2.png";
    default:
        return "";
    }
}

// Each inner layer is the tag-22 child of the one around it.
Node* innermostLayer(Node* block) {
    Node* layer = block;
    while (Node* inner = layer->getChildByTag(tag(LayerTag::Inner)))
        layer = inner;
    return layer;
}

void faceBeeLeft(Node* bee) {
    if (bee) bee->setScaleX(1);
}

void faceBeeRight(Node* bee) {
    if (bee) bee->setScaleX(-1);
}

} // namespace

Obstacles::Obstacles(BoardModel& model, const LevelData& levelData, TargetsAndEnd& targets,
                     Host& host)
    : model_(model), levelData_(levelData), targets_(targets), host_(host) {}

int Obstacles::targetIndexOf(int kind) const {
    for (int i = 0;
         i + 1 < model_.targetIntCount() && i + 1 < static_cast<int>(model_.targetList().size());
         i += 2)
        if (model_.targetList()[i] == kind) return i / 2;
    return -1;
}

bool Obstacles::isBee(const Node* node) {
    return node && node->getOpacity() == 254;
}

Node* Obstacles::itemOf(int cell) const {
    return host_.stage().getChildByTag(cell);
}

void Obstacles::hitObstacle(int cell) {
    // Only a cell holding an obstacle, not still showing its last hit.
    if (!BoardModel::isCell(cell)) return;
    CellRecord& rec = model_.cell(cell);
    if (rec.state != 1 || !isObstacle(rec.kind) || !rec.sprite) return;
    if (host_.stage().getChildByTag(boardTag(BoardTag::BreakEffectBase, cell))) return;
    Node* block = rec.sprite;
    auto found = model_.items().find(block);
    if (found == model_.items().end() || !isObstacle(found->second.kind)) return;
    const int kind = found->second.kind;
    // Unbreakable ones take no hit.
    if (isUnbreakable(kind)) return;
    RefPtr<Node> keep(block);

    // Debris, marking the cell as hit until it ends.
    MusicPlayManager::instance()->playSoundEffect("Music/StonePiece.mp3");
    auto debris = BoardEffects::createParticle(debrisOf(kind), true);
    debris->setPosition(block->getPosition());
    host_.stage().addChild(debris, -1, boardTag(BoardTag::BreakEffectBase, cell));

    const int target = targetIndexOf(kind);
    const Vec2 pos = block->getPosition();

    // A layer comes off (and flies to its target); the block stays.
    if (hasInnerLayer(kind)) {
        if (target >= 0) {
            auto piece = Sprite::create(layerPictureOf(kind));
            piece->setPosition(pos);
            piece->setOpacity(210);
            host_.stage().addChild(piece, 2);
            targets_.flyToTarget(piece, target);
        }
        Node* inner = innermostLayer(block);
        if (inner != block) inner->removeFromParent(true);
        rec.kind = kind + 1;
        found->second.kind = kind + 1;
        model_.bombCountdown(cell) = -1;
        return;
    }

    // The last layer, or a spreading cube: the cell empties.
    if (isSpreadingCube(kind)) {
        auto honey = BoardEffects::createArmature("HoneyMonster");
        honey->setPosition(pos);
        host_.stage().addChild(honey, 1);
        BoardEffects::play(honey, 2, 1.0f);
        model_.setSpreadArmed(0);
    }
    model_.items().erase(found);
    rec.state = 0;
    rec.sprite = nullptr;
    rec.kind = 0;
    if (!isSpreadingCube(kind)) model_.bombCountdown(cell) = -1;
    if (target >= 0) {
        // Off the cell's tag, so that what the refill puts there is the cell's item.
        block->setTag(tag(BoardTag::Detached));
        targets_.flyToTarget(block, target);
    } else {
        block->removeFromParent(true);
    }
}

bool Obstacles::canBeSwallowed(int cell) const {
    if (!BoardModel::isCell(cell)) return false;
    const CellRecord& rec = model_.cell(cell);
    if (rec.state <= 0 || !isFruit(rec.kind) || !rec.sprite) return false;
    const Node* fruit = rec.sprite;
    return !fruit->getChildByTag(tag(ItemTag::Cover)) &&
           !fruit->getChildByTag(tag(ItemTag::Lock)) &&
           !fruit->getChildByTag(tag(ItemTag::BombNumber));
}

void Obstacles::swallowIntoCube(int cell, bool withHoney) {
    CellRecord& rec = model_.cell(cell);
    // The fruit leaves the cell's tag at once: the cube is the cell's item now.
    if (Node* fruit = rec.sprite) {
        model_.items().erase(fruit);
        fruit->setTag(tag(BoardTag::Detached));
        auto swallow = Sequence::create(DelayTime::create(0.3f), RemoveSelf::create());
        swallow->setTag(tag(ActionTag::Swallow));
        fruit->runAction(swallow);
    }
    // The cube in its place.
    const Vec2 pos =
        Vec2{static_cast<float>(model_.cell(cell).x), static_cast<float>(model_.cell(cell).y)};
    auto grid = Sprite::createWithSpriteFrameName("InvisibleGrid.png");
    grid->setPosition(pos);
    grid->setScale(0);
    host_.stage().addChild(grid, -1, cell);
    if (withHoney) {
        auto honey = BoardEffects::createArmature("HoneyMonster");
        const Size size = grid->getContentSize();
        honey->setPosition(size.width / 2, size.height / 2 + 1);
        honey->setScale(0.9f);
        grid->addChild(honey, 1);
        BoardEffects::play(honey, 1);
    }
    rec.state = 1;
    rec.sprite = grid.get();
    rec.kind = kindCode(ItemKind::SpreadingCube);
    model_.bombCountdown(cell) = -1;
    model_.items()[grid] = FruitData{kindCode(ItemKind::SpreadingCube), 0, rec.x, rec.y};
    grid->runAction(CalmMotion::scalePop(0.4f, 1.2f, 0.1f, 1.0f));
}

void Obstacles::spreadCube() {
    // Cubes with a fruit next to them they may swallow.
    std::vector<int> cubes;
    auto neighbours = [](int cell) {
        std::vector<int> out;
        out.push_back(cell - 8);
        if (BoardModel::columnOf(cell) != 7) out.push_back(cell + 1);
        out.push_back(cell + 8);
        if (BoardModel::columnOf(cell) != 0) out.push_back(cell - 1);
        return out;
    };
    auto eligibleAround = [&](int cell) {
        std::vector<int> out;
        for (int n : neighbours(cell))
            if (canBeSwallowed(n)) out.push_back(n);
        return out;
    };
    for (int cell = BoardModel::kCellCount - 1; cell >= 0; --cell) {
        if (model_.cell(cell).state != 1 || !isSpreadingCube(model_.cell(cell).kind)) continue;
        if (!eligibleAround(cell).empty()) cubes.push_back(cell);
    }
    if (cubes.empty()) return;
    // One of them, and one of its fruits.
    const int cube = cubes[randomBelow(static_cast<long>(cubes.size()))];
    const std::vector<int> fruits = eligibleAround(cube);
    const int cell = fruits[randomBelow(static_cast<long>(fruits.size()))];
    // The fruit goes into the cube.
    swallowIntoCube(cell, true);
}

void Obstacles::spreadCubeOnContinue() {
    std::vector<int> fruits;
    for (int cell = BoardModel::kCellCount - 1; cell >= 0; --cell)
        if (canBeSwallowed(cell)) fruits.push_back(cell);
    if (fruits.empty()) return;
    swallowIntoCube(fruits[randomBelow(static_cast<long>(fruits.size()))], false);
}

void Obstacles::freeBlueMonsters() {
    for (int row = 1; row <= 7; ++row) {
        for (int col = 1; col <= 6; ++col) {
            const int c = row * 8 + col;
            if (model_.cell(c).state < 0 ||
                (model_.cell(c).layer != 5 && model_.cell(c).layer != 6))
                continue;
            // One monster lies under a 3 x 3 area: the next two columns are its own.
            const int examined = c;
            col += 2;
            // Any ice over the monster's area still there keeps it.
            bool iceLeft = false;
            for (int d : {-9, -8, -7, -1, 0, 1, 7, 8, 9}) {
                Node* ice = host_.stage().getChildByTag(boardTag(BoardTag::IceBase, examined + d));
                if (ice && !ice->getActionByTag(tag(ActionTag::TargetFlight))) iceLeft = true;
            }
            if (iceLeft) continue;
            // The ground breaks and the monster flies to its target (or away).
            if (Node* ground =
                    host_.stage().getChildByTag(boardTag(BoardTag::GroundBase, examined))) {
                auto monster = BoardEffects::createArmature("BlueMonsterAnimation");
                monster->setPosition(ground->getPosition());
                host_.stage().addChild(monster, 3);
                BoardEffects::play(monster, 0);
                ground->removeFromParent(true);
                const int target = targetIndexOf(kindCode(ItemKind::BlueMonster));
                if (target >= 0) {
                    targets_.flyCreatureToTarget(monster, examined, target);
                } else {
                    monster->runAction(Sequence::create(
                        Spawn::create(FadeTo::create(1.0f, 140), MoveBy::create(1.0f, {0, -30})),
                        RemoveSelf::create()));
                }
            }
            model_.cell(examined).layer = 0;
        }
    }
}

void Obstacles::launchBee(Vec2 point, int kind) {
    // The bee's target.
    const int target = beeTarget();
    Node* item = BoardModel::isCell(target) ? itemOf(target) : nullptr;
    if (!item) return;
    const Vec2 to = item->getPosition();

    // The bee counts as a flight until it strikes, so that no end check
    // decides the level while it is on its way.
    MusicPlayManager::instance()->playSoundEffect("Music/Bee_Flying.mp3");
    auto bee = BoardEffects::createArmature("BeeAnimation");
    bee->setPosition(point);
    host_.stage().addChild(bee, 4, boardTag(BoardTag::BeeBase, target));
    BoardEffects::play(bee, kind - 1);
    model_.setPendingFlights(model_.pendingFlights() + 1);

    // A hop away from the target, then a curve onto it.
    Vec2 hop{point.x - 50, point.y - 70};
    if (to.x > point.x) {
        hop.x = point.x + 50;
        bee->setScaleX(-1);
    }
    if (to.y < point.y) hop.y = point.y + 70;
    auto face = CallFunc::create([hop, to](Node* n) {
        if (hop.x >= to.x)
            faceBeeLeft(n);
        else
            faceBeeRight(n);
    });
    BezierPath path{hop, {hop.x, (hop.y + to.y) / 2}, to};
    bee->runAction(Sequence::create(MoveTo::create(0.55f, hop), DelayTime::create(0.4f), face,
                                    EaseOut::create(BezierTo::create(1.5f, path), 1.0f),
                                    CallFunc::create([this](Node* n) { beeArrived(n); })));
}

int Obstacles::beeTarget() {
    auto headedFor = [this](int cell) {
        return host_.stage().getChildByTag(boardTag(BoardTag::RocketBase, cell)) ||
               host_.stage().getChildByTag(boardTag(BoardTag::BeeBase, cell));
    };
    const int targets = model_.targetIntCount() / 2;
    // Obstacles, guarded fruits and fruits of a target are candidates.
    std::vector<int> candidates;
    for (int c = BoardModel::kCellCount - 1; c >= 0; --c) {
        const CellRecord& rec = model_.cell(c);
        if (rec.state != 1 || !rec.sprite || isBee(rec.sprite) || headedFor(c)) continue;
        const Node* sprite = rec.sprite;
        const bool guarded = sprite->getChildByTag(tag(ItemTag::Cover)) ||
                             sprite->getChildByTag(tag(ItemTag::Lock)) ||
                             sprite->getChildByTag(tag(ItemTag::BombNumber)) ||
                             host_.stage().getChildByTag(boardTag(BoardTag::IceBase, c));
        if (isObstacle(rec.kind)) {
            candidates.push_back(c);
        } else if (guarded && !(rec.kind > kindCode(ItemKind::None) &&
                                sprite->getChildByTag(tag(ItemTag::Highlight)))) {
            candidates.push_back(c);
        } else if (levelData_.targetType != 1 && targets > 0) {
            const int targetKind = model_.targetList()[2 * randomBelow(targets)];
            if (!isIce(targetKind) && targetKind == rec.kind)
                candidates.push_back(isRedMonster(targetKind) ? c + 8 : c);
        }
    }
    // One of them, or a free fruit on the diagonal.
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (!candidates.empty()) {
            const int c = candidates[randomBelow(static_cast<long>(candidates.size()))];
            if (c <= 71) return c;
            continue;
        }
        const int c = 9 * randomBelow(8);
        const CellRecord& rec = model_.cell(c);
        if (rec.state != 1 || !rec.sprite) continue;
        const Node* sprite = rec.sprite;
        if (isBee(sprite) || sprite->getActionByTag(tag(ActionTag::TargetFlight)) ||
            sprite->getChildByTag(tag(ItemTag::HorizontalMark)) ||
            sprite->getChildByTag(tag(ItemTag::VerticalMark)) ||
            sprite->getChildByTag(tag(ItemTag::Highlight)))
            continue;
        if (!scoresOnBurst(rec.kind) || headedFor(c)) continue;
        return c;
    }
    // None found.
    return -1;
}

void Obstacles::endBeeFlight(Node* bee) {
    if (bee) bee->removeFromParent(true);
    if (model_.pendingFlights() > 0) model_.setPendingFlights(model_.pendingFlights() - 1);
    host_.stage().scheduleOnce([this](float dt) { host_.endBoosterMove(dt); }, 0.3f,
                               "Set_Drop_Flag");
    host_.stage().scheduleOnce([this](float dt) { host_.finishMove(dt); }, 0.4f, "SetStartDrop");
}

void Obstacles::beeArrived(Node* bee) {
    if (!bee) return;
    RefPtr<Node> keep(bee);
    const int target = boardIndex(BoardTag::BeeBase, bee->getTag());
    // A bee without a target goes.
    if (target < 0) {
        bee->removeFromParent(true);
        if (model_.pendingFlights() > 0) model_.setPendingFlights(model_.pendingFlights() - 1);
        return;
    }
    // The target is there: it and its neighbours burst.
    if (Node* item = itemOf(target)) {
        MusicPlayManager::instance()->playSoundEffect("Music/Bee_Bow.mp3");
        auto blast = BoardEffects::createArmature("BeeBlast");
        blast->setPosition(item->getPosition());
        host_.stage().addChild(blast, 3);
        BoardEffects::play(blast, 1, 1.0f);
        // Neighbours first, in the order left, right, up, down, then the target.
        std::vector<int> order;
        if (BoardModel::columnOf(target) != 0) order.push_back(target - 1);
        if (BoardModel::columnOf(target) != 7) order.push_back(target + 1);
        if (target - 8 >= 0) order.push_back(target - 8);
        if (target + 8 <= 71) order.push_back(target + 8);
        order.push_back(target);
        // Take the nodes first: a burst may refill or retag model_.cells().
        std::vector<RefPtr<Node>> items;
        for (int c : order)
            if (Node* n = itemOf(c)) items.emplace_back(n);
        endBeeFlight(bee);
        for (auto& n : items)
            if (n->getParent() == &host_.stage()) host_.burstItem(n.get());
        return;
    }
    // The target is gone: the bee flies on to another.
    for (int attempt = 0; attempt < 15; ++attempt) {
        const int next = beeTarget();
        Node* item = BoardModel::isCell(next) ? itemOf(next) : nullptr;
        if (!item) continue;
        MusicPlayManager::instance()->playSoundEffect("Music/Bee_Flying.mp3");
        const Vec2 to = item->getPosition();
        if (to.x > bee->getPositionX() && bee->getScaleX() == 1)
            faceBeeRight(bee);
        else
            faceBeeLeft(bee);
        bee->setTag(boardTag(BoardTag::BeeBase, next));
        bee->runAction(Sequence::create(DelayTime::create(0.2f), MoveTo::create(1.4f, to),
                                        CallFunc::create([this](Node* n) { beeArrived(n); })));
        return;
    }
    endBeeFlight(bee);
}
