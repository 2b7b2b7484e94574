// The map's pages: level positions, page decoration, the group title,
// arrows and dots, and building the page scrolled to with its level buttons.
#include "meta/LevelChooseLayer.h"

#include "engine/actions/Actions.h"
#include "engine/platform/TextList.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/PageView.h"
#include "meta/LevelChooseLayerShared.h"

#include <algorithm>
#include <cmath>

using namespace grove;
using namespace level_map;

std::vector<int> LevelChooseLayer::pagePositions(int page) const {
    std::vector<int> values;
    if (page >= 0 && page < static_cast<int>(positionList_.size()))
        grove::TextList::appendIntegers(positionList_[page], values);
    return values;
}

int LevelChooseLayer::levelsBefore(int page) const {
    int before = 0;
    for (int i = 0; i < page && i < kPageCount; ++i)
        before += pageLevelNum_[i];
    return before;
}

int LevelChooseLayer::getPageLevelNum(int page) const {
    return page >= 0 && page < kPageCount ? pageLevelNum_[page] : 0;
}

int LevelChooseLayer::getCurrentPage() const {
    return pageView_ ? pageView_->getCurPageIndex() : 0;
}

void LevelChooseLayer::addPageDecoration(Widget* page, int pageIndex, float routeX) {
    auto board = Sprite::create(formatted("level_mode%d_Board.png", kMode));
    board->setPosition(240, 397);
    page->addChild(board.get());
    auto route = Sprite::create("level_mode" + std::to_string(kMode) + "_Route" +
                                std::to_string(pageIndex + 1) + ".png");
    route->setPosition(routeX, 400);
    page->addChild(route.get());
    auto stage = Sprite::create("StageNo.png");
    stage->setPosition(240, 655);
    page->addChild(stage.get());
    auto number = Label::createWithBMFont("Select_Font_StageNo.fnt", std::to_string(pageIndex + 1));
    addAtCentre(stage.get(), number.get(), {50, 0});
}

// --- groups -------------------------------------------------------------------

void LevelChooseLayer::addGroupDots(int group) {
    if (group < 0 || group >= kGroupCount) return;
    for (int i = 0; i < groupPages_[group]; ++i) {
        auto dot = Sprite::create("level_ChooseDot1.png");
        dot->setPosition(160 + 35.0f * i, 100);
        dot->setScale(0.7f);
        addChild(dot.get(), 1, tag(Tag::Dot) + i);
    }
}

void LevelChooseLayer::highlightDot(int group, int page) {
    removeChildByTag(tag(Tag::DotHighlight));
    const int i = page - kPagesPerGroup * group;
    auto highlight = Sprite::create("level_ChooseDot2.png");
    highlight->setPosition(160 + 35.0f * i, 100);
    highlight->setScale(0.7f);
    addChild(highlight.get(), 1, tag(Tag::DotHighlight));
}

void LevelChooseLayer::showArrows(int group) {
    leftArrow_->setVisible(group != 0);
    rightArrow_->setVisible(group != kGroupCount - 1);
}

void LevelChooseLayer::checkGroupChange(int group, int page) {
    if (group != currentGroup_ && group >= 0 && group < kGroupCount) {
        for (int i = 0; i < groupPages_[currentGroup_]; ++i)
            removeChildByTag(tag(Tag::Dot) + i);
        currentGroup_ = group;
        const Vec2 at = title_->getPosition();
        title_->removeFromParent();
        auto title = Sprite::create(formatted("SceneTitle%d.png", group));
        title->setPosition(at);
        addChild(title.get(), 1);
        title_ = title.get();
        showArrows(group);
        addGroupDots(group);
    }
    highlightDot(currentGroup_, page);
}

// --- pages --------------------------------------------------------------------

void LevelChooseLayer::pageViewEvent(PageView* sender, PageViewEventType) {
    const int page = sender->getCurPageIndex();
    if (page == lastPage_) return;
    buildPage(page);
}

