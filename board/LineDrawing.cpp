// Line drawing: the touch handlers, the 0.02 s sampler, the chain rules and
// the segments between chain fruits.

#include "board/LineDrawing.h"
#include "board/BoardGeometry.h"
#include "board/BoardModel.h"
#include "board/Boosters.h"
#include "board/ChainRules.h"
#include "board/Obstacles.h"
#include "board/Specials.h"
#include "common/BoardTags.h"
#include "common/ItemKind.h"
#include "engine/actions/Actions.h"
#include "engine/actions/ReducedMotion.h"
#include "engine/core/Layer.h"
#include "engine/render/Sprite.h"
#include "services/MusicPlayManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace grove;

namespace {

// Integer distance below which the finger hits an item.
constexpr int kFingerReach = 30;

// The red circle's dashed ring turns for ever; in calm mode it stays still, as
// its red dashes sweeping by would strobe.
void spin(Node* ring, float durationSec, float degrees) {
    if (ReducedMotion::isOn()) return;
    ring->runAction(RepeatForever::create(RotateBy::create(durationSec, degrees)));
}

// Row and column as truncating division gives them, so -1 reads as row 0,
// column -1.
int rowOfEntry(int cell) {
    return cell / 8;
}
int columnOfEntry(int cell) {
    return cell % 8;
}

// To empty a list: its first entry and up to three after it become -1.
template <size_t N> void emptyList(std::array<int, N>& list) {
    for (size_t i = 0; i < 4 && i < N; ++i)
        list[i] = -1;
}
// To cut a list back: entry 1 and up to three after it become -1.
template <size_t N> void cutListBack(std::array<int, N>& list) {
    for (size_t i = 1; i < 5 && i < N; ++i)
        list[i] = -1;
}

} // namespace

LineDrawing::LineDrawing(BoardModel& model, Boosters& boosters, Specials& specials, Host& host)
    : model_(model), boosters_(boosters), specials_(specials), host_(host) {}

Node* LineDrawing::itemOf(int cell) const {
    return host_.stage().getChildByTag(cell);
}

void LineDrawing::removeRedCircle() {
    if (redCircle_) redCircle_->removeFromParent(true);
    if (redSpinner_) redSpinner_->removeFromParent(true);
    redCircle_ = redSpinner_ = nullptr;
}

void LineDrawing::sampleFinger(float) {
    Vec2 hit;
    int reach = kFingerReach;
    const bool blade = specials_.cutter() != nullptr;
    if (blade) {
        hit = specials_.cutter()->getPosition();
        touchPoint_ = hit;
        reach = static_cast<int>(specials_.cutter()->getScale() * 90 + 10);
    } else {
        if (touchPoint_.x == 0 && touchPoint_.y == 0) {
            touchPoint_.x = -1;
            return;
        }
        hit = touchPoint_;
    }

    // The map is keyed by address; walked in the order the items were made,
    // the item taken when several are in reach is the same in every process,
    // so a seed and a script always play the same game.
    std::vector<FruitMap::iterator> walk;
    walk.reserve(model_.items().size());
    for (auto it = model_.items().begin(); it != model_.items().end(); ++it)
        walk.push_back(it);
    std::sort(walk.begin(), walk.end(), [](FruitMap::iterator a, FruitMap::iterator b) {
        return a->first->creationOrder() < b->first->creationOrder();
    });
    for (FruitMap::iterator it : walk) {
        Node* item = it->first.get();
        const int kind = it->second.kind;
        if (isMonster(kind) && !boosters_.shadeShown()) continue;
        if (item->getParent() != &host_.stage()) continue; // already off the board
        const int d = static_cast<int>(wholePointDistance(hit, item->getPosition()));
        if (d >= reach) continue;

        const int cell = item->getTag();
        if (!blade) {
            if (cell == model_.lastHitCell()) return;
            model_.setLastHitCell(cell);
        }
        if (model_.chainKind() > 0 && model_.chainKind() != kind) return;
        // A finger tip holds every chain but the one on its first cell.
        if (model_.chainKind() == 0 && !host_.tipAllowsChainAt(model_.lastHitCell())) return;
        if (!blade) {
            if (boosters_.armed() == 0) {
                model_.setChainKind(kind);
                addToChain(cell);
            } else {
                boosters_.useArmed(item);
            }
            return;
        }
        if (!isMonster(kind) &&
            !host_.stage().getChildByTag(boardTag(BoardTag::BreakEffectBase, cell))) {
            RefPtr<Node> keep(item);
            const Vec2 pos = item->getPosition();
            if (item->getChildByTag(tag(ItemTag::HorizontalMark)))
                specials_.fireLineBlast(pos, cell, 0);
            if (item->getChildByTag(tag(ItemTag::VerticalMark)))
                specials_.fireLineBlast(pos, cell, 1);
            host_.burstItem(item);
            return;
        }
    }
}

