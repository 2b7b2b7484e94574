// The level map driven through the harness: where it opens, which levels are
// buttons, the page cache and the position file, building one page at a
// time, groups and arrows, the daily free spin, choosing and leaving, and the
// coin and booster flights it pays rewards with.

#include "meta/LevelChooseLayer.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/harness/Script.h"
#include "engine/platform/Plist.h"
#include "engine/platform/ServiceBridge.h"
#include "engine/ui/PageView.h"
#include "record/GlobalData.h"
#include "services/OrchardGlow_NewSdk.h"
#include "tests/app/AppTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace {

using apptest::GameHarness;
using apptest::Service;

// Runs the level map in a headless game and compares its dump, the record, the store, the sounds
// and the service calls with what each action should leave. Most tests enter through openMap(),
// which fills the store, launches, sets the chosen level and waits until the page is built;
// restart() gives a case a game with an empty store. Levels are indexed from 0 but unlocked levels
// are counted from 1, so with 20 unlocked the newest is index 19. The file-wide videoReady flag is
// the answer the game gets when it asks for a video.
const std::string kClick = "Music/buttonSub.mp3";
const std::string kSlide = "Music/levelSlide.mp3";
// Scroll to the start page plus the buttons growing in.
constexpr double kOpenSec = 0.3 + 0.4 + 0.1;

// Outside the fixture so that the lambda registered in SetUp needs no capture and never refers to
// a fixture that has gone.
bool videoReady = false;

// Writes a position file with one string per page, each listing `pairs[i]`
// x,y pairs, into dir; returns its path.
std::string writePositions(const std::string& dir, const std::vector<int>& pairs) {
    grove::PlistValue list = grove::PlistValue::array();
    for (int n : pairs) {
        std::string text;
        // Lays 18 pairs to a row, x from 60 to 400 in steps of 20 and y one higher per row: pair
        // 19 is at 80,181. The text ends with a comma, unlike the one in the broken-file test, so
        // both endings get loaded.
        for (int k = 0; k < n; ++k)
            text += std::to_string(60 + 20 * (k % 18)) + "," + std::to_string(180 + k / 18) + ",";
        list.push(grove::PlistValue::string(text));
    }
    grove::PlistValue root = grove::PlistValue::dict();
    root.set("PositionList", list);
    const std::string path = dir + "/positions.plist";
    std::string error;
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(grove::savePlistFile(path, root, &error)) << error;
    return path;
}

class LevelChooseLayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        videoReady = false;
        // Answers the game's video question from the flag, so a test can change readiness in the
        // middle of a run. The signature "()I" stands for no arguments and an int, and the bool
        // converts to 0 or 1.
        grove::ServiceBridge::registerIntMethod(OrchardGlow_NewSdk::kClassPath, "GetVideoADStatus",
                                                "()I", [](const auto&) { return videoReady; });
    }
    void TearDown() override {
        videoReady = false;
        // The path is set through a static function and would otherwise carry over into the next
        // test.
        LevelChooseLayer::setPositionFilePath("");
    }

    // Launches with `unlocked` levels open (and any other stored values),
    // chooses level `chosen` (0: none) and opens the map.
    void openMap(int unlocked, int chosen = 0,
                 std::vector<std::pair<std::string, int>> stored = {}) {
        // The store is filled before the launch so that the game starts from these values; the
        // chosen level goes into the live record after it, just before the map is built.
        ASSERT_EQ(game().runner().storeInteger("Mode1_Level", unlocked), "");
        for (const auto& [key, value] : stored)
            ASSERT_EQ(game().runner().storeInteger(key, value), "");
        game().launchToMenu();
        GlobalData::instance()->setCurrentLevel(chosen);
        reopen();
    }
    // Also works with the map already open: it is built afresh, so a changed position file or
    // record takes effect.
    void reopen() {
        ASSERT_EQ(game().runner().gotoScreen("map"), "");
        game().runner().advanceSeconds(kOpenSec);
        ASSERT_EQ(game().scene(), "LevelChooseLayer");
    }
    nlohmann::json map() { return game().runner().dump()["map"]; }
    nlohmann::json dialogs() { return game().runner().dump()["dialogs"]; }
    // From 5 unlocked levels the first visit of the day opens the wheel,
    // which covers the map until closed; closed without a spin, it hands over
    // to the special offer, which is on sale for a new player.
    void closeDailyWheel() {
        // Each back key closes only the dialog on top, and each needs time to leave. Tests that
        // swipe or tap afterwards need both steps, since an open dialog keeps touches from the
        // map.
        ASSERT_EQ(dialogs(), nlohmann::json::array({"LuckyWheelLayer"}));
        game().runner().backKey();
        game().runner().advanceSeconds(0.5);
        ASSERT_EQ(dialogs(), nlohmann::json::array({"GiftSpecialOfferLayer"}));
        game().runner().backKey();
        game().runner().advanceSeconds(0.5);
        ASSERT_EQ(dialogs(), nlohmann::json::array());
    }
    LevelChooseLayer* layer() { return LevelChooseLayer::running(); }
    // Level nodes still on a page other than the built one.
    size_t childrenOfPage(int page) {
        // Counts every child including the decoration, so an emptied page gives 3 and not 0.
        return layer()->getPageView()->getPage(page)->getChildrenCount();
    }
    // Moves the finger in six steps with a frame after each, so the page view sees a drag and not
    // a jump: from 400 to 100 it passes 350, 300, 250, 200 and 150. The final 0.6 s lets the page
    // turn or snap back before the caller looks.
    void swipe(float fromX, float toX) {
        auto& r = game().runner();
        ASSERT_EQ(r.touchDown(0, {fromX, 420}), "");
        r.advanceFrames(1);
        for (int step = 1; step <= 6; ++step) {
            ASSERT_EQ(r.touchMove(0, {fromX + (toX - fromX) * step / 6, 420}), "");
            r.advanceFrames(1);
        }
        ASSERT_EQ(r.touchUp(0), "");
        r.advanceSeconds(0.6);
    }
    // Keeps the dump's order, so a comparison with range() also catches gaps, duplicates and a
    // wrong order.
    static std::vector<int> indices(const nlohmann::json& buttons, bool unlockedOnly) {
        std::vector<int> out;
        for (const auto& b : buttons)
            if (!unlockedOnly || b["unlocked"].get<bool>()) out.push_back(b["index"].get<int>());
        return out;
    }
    // Counts up from the first value: range(5, 3) gives 5, 6, 7, and a count of 0 gives an empty
    // list.
    static std::vector<int> range(int from, int count) {
        std::vector<int> out(count);
        for (int i = 0; i < count; ++i)
            out[i] = from + i;
        return out;
    }

    GameHarness& game() { return *harness_; }
    // A new launch with an empty store (one runner at a time).
    void restart() {
        // reset() comes first because the assignment alone would build the new harness while the
        // old one is still alive.
        harness_.reset();
        harness_ = std::make_unique<GameHarness>();
    }

    std::unique_ptr<GameHarness> harness_ = std::make_unique<GameHarness>();
};