void LevelChooseLayer::buildPage(int page) {
    if (page < 0 || page >= kPageCount) return;
    audio()->playSoundEffect(kSlideSound);
    if (Widget* previous = pageView_->getPage(lastPage_)) {
        previous->removeAllChildren();
        addPageDecoration(previous, lastPage_, 241);
    }
    Widget* container = pageView_->getPage(page);
    guideLevel_ = -1;

    const std::vector<int> positions = pagePositions(page);
    if (pageLevelNum_[page] == 0 && positions.size() >= 2) {
        pageLevelNum_[page] = static_cast<int>(positions.size() / 2);
        record()->setPageNum(page, pageLevelNum_[page]);
    }
    const int before = levelsBefore(page);
    highUnlocked_ = unlocked_ - before;
    // A cached count below the file's positions shows fewer levels; above
    // them, only the positions there are.
    const int shown = std::min<int>(pageLevelNum_[page], static_cast<int>(positions.size() / 2));

    for (int k = 0; k < shown; ++k) {
        const int index = before + k;
        if (index >= kMaxLevels) break;
        const Vec2 at(static_cast<float>(positions[2 * k]),
                      static_cast<float>(positions[2 * k + 1]));
        const bool unlocked = page < highPage_ || (page == highPage_ && k < highUnlocked_);
        RefPtr<Node> level;
        if (unlocked) {
            const bool purple = page >= 10 && page <= 14;
            const char* normal =
                purple ? "OG_Level_LevelPurple_1.png" : "OG_Level_LevelUnlock_1.png";
            const char* pressed =
                purple ? "OG_Level_LevelPurple_2.png" : "OG_Level_LevelUnlock_2.png";
            auto button = Button::create(normal, pressed, normal);
            button->setActionTag(index);
            button->setTag(index);
            button->addTouchEventListener(
                [this](Widget* sender, TouchEventType type) { chooseCallback(sender, type); });
            level = button;
            if (index + 1 == unlocked_) {
                auto light = Sprite::create("light1.png");
                light->runAction(RepeatForever::create(Sequence::create(
                    Spawn::create(ScaleTo::create(1.2f, 1.5f), FadeTo::create(1.2f, 40)),
                    Spawn::create(ScaleTo::create(1.2f, 1.0f), FadeTo::create(1.2f, 255)))));
                addAtCentre(level.get(), light.get(), {0, 0}, 1, tag(Tag::Light));
            }
            const int stars = storedStars(index);
            if (stars > 0) {
                auto star = Sprite::create(formatted("level_scene_Star%d.png", stars));
                addAtCentre(level.get(), star.get(), {0, -16}, 3, tag(Tag::Star));
            }
        } else {
            level = Sprite::create("OG_Level_LevelLock.png");
            level->setName("locked");
            level->setTag(index);
        }
        auto number = Label::createWithBMFont(kNumberFont, std::to_string(index + 1));
        number->setScale(0.9f);
        addAtCentre(level.get(), number.get(), {0, 8}, 2, tag(Tag::Number));
        level->setPosition(at);
        level->setScale(0);
        level->runAction(ScaleTo::create(0.4f, 1.0f));
        container->addChild(level.get(), 1);

        if (k == highUnlocked_ - 1) {
            auto guide = Sprite::create("level_scene_LevelGuide.png");
            guide->setPosition(at.x, at.y + 50);
            guide->setScale(0);
            guide->runAction(ScaleTo::create(0.6f, 1.0f));
            guide->runAction(RepeatForever::create(
                Sequence::create(MoveBy::create(1.1f, {0, 10}), MoveBy::create(1.1f, {0, -10}))));
            container->addChild(guide.get(), 2);
            guideLevel_ = index;
        }
    }

    checkGroupChange(page / kPagesPerGroup, page);
    lastPage_ = page;
}

std::vector<LevelChooseLayer::LevelSlot> LevelChooseLayer::builtLevels() const {
    std::vector<LevelSlot> slots;
    Widget* page = pageView_ ? pageView_->getPage(lastPage_) : nullptr;
    if (!page) return slots;
    for (const auto& child : page->getChildren()) {
        if (!isLevelNode(child.get())) continue;
        LevelSlot slot;
        slot.index = child->getTag();
        slot.unlocked = dynamic_cast<const Button*>(child.get()) != nullptr;
        slot.stars = slot.unlocked ? storedStars(slot.index) : 0;
        slot.light = child->getChildByTag(tag(Tag::Light)) != nullptr;
        slot.x = child->getPositionX();
        slot.y = child->getPositionY();
        slots.push_back(slot);
    }
    return slots;
}

bool LevelChooseLayer::isLeftArrowShown() const {
    return leftArrow_ && leftArrow_->isVisible();
}

bool LevelChooseLayer::isRightArrowShown() const {
    return rightArrow_ && rightArrow_->isVisible();
}

int LevelChooseLayer::dotCount() const {
    int n = 0;
    for (int i = 0; i < kPagesPerGroup * 2; ++i)
        if (getChildByTag(tag(Tag::Dot) + i)) ++n;
    return n;
}

int LevelChooseLayer::highlightedDotPage() const {
    Node* highlight = getChildByTag(tag(Tag::DotHighlight));
    if (!highlight) return -1;
    const int i = static_cast<int>(std::lround((highlight->getPositionX() - 160) / 35));
    return currentGroup_ * kPagesPerGroup + i;
}
