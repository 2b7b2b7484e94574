#include "meta/LevelChooseLayer.h"

#include "common/BoosterRewardFlight.h"
#include "common/CoinFlight.h"
#include "common/FontNames.h"
#include "common/LevelRefusedNotice.h"
#include "common/MapToolPanel.h"
#include "common/PictureNames.h"
#include "common/RewardFlow.h"
#include "common/ShopBuyLayer.h"
#include "common/SoundNames.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Content.h"
#include "engine/platform/Plist.h"
#include "engine/platform/PlistCache.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/TextList.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/DialogLayer.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Panel.h"
#include "meta/GiftSpecialOfferLayer.h"
#include "meta/LuckyWheelLayer.h"
#include "meta/WatchCoinLayer.h"
#include "record/GlobalData.h"
#include "services/MusicPlayManager.h"
#include "services/OrchardGlow_NewSdk.h"
#include "services/SceneFlow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace grove;

namespace {
// What the special offer gives.
constexpr int kSuperDealCoins = 1300;
constexpr int kSuperDealBoosters = 3;
constexpr const char* kSlideSound = "Music/levelSlide.mp3";
constexpr const char* kMapMusic = "Music/MainBGM.mp3";
constexpr const char* kPositionFile = "Mode1_Level.plist";
constexpr const char* kNumberFont = "Select_Font_LevelBtnNum.fnt";
// Children of a level button / locked picture.
// The booster panel's place on the map while shown.
constexpr int kToolPanelZ = 2;
// Dialogs opened by the map's buttons and timers, and the reward doubling.
constexpr int kDialogZ = 4;
constexpr int kDoublingZ = 2;

MusicPlayManager* audio() {
    return MusicPlayManager::instance();
}
GlobalData* record() {
    return GlobalData::instance();
}

std::string formatted(const char* pattern, int n) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

// Stars of a level, read straight from the store as the map always has.
int storedStars(int level) {
    SettingsStore* store = SettingsStore::getInstance();
    return store ? store->getInteger(GlobalData::levelStarKey(level), 0) : 0;
}

// Places child on parent relative to parent's centre.
void addAtCentre(Node* parent, Node* child, Vec2 offset, int z = 0, int tag = -1) {
    const Size s = parent->getContentSize();
    child->setPosition(s.width / 2 + offset.x, s.height / 2 + offset.y);
    parent->addChild(child, z, tag);
}

// Level buttons carry their index in the action tag; locked pictures in the tag.
bool isLevelNode(const Node* n) {
    return dynamic_cast<const Button*>(n) || n->getName() == "locked";
}
} // namespace

std::string LevelChooseLayer::positionFilePath_;

void LevelChooseLayer::setPositionFilePath(std::string path) {
    positionFilePath_ = std::move(path);
}

RefPtr<Scene> LevelChooseLayer::scene() {
    auto scene = Scene::create();
    RefPtr<LevelChooseLayer> layer(new LevelChooseLayer());
    if (layer->init()) scene->addChild(layer.get(), -1, tag(Tag::Scene));
    return scene;
}

LevelChooseLayer* LevelChooseLayer::running() {
    Director* director = Director::getInstance();
    Scene* scene = director ? director->getRunningScene() : nullptr;
    return scene ? dynamic_cast<LevelChooseLayer*>(scene->getChildByTag(tag(Tag::Scene))) : nullptr;
}