TEST_F(LevelChooseLayerTest, OpensOnThePageOfTheChosenOrNewestLevel) {
    struct Case {
        int unlocked, chosen;
        int startPage, highPage, group;
        int unlockedOnPage; // buttons of the start page that are unlocked
        int guide;          // level under the guide, -1 none
        bool left, right;
    };
    // With 20 levels to a page and 5 pages to a group, 250 unlocked levels make index 249 the
    // newest. That is page 249 / 20 = 12 in group 12 / 5 = 2, and indexes 240 to 249 are the 10
    // open buttons there.
    const Case cases[] = {
        {1, 0, 0, 0, 0, 1, 0, false, true},          // a new player: level 1 only
        {20, 0, 0, 0, 0, 20, 19, false, true},       // newest level last on page 0
        {21, 0, 1, 1, 0, 1, 20, false, true},        // ...and first on page 1
        {40, 0, 1, 1, 0, 20, 39, false, true},       // newest level last on a later page
        {400, 0, 19, 19, 3, 20, 399, true, false},   // every level open, none chosen
        {250, 0, 12, 12, 2, 10, 249, true, true},    // deep in the map
        {250, 37, 1, 12, 0, 20, -1, false, true},    // a chosen level below the newest
        {400, 399, 19, 19, 3, 20, 399, true, false}, // the last level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("unlocked " + std::to_string(c.unlocked) + ", chosen " +
                     std::to_string(c.chosen));
        restart();
        openMap(c.unlocked, c.chosen);
        const auto m = map();
        EXPECT_EQ(m["startPage"], c.startPage);
        EXPECT_EQ(m["highPage"], c.highPage);
        EXPECT_EQ(m["page"], c.startPage);
        EXPECT_EQ(m["lastPage"], c.startPage);
        EXPECT_EQ(m["group"], c.group);
        EXPECT_EQ(indices(m["buttons"], false), range(c.startPage * 20, 20));
        EXPECT_EQ(indices(m["buttons"], true), range(c.startPage * 20, c.unlockedOnPage));
        // The guide stands at the newest level, so it shows only while that level's page is built.
        // With 37 chosen out of 250 the map opens on page 1, far from page 12, and there is no
        // guide.
        EXPECT_EQ(m["guide"], c.guide);
        // Only the newest unlocked level is lit; where its page is not the start page, no button
        // matches and all of them have to be dark.
        for (const auto& b : m["buttons"])
            EXPECT_EQ(b["light"], b["index"] == c.unlocked - 1) << b;
        EXPECT_EQ(m["leftArrow"], c.left);
        EXPECT_EQ(m["rightArrow"], c.right);
        // There are as many dots as a group has pages, while dotPage is the page's number on the
        // whole map, such as 12, and not its place in the group.
        EXPECT_EQ(m["dots"], 5);
        EXPECT_EQ(m["dotPage"], c.startPage);
    }
}

TEST_F(LevelChooseLayerTest, ButtonsSitAtTheFilePositionsAndShowStoredStars) {
    // Four unlocked levels are indexes 0 to 3, so level 5 is locked although the store holds 2
    // stars for it; the sixth entry below has to be 0.
    openMap(4, 0, {{"Mode1_Level0_Star", 3}, {"Mode1_Level2_Star", 1}, {"Mode1_Level5_Star", 2}});
    const auto buttons = map()["buttons"];
    ASSERT_EQ(buttons.size(), 20u);
    // The first two pairs of page 0 in the shipped position file.
    EXPECT_EQ(buttons[0]["x"], 85);
    EXPECT_EQ(buttons[0]["y"], 185);
    EXPECT_EQ(buttons[1]["x"], 195);
    EXPECT_EQ(buttons[1]["y"], 191);
    std::vector<int> stars;
    for (const auto& b : buttons)
        stars.push_back(b["stars"]);
    EXPECT_EQ(std::vector<int>(stars.begin(), stars.begin() + 6),
              (std::vector<int>{3, 0, 1, 0, 0, 0}))
        << "a locked level shows no stars, whatever the store says";
}