bool LineDrawing::addToChain(int cell) {
    if (!ChainRules::isChainKind(model_.chainKind())) return false;
    int i = 0;
    for (; i < BoardModel::kCellCount; ++i) {
        if (model_.chainAt(i) < 0) break;
        if (model_.chainAt(i) == cell) break;
    }
    if (i >= BoardModel::kCellCount) return false;

    if (model_.chainAt(i) == cell) {
        // Cutting back to entry i.
        if (i <= 7) {
            if (redCircle_) redCircle_->removeFromParent(true);
            if (redSpinner_) redSpinner_->removeFromParent(true);
            redCircle_ = redSpinner_ = nullptr;
        } else if (redCircle_) {
            const float scale = i == 8 ? 0.8f : i == 9 ? 1.0f : i == 10 ? 1.2f : 1.4f;
            redCircle_->runAction(ScaleTo::create(0.2f, scale));
        }
        Node* kept = itemOf(model_.chainAt(i));
        if (redCircle_ && kept) {
            if (!redSpinner_) {
                auto spinner = Sprite::createWithSpriteFrameName("Red_Rotate.png");
                spinner->setPosition(kept->getPosition());
                spinner->setScale(0.4f);
                host_.stage().addChild(spinner, -3);
                spin(spinner.get(), 1.0f, 180);
                redSpinner_ = spinner;
            } else {
                redSpinner_->setPosition(kept->getPosition());
            }
            redCircle_->setPosition(kept->getPosition());
        }
        for (int j = i + 1; j < BoardModel::kCellCount && model_.chainAt(j) >= 0; ++j) {
            if (Node* fruit = itemOf(model_.chainAt(j))) undoChainFruit(fruit);
            host_.stage().removeChildByTag(boardTag(BoardTag::SegmentBase, j));
            model_.chainAt(j) = -1;
            model_.setChainCount(model_.chainCount() - 1);
        }
        const int at = model_.chainAt(i);
        switch (model_.lineState()) {
        case 2:
            model_.horizontalLines()[0] = model_.verticalLines()[0] = at;
            cutListBack(model_.horizontalLines());
            cutListBack(model_.verticalLines());
            break;
        case 1: {
            const int replaced = model_.verticalLines()[0];
            model_.verticalLines()[0] = at;
            if (columnOfEntry(at) != columnOfEntry(replaced)) {
                emptyList(model_.horizontalLines());
                cutListBack(model_.verticalLines());
            }
            break;
        }
        case 0: {
            const int replaced = model_.horizontalLines()[0];
            model_.horizontalLines()[0] = at;
            if (rowOfEntry(at) != rowOfEntry(replaced)) {
                cutListBack(model_.horizontalLines());
                emptyList(model_.verticalLines());
            }
            break;
        }
        default:
            emptyList(model_.horizontalLines());
            emptyList(model_.verticalLines());
            break;
        }
        return false;
    }

    if (i > 0) {
        const int last = model_.chainAt(i - 1);
        if (!ChainRules::touches(last, cell)) return false;
    }
    model_.setChainCount(model_.chainCount() + 1);
    model_.chainAt(i) = cell;
    Node* fruit = itemOf(cell);
    if (!fruit) return false;

    if (!fruit->getChildByTag(tag(ItemTag::Highlight))) {
        const Vec2 pos = fruit->getPosition();
        auto flash = Sprite::createWithSpriteFrameName("Select_Light.png");
        flash->setPosition(pos);
        flash->setScale(0.5f);
        host_.stage().addChild(flash, 2);
        if (ReducedMotion::isOn()) {
            // A soft glow rising and fading, so a long chain never strobes.
            flash->setOpacity(0);
            flash->runAction(
                Sequence::create(Spawn::create(Sequence::create(FadeTo::create(0.15f, 110),
                                                                FadeTo::create(0.25f, 0)),
                                               ScaleTo::create(0.4f, 1.1f)),
                                 RemoveSelf::create()));
        } else {
            flash->setOpacity(255);
            flash->runAction(
                Sequence::create(ScaleTo::create(0.2f, 1.1f), CallFunc::create([](Node* n) {
                                     if (n) n->removeFromParent(true);
                                 })));
        }

        if (!fruit->getActionByTag(tag(ActionTag::Wobble))) {
            auto wobble = RepeatForever::create(Sequence::create(
                ScaleTo::create(0.5f, 1.1f, 1.0f), ScaleTo::create(0.5f, 1.0f, 1.0f),
                ScaleTo::create(0.5f, 1.0f, 1.1f), ScaleTo::create(0.5f, 1.0f, 1.0f)));
            wobble->setTag(tag(ActionTag::Wobble));
            fruit->runAction(wobble);
        }

        if (i == 8) {
            if (!redCircle_ && host_.currentLevel() > 1) {
                auto circle = Sprite::createWithSpriteFrameName("Red_Circle.png");
                circle->setScale(0);
                host_.stage().addChild(circle, -3);
                circle->runAction(ScaleTo::create(0.2f, 0.8f));
                redCircle_ = circle;
            }
        } else if (i >= 9 && i <= 11 && redCircle_) {
            redCircle_->runAction(ScaleTo::create(0.2f, i == 9 ? 1.0f : i == 10 ? 1.2f : 1.4f));
        }
        if (redCircle_) {
            if (!redSpinner_) {
                auto spinner = Sprite::createWithSpriteFrameName("Red_Rotate.png");
                spinner->setPosition(pos);
                spinner->setScale(0.4f);
                host_.stage().addChild(spinner, -2);
                spin(spinner.get(), 0.6f, -180);
                redSpinner_ = spinner;
                MusicPlayManager::instance()->playSoundEffect("Music/Red_Select.mp3");
            } else {
                redSpinner_->setPosition(pos);
            }
            redCircle_->setPosition(pos);
        }

        int step = model_.chainCount() - 1;
        if (step > 11) step %= 12;
        MusicPlayManager::instance()->playFruitLineEffect(step);

        const bool bee = Obstacles::isBee(fruit);
        const bool bomb = fruit->getChildByTag(tag(ItemTag::BombNumber)) != nullptr;
        const std::string light = bee    ? std::string("Bee_Light_Small.png")
                                  : bomb ? std::string("HLight_Bomb.png")
                                         : formatName("Light%d.png", model_.chainKind());
        Size size = fruit->getContentSize();
        auto highlight = Sprite::createWithSpriteFrameName(light);
        highlight->setPosition(size.width / 2, size.height / 2);
        fruit->addChild(highlight, 1, tag(ItemTag::Highlight));

        if (i >= 6) {
            const std::string red = bee    ? std::string("Bee_Light_Red.png")
                                    : bomb ? std::string("Red_HLight_Bomb.png")
                                           : formatName("Red_HLight%d.png", model_.chainKind());
            auto overlay = Sprite::createWithSpriteFrameName(red);
            Size hs = highlight->getContentSize();
            overlay->setPosition(hs.width / 2, hs.height / 2);
            if (i <= 8) {
                highlight->addChild(overlay, -2);
            } else {
                if (i <= 10) overlay->setOpacity(160);
                highlight->addChild(overlay, 1);
            }
        }

        if (Node* h = fruit->getChildByTag(tag(ItemTag::HorizontalMark))) {
            if (model_.lineState() < 0) {
                model_.setLineState(0);
            } else if (model_.lineState() == 0) {
                model_.setLineState(2);
                if (h->getRotation() != 90) h->runAction(RotateTo::create(0.3f, 90));
            } else if (model_.lineState() == 1) {
                model_.setLineState(2);
            }
        }
        if (Node* v = fruit->getChildByTag(tag(ItemTag::VerticalMark))) {
            if (model_.lineState() < 0) {
                model_.setLineState(1);
            } else if (model_.lineState() == 0) {
                model_.setLineState(2);
            } else if (model_.lineState() == 1) {
                model_.setLineState(2);
                if (v->getRotation() != 90) v->runAction(RotateTo::create(0.3f, 90));
            }
        }
    }

    switch (model_.lineState()) {
    case 0: {
        const int p = model_.horizontalLines()[0];
        model_.horizontalLines()[0] = cell;
        if (rowOfEntry(cell) != rowOfEntry(p)) {
            emptyList(model_.verticalLines());
            cutListBack(model_.horizontalLines());
        }
        break;
    }
    case 1: {
        const int p = model_.verticalLines()[0];
        model_.verticalLines()[0] = cell;
        if (columnOfEntry(cell) != columnOfEntry(p)) {
            emptyList(model_.horizontalLines());
            cutListBack(model_.verticalLines());
        }
        break;
    }
    case 2: {
        const int ph = model_.horizontalLines()[0], pv = model_.verticalLines()[0];
        model_.horizontalLines()[0] = model_.verticalLines()[0] = cell;
        if (columnOfEntry(cell) != columnOfEntry(pv)) cutListBack(model_.verticalLines());
        if (rowOfEntry(cell) != rowOfEntry(ph)) cutListBack(model_.horizontalLines());
        break;
    }
    default:
        break;
    }

    if (i > 0) drawSegment(model_.chainAt(i - 1), cell, i);
    return true;
}

