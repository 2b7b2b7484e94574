// The map screen itself: its scene, set-up, top bar, buttons and totals,
// and its lifecycle, touches and back key.
#include "meta/LevelChooseLayer.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/input/KeyInput.h"
#include "engine/platform/Content.h"
#include "engine/platform/Plist.h"
#include "engine/platform/PlistCache.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/DialogLayer.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Panel.h"
#include "meta/LevelChooseLayerShared.h"
#include "services/OrchardGlow_NewSdk.h"

#include <cmath>

using namespace grove;
using namespace level_map;

std::string LevelChooseLayer::positionFilePath_;

// Takes effect in readPositions, which init calls, so it must be set before scene() builds the
// map. An empty path goes back to the bundled file.
void LevelChooseLayer::setPositionFilePath(std::string path) {
    positionFilePath_ = std::move(path);
}

RefPtr<Scene> LevelChooseLayer::scene() {
    auto scene = Scene::create();
    RefPtr<LevelChooseLayer> layer(new LevelChooseLayer());
    if (layer->init()) scene->addChild(layer.get(), -1, tag(Tag::Scene));
    return scene;
}

// Gives null when there is no director, no running scene or another screen is showing. The cast
// checks the type as well, because a tag number alone does not prove that the child is a level
// map.
LevelChooseLayer* LevelChooseLayer::running() {
    Director* director = Director::getInstance();
    Scene* scene = director ? director->getRunningScene() : nullptr;
    return scene ? dynamic_cast<LevelChooseLayer*>(scene->getChildByTag(tag(Tag::Scene))) : nullptr;
}

bool LevelChooseLayer::init() {
    setName("LevelChooseLayer");
    const Size visible = Director::getInstance()->getVisibleSize();
    GlobalData* gd = record();

    // The map's background.
    auto background = Sprite::create(formatted("play_bg%d.png", 2));
    background->setPosition(visible.width / 2, visible.height / 2);
    addChild(background.get(), 0);

    // Which levels are open, the level to open on, each page's level count (counted from the
    // position file once and then kept), and the pages of the newest and of the chosen level.
    unlocked_ = gd->getUnlockedLevels();
    chosen_ = gd->getCurrentLevel();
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

    // The group holding the start page.
    currentGroup_ = 0;
    for (int g = 0, pages = 0; g < kGroupCount; ++g) {
        pages += groupPages_[g];
        if (pages > startPage_) {
            currentGroup_ = g;
            break;
        }
    }

    // Pages with their decoration; buttons come when a page is turned to.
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

    // Dots of the initial group.
    addGroupDots(currentGroup_);
    highlightDot(currentGroup_, startPage_);

    // The top bar, the level buttons of the start page, the group arrows and the totals.
    addTopBar();
    addButtons();
    showArrows(currentGroup_);
    addTotals();

    // The map takes single touches (and swallows them) and the back key; the map music plays
    // unless it is off or already playing; the video button is checked every 4 s and the
    // daily reward a moment after the map appears.
    setBackKeyEnabled(true);
    setMouseWheelEnabled(true);
    setTouchMode(TouchMode::Single);
    setTouchPriority(0);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    if (gd->isMusicOn() && !audio()->isPlayBackMusic()) audio()->playBackMusic(kMapMusic, true);
    schedule([this](float dt) { checkTheWatchButton(dt); }, 4.0f, "CheckTheWatchButton");
    scheduleOnce([this](float dt) { dailyRewardCheck(dt); }, 0.7f, "DailyRewardCheck");
    return true;
}

// Each failure is logged and leaves the map usable: without a position list the pages come up with
// decoration but no levels.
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
        // A bad entry still takes its place as an empty string. Skipping it would shift every
        // later page onto the positions of its neighbour.
        positionList_.push_back(pages[i].isString() ? pages[i].asString() : std::string());
    }
}

void LevelChooseLayer::addTopBar() {
    auto bar = Sprite::create("mode_Topboard.png");
    const float barY = 800 - bar->getContentSize().height / 2;
    bar->setPosition(240, barY);
    addChild(bar.get(), 1);
    // addButtons and addTotals place their items from this line, so the bar has to come first. A
    // bar 60 high would have its centre at 770 and the line at 778.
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
                     &LevelChooseLayer::exitToMainScreen, 40, t - 4);
    const bool videoReady = OrchardGlow_NewSdk::GetVideoADStatus() == 1;
    auto bonus = item("Bonus_Btn_1.png", "Bonus_Btn_2.png", &LevelChooseLayer::getCoinButtonCall,
                      videoReady ? kBonusShownX : kBonusHiddenX, kBonusY);
    auto left = item("SceneTitle_LeftBtn.png", "SceneTitle_LeftBtn.png",
                     &LevelChooseLayer::leftToPage, 100, 715);
    auto right = item("SceneTitle_RightBtn.png", "SceneTitle_RightBtn.png",
                      &LevelChooseLayer::rightToPage, 380, 715);
    auto shop = item("CoinShop_Open_0.png", "CoinShop_Open_1.png",
                     &LevelChooseLayer::buyCoinButtonCall, 340, 770);
    shop->setScale(1.1f);
    auto deal = item("SuperDeal_Btn_1.png", "SuperDeal_Btn_2.png",
                     &LevelChooseLayer::getGiftButtonCall, 450, 770);
    giftPackOnSale_ = record()->getGiftPackShow() != 0;
    deal->setVisible(giftPackOnSale_);
    auto wheel = item("LuckyWheel_Btn_1.png", "LuckyWheel_Btn_2.png",
                      &LevelChooseLayer::getLuckyWheelCall, 40, 705);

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
    auto stars = Label::createWithBMFont(fonts::kPurse, std::to_string(record()->getTotalStars()));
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
    if (Director* director = Director::getInstance())
        pageKeyHandler_ = director->getKeyInput()->addHandler(
            this, 0, [this](const ControlEvent& e) { return pageKey(e); });
    OrchardGlow_NewSdk::GoogleHideNative();
    OrchardGlow_NewSdk::GoogleShowBanner(0);
}

// init has put only decoration on the pages. Turning to the start page once the transition is over
// leads through pageViewEvent to buildPage, so the levels pop in when the map is fully visible.
void LevelChooseLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    if (pageView_) pageView_->scrollToPage(startPage_);
}

// Claims touches in the middle of the map, between the dots at y = 100 and the top bar; the limits
// themselves are outside.
bool LevelChooseLayer::onTouchBegan(Touch& touch) {
    const Vec2 p = touch.location;
    return p.x > 20 && p.x < 460 && p.y > 130 && p.y < 720;
}

void LevelChooseLayer::onBackKey() {
    exitToMainScreen(this);
}

void LevelChooseLayer::onMouseWheel(float notches) {
    // Turned towards the player, the wheel goes on along the map, as a page
    // scrolls down; a dialog over the map keeps it still.
    if (DialogLayer::topDialog()) return;
    turnPages(-static_cast<int>(std::lround(notches)));
}