TEST_F(LevelChooseLayerTest, CachedPageCountsWinOverThePositionFile) {
    // A cached count of 5 for page 0 moves every later level forward: page 1 begins at index 5,
    // and the newest level, index 7, is its third button, which leaves 3 open ones there.
    openMap(8, 0, {{"Mode1_Page0_Num", 5}});
    auto m = map();
    EXPECT_EQ(m["highPage"], 1) << "levels 5..24 are on page 1";
    EXPECT_EQ(m["startPage"], 1);
    EXPECT_EQ(indices(m["buttons"], false), range(5, 20));
    EXPECT_EQ(indices(m["buttons"], true), range(5, 3));
    EXPECT_EQ(m["guide"], 7);
    const auto store = game().runner().dump()["store"];
    EXPECT_EQ(store["Mode1_Page0_Num"], 5);
    EXPECT_EQ(store["Mode1_Page1_Num"], 20) << "counts read from the file are cached";
    EXPECT_EQ(store["Mode1_Page19_Num"], 20);

    // Turns back to page 0, which was not built so far, to show that building it later also goes
    // by the cached 5.
    layer()->getPageView()->scrollToPage(0);
    game().runner().advanceSeconds(0.6);
    m = map();
    EXPECT_EQ(m["lastPage"], 0);
    EXPECT_EQ(indices(m["buttons"], false), range(0, 5)) << "the file lists 20 there";
}

TEST_F(LevelChooseLayerTest, LevelsPastTheFourHundredthAreNeverShown) {
    // Page 0 takes indexes 0 to 397, and page 1 lists five more, 398 to 402. The map ends at index
    // 399, so only two of the five become buttons. The path has to be set before the map is built.
    LevelChooseLayer::setPositionFilePath(writePositions(game().runner().dataDir(), {398, 5}));
    openMap(400, 399);
    const auto m = map();
    EXPECT_EQ(m["startPage"], 1);
    EXPECT_EQ(m["highPage"], 1);
    EXPECT_EQ(indices(m["buttons"], false), (std::vector<int>{398, 399}));
    EXPECT_EQ(m["guide"], 399);
}