bool LevelChooseLayer::init() {
    setName("LevelChooseLayer");
    const Size visible = Director::getInstance()->getVisibleSize();
    GlobalData* gd = record();

    // 1. Background.
    auto background = Sprite::create(formatted("play_bg%d.png", 2));
    background->setPosition(visible.width / 2, visible.height / 2);
    addChild(background.get(), 0);

    // 2-3. Unlocked count, the level to open on, page counts, high and start page.
    unlocked_ = gd->GetLevelOfCurrent();
    chosen_ = gd->GetCurrentLevel();
    if (chosen_ == 0) chosen_ = unlocked_;
    readPositions();
    int sum = 0;
    bool highFound = false, startFound = false;
    for (int page = 0; page < kPageCount; ++page) {
        int count = gd->getPageNum(page);
        if (count == 0) {
            count = static_cast<int>(pagePositions(page).size() / 2);
            if (count > 0) gd->setPageNum(page, count);
        }
        pageLevelNum_[page] = count;
        if (highFound) continue;
        sum += count;
        if (unlocked_ <= sum) {
            highPage_ = page;
            highFound = true;
        }
        if (chosen_ < sum && !startFound) {
            startPage_ = page;
            startFound = true;
        }
    }
    // With no level chosen, C = U names the first locked level, which lies on
    // the page after the high page when the newest level ends a page; the
    // count stops at the high page, so open there rather than on page 0.
    if (!startFound) startPage_ = highFound ? highPage_ : 0;
    if (!highFound) highPage_ = startPage_;

    // 4. The group holding the start page.
    currentGroup_ = 0;
    for (int g = 0, pages = 0; g < kGroupCount; ++g) {
        pages += groupPages_[g];
        if (pages > startPage_) {
            currentGroup_ = g;
            break;
        }
    }

    // 5. Pages with their decoration; buttons come when a page is turned to.
    auto pageView = PageView::create(visible);
    pageView->setPosition(0, 0);
    pageView->setTouchEnabled(true);
    for (int page = 0; page < kPageCount; ++page) {
        auto container = Panel::create(visible);
        container->setTag(page);
        addPageDecoration(container.get(), page, 240);
        pageView->addPage(container.get());
    }
    pageView->addEventListener(
        [this](PageView* sender, PageViewEventType type) { pageViewEvent(sender, type); });
    addChild(pageView.get(), 1);
    pageView_ = pageView.get();

    // 6. Dots of the initial group.
    addGroupDots(currentGroup_);
    highlightDot(currentGroup_, startPage_);

    // 7-9.
    addTopBar();
    addButtons();
    showArrows(currentGroup_);
    addTotals();

    // 10.
    setBackKeyEnabled(true);
    setTouchMode(TouchMode::Single);
    setTouchPriority(0);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    if (gd->GetBacakMusicFlagOfGame() && !audio()->IsPlayBackMusic())
        audio()->PlayBackMusic(kMapMusic, true);
    schedule([this](float dt) { CheckTheWatchButton(dt); }, 4.0f, "CheckTheWatchButton");
    scheduleOnce([this](float dt) { DailyRewardCheck(dt); }, 0.7f, "DailyRewardCheck");
    return true;
}

void LevelChooseLayer::readPositions() {
    std::string path = positionFilePath_;
    if (path.empty()) path = Content::resolve(kPositionFile).value_or(kPositionFile);
    const std::shared_ptr<const PlistLoad> load = PlistCache::load(path);
    if (!load->ok) {
        logWarning("level map: " + load->error + " (no level positions)");
        return;
    }
    const PlistValue* list = load->root.isDict() ? load->root.find("PositionList") : nullptr;
    if (!list || !list->isArray()) {
        logWarning("level map: " + path + ": no \"PositionList\" array (no level positions)");
        return;
    }
    const auto& pages = list->asArray();
    for (size_t i = 0; i < pages.size(); ++i) {
        if (!pages[i].isString())
            logWarning("level map: " + path + ": \"PositionList\" entry " + std::to_string(i) +
                       " is not a string (page has no levels)");
        positionList_.push_back(pages[i].isString() ? pages[i].asString() : std::string());
    }
}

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

void LevelChooseLayer::addTopBar() {
    auto bar = Sprite::create("mode_Topboard.png");
    const float barY = 800 - bar->getContentSize().height / 2;
    bar->setPosition(240, barY);
    addChild(bar.get(), 1);
    barLineY_ = static_cast<int>(barY + 8);
    auto title = Sprite::create(formatted("SceneTitle%d.png", currentGroup_));
    title->setPosition(240, 712);
    addChild(title.get(), 1);
    title_ = title.get();
}

