// Gravity and refill: one item per pass, new fruits biased toward open
// targets, the red monster's portals, the possible-move check and the reorder.

#include "board/GravityRefill.h"

#include "board/BoardModel.h"
#include "board/Boosters.h"
#include "board/LevelFlow.h"
#include "board/Obstacles.h"
#include "board/TargetsAndEnd.h"
#include "common/BoardEffects.h"
#include "common/BoardTags.h"
#include "common/ItemKind.h"
#include "engine/actions/Actions.h"
#include "engine/actions/ReducedMotion.h"
#include "engine/core/Layer.h"
#include "engine/platform/Random.h"
#include "engine/render/Sprite.h"
#include "record/LevelData.h"
#include "services/MusicPlayManager.h"

#include <cstdio>

using namespace grove;

namespace {

int randomBelow(long bound) {
    return static_cast<int>(Random::next() % bound);
}

RefPtr<Sprite> centredChild(Node* parent, const std::string& file, int z, int tag, bool frame) {
    auto child = frame ? Sprite::createWithSpriteFrameName(file) : Sprite::create(file);
    Size size = parent->getContentSize();
    child->setPosition(size.width / 2, size.height / 2);
    parent->addChild(child, z, tag);
    return child;
}

void addBombLook(Node* fruit, int countdown, int numberZ) {
    centredChild(fruit, formatName("Bomb_Num_%d.png", countdown), numberZ, tag(ItemTag::BombNumber),
                 true);
    auto flame = BoardEffects::createParticle("BombFrame.plist", false);
    Size size = fruit->getContentSize();
    flame->setPosition(size.width - 6, size.height - 4);
    fruit->addChild(flame);
}

} // namespace

GravityRefill::GravityRefill(BoardModel& model, const LevelData& levelData, TargetsAndEnd& targets,
                             Boosters& boosters, LevelFlow& levelFlow, Host& host)
    : model_(model), levelData_(levelData), targets_(targets), boosters_(boosters),
      levelFlow_(levelFlow), host_(host) {}

Vec2 GravityRefill::gridPosition(int cell) const {
    return {static_cast<float>(58 * BoardModel::columnOf(cell) + 39 + host_.boardOffsetX()),
            static_cast<float>(652 - 58 * BoardModel::rowOf(cell) - host_.boardOffsetY())};
}

void GravityRefill::gravityPass(float) {
    if (!(model_.levelWon() || (!model_.boardBusy() && !model_.boardSettled()))) return;
    model_.setBoardSettled(true);
    bool metOccupied = false;
    for (int c = BoardModel::kCellCount - 1; c >= 0; --c) {
        if (model_.cell(c).state == 1) {
            if (metOccupied || c < 7) releaseRedMonster(c);
            metOccupied = true;
            continue;
        }
        if (model_.cell(c).state != 0) continue;
        model_.setBoardSettled(false);
        // At most eight steps up: a bottom-row blank under nothing but holes
        // waits for the column to hold a fruit again.
        for (int k = 1; k <= 8; ++k) {
            const int j = c - 8 * k;
            if (j < 0) {
                createNewFruit(c, j);
                return;
            }
            if (model_.cell(j).state != 1) continue;
            Node* sprite = isRedMonster(model_.cell(j).kind) ? host_.stage().getChildByTag(j)
                                                             : model_.cell(j).sprite;
            if (!sprite) continue;
            if (sprite->getActionByTag(tag(ActionTag::Fall))) return;
            if (holdsItsCell(model_.cell(j).kind) || sprite->getChildByTag(tag(ItemTag::Lock))) {
                model_.setBoardSettled(true);
                break;
            }
            model_.cell(c).state = 1;
            model_.cell(c).sprite = model_.cell(j).sprite;
            model_.cell(c).kind = model_.cell(j).kind;
            model_.cell(j).state = 0;
            model_.cell(j).sprite = nullptr;
            model_.cell(j).kind = 0;
            if (sprite->getChildByTag(tag(ItemTag::BombNumber))) {
                model_.bombCountdown(c) = model_.bombCountdown(j);
                model_.bombCountdown(j) = -1;
            }
            dropItemInto(sprite, c);
            return;
        }
    }
}