TEST_F(LevelChooseLayerTest, BrokenPositionFilesOpenAMapWithoutTheirLevels) {
    const std::string dir = game().runner().dataDir();
    {
        SCOPED_TRACE("missing file");
        LevelChooseLayer::setPositionFilePath(dir + "/no-such-file.plist");
        openMap(3);
        const auto m = map();
        EXPECT_TRUE(m["buttons"].empty());
        // The map keeps its 20 pages without a file; they are just empty.
        EXPECT_EQ(m["pageLevels"], std::vector<int>(20, 0));
        EXPECT_FALSE(game().runner().dump()["store"].contains("Mode1_Page0_Num"))
            << "nothing cached that could hide the real file later";
    }
    {
        SCOPED_TRACE("a page that is not a string");
        const std::string path = dir + "/odd.plist";
        std::string error;
        grove::PlistValue list = grove::PlistValue::array();
        // Page 0 is a number where a string belongs and counts as no levels; page 1 lists four x,y
        // pairs and so starts at level 0.
        list.push(grove::PlistValue::integer(7));
        list.push(grove::PlistValue::string("100,200,300,200,100,300,300,300"));
        grove::PlistValue root = grove::PlistValue::dict();
        root.set("PositionList", list);
        ASSERT_TRUE(grove::savePlistFile(path, root, &error)) << error;
        LevelChooseLayer::setPositionFilePath(path);
        // Same launch and same store as the missing-file part: had that part cached counts of 0,
        // they would win over this file and hide its four levels.
        reopen();
        const auto m = map();
        EXPECT_EQ(m["pageLevels"][0], 0);
        EXPECT_EQ(m["pageLevels"][1], 4);
        EXPECT_EQ(m["startPage"], 1) << "level 3 is on page 1 now";
        EXPECT_EQ(indices(m["buttons"], false), (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(indices(m["buttons"], true), (std::vector<int>{0, 1, 2}));
    }
}

TEST_F(LevelChooseLayerTest, OnlyThePageTurnedToHoldsButtons) {
    openMap(1);
    const size_t decorationOnly = 3; // board, route, stage plaque
    ASSERT_GT(childrenOfPage(0), decorationOnly);
    // Page 1 has not been visited yet, so it has its decoration but no level nodes, locked ones
    // included.
    ASSERT_EQ(childrenOfPage(1), decorationOnly);
    game().effects();

    swipe(400, 100);
    auto m = map();
    EXPECT_EQ(m["page"], 1);
    EXPECT_EQ(indices(m["buttons"], false), range(20, 20));
    // One unlocked level is on page 0, so all 20 buttons of page 1 are locked and the guide is
    // gone.
    EXPECT_TRUE(indices(m["buttons"], true).empty());
    EXPECT_EQ(m["guide"], -1);
    EXPECT_EQ(childrenOfPage(0), decorationOnly) << "the page left behind is emptied";
    EXPECT_EQ(m["dotPage"], 1);
    EXPECT_EQ(game().effects(), std::vector<std::string>{kSlide});

    // A short drag snaps back to the built page: nothing is rebuilt.
    grove::Node* firstButton = nullptr;
    // Level nodes carry their index as tag, so 20 is the first level of page 1. Its address is
    // kept to compare with later: a rebuilt page would hold new nodes.
    for (const auto& child : layer()->getPageView()->getPage(1)->getChildren())
        if (child->getTag() == 20) firstButton = child.get();
    ASSERT_NE(firstButton, nullptr);
    // A drag of 40 does not turn the page, while the 300 of the swipes around it does; no slide
    // sound may play either.
    swipe(300, 260);
    EXPECT_EQ(map()["page"], 1);
    EXPECT_TRUE(game().effects().empty());
    bool stillThere = false;
    for (const auto& child : layer()->getPageView()->getPage(1)->getChildren())
        stillThere = stillThere || child.get() == firstButton;
    EXPECT_TRUE(stillThere);

    swipe(100, 400);
    m = map();
    EXPECT_EQ(m["page"], 0);
    EXPECT_EQ(indices(m["buttons"], true), (std::vector<int>{0}));
    EXPECT_EQ(m["guide"], 0);
    EXPECT_EQ(childrenOfPage(1), decorationOnly);
}

// Every page built and emptied again, past the light and the guide (page 5)
// and a group edge: nothing of the pages left behind stays on the map or keeps
// running.
TEST_F(LevelChooseLayerTest, SwipingAcrossPagesAndBackLeavesNothingBehind) {
    // Level 1 is chosen so that the map opens on page 0, while the newest level, index 119, has
    // its light and guide on page 5. Each pass goes over that page and over the edge between
    // groups 0 and 1.
    openMap(120, 1);
    closeDailyWheel();
    auto nodesUnder = [](grove::Node* n) {
        // A std::function because the lambda has to call itself by name; the count includes the
        // node it starts from.
        std::function<size_t(grove::Node*)> count = [&](grove::Node* node) {
            size_t c = 1;
            for (const auto& child : node->getChildren())
                c += count(child.get());
            return c;
        };
        return count(n);
    };
    grove::ActionManager* actions = grove::Director::getInstance()->getActionManager();
    // Taken after both dialogs have closed; their nodes and actions would otherwise be part of the
    // numbers to return to.
    const size_t nodesAtStart = nodesUnder(layer());
    const size_t actionsAtStart = actions->getNumberOfRunningActions();
    game().effects();
    // The second round shows that nothing piles up from one pass to the next.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 7; ++i)
            swipe(400, 100);
        ASSERT_EQ(map()["page"], 7);
        for (int i = 0; i < 7; ++i)
            swipe(100, 400);
        ASSERT_EQ(map()["page"], 0);
        game().runner().advanceSeconds(0.5); // the buttons have grown in
        EXPECT_EQ(nodesUnder(layer()), nodesAtStart) << "round " << round;
        EXPECT_EQ(actions->getNumberOfRunningActions(), actionsAtStart) << "round " << round;
    }
    // Two rounds of seven swipes out and seven back make 28 page turns with one slide sound each.
    EXPECT_EQ(game().effects(), std::vector<std::string>(28, kSlide)) << "one page per swipe";
}

// A finger that goes down on a level button and drags sideways belongs to the
// page view: the level is not chosen, also when the finger comes back onto
// the button before lifting.
TEST_F(LevelChooseLayerTest, DragsStartingOnALevelNeverChooseIt) {
    openMap(20);
    closeDailyWheel();
    const auto first = map()["buttons"][0];
    const float x = first["x"], y = first["y"];
    auto& r = game().runner();
    struct Drag {
        std::vector<float> xs; // finger positions after going down at x
        int page;              // where the map ends up
    };
    // The order matters: every drag starts from the first button of page 0, so the one that turns
    // to page 1 has to come last. It also turns the page although the finger returns from 160 to
    // 60 away before it lifts.
    const Drag drags[] = {
        {{x + 40, x}, 0},              // out and back onto the button
        {{x + 30, x + 60}, 0},         // a short drag: snaps back
        {{x - 80, x - 160, x - 60}, 1} // a turn that ends over another spot
    };
    for (const Drag& d : drags) {
        // The finger rests on the button for a frame before it moves, so the button has the touch
        // first and has to give it up to the page view.
        ASSERT_EQ(r.touchDown(0, {x, y}), "");
        r.advanceFrames(1);
        for (float to : d.xs) {
            ASSERT_EQ(r.touchMove(0, {to, y}), "");
            r.advanceFrames(1);
        }
        ASSERT_EQ(r.touchUp(0), "");
        r.advanceSeconds(0.6);
        EXPECT_EQ(game().scene(), "LevelChooseLayer");
        EXPECT_EQ(map()["page"], d.page);
    }
    EXPECT_EQ(game().record()["currentLevel"], 0);
}

TEST_F(LevelChooseLayerTest, ArrowsJumpAGroupAndHideAtTheEnds) {
    openMap(1);
    struct Step {
        float x; // arrow tapped
        int page, group;
        bool left, right;
    };
    // Each tap moves five pages, from one group's first page to the next group's, and each step
    // goes on from where the last one ended. The left arrow is missing in group 0 and the right
    // one in group 3, the last of the 20 pages.
    const Step steps[] = {
        {380, 5, 1, true, true},  {380, 10, 2, true, true}, {380, 15, 3, true, false},
        {100, 10, 2, true, true}, {100, 5, 1, true, true},  {100, 0, 0, false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE("to page " + std::to_string(s.page));
        game().tap(s.x, 715);
        game().runner().advanceSeconds(0.5);
        const auto m = map();
        EXPECT_EQ(m["page"], s.page);
        EXPECT_EQ(m["lastPage"], s.page);
        EXPECT_EQ(m["group"], s.group);
        EXPECT_EQ(m["leftArrow"], s.left);
        EXPECT_EQ(m["rightArrow"], s.right);
        EXPECT_EQ(m["dots"], 5);
        EXPECT_EQ(m["dotPage"], s.page);
    }
}

// Script lines "wheel DY", as a window reports the mouse wheel: one page a
// notch, towards the player going on along the map, held at either end and
// while a dialog is over the map.
TEST_F(LevelChooseLayerTest, TheWheelTurnsOnePageANotch) {
    openMap(1);
    auto wheel = [&](const std::string& line) {
        const grove::ScriptLine parsed = grove::Script::parseLine(line);
        ASSERT_EQ(parsed.status, grove::ScriptLine::Status::Command) << parsed.error;
        std::ostringstream out;
        bool quit = false;
        ASSERT_EQ(grove::Script::execute(parsed.command, game().runner(), out, quit), "");
        game().runner().advanceSeconds(0.5);
    };
    struct Step {
        const char* line;
        int page;
    };
    for (Step s :
         {Step{"wheel 1", 0}, Step{"wheel -1", 1}, Step{"wheel -2", 3}, Step{"wheel 1", 2},
          Step{"wheel -3", 5}, Step{"wheel -40", 19}, Step{"wheel -1", 19}, Step{"wheel 19", 0}}) {
        SCOPED_TRACE(s.line);
        wheel(s.line);
        const auto m = map();
        EXPECT_EQ(m["page"], s.page);
        EXPECT_EQ(m["lastPage"], s.page) << "the page built as a swipe builds it";
        EXPECT_EQ(m["group"], s.page / 5);
    }
    game().tap(340, 770); // the coin shop
    game().runner().advanceSeconds(0.5);
    ASSERT_EQ(dialogs(), nlohmann::json::array({"ShopBuyLayer"}));
    wheel("wheel -1");
    EXPECT_EQ(map()["page"], 0);
}

TEST_F(LevelChooseLayerTest, OneFreeSpinPerCalendarDay) {
    // Five unlocked levels are the fewest that bring the daily spin.
    ASSERT_EQ(game().runner().storeInteger("Mode1_Level", 5), "");
    game().launchToMenu();
    struct Visit {
        int year, month, day;
        bool granted;
    };
    const Visit visits[] = {
        {2026, 3, 10, true},  {2026, 3, 10, false}, // the same day
        {2027, 3, 10, false},                       // the year is not compared
        {2027, 3, 11, true},  {2027, 4, 11, true},
    };
    for (const Visit& v : visits) {
        SCOPED_TRACE(std::to_string(v.year) + "-" + std::to_string(v.month) + "-" +
                     std::to_string(v.day));
        // The spin of the previous visit was used.
        GlobalData::instance()->setLuckyWheelFree(0);
        // 7 is only a marker here: the daily wheel sets 1, so a 7 that is still there afterwards
        // shows that the check opened nothing.
        GlobalData::instance()->setWindowType(7);
        // The date is set before the map opens because the check compares it with the stored month
        // and day soon after.
        game().runner().setDate(v.year, v.month, v.day);
        ASSERT_EQ(game().runner().gotoScreen("map"), "");
        game().runner().advanceSeconds(0.6);
        EXPECT_EQ(dialogs(), nlohmann::json::array()) << "not before 0.7 s";
        // This goes from 0.6 s to 0.8 s after opening, past the check at 0.7 s.
        game().runner().advanceSeconds(0.2);
        const auto d = game().runner().dump();
        EXPECT_EQ(d["record"]["wheelFree"], v.granted ? 1 : 0);
        EXPECT_EQ(d["record"]["windowType"], v.granted ? 1 : 7);
        EXPECT_EQ(d["dialogs"],
                  v.granted ? nlohmann::json::array({"LuckyWheelLayer"}) : nlohmann::json::array());
        // On a visit without a grant the stored month and day already equal the date, so this
        // holds for every visit.
        EXPECT_EQ(d["store"]["m_iRecordMonth"], v.month);
        EXPECT_EQ(d["store"]["m_iRecordDay"], v.day);
    }
}

// A level the game refuses keeps the player on the map with a short notice,
// and the log says why in the level tool's words.
TEST_F(LevelChooseLayerTest, RefusedLevelShowsANoticeOnTheMap) {
    const std::string path = std::string(ORCHARD_TEST_FIXTURES) + "/levels/refused.plist";
    const char* reasons[] = {"level 1: \"LineData\" tuple 2 (cell 0): the cell is laid twice",
                             "level 2: \"LineData\" tuple 3 (cell 72): cell outside 0-71"};
    for (int level = 1; level <= 2; ++level) {
        SCOPED_TRACE(level);
        harness_.reset();
        grove::HarnessOptions options;
        options.levelsFile = path;
        harness_ = std::make_unique<GameHarness>(options);
        openMap(3);
        std::vector<std::string> warnings;
        grove::setWarningObserver([&](const std::string& w) { warnings.push_back(w); });
        const auto button = map()["buttons"][level - 1];
        game().tap(button["x"].get<float>(), button["y"].get<float>());
        game().runner().advanceSeconds(0.5);
        grove::setWarningObserver({});
        EXPECT_EQ(game().scene(), "LevelChooseLayer");
        EXPECT_EQ(dialogs(), nlohmann::json::array({"LevelRefusedNotice"}));
        // Once, naming the file and the level (the services missing here warn too).
        const auto said = std::count_if(warnings.begin(), warnings.end(), [&](const auto& w) {
            return w.find(path + ": " + reasons[level - 1]) != std::string::npos;
        });
        EXPECT_EQ(said, 1);
        // It goes by itself, and the map works on.
        game().runner().advanceSeconds(2.0);
        EXPECT_EQ(dialogs(), nlohmann::json::array());
    }
}

// A damaged unlocked-levels value still opens the map on a page with open levels.
TEST_F(LevelChooseLayerTest, BadUnlockedValueOpensASensiblePage) {
    // The count is brought into 1 to 400: 0 and below become 1 and open page 0, while 401 and
    // above become 400, whose newest level is on page 399 / 20 = 19.
    const std::pair<int, int> cases[] = {{0, 0}, {-1, 0}, {INT32_MIN, 0}, {401, 19}, {99999, 19}};
    for (const auto& [stored, page] : cases) {
        SCOPED_TRACE(stored);
        restart();
        openMap(stored);
        const auto m = map();
        EXPECT_EQ(m["startPage"], page);
        EXPECT_EQ(indices(m["buttons"], true).empty(), false);
        // The corrected count is also written back, so the store no longer holds the damaged
        // value.
        EXPECT_EQ(game().runner().dump()["store"]["Mode1_Level"], page == 0 ? 1 : 400);
    }
}

// The shop tapped before the daily check: the wheel opens over it and, drawn
// on top, takes the taps and the back key while the shop waits under it.
TEST_F(LevelChooseLayerTest, TheDailyWheelOpensOverADialogOpenedBeforeIt) {
    game().runner().setDate(2026, 5, 1);
    ASSERT_EQ(game().runner().storeInteger("Mode1_Level", 8), "");
    game().launchToMenu();
    ASSERT_EQ(game().runner().gotoScreen("map"), "");
    game().runner().advanceSeconds(0.2);
    game().tapButton("CoinShop_Open_0.png");
    game().runner().advanceSeconds(2.0);
    EXPECT_EQ(dialogs(), nlohmann::json::array({"ShopBuyLayer", "LuckyWheelLayer"}));
    EXPECT_EQ(game().runner().dump()["store"]["m_iRecordMonth"], 5);
    const nlohmann::json buttons = game().runner().dump()["buttons"];
    ASSERT_FALSE(buttons.empty());
    for (const auto& b : buttons)
        EXPECT_EQ(b["owner"], "LuckyWheelLayer") << b.dump();

    // The back key closes the wheel (which then offers the special offer),
    // not the shop.
    game().runner().backKey();
    game().runner().advanceSeconds(1.5);
    EXPECT_EQ(dialogs(), nlohmann::json::array({"ShopBuyLayer", "GiftSpecialOfferLayer"}));
}

// A level chosen before the daily check: the leaving map opens no wheel and
// keeps the day for the next visit.
TEST_F(LevelChooseLayerTest, ALevelChosenBeforeTheDailyCheckKeepsTheDay) {
    game().runner().setDate(2026, 5, 1);
    ASSERT_EQ(game().runner().storeInteger("Mode1_Level", 8), "");
    game().launchToMenu();
    ASSERT_EQ(game().runner().gotoScreen("map"), "");
    // Late enough for the level buttons to take a tap and still before the check at 0.7 s.
    game().runner().advanceSeconds(0.5);
    const auto buttons = map()["buttons"];
    game().tap(buttons[0]["x"].get<float>(), buttons[0]["y"].get<float>());
    game().runner().advanceSeconds(0.5);
    ASSERT_EQ(game().scene(), "PlayingGameScene");
    EXPECT_FALSE(game().runner().dump()["store"].contains("m_iRecordMonth"));

    // Back on the map the same day, the spin is still there because the first visit did not store
    // the date.
    reopen();
    game().runner().advanceSeconds(1.0);
    EXPECT_EQ(dialogs(), nlohmann::json::array({"LuckyWheelLayer"}));
}

// A finger pressed on the wheel button before the daily wheel opens and
// lifted after still belongs to the button: it opens no second wheel.
TEST_F(LevelChooseLayerTest, OneWheelWhenTheButtonAndTheDailyCheckMeet) {
    // Both launches go through the same steps, so the number of frames measured in the first one
    // also holds for the second.
    auto toTheMap = [this] {
        game().runner().setDate(2026, 5, 1);
        ASSERT_EQ(game().runner().storeInteger("Mode1_Level", 8), "");
        game().launchToMenu();
        ASSERT_EQ(game().runner().gotoScreen("map"), "");
    };
    toTheMap();
    long long framesToWheel = 0;
    // Measures the frames until the wheel opens; the limit of 120 ends the loop if it never does,
    // and the assertion below then fails.
    while (dialogs().empty() && framesToWheel < 120) {
        game().runner().advanceFrames(1);
        ++framesToWheel;
    }
    ASSERT_EQ(dialogs(), nlohmann::json::array({"LuckyWheelLayer"}));

    restart();
    toTheMap();
    // Stops one frame before the wheel opens, so the finger still lands on the map's button.
    game().runner().advanceFrames(framesToWheel - 1);
    const auto button = game().button("LuckyWheel_Btn_1.png");
    ASSERT_TRUE(button);
    const grove::Vec2 at{(*button)["x"].get<float>(), (*button)["y"].get<float>()};
    ASSERT_EQ(game().runner().touchDown(0, at), "");
    // The wheel opens during these three frames while the finger is down, which puts the lift
    // after it.
    game().runner().advanceFrames(3);
    ASSERT_EQ(dialogs(), nlohmann::json::array({"LuckyWheelLayer"}));
    ASSERT_EQ(game().runner().touchUp(0), "");
    // Leaves time for a second wheel to show up, had the lift opened one.
    game().runner().advanceSeconds(0.5);
    EXPECT_EQ(dialogs(), nlohmann::json::array({"LuckyWheelLayer"}));
}

TEST_F(LevelChooseLayerTest, NoDailySpinBelowFiveUnlockedLevels) {
    game().runner().setDate(2026, 5, 1);
    openMap(4);
    GlobalData::instance()->setLuckyWheelFree(0);
    game().runner().advanceSeconds(1);
    const auto d = game().runner().dump();
    EXPECT_EQ(d["record"]["wheelFree"], 0);
    // The stored month would give away a check that ran while openMap() was waiting, before the
    // free spin was cleared above.
    EXPECT_FALSE(d["store"].contains("m_iRecordMonth"));
}

TEST_F(LevelChooseLayerTest, ChoosingALevelStopsTheMusicAndOpensItsBoard) {
    openMap(3);
    ASSERT_EQ(game().audio.currentTrack(), "Music/MainBGM.mp3");
    const auto buttons = map()["buttons"];
    game().effects();
    game().services();

    // A locked level is only a picture.
    game().tap(buttons[5]["x"].get<float>(), buttons[5]["y"].get<float>());
    game().runner().advanceSeconds(0.5);
    EXPECT_EQ(game().scene(), "LevelChooseLayer");
    EXPECT_TRUE(game().effects().empty());

    game().tap(buttons[1]["x"].get<float>(), buttons[1]["y"].get<float>());
    // The board starts its own track only when none plays.
    EXPECT_EQ(game().audio.currentTrack(), "Music/GameBGM.mp3");
    EXPECT_EQ(game().effects(), std::vector<std::string>{kClick});
    const auto calls = game().services();
    EXPECT_NE(std::find(calls.begin(), calls.end(), Service{"GoogleHideIcon", {}}), calls.end());
    EXPECT_EQ(GlobalData::instance()->getCurrentLevel(), 1);
    game().runner().advanceSeconds(0.5);
    const auto d = game().runner().dump();
    EXPECT_EQ(d["scene"], "PlayingGameScene");
    EXPECT_EQ(d["board"]["level"], 1);
}

TEST_F(LevelChooseLayerTest, BackKeyAndBackButtonReturnToTheMenu) {
    // The key and the button have to do the same, so one body checks both, each in a fresh game.
    for (bool key : {true, false}) {
        SCOPED_TRACE(key ? "back key" : "back button");
        restart();
        openMap(1);
        game().effects();
        game().services();
        if (key)
            game().runner().backKey();
        else
            game().tap(40, 800 - 32 + 8 - 4);
        game().runner().advanceFrames(2);
        EXPECT_EQ(game().effects(), std::vector<std::string>{kClick});
        const auto calls = game().services();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0], (Service{"GoogleHideIcon", {}}));
        // Half a second plus two frames is still inside the 0.6 s fade; the further 0.2 s takes it
        // past the end.
        game().runner().advanceSeconds(0.5);
        EXPECT_TRUE(game().runner().director().isInTransition()) << "a 0.6 s fade";
        game().runner().advanceSeconds(0.2);
        EXPECT_FALSE(game().runner().director().isInTransition());
        EXPECT_EQ(game().scene(), "EntryGameLayer");
    }
}