void LevelChooseLayer::addButtons() {
    using Fn = void (LevelChooseLayer::*)(Node*);
    auto item = [this](const char* normal, const char* pressed, Fn fn, float x, float y) {
        auto button =
            MenuItemImage::create(normal, pressed, [this, fn](Node* s) { (this->*fn)(s); });
        button->setPosition(x, y);
        return button;
    };
    const float t = static_cast<float>(barLineY_);
    auto back = item("OG_Level_BackBtn_1.png", "OG_Level_BackBtn_2.png",
                     &LevelChooseLayer::ExitToMainScreen, 40, t - 4);
    const bool videoReady = OrchardGlow_NewSdk::GetVideoADStatus() == 1;
    auto bonus = item("Bonus_Btn_1.png", "Bonus_Btn_2.png", &LevelChooseLayer::GetCoinButtonCall,
                      videoReady ? kBonusShownX : kBonusHiddenX, kBonusY);
    auto left = item("SceneTitle_LeftBtn.png", "SceneTitle_LeftBtn.png",
                     &LevelChooseLayer::LeftToPage, 100, 715);
    auto right = item("SceneTitle_RightBtn.png", "SceneTitle_RightBtn.png",
                      &LevelChooseLayer::RightToPage, 380, 715);
    auto shop = item("CoinShop_Open_0.png", "CoinShop_Open_1.png",
                     &LevelChooseLayer::BuyCoinButtonCall, 340, 770);
    shop->setScale(1.1f);
    auto deal = item("SuperDeal_Btn_1.png", "SuperDeal_Btn_2.png",
                     &LevelChooseLayer::GetGiftButtonCall, 450, 770);
    giftPackOnSale_ = record()->getGiftPackShow() != 0;
    deal->setVisible(giftPackOnSale_);
    auto wheel = item("LuckyWheel_Btn_1.png", "LuckyWheel_Btn_2.png",
                      &LevelChooseLayer::GetLuckyWheelCall, 40, 705);

    auto menu = Menu::create();
    menu->setPosition(0, 0);
    for (MenuItemImage* b :
         {back.get(), bonus.get(), left.get(), right.get(), shop.get(), deal.get(), wheel.get()})
        menu->addItem(b);
    addChild(menu.get(), 2);
    bonusButton_ = bonus.get();
    leftArrow_ = left.get();
    rightArrow_ = right.get();
    superDealButton_ = deal.get();
}

void LevelChooseLayer::addTotals() {
    const float t = static_cast<float>(barLineY_);
    auto starBg = Sprite::create("level_scene_StarBg.png");
    starBg->setPosition(160, t - 5);
    addChild(starBg.get(), 1);
    const Vec2 at = starBg->getPosition();
    auto stars =
        Label::createWithBMFont(fonts::kPurse, std::to_string(record()->GetCurrentGroupStars()));
    stars->setPosition(at.x - 17, at.y);
    addChild(stars.get(), 2);
    starLabel_ = stars.get();
    auto slash = Label::createWithBMFont(fonts::kPurse, "/");
    slash->setPosition(at.x + 20, at.y);
    addChild(slash.get(), 2);
    auto most = Label::createWithBMFont(fonts::kPurse, std::to_string(kStarsShown));
    most->setPosition(at.x + 60, at.y);
    addChild(most.get(), 2);

    auto purse = Sprite::create(pictures::kPurse);
    purse->setPosition(325, t - 7);
    addChild(purse.get(), 1);
    coinNum_ = record()->getTotalCoin();
    auto coins = Label::createWithBMFont(fonts::kPurse, std::to_string(coinNum_));
    coins->setPosition(purse->getPositionX() + 10, purse->getPositionY() + 2);
    addChild(coins.get(), 2);
    coinLabel_ = coins.get();
}