void GravityRefill::createNewFruit(int cell, int from) {
    // New fruits fall in from above the column (or from the cell above a hole).
    const int bias = static_cast<int>(Random::next());
    const int col = BoardModel::columnOf(cell);
    const Vec2 start = from < 0 ? Vec2{static_cast<float>(58 * col + 39 + host_.boardOffsetX()),
                                       static_cast<float>(681 - host_.boardOffsetY())}
                                : gridPosition(from);

    // The red monster waiting for this portal column comes in instead of a fruit.
    if (keyColumn_ == col) {
        auto monster = BoardEffects::createArmature("RedMonsterAnimation");
        monster->setPosition(start);
        host_.stage().addChild(monster, -1, cell);
        BoardEffects::play(monster, 0);
        keyColumn_ = -1;
        model_.cell(cell).state = 1;
        model_.cell(cell).sprite = monster;
        model_.cell(cell).kind = kindCode(ItemKind::RedMonster);
        dropItemInto(monster, cell);
        return;
    }
    // The next monster goes to another portal column.
    if (keyColumn_ >= 0) keyColumn_ = choosePortalColumn();

    // One new fruit in targetBiasDivisor_ leans toward an open target, when the
    // first target counts items (fruits or obstacles, not monsters or ice).
    const int targets = model_.targetIntCount() / 2;
    const bool biased = !model_.targetList().empty() &&
                        model_.targetList()[0] <= kindCode(ItemKind::LastScoring) && targets > 0 &&
                        bias % targetBiasDivisor_ == 0;
    int kind = 0;
    bool found = false;
    for (int attempt = 0; attempt < 6 && !found; ++attempt) {
        const int k = model_.levelKinds()[randomBelow(6)];
        if (k > 0) {
            kind = k;
            found = true;
        }
    }
    if (!found) {
        kind = model_.levelKinds()[randomBelow(4)];
        if (kind == 0) kind = model_.levelKinds()[0];
    }
    if (biased) {
        const int m = randomBelow(targets);
        if (model_.targetRemaining(m) > 0) {
            kind = model_.targetList()[2 * m];
        } else {
            bool chosen = false;
            for (;;) {
                bool candidate = false;
                for (int t = 0; t < targets && !chosen; ++t) {
                    if (model_.targetRemaining(t) <= 0) continue;
                    candidate = true;
                    if (randomBelow(2) == 0) {
                        kind = model_.targetList()[2 * t];
                        chosen = true;
                    }
                }
                if (chosen || !candidate) break;
            }
        }
    }
    if (kind > kindCode(ItemKind::LastFruit)) kind %= 6;
    if (!isFruit(kind)) return;

    // Bomb or cover by the level's odds.
    const int bombOdds = levelData_.bombOdds;
    const int coverOdds = levelData_.coverOdds;
    const bool bomb = bombOdds > 0 && randomBelow(bombOdds) == 0;
    auto fruit =
        Sprite::createWithSpriteFrameName(formatName(bomb ? "Bomb%d.png" : "Fruit%d.png", kind));
    if (coverOdds > 0 && randomBelow(coverOdds) == 0)
        centredChild(fruit, "WaiPiece.png", 1, tag(ItemTag::Cover), false);
    if (bomb) {
        model_.bombCountdown(cell) = randomBelow(6) + 15;
        addBombLook(fruit, model_.bombCountdown(cell), 1);
    }

    // The fruit fades in as it falls into the cell.
    fruit->setPosition(start);
    fruit->setOpacity(100);
    host_.stage().addChild(fruit, -1, cell);
    model_.items()[fruit] =
        FruitData{kind, (kind - 1) % 3 + 1, static_cast<int>(start.x), static_cast<int>(start.y)};
    model_.cell(cell).state = 1;
    model_.cell(cell).sprite = fruit;
    model_.cell(cell).kind = kind;
    dropItemInto(fruit, cell);
}

void GravityRefill::dropItemInto(Node* sprite, int cell) {
    MusicPlayManager::instance()->playSoundEffect("Music/FruitDropdown.mp3");
    sprite->stopActionByTag(tag(ActionTag::Fall));
    sprite->setTag(cell);
    const float x = static_cast<float>(model_.cell(cell).x),
                y = static_cast<float>(model_.cell(cell).y);
    auto fall = EaseSineInOut::create(
        Sequence::create(MoveTo::create(0.18f, {x, y - 6}), MoveTo::create(0.04f, {x, y})));
    RefPtr<ActionInterval> motion = fall;
    if (sprite->getOpacity() <= 251) motion = Spawn::create(fall, FadeTo::create(0.05f, 255));
    auto drop = Sequence::create(motion, CallFunc::create([this](Node* n) { landItem(n); }));
    drop->setTag(tag(ActionTag::Fall));
    sprite->runAction(drop);
}