TEST_F(LevelChooseLayerTest, DialogButtonsSetTheOpenerCode) {
    openMap(1);
    struct Case {
        float x, y;
        const char* dialog;
    };
    const Case cases[] = {
        {340, 770, "ShopBuyLayer"},
        {450, 770, "GiftSpecialOfferLayer"},
        {40, 705, "LuckyWheelLayer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        // A marker that the buttons do not set, so the 0 below has to come from this tap.
        GlobalData::instance()->setWindowType(7);
        game().effects();
        game().tap(c.x, c.y);
        const auto played = game().effects();
        ASSERT_FALSE(played.empty());
        EXPECT_EQ(played[0], kClick) << "the click comes first";
        EXPECT_EQ(GlobalData::instance()->getWindowType(), 0);
        game().runner().advanceSeconds(0.5);
        EXPECT_EQ(dialogs(), nlohmann::json::array({c.dialog}));
        // Dialogs opened by the map's buttons sit at order 4, whereas the doubling dialog goes in
        // at 2.
        EXPECT_EQ(layer()
                      ->getChildByTag(LevelChooseLayer::tag(LevelChooseLayer::Tag::Dialog))
                      ->getLocalZOrder(),
                  4);
        // Modal: the map's buttons are out of reach until it closes.
        const nlohmann::json buttons = game().runner().dump()["buttons"];
        ASSERT_FALSE(buttons.empty());
        ASSERT_TRUE(game().button("OG_CloseBtn_1.png")) << buttons.dump();
        for (const auto& b : buttons)
            EXPECT_EQ(b["owner"], c.dialog) << b;
        // The next case taps the map, which it can only reach once this dialog has left.
        game().tapButton("OG_CloseBtn_1.png");
        game().runner().advanceSeconds(0.5);
        EXPECT_EQ(dialogs(), nlohmann::json::array());
    }
}

TEST_F(LevelChooseLayerTest, FreeCoinsButtonFollowsVideoReadiness) {
    openMap(1);
    EXPECT_EQ(map()["bonusX"], LevelChooseLayer::kBonusHiddenX);
    videoReady = true;
    // Nothing tells the map that the flag has changed, so it has to ask by itself; 4 s leaves time
    // for that and for the button to move, here and on the way out below.
    game().runner().advanceSeconds(4);
    EXPECT_EQ(map()["bonusX"], LevelChooseLayer::kBonusShownX);
    game().tap(LevelChooseLayer::kBonusShownX, LevelChooseLayer::kBonusY);
    EXPECT_EQ(dialogs(), nlohmann::json::array({"WatchCoinLayer"}));
    game().runner().backKey();
    game().runner().advanceSeconds(0.5);
    EXPECT_EQ(dialogs(), nlohmann::json::array()) << "the back key closes it";
    EXPECT_EQ(game().scene(), "LevelChooseLayer") << "and only it";
    videoReady = false;
    game().runner().advanceSeconds(4);
    EXPECT_EQ(map()["bonusX"], LevelChooseLayer::kBonusHiddenX);
}

TEST_F(LevelChooseLayerTest, CoinFlightsPayPieceByPieceAndBigOnesAddBoosters) {
    struct Case {
        int value, total;
        int paid;
        bool boosters; // more than 3 pieces of a value other than 2
    };
    const Case cases[] = {
        {2, 7, 7, false},   // the last piece carries the remainder
        {2, 10, 10, false}, // free coins never bring boosters
        {100, 300, 300, false}, {10, 100, 100, true},
        {0, 10, 10, false}, // no piece value: one piece
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " as " + std::to_string(c.value));
        restart();
        openMap(1, 0, {{"m_iQianBi", 50}});
        layer()->setCoinFlyNum(c.value, c.total);
        game().runner().advanceSeconds(0.5);
        if (c.paid > 0) {
            EXPECT_GT(map()["coinsFlying"], 0);
        }
        game().runner().advanceSeconds(12);
        const auto d = game().runner().dump();
        EXPECT_EQ(d["record"]["coins"], 50 + c.paid);
        EXPECT_EQ(d["map"]["coins"], 50 + c.paid) << "the purse label follows";
        EXPECT_EQ(d["map"]["coinsFlying"], 0);
        const int boosters = c.boosters ? 3 : 0;
        EXPECT_EQ(d["record"]["toolNums"], (std::vector<int>{0, boosters, boosters, boosters}));
        EXPECT_EQ(d["map"]["toolPanel"], false) << "the panel has left";
    }
}

