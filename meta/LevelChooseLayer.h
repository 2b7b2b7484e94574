#pragma once
// LevelChooseLayer: the level map. 400 levels on 20 horizontally swiped
// pages, shown in 4 groups of 5 pages with a title, two arrows and a row of
// page dots. Unlocked levels are buttons that start the level; the newest
// unlocked one glows and carries a bobbing guide; locked ones are plain
// pictures. Only the page on view holds level buttons: turning to another
// page empties the one built before.
//
// The top bar shows the star total and the purse and holds the back button
// and the buttons of the coin shop, the free-coins offer, the lucky wheel and
// the special offer. The map also pays what those dialogs hand back: a coin
// flight into the purse (followed, for the big purchases, by three of each
// booster) and booster flights into a count panel that slides in from below.
// Once a day (from 5 unlocked levels on) it grants the free spin of the
// wheel.
//
// Those dialogs open over the map (tag 800, z-order 4; 2 for the reward
// doubling) through one helper that clicks, stores the opener code and
// opens; the dialogs call the map back through callbacks it sets on them.
//
// Level centres come from the position file "Mode1_Level.plist" (content
// folder): its "PositionList" holds one string of comma-separated x,y pairs
// per page. A page's level count is cached in the player record the first
// time it is read and the cached count wins over the file afterwards.
//
// Timers: the free-coins button check every 4 s, the daily check once after
// 0.7 s, the coin sound every 0.3 s during a coin flight, the booster bonus
// every 0.8 s. Main thread only.

#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/input/ControlEvent.h"
#include "engine/platform/Clock.h"

#include <array>
#include <string>
#include <vector>

namespace grove {
class DialogLayer;
class Label;
class MenuItemImage;
class PageView;
class Sprite;
class Widget;
enum class PageViewEventType;
enum class TouchEventType;
} // namespace grove

class CoinFlight;
class MapToolPanel;

class LevelChooseLayer : public grove::Layer {
  public:
    // Node tags, each number with one meaning: the layer in its scene, the
    // dialogs over it, the page dots (Dot + i for the i-th page of the group)
    // and their highlight on the layer; the light, number and stars on a
    // level. Level buttons and locked pictures carry their level index as
    // tag, page containers their page.
    enum class Tag : int {
        Number = 3,
        Star = 4,
        Light = 5,
        Scene = 88,
        Dot = 100,
        DotHighlight = 120,
        Dialog = 800,
    };
    static constexpr int tag(Tag t) { return static_cast<int>(t); }
    static constexpr int kMode = 1;
    static constexpr int kMaxLevels = 400;
    static constexpr int kPageCount = 20;
    static constexpr int kGroupCount = 4;
    static constexpr int kPagesPerGroup = 5;
    static constexpr int kStarsShown = 1200;
    // Free-coins button: on screen, and parked off screen.
    static constexpr float kBonusShownX = 440, kBonusHiddenX = 530, kBonusY = 705;

    // A scene holding a new map layer (z-order -1, tag 88).
    static grove::RefPtr<grove::Scene> scene();
    // The map of the running scene, or nullptr.
    static LevelChooseLayer* running();

    // Position file read by maps built from now on; empty (the default) reads
    // "Mode1_Level.plist" from the content folder. A path, not a content name.
    static void setPositionFilePath(std::string path);

    bool init();
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void onBackKey() override;
    // The mouse wheel pages the map, one page a notch (turnPages), unless a
    // dialog is open over it.
    void onMouseWheel(float notches) override;
    // Claims touches that begin on the map area (so nothing below reacts)
    // and does nothing with them.
    bool onTouchBegan(grove::Touch& touch) override;

    // --- operations other screens call ---------------------------------------
    // Groups: current group g, highlight the dot of page p.
    void checkGroupChange(int group, int page);
    // Re-checks whether a rewarded video is ready and moves the free-coins
    // button on or off screen.
    void checkTheWatchButton(float dtSec);
    // The free-coins dialog was completed: pay 2, 4, 6 or 10 coins (through
    // the doubling dialog when a video is ready).
    void getCoinContinuePlayGame();
    // The doubling dialog's payout: coins (as offered, or doubled) fly into
    // the purse.
    void rewardCoinContinueGame(int coins);
    // What the special offer gives, 1300 coins and three of each booster, put
    // into the player record at once (one save, with the sale when the offer
    // calls it: GiftSpecialOfferLayer::setOnPaid).
    static void giftRewardsPay();
    // The special offer was bought (and paid, giftRewardsPay): 1300 coins fly
    // in, then three of each booster; the flights only show what the record
    // already holds.
    void giftRewardsCallback();
    // A coin flight (CoinFlight) of total coins as pieces of value coins into
    // the purse; the last piece carries the remainder. prepaid: the coins are
    // in the purse already and the flight only shows them.
    void setCoinFlyNum(int value, int total, bool prepaid = false);
    // Refresh the purse label from the player record (less prepaid coins
    // still in the air).
    void setCoinNewNum();
    void refreshCoinsAfterShop();
    // A booster flight: count boosters of type 1..3 fly into the count panel.
    void setToolNewNum(int type, int count);
    // Opens the special offer when it is still on sale.
    void setGoToTheSuperDeal();
    // Scrolls pages on (negative: back) from the page on view, as far as the
    // map goes; nothing while a finger drags the pages.
    void turnPages(int pages);