void GravityRefill::landItem(Node* node) {
    auto release = CallFunc::create([this](Node* n) { releaseRedMonster(n->getTag()); });
    // Calm mode settles without the squash, over the same time.
    if (ReducedMotion::isOn())
        node->runAction(Sequence::create(ScaleTo::create(0.3f, 1.0f, 1.0f), release));
    else
        node->runAction(Sequence::create(ScaleTo::create(0.15f, 1.25f, 0.75f),
                                         ScaleTo::create(0.15f, 1.0f, 1.0f), release));
}

int GravityRefill::choosePortalColumn() {
    int candidates[10];
    int count = 0;
    for (int c = 71; c >= 21 && count < 10; --c) {
        if (model_.cell(c).state != 1 || model_.cell(c).layer != 2) continue;
        bool monsterAbove = false;
        for (int j = c - 8; j >= 0; j -= 8)
            if (isRedMonster(model_.cell(j).kind)) monsterAbove = true;
        if (!monsterAbove) candidates[count++] = c;
    }
    if (count == 0) return -1;
    return BoardModel::columnOf(candidates[randomBelow(count)]);
}

void GravityRefill::releaseRedMonster(int cell) {
    if (!BoardModel::isCell(cell)) return;
    CellRecord& rec = model_.cell(cell);
    if (rec.state != 1 || !isRedMonster(rec.kind) || rec.layer != 2) return;
    Node* monster = host_.stage().getChildByTag(cell);
    rec.state = 0;
    rec.sprite = nullptr;
    rec.kind = 0;
    if (monster) model_.items().erase(monster);
    int t = -1;
    for (int i = 0;
         i + 1 < model_.targetIntCount() && i + 1 < static_cast<int>(model_.targetList().size());
         i += 2) {
        if (isRedMonster(model_.targetList()[i])) {
            t = i / 2;
            break;
        }
    }
    if (!monster) return;
    if (t < 0) {
        // Off the cell's tag at once, so that what falls in next is the cell's item.
        monster->setTag(tag(BoardTag::Detached));
        monster->runAction(Sequence::create(
            Spawn::create(FadeTo::create(1.0f, 140), MoveBy::create(1.0f, {0, -30})),
            RemoveSelf::create()));
        return;
    }
    auto leaving = BoardEffects::createArmature("RedMonsterAnimation");
    leaving->setPosition(
        Vec2{static_cast<float>(model_.cell(cell).x), static_cast<float>(model_.cell(cell).y)});
    host_.stage().addChild(leaving, 3);
    BoardEffects::play(leaving, 1);
    monster->removeFromParent(true);
    targets_.flyCreatureToTarget(leaving, cell, t);
}

void GravityRefill::checkPossibleMoves(float) {
    if (!model_.boardSettled() || model_.levelWon() || host_.fingerDown()) return;
    if (model_.findPossibleChain(nullptr)) {
        fruitlessReorders_ = 0;
        return;
    }
    int fruits = 0;
    for (const CellRecord& rec : model_.cells())
        if (rec.state == 1 && isFruit(rec.kind)) ++fruits;
    constexpr int kMostFruitlessReorders = 3;
    if (fruits > 7 && fruitlessReorders_ < kMostFruitlessReorders) {
        ++fruitlessReorders_;
        reorderBoard();
        host_.stage().unschedule("Switch_Check_Blank");
        return;
    }
    // Too few fruits to re-deal, or deal after deal without a chain (spreading
    // cubes over the top row keep the holes below from refilling): without
    // this the board waited for a move that can never come, moves still left.
    if (!model_.gameOver() && model_.movesLeft() > 0) {
        host_.releaseFinger();
        boosters_.setBarEnabled(false);
        model_.setGameOver(true);
        levelFlow_.showOutOfMoves();
    }
}