void LevelChooseLayer::onEnter() {
    Layer::onEnter();
    OrchardGlow_NewSdk::GoogleHideNative();
    OrchardGlow_NewSdk::GoogleShowBanner(0);
}

void LevelChooseLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    if (pageView_) pageView_->scrollToPage(startPage_);
}

bool LevelChooseLayer::onTouchBegan(Touch& touch) {
    const Vec2 p = touch.location;
    return p.x > 20 && p.x < 460 && p.y > 130 && p.y < 720;
}

void LevelChooseLayer::onBackKey() {
    ExitToMainScreen(this);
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

void LevelChooseLayer::CheckGroupChange(int group, int page) {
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
    audio()->PlaySoundEffect(kSlideSound);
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

    CheckGroupChange(page / kPagesPerGroup, page);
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

float LevelChooseLayer::getBonusButtonX() const {
    return bonusButton_ ? bonusButton_->getPositionX() : 0;
}

int LevelChooseLayer::coinPiecesFlying() const {
    // The map's own flights only, not those of a dialog open on it.
    int flying = 0;
    for (const auto& child : getChildren())
        if (auto* flight = dynamic_cast<const CoinFlight*>(child.get()))
            flying += flight->piecesFlying();
    return flying;
}

bool LevelChooseLayer::isSuperDealShown() const {
    return superDealButton_ && superDealButton_->isVisible();
}

// --- buttons ------------------------------------------------------------------

void LevelChooseLayer::chooseCallback(Widget* sender, TouchEventType type) {
    if (type != TouchEventType::Ended) return;
    if (record()->GetBacakMusicFlagOfGame()) audio()->StopCurrentBgMusic(true);
    audio()->PlaySoundEffect(sounds::kButton);
    OrchardGlow_NewSdk::GoogleHideIcon();
    record()->setCurrentLevel(sender->getActionTag());
    // A refused level has logged why; the player stays on the map and is told.
    if (!SceneFlow::goToBoard(SceneFlow::kFadeSec)) showLevelRefused();
}

void LevelChooseLayer::showLevelRefused() {
    LevelRefusedNotice::open(this, kDialogZ, tag(Tag::Dialog));
}

void LevelChooseLayer::ExitToMainScreen(Node*) {
    audio()->PlaySoundEffect(sounds::kButton);
    OrchardGlow_NewSdk::GoogleHideIcon();
    SceneFlow::goToMainMenu(SceneFlow::kFadeLongSec);
}

void LevelChooseLayer::LeftToPage(Node*) {
    pageView_->scrollToPage(currentGroup_ * kPagesPerGroup - kPagesPerGroup);
}

void LevelChooseLayer::RightToPage(Node*) {
    pageView_->scrollToPage(currentGroup_ * kPagesPerGroup + kPagesPerGroup);
}

void LevelChooseLayer::BuyCoinButtonCall(Node*) {
    openDialog("ShopBuyLayer", 0, kDialogZ, Click::Yes);
}

void LevelChooseLayer::GetCoinButtonCall(Node*) {
    openDialog("WatchCoinLayer", 0, kDialogZ, Click::Yes);
}

void LevelChooseLayer::GetLuckyWheelCall(Node*) {
    openDialog("LuckyWheelLayer", 0, kDialogZ, Click::Yes);
}

void LevelChooseLayer::GetGiftButtonCall(Node*) {
    openDialog("GiftSpecialOfferLayer", 0, kDialogZ, Click::Yes);
}

void LevelChooseLayer::SetGoToTheSuperDeal() {
    if (record()->getGiftPackShow() == 0) return;
    openDialog("GiftSpecialOfferLayer", 0, kDialogZ, Click::No);
}

void LevelChooseLayer::openDialog(const std::string& className, int windowType, int zOrder,
                                  Click click) {
    // The daily wheel and the wheel button can fire in the same frame, before
    // the first wheel takes touches: one of a kind is enough.
    for (grove::DialogLayer* open : grove::DialogLayer::openDialogs(this))
        if (open->getClassName() == className && !open->isClosing()) return;
    if (click == Click::Yes) audio()->PlaySoundEffect(sounds::kButton);
    // The dialog reads the opener code back to know whom to call when it closes.
    record()->setWindowType(windowType);
    static_assert(tag(Tag::Dialog) == grove::DialogLayer::kDefaultTag);
    if (auto dialog = makeDialog(className)) dialog->openIn(this, zOrder, tag(Tag::Dialog));
}

// The one place that knows which class stands behind a dialog's name and
// how it calls the map back.
grove::RefPtr<grove::DialogLayer> LevelChooseLayer::makeDialog(const std::string& className) {
    if (className == "ShopBuyLayer") {
        auto shop = ShopBuyLayer::create();
        shop->setOnCoinsChanged([this] { RebackWindowCoin(); });
        return shop;
    }
    if (className == "WatchCoinLayer") {
        auto offer = WatchCoinLayer::create();
        offer->setOnClose([this](int result) {
            if (result == WatchCoinLayer::kWatched) GetCoinContinuePlayGame();
        });
        return offer;
    }
    if (className == "GiftSpecialOfferLayer") {
        auto offer = GiftSpecialOfferLayer::create();
        offer->setOnPaid([] { GiftRewardsPay(); });
        offer->setOnBought([this] { GiftRewardsCallBack(); });
        return offer;
    }
    if (className == "LuckyWheelLayer") {
        auto wheel = LuckyWheelLayer::create();
        wheel->setOnCoinsChanged([this] { SetCoinNewNum(); });
        wheel->setDialogMaker([this](const std::string& name) { return makeDialog(name); });
        wheel->setOnClose([this](int result) {
            if (result == LuckyWheelLayer::kAskForSpecialOffer) SetGoToTheSuperDeal();
        });
        return wheel;
    }
    if (className == "WatchVideoDoubleLayer") {
        return RewardFlow::makeDoubling(
            [this](RewardFlow::Reward taken) { RewardCoinContinueGame(taken.amount); });
    }
    logWarning("level map: no dialog named \"" + className + "\"");
    return nullptr;
}

// --- timers -------------------------------------------------------------------

void LevelChooseLayer::CheckTheWatchButton(float) {
    if (!bonusButton_) return;
    if (OrchardGlow_NewSdk::GetVideoADStatus() == 1) {
        if (bonusButton_->getPositionX() > 480) {
            bonusButton_->setEnabled(true);
            bonusButton_->runAction(MoveTo::create(0.3f, {kBonusShownX, kBonusY}));
        }
    } else {
        bonusButton_->runAction(MoveTo::create(0.3f, {kBonusHiddenX, kBonusY}));
    }
}

CalendarDate LevelChooseLayer::GetTimeDay() {
    return Clock::today();
}

void LevelChooseLayer::DailyRewardCheck(float) {
    if (unlocked_ < 5) return;
    // A level chosen within the first moments: the map is fading out, and a
    // wheel opened now would take the day and never be seen. The next visit
    // checks again.
    if (running() != this) return;
    // A dialog the player opened first (the shop, free coins) keeps the map
    // until it closes: a wheel opened over it was drawn on top while the
    // dialog below, and what it opened later, still took the taps.
    if (!grove::DialogLayer::openDialogs(this).empty()) {
        scheduleOnce([this](float dt) { DailyRewardCheck(dt); }, 0.7f, "DailyRewardCheck");
        return;
    }
    const CalendarDate today = GetTimeDay();
    GlobalData* gd = record();
    if (today.month == gd->GetTimeRecordMonth() && today.day == gd->GetTimeRecordDay()) return;
    {
        // The new day and its free spin are one save.
        GlobalData::SaveStep step;
        gd->setTimeRecord(today.month, today.day);
        gd->setLuckyWheelFree(1);
    }
    openDialog("LuckyWheelLayer", 1, kDialogZ, Click::No);
}

// --- rewards ------------------------------------------------------------------

void LevelChooseLayer::GetCoinContinuePlayGame() {
    const int reward = RewardFlow::drawFreeCoins();
    if (OrchardGlow_NewSdk::GetVideoADStatus() == 1) {
        RewardFlow::storeOffer({0, reward}, 1);
        openDialog("WatchVideoDoubleLayer", 1, kDoublingZ, Click::No);
        return;
    }
    SetCoinFlyNum(2, reward);
    CheckTheWatchButton(0);
}

void LevelChooseLayer::RewardCoinContinueGame(int coins) {
    SetCoinFlyNum(2, coins);
    CheckTheWatchButton(0);
}

void LevelChooseLayer::GiftRewardsPay() {
    // A real-money purchase: its coins and boosters land together or not at
    // all, never piece by piece with the flights.
    GlobalData::SaveStep step;
    GlobalData* gd = GlobalData::instance();
    gd->setTotalCoin(kSuperDealCoins);
    for (int type = 1; type <= 3; ++type)
        gd->setToolNum(type, gd->getToolNum(type) + kSuperDealBoosters);
}

void LevelChooseLayer::GiftRewardsCallBack() {
    if (superDealButton_) superDealButton_->setVisible(false);
    SetCoinFlyNum(100, kSuperDealCoins, /*prepaid=*/true);
}

void LevelChooseLayer::SetCoinFlyNum(int value, int total, bool prepaid) {
    auto flight = CoinFlight::paramsFor(CoinFlight::Purse::Map, value, total);
    flight.prepaid = prepaid;
    flight.onPieceLanded = [this](int) { SetCoinNewNum(); };
    flight.onDone = [this](const CoinFlight& done) { CoinFlyOverCall(done); };
    CoinFlight::start(this, std::move(flight));
}

void LevelChooseLayer::CoinFlyOverCall(const CoinFlight& flight) {
    // The big purchases (more than 3 pieces, not the 2-coin free coins) bring
    // three of each booster after their coins.
    if (flight.pieceCount() > 3 && flight.pieceValue() != 2) {
        bonusToolType_ = 1;
        bonusPrepaid_ = flight.isPrepaid();
        schedule([this](float dt) { ToolNumCall(dt); }, 0.8f, "ToolNumCall");
    }
}

void LevelChooseLayer::ToolNumCall(float) {
    SetToolNewNum(bonusToolType_, kSuperDealBoosters);
    if (++bonusToolType_ > 3) unschedule("ToolNumCall");
}

void LevelChooseLayer::SetCoinNewNum() {
    coinNum_ = record()->getTotalCoin() - CoinFlight::prepaidFlyingIn(this);
    if (coinLabel_) coinLabel_->setString(std::to_string(coinNum_));
}

void LevelChooseLayer::RebackWindowCoin() {
    SetCoinNewNum();
}

void LevelChooseLayer::SetToolNewNum(int type, int count) {
    if (type < 1 || type > 3) return;
    if (!toolPanel_) toolPanel_ = MapToolPanel::slideInto(this, kToolPanelZ);
    BoosterRewardFlight::start(this,
                               {.booster = type,
                                .count = count,
                                .start = {80.0f * type + 80, 320},
                                .holdSec = 0.8f,
                                .slot = toolPanel_->GetTheToolPosition(type),
                                .z = 2,
                                .onLanded = [this, type, count] { ToolFlyOverCall(type, count); }});
}

void LevelChooseLayer::ToolFlyOverCall(int type, int count) {
    // A prepaid purchase (the special offer, GiftRewardsPay) has put its
    // boosters in the record with its coins; the flight only shows them.
    if (!bonusPrepaid_) {
        GlobalData* gd = record();
        gd->setToolNum(type, gd->getToolNum(type) + count);
    }
    if (!toolPanel_) return;
    toolPanel_->UpdateToolUsedNum(type, 0);
    if (type == 3) {
        // A flight that starts while this panel leaves gets a new one.
        toolPanel_->slideOut(1.0f);
        toolPanel_ = nullptr;
    }
}
