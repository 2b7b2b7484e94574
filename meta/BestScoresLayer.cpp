#include "meta/BestScoresLayer.h"

#include "common/FontNames.h"
#include "common/PictureNames.h"
#include "common/SoundNames.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "record/GlobalData.h"
#include "services/LocalisedPicture.h"
#include "services/MusicPlayManager.h"

#include <algorithm>
#include <string>

using namespace grove;

namespace {
constexpr int kDialogZ = 20;
constexpr Vec2 kBoardPlace{240, 410};
constexpr Vec2 kBoardAbove{240, 1200};
// Board coordinates (440 x 660, origin bottom left): the columns under the
// picture's headings, the first row's centre and the rows' spacing.
constexpr float kLevelX = 95, kStarsX = 215, kScoreX = 340;
constexpr float kFirstRowY = 510, kRowStep = 42;
constexpr float kArrowsY = 62, kLeftX = 110, kRightX = 330;
} // namespace

RefPtr<BestScoresLayer> BestScoresLayer::create() {
    return makeRef<BestScoresLayer>();
}

void BestScoresLayer::openOnRunningScene() {
    Director* director = Director::getInstance();
    Scene* scene = director ? director->getRunningScene() : nullptr;
    if (!scene) return;
    create()->openIn(scene, kDialogZ);
}

BestScoresLayer::BestScoresLayer() : DialogLayer("BestScoresLayer") {
    levels_ = std::clamp(GlobalData::instance()->getUnlockedLevels(), 1, GlobalData::kMaxLevels);
    addBackdrop();
    auto board = Sprite::create(LocalisedPicture::name("BestScores_Board.png"));
    const Size size = board->getContentSize();
    addChild(board.get(), 1);
    board_ = board.get();
    dropIn(board_, kBoardAbove, {kBoardPlace.x, kBoardPlace.y - 10}, kBoardPlace, 0.25f, 0.1f);
    setSlideOut(board_, kBoardAbove, 0.3f);

    auto rows = Node::create();
    board_->addChild(rows.get(), 1);
    rowsNode_ = rows.get();

    auto closeButton =
        MenuItemImage::create(pictures::kCloseButton, pictures::kCloseButtonPressed, [this](Node*) {
            MusicPlayManager::instance()->playSoundEffect(sounds::kButton);
            this->close(0);
        });
    closeButton->setPosition(size.width - 28, size.height - 62);
    auto left = MenuItemImage::create("SceneTitle_LeftBtn.png", "SceneTitle_LeftBtn.png",
                                      [this](Node*) { turnPage(-1); });
    left->setPosition(kLeftX, kArrowsY);
    auto right = MenuItemImage::create("SceneTitle_RightBtn.png", "SceneTitle_RightBtn.png",
                                       [this](Node*) { turnPage(1); });
    right->setPosition(kRightX, kArrowsY);
    left_ = left.get();
    right_ = right.get();
    auto menu = Menu::create({closeButton.get(), left.get(), right.get()});
    menu->setPosition(0, 0);
    board_->addChild(menu.get(), 2);

    MusicPlayManager::instance()->playSoundEffect(sounds::kSlide);
    showPage((levels_ - 1) / kRowsPerPage);
}

int BestScoresLayer::getPageCount() const {
    return (levels_ + kRowsPerPage - 1) / kRowsPerPage;
}

void BestScoresLayer::turnPage(int delta) {
    if (isClosing()) return;
    MusicPlayManager::instance()->playSoundEffect(sounds::kButton);
    showPage(page_ + delta);
}

void BestScoresLayer::showPage(int page) {
    page_ = std::clamp(page, 0, getPageCount() - 1);
    rowsNode_->removeAllChildren(true);
    rows_.clear();
    SettingsStore* store = SettingsStore::getInstance();
    const int first = page_ * kRowsPerPage;
    const int last = std::min(levels_, first + kRowsPerPage);
    for (int index = first; index < last; ++index) {
        Row row;
        row.level = index + 1;
        row.stars = std::clamp(store->getInteger(GlobalData::levelStarKey(index), 0), 0, 3);
        row.score = std::max(0, store->getInteger(GlobalData::levelScoreKey(index), 0));
        rows_.push_back(row);

        const float y = kFirstRowY - kRowStep * static_cast<float>(index - first);
        auto number = Label::createWithBMFont(fonts::kPurse, std::to_string(row.level));
        number->setPosition(kLevelX, y);
        rowsNode_->addChild(number.get());
        if (row.stars > 0) {
            auto stars = Sprite::create("level_scene_Star" + std::to_string(row.stars) + ".png");
            stars->setPosition(kStarsX, y);
            rowsNode_->addChild(stars.get());
        }
        // A level not won yet has no best score.
        auto score = Label::createWithBMFont(
            fonts::kPurse, row.score > 0 ? std::to_string(row.score) : std::string("-"));
        score->setPosition(kScoreX, y);
        rowsNode_->addChild(score.get());
    }
    auto pageLabel = Label::createWithBMFont(fonts::kPurse, std::to_string(page_ + 1) + "/" +
                                                                std::to_string(getPageCount()));
    pageLabel->setPosition((kLeftX + kRightX) / 2, kArrowsY);
    rowsNode_->addChild(pageLabel.get());
    left_->setVisible(page_ > 0);
    right_->setVisible(page_ + 1 < getPageCount());
}