void GravityRefill::reorderBoard() {
    MusicPlayManager::instance()->playSoundEffect("Music/Reorder.mp3");
    const std::string caption = host_.userLanguage() >= 1 && host_.userLanguage() <= 9
                                    ? formatName("L%d_ReOrderFruitsTxt.png", host_.userLanguage())
                                    : std::string("ReOrderFruitsTxt.png");
    auto text = Sprite::create(caption);
    text->setPosition(240, 550);
    text->setOpacity(100);
    host_.stage().addChild(text, 2, tag(BoardTag::Caption));
    text->runAction(FadeTo::create(0.3f, 255));
    auto spinner = Sprite::create("ReOrderFruits.png");
    spinner->setPosition(240, 400);
    spinner->setOpacity(100);
    host_.stage().addChild(spinner, 2, tag(BoardTag::Spinner));
    spinner->runAction(RepeatForever::create(RotateBy::create(1.0f, -360)));
    spinner->runAction(FadeTo::create(0.3f, 255));

    for (int cell = 0; cell < BoardModel::kCellCount; ++cell) {
        Node* sprite = model_.cell(cell).sprite;
        const int kind = model_.cell(cell).kind;
        if (model_.cell(cell).state != 1 || !sprite || !isFruit(kind)) continue;
        if (Obstacles::isBee(sprite) || sprite->getActionByTag(tag(ActionTag::Swallow))) continue;
        sprite->runAction(Sequence::create(MoveTo::create(0.3f, {240, 400}),
                                           CallFunc::create([this](Node* n) { redealFruit(n); })));
    }
    host_.stage().scheduleOnce([this](float) { endReorder(); }, 2.0f, "Switch_Over_Fly");
}

void GravityRefill::redealFruit(Node* fruit) {
    if (!fruit) return;
    const int cell = fruit->getTag();
    if (!BoardModel::isCell(cell)) return;
    const bool cover = fruit->getChildByTag(tag(ItemTag::Cover)) != nullptr;
    const bool lock = fruit->getChildByTag(tag(ItemTag::Lock)) != nullptr;
    const bool bomb = fruit->getChildByTag(tag(ItemTag::BombNumber)) != nullptr;
    const Vec2 at = fruit->getPosition();
    RefPtr<Node> keep(fruit);
    model_.items().erase(fruit);
    fruit->removeFromParent(true);

    int dealt = 0;
    for (int k : model_.levelKinds())
        if (k > 0) ++dealt;
    // A board that deals no kind keeps what the fruit was.
    const int kind = dealt > 0 ? model_.levelKinds()[randomBelow(dealt)] : model_.cell(cell).kind;
    const int countdown = model_.bombCountdown(cell);
    const bool bombLook = bomb && countdown >= 1 && countdown <= 20;
    auto fresh = Sprite::createWithSpriteFrameName(
        formatName(bombLook ? "Bomb%d.png" : "Fruit%d.png", kind));
    fresh->setPosition(at);
    host_.stage().addChild(fresh, -1, cell);
    if (cover) centredChild(fresh, "WaiPiece.png", 1, tag(ItemTag::Cover), false);
    if (lock) centredChild(fresh, "Lock.png", 1, tag(ItemTag::Lock), false);
    if (bomb) addBombLook(fresh, countdown, 1);
    model_.cell(cell).state = 1;
    model_.cell(cell).sprite = fresh;
    model_.cell(cell).kind = kind;
    model_.items()[fresh] =
        FruitData{kind, (kind - 1) % 3 + 1, model_.cell(cell).x, model_.cell(cell).y};
}

void GravityRefill::endReorder() {
    if (Node* spinner = host_.stage().getChildByTag(tag(BoardTag::Spinner)))
        spinner->runAction(Sequence::create(FadeTo::create(0.3f, 100), RemoveSelf::create()));
    if (Node* caption = host_.stage().getChildByTag(tag(BoardTag::Caption)))
        caption->runAction(Sequence::create(FadeTo::create(0.5f, 100), RemoveSelf::create()));
    for (int cell = 0; cell < BoardModel::kCellCount; ++cell) {
        Node* sprite = model_.cell(cell).sprite;
        if (model_.cell(cell).state != 1 || !sprite || isMonster(model_.cell(cell).kind)) continue;
        // A fruit still falling into its cell gets there on its own; moves add
        // up, so a fly-back over the fall would carry it past its cell.
        if (sprite->getActionByTag(tag(ActionTag::Fall))) continue;
        // Tagged as a fall: a fall that starts later replaces it rather than
        // adding to it, and the refill waits for it as for a fall.
        auto flyBack = MoveTo::create(0.3f, Vec2{static_cast<float>(model_.cell(cell).x),
                                                 static_cast<float>(model_.cell(cell).y)});
        flyBack->setTag(tag(ActionTag::Fall));
        sprite->runAction(flyBack);
    }
    host_.stage().schedule([this](float dt) { checkPossibleMoves(dt); }, 3.0f,
                           "Switch_Check_Blank");
}