    // --- state the harness and tests read ------------------------------------
    int getStartPage() const { return startPage_; }
    int getHighPage() const { return highPage_; }
    int getCurrentGroup() const { return currentGroup_; }
    int getLastPage() const { return lastPage_; }
    // The page on view (or being scrolled to).
    int getCurrentPage() const;
    int getPageLevelNum(int page) const;
    grove::PageView* getPageView() const { return pageView_; }
    // Level buttons (unlocked) and locked pictures of the built page, in
    // level order; each carries its level index as tag.
    struct LevelSlot {
        int index = 0;
        bool unlocked = false;
        int stars = 0;
        bool light = false;
        float x = 0, y = 0;
    };
    std::vector<LevelSlot> builtLevels() const;
    // Index of the level carrying the guide on the built page, or -1.
    int guideLevel() const { return guideLevel_; }
    bool isLeftArrowShown() const;
    bool isRightArrowShown() const;
    // Page dots of the current group shown (tags 100 + i), and the page whose
    // dot is highlighted (-1 when none).
    int dotCount() const;
    int highlightedDotPage() const;
    int getShownCoins() const { return coinNum_; }
    float getBonusButtonX() const;
    bool isSuperDealShown() const;
    bool hasToolPanel() const { return toolPanel_ != nullptr; }
    // Pieces of the map's coin flights still in the air.
    int coinPiecesFlying() const;

  private:
    LevelChooseLayer() = default;

    // Set-up steps.
    void readPositions();
    void addPageDecoration(grove::Widget* page, int pageIndex, float routeX);
    void addTopBar();
    void addButtons();
    void addTotals();
    void addGroupDots(int group);
    void highlightDot(int group, int page);
    void showArrows(int group);

    // Keys: Left and Right (the pad's d-pad and stick too), Page Up and Page
    // Down turn one page, while no dialog is open over the map.
    bool pageKey(const grove::ControlEvent& event);

    // Page view.
    void pageViewEvent(grove::PageView* sender, grove::PageViewEventType type);
    void buildPage(int page);
    // x,y pairs of a page from the position file (empty when it has none).
    std::vector<int> pagePositions(int page) const;
    int levelsBefore(int page) const;

    // Buttons.
    void chooseCallback(grove::Widget* sender, grove::TouchEventType type);
    // A short notice (LevelRefusedNotice) that the chosen level cannot be
    // played; it closes itself after a moment or on the back key.
    void showLevelRefused();
    void exitToMainScreen(grove::Node* sender);
    void leftToPage(grove::Node* sender);
    void rightToPage(grove::Node* sender);
    void buyCoinButtonCall(grove::Node* sender);
    void getCoinButtonCall(grove::Node* sender);
    void getLuckyWheelCall(grove::Node* sender);
    void getGiftButtonCall(grove::Node* sender);
    enum class Click { No, Yes };
    // Plays the click when a button asked, stores the opener code and opens
    // the dialog over the map at zOrder with the dialogs' tag 800.
    void openDialog(const std::string& className, int windowType, int zOrder, Click click);
    // The dialog of that class name, wired to the map; null (logged) for a
    // name the map does not know.
    grove::RefPtr<grove::DialogLayer> makeDialog(const std::string& className);

    // Timers and flights.
    void dailyRewardCheck(float dtSec);
    // The local calendar date (the harness can fix it).
    static grove::CalendarDate getTimeDay();
    // The end of one of the map's coin flights.
    void coinFlyOverCall(const CoinFlight& flight);
    void toolNumCall(float dtSec);
    // The flight of booster (1..3) bringing count of it has landed:
    // the record gains count, unless the purchase paid them already
    // (giftRewardsPay).
    void toolFlyOverCall(int booster, int count);

    static std::string positionFilePath_;

    std::vector<std::string> positionList_;
    std::array<int, kPageCount> pageLevelNum_{};
    std::array<int, kGroupCount> groupPages_{kPagesPerGroup, kPagesPerGroup, kPagesPerGroup,
                                             kPagesPerGroup};
    int unlocked_ = 1;     // U: levels with index below it are unlocked
    int chosen_ = 0;       // C: the level to open the map on
    int highPage_ = 0;     // the page of the newest unlocked level
    int startPage_ = 0;    // the page the map opens on
    int highUnlocked_ = 0; // unlocked levels on the built page (U - levels before it)
    int lastPage_ = -1;    // the page holding buttons, -1 before the first
    int currentGroup_ = 0;
    int coinNum_ = 0;
    bool giftPackOnSale_ = false;
    int barLineY_ = 0;          // T: the line the top bar's items sit on
    int bonusToolType_ = 0;     // the next booster of the bonus, 1..3
    bool bonusPrepaid_ = false; // the bonus came with a prepaid flight: shown, not paid
    int guideLevel_ = -1;       // the level under the guide on the built page
    int pageKeyHandler_ = 0;    // KeyInput handler while on stage

    // Non-owning; children of this layer (or of its menu / page view).
    grove::PageView* pageView_ = nullptr;
    grove::Sprite* title_ = nullptr;
    grove::MenuItemImage* leftArrow_ = nullptr;
    grove::MenuItemImage* rightArrow_ = nullptr;
    grove::MenuItemImage* bonusButton_ = nullptr;
    grove::MenuItemImage* superDealButton_ = nullptr;
    grove::Label* starLabel_ = nullptr;
    grove::Label* coinLabel_ = nullptr;
    MapToolPanel* toolPanel_ = nullptr;
};