TEST_F(LevelChooseLayerTest, SpecialOfferPaysCoinsThenBoostersThroughThePanel) {
    openMap(1, 0, {{"TOOLNUM_2", 1}});
    game().effects();
    // Paid whole at once, in one save; the flights only show it arriving.
    LevelChooseLayer::giftRewardsPay();
    EXPECT_EQ(game().runner().dump()["store"]["m_iQianBi"], 1300);
    EXPECT_EQ(game().runner().dump()["store"]["TOOLNUM_2"], 4);
    layer()->giftRewardsCallback();
    EXPECT_EQ(map()["superDeal"], false);
    EXPECT_EQ(map()["coins"], 0) << "the purse label counts the coins as they land";
    game().runner().advanceSeconds(4.5);
    auto d = game().runner().dump();
    EXPECT_EQ(d["record"]["coins"], 1300);
    EXPECT_EQ(d["map"]["coins"], 1300);
    EXPECT_EQ(d["record"]["toolNums"], (std::vector<int>{0, 3, 4, 3}));
    auto sounds = game().effects();
    EXPECT_GE(std::count(sounds.begin(), sounds.end(), "Music/GetCoin.mp3"), 10)
        << "the coin sound repeats while pieces fly";

    game().runner().advanceSeconds(1.5); // first booster flying
    EXPECT_EQ(map()["toolPanel"], true);
    game().runner().advanceSeconds(5);
    d = game().runner().dump();
    EXPECT_EQ(d["record"]["toolNums"], (std::vector<int>{0, 3, 4, 3}));
    EXPECT_EQ(d["store"]["TOOLNUM_2"], 4);
    sounds = game().effects();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Music/GetReward.mp3"), 3);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Music/TargetShow.mp3"), 3);
    game().runner().advanceSeconds(2);
    EXPECT_EQ(map()["toolPanel"], false);
}