void LineDrawing::undoChainFruit(Node* fruit) {
    fruit->stopActionByTag(tag(ActionTag::Wobble));
    fruit->runAction(ScaleTo::create(0.2f, 1.0f));
    fruit->removeChildByTag(tag(ItemTag::Highlight));
    fruit->removeChildByTag(tag(ItemTag::HorizontalLight));
    fruit->removeChildByTag(tag(ItemTag::VerticalLight));
    if (fruit->getChildByTag(tag(ItemTag::HorizontalMark))) {
        if (model_.lineState() == 2)
            model_.setLineState(1);
        else if (model_.lineState() == 0)
            model_.setLineState(-1);
    }
    if (fruit->getChildByTag(tag(ItemTag::VerticalMark))) {
        if (model_.lineState() == 2)
            model_.setLineState(0);
        else if (model_.lineState() == 1)
            model_.setLineState(-1);
    }
}

void LineDrawing::drawSegment(int from, int to, int index) {
    if (from < 0 || to < 0) return;
    Node* a = itemOf(from);
    Node* b = itemOf(to);
    if (!a || !b) return;
    const int ax = static_cast<int>(a->getPositionX()), ay = static_cast<int>(a->getPositionY());
    const int bx = static_cast<int>(b->getPositionX()), by = static_cast<int>(b->getPositionY());
    const int hx = (bx - ax) / 2, hy = (by - ay) / 2;
    int picture;
    Vec2 at;
    if (hx == 0) {
        picture = 1;
        at = {static_cast<float>(ax), static_cast<float>(ay + hy)};
    } else if (hy == 0) {
        picture = 2;
        at = {static_cast<float>(ax + hx), static_cast<float>(ay)};
    } else {
        const int slope = hy / hx;
        if (slope == 0) return;
        picture = slope > 0 ? 3 : 4;
        at = {static_cast<float>(ax + hx), static_cast<float>(ay + hy)};
    }
    auto segment = Sprite::createWithSpriteFrameName(
        formatName(index <= 9 ? "OG_Line_%d.png" : "OG_Red_Line_%d.png", picture));
    segment->setPosition(at);
    host_.stage().addChild(segment, -3, boardTag(BoardTag::SegmentBase, index));
}