TEST_F(LevelChooseLayerTest, FreeCoinsGoThroughDoublingWhenAVideoIsReady) {
    openMap(1);
    layer()->getCoinContinuePlayGame();
    game().runner().advanceSeconds(4);
    const int reward = game().runner().dump()["record"]["coins"];
    EXPECT_TRUE(reward == 2 || reward == 4 || reward == 6 || reward == 10) << reward;

    videoReady = true;
    GlobalData::instance()->setWindowType(7);
    layer()->getCoinContinuePlayGame();
    game().runner().advanceSeconds(4);
    auto d = game().runner().dump();
    EXPECT_EQ(d["record"]["coins"], reward) << "nothing paid before the doubling closes";
    EXPECT_EQ(d["record"]["windowType"], 1);
    EXPECT_EQ(d["record"]["doubleType"], 0);
    EXPECT_EQ(d["dialogs"], nlohmann::json::array({"WatchVideoDoubleLayer"}));
    EXPECT_EQ(layer()
                  ->getChildByTag(LevelChooseLayer::tag(LevelChooseLayer::Tag::Dialog))
                  ->getLocalZOrder(),
              2);
    const int offered = d["record"]["doubleCoin"];
    EXPECT_TRUE(offered == 2 || offered == 4 || offered == 6 || offered == 10) << offered;

    layer()->rewardCoinContinueGame(2 * offered);
    game().runner().advanceSeconds(6);
    EXPECT_EQ(game().runner().dump()["record"]["coins"], reward + 2 * offered);
}

TEST_F(LevelChooseLayerTest, SuperDealOpensOnlyWhileOnSale) {
    openMap(1);
    layer()->setGoToTheSuperDeal();
    EXPECT_EQ(dialogs(), nlohmann::json::array({"GiftSpecialOfferLayer"}));
    GlobalData::instance()->setGiftPackShow(0);
    reopen();
    EXPECT_EQ(map()["superDeal"], false);
    layer()->setGoToTheSuperDeal();
    EXPECT_EQ(dialogs(), nlohmann::json::array());
}

} // namespace
