// Boosters in play: the bar's unlock levels and badges, arming and disarming
// under the overlay, the taps that are ignored, each booster's effect, the
// count spent and saved with no move spent, and the purchase way out with the
// reward flight.

#include "board/BoardProbe.h"
#include "common/BoardTags.h"
#include "common/ToolBuyLayer.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/DialogLayer.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "tests/board/BoardTestSupport.h"

#include <algorithm>
#include <map>
#include <set>

using namespace boardtest;

namespace {

constexpr grove::Vec2 kLollipop{145, 90};
constexpr grove::Vec2 kRainbow{240, 90};
constexpr grove::Vec2 kReorder{335, 90};
constexpr grove::Vec2 kPause{40, 85};

// Kinds 1 and 3 in a checker pattern: every fruit has same-kind diagonal
// neighbours, so the board always holds a move.
Level checker(const std::map<int, std::string>& tokens = {}) {
    Level level;
    for (int r = 0; r < 9; ++r) {
        std::string row;
        for (int c = 0; c < 8; ++c) {
            auto it = tokens.find(r * 8 + c);
            row += (c ? " " : "") + (it != tokens.end() ? it->second : (r + c) % 2 ? "3" : "1");
        }
        level.rows.push_back(row);
    }
    return level;
}

using Store = std::vector<std::pair<std::string, int>>;
// Every booster open, with the given counts.
Store boosters(int lollipops, int rainbows, int reorders, int unlocked = 30) {
    return {{"Mode1_Level", unlocked},
            {"TOOLNUM_1", lollipops},
            {"TOOLNUM_2", rainbows},
            {"TOOLNUM_3", reorders}};
}

// File name of the picture a sprite shows ("" without one).
std::string pictureOf(const grove::Node* node) {
    auto* sprite = dynamic_cast<const grove::Sprite*>(node);
    if (!sprite || !sprite->getTexture()) return "";
    const std::string& path = sprite->getTexture()->getPath();
    return path.substr(path.find_last_of('/') + 1);
}

std::string badgeOf(PlayingGameScene* b, int booster) {
    return pictureOf(
        BoardProbe(*b).toolItems()[booster - 1]->getChildByTag(tag(ToolButtonTag::CountBadge)));
}

std::vector<std::string> dialogs(BoardHarness& h) {
    return h.dump()["dialogs"].get<std::vector<std::string>>();
}

// A finger on the cell long enough for the sampler to see it, then lifted.
void press(BoardHarness& h, int cell) {
    ASSERT_EQ(h.runner().touchDown(0, h.centre(cell)), "");
    h.runner().advanceSeconds(0.06);
    ASSERT_EQ(h.runner().touchUp(0), "");
    h.runner().advanceFrames(1);
}

void tap(BoardHarness& h, grove::Vec2 at) {
    ASSERT_EQ(h.runner().tap(at), "");
    h.runner().advanceFrames(1);
}

int armedLights(PlayingGameScene* b) {
    int n = 0;
    for (int cell = 0; cell < PlayingGameScene::kCellCount; ++cell)
        if (b->getChildByTag(boardTag(BoardTag::ToolCellLightBase, cell))) ++n;
    return n;
}

TEST(PlayingGameSceneToolsTest, BarUnlocksByLevelsAndShowsCountBadges) {
    struct Case {
        int unlocked;
        std::array<bool, 3> open;
    };
    for (const Case& c : {Case{13, {false, false, false}}, Case{14, {true, false, false}},
                          Case{21, {true, true, false}}, Case{30, {true, true, true}}}) {
        SCOPED_TRACE(c.unlocked);
        BoardHarness h({checker()}, 7, boosters(2, 0, 1, c.unlocked));
        h.open();
        PlayingGameScene* b = h.board();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(BoardProbe(*b).toolItems()[i]->isEnabled(), c.open[i]) << "booster " << i + 1;
        // An open booster with none shows the zero badge; a locked one shows
        // a badge only when it has some.
        EXPECT_EQ(badgeOf(b, 1), "Booster_Num_Board.png");
        EXPECT_EQ(badgeOf(b, 2), c.open[1] ? "Booster_Num_0.png" : "");
        EXPECT_EQ(badgeOf(b, 3), "Booster_Num_Board.png");
        EXPECT_EQ(h.dump()["board"]["toolCounts"], nlohmann::json({2, 0, 1}));
    }
}

// The shade darkens the screen at once; in calm mode it fades in instead.
TEST(PlayingGameSceneToolsTest, TheShadeDarkensAtOnceOrInCalmModeFadesIn) {
    for (const bool calm : {false, true}) {
        SCOPED_TRACE(calm ? "calm" : "lively");
        Store store = boosters(2, 1, 1);
        store.push_back({"CalmMode", calm ? 1 : 0});
        BoardHarness h({checker()}, 7, store);
        h.open();
        tap(h, kLollipop);
        grove::Node* shade = BoardProbe(*h.board()).toolShade();
        ASSERT_NE(shade, nullptr);
        if (calm)
            EXPECT_LT(shade->getOpacity(), 128);
        else
            EXPECT_EQ(shade->getOpacity(), 255);
        h.runner().advanceSeconds(0.5);
        EXPECT_EQ(shade->getOpacity(), 255);
    }
}

TEST(PlayingGameSceneToolsTest, ArmingShadesTheScreenAndAnyBoosterTapDisarms) {
    BoardHarness h({checker({{0, "x"}, {1, "x"}})}, 7, boosters(2, 1, 1));
    h.open();
    PlayingGameScene* b = h.board();

    tap(h, kLollipop);
    EXPECT_EQ(BoardProbe(*b).armedTool(), 1);
    ASSERT_NE(BoardProbe(*b).toolShade(), nullptr);
    EXPECT_EQ(armedLights(b), 70) << "one light per existing cell";
    EXPECT_EQ(b->getChildByTag(boardTag(BoardTag::ToolCellLightBase, 0)), nullptr)
        << "no light over a hole";
    EXPECT_NE(b->getChildByTag(tag(BoardTag::ToolShade)), nullptr);
    EXPECT_EQ(pictureOf(b->getChildByTag(tag(BoardTag::ToolDescription))),
              "Booster_Desc_Lollipop.png");
    EXPECT_NE(b->getChildByTag(tag(BoardTag::ToolDescriptionLight)), nullptr);
    EXPECT_NE(BoardProbe(*b).toolItems()[0]->getChildByTag(tag(ToolButtonTag::Glow)), nullptr)
        << "the armed button glows";
    EXPECT_FALSE(BoardProbe(*b).pauseItem()->isEnabled());
    EXPECT_EQ(h.dump()["board"]["armedTool"], 1);

    // The pause button does nothing while armed.
    tap(h, kPause);
    EXPECT_TRUE(dialogs(h).empty());

    // Another booster disarms; it does not switch.
    tap(h, kRainbow);
    EXPECT_EQ(BoardProbe(*b).armedTool(), 0);
    EXPECT_EQ(BoardProbe(*b).toolShade(), nullptr);
    EXPECT_EQ(armedLights(b), 0);
    EXPECT_EQ(b->getChildByTag(tag(BoardTag::ToolShade)), nullptr);
    EXPECT_EQ(b->getChildByTag(tag(BoardTag::ToolDescription)), nullptr);
    EXPECT_EQ(b->getChildByTag(tag(BoardTag::ToolDescriptionLight)), nullptr);
    EXPECT_EQ(BoardProbe(*b).toolItems()[0]->getChildByTag(tag(ToolButtonTag::Glow)), nullptr);
    EXPECT_TRUE(BoardProbe(*b).pauseItem()->isEnabled());

    // A second tap arms it.
    tap(h, kRainbow);
    EXPECT_EQ(BoardProbe(*b).armedTool(), 2);
    EXPECT_EQ(pictureOf(b->getChildByTag(tag(BoardTag::ToolDescription))),
              "Booster_Desc_Rainbow.png");
    EXPECT_NE(BoardProbe(*b).toolItems()[1]->getChildByTag(tag(ToolButtonTag::Glow)), nullptr);
    // Nothing was spent by arming.
    EXPECT_EQ(BoardProbe(*b).toolCounts(), (std::array<int, 3>{2, 1, 1}));
}

TEST(PlayingGameSceneToolsTest, TapsAreIgnoredWhileBurstsRunOrATipShows) {
    {
        BoardHarness h({checker()}, 7, boosters(2, 1, 1));
        h.open();
        h.drawPath({0, 9, 18});
        h.lift();
        ASSERT_EQ(h.board()->model().boardBusy(), 1);
        h.sounds();
        tap(h, kLollipop);
        EXPECT_EQ(BoardProbe(*h.board()).armedTool(), 0);
        EXPECT_EQ(BoardProbe(*h.board()).toolShade(), nullptr);
        EXPECT_TRUE(h.sounds().empty()) << "not even the click";
    }
    {
        Level tipped = checker();
        tipped.tips = "0,9";
        BoardHarness h({tipped}, 7, boosters(2, 1, 1));
        h.open();
        ASSERT_NE(BoardProbe(*h.board()).tipPicture(), nullptr);
        tap(h, kLollipop);
        EXPECT_EQ(BoardProbe(*h.board()).armedTool(), 0);
        EXPECT_EQ(BoardProbe(*h.board()).toolShade(), nullptr);
    }
}

TEST(PlayingGameSceneToolsTest, LockedBoosterWithACountShowsItsBadgeButIgnoresTaps) {
    BoardHarness h({checker()}, 7, boosters(0, 2, 0, 14));
    h.open();
    PlayingGameScene* b = h.board();
    EXPECT_FALSE(BoardProbe(*b).toolItems()[1]->isEnabled());
    EXPECT_EQ(badgeOf(b, 2), "Booster_Num_Board.png");
    tap(h, kRainbow);
    EXPECT_EQ(BoardProbe(*b).armedTool(), 0);
    EXPECT_EQ(BoardProbe(*b).toolShade(), nullptr);
    EXPECT_TRUE(dialogs(h).empty()) << "no purchase either";
    EXPECT_EQ(BoardProbe(*b).toolCounts()[1], 2);
}

TEST(PlayingGameSceneToolsTest, LollipopBurstsTheTouchedItemAndCostsNoMove) {
    BoardHarness h({checker({{37, "9"}})}, 7, boosters(2, 0, 0));
    h.open();
    PlayingGameScene* b = h.board();
    const int moves = b->model().movesLeft();
    grove::RefPtr<grove::Node> fruit(b->itemOf(20));
    grove::RefPtr<grove::Node> neighbour(b->itemOf(21));

    tap(h, kLollipop);
    h.sounds();
    press(h, 20);
    EXPECT_EQ(BoardProbe(*b).armedTool(), 1) << "armed until the effect ends";
    EXPECT_EQ(b->model().boardBusy(), 1);
    EXPECT_EQ(BoardProbe(*b).toolShade(), nullptr) << "the overlay goes at once";
    EXPECT_TRUE(BoardProbe(*b).pauseItem()->isEnabled());
    EXPECT_TRUE(h.chain().empty()) << "the touch made no chain";
    h.runner().advanceSeconds(0.25);
    EXPECT_EQ(fruit->getParent(), nullptr) << "burst 0.2 s after the touch";
    EXPECT_NE(neighbour->getParent(), nullptr);
    h.runner().advanceSeconds(0.1);
    EXPECT_EQ(BoardProbe(*b).armedTool(), 0);
    EXPECT_EQ(b->model().boardBusy(), 0);

    EXPECT_EQ(b->model().movesLeft(), moves);
    EXPECT_EQ(BoardProbe(*b).statusPanel()->getMovesLeft(), moves);
    EXPECT_EQ(BoardProbe(*b).toolCounts()[0], 1);
    EXPECT_EQ(GlobalData::instance()->getToolNum(1), 1);
    EXPECT_EQ(h.dump()["store"]["TOOLNUM_1"], 1) << "saved at once";
    EXPECT_EQ(BoardProbe(*b).statusPanel()->getToolCount(1), 1);

    // On a locked fruit it breaks the lock, like any burst; the fruit stays.
    h.runner().advanceSeconds(2.0);
    grove::RefPtr<grove::Node> locked(b->itemOf(37));
    ASSERT_NE(locked->getChildByTag(tag(ItemTag::Lock)), nullptr);
    tap(h, kLollipop);
    press(h, 37);
    h.runner().advanceSeconds(0.4);
    EXPECT_EQ(locked->getChildByTag(tag(ItemTag::Lock)), nullptr);
    EXPECT_EQ(b->itemOf(37), locked.get());
    EXPECT_EQ(BoardProbe(*b).toolCounts()[0], 0);
}

// The booster stays armed until its effect ends, but it is spent once: a
// finger sliding on over more fruits neither spends it again nor bursts them.
TEST(PlayingGameSceneToolsTest, AFingerSlidingOnSpendsTheBoosterOnce) {
    for (int booster : {1, 2}) {
        SCOPED_TRACE("booster " + std::to_string(booster));
        BoardHarness h({checker()}, 7, boosters(booster == 1 ? 1 : 0, booster == 2 ? 1 : 0, 0));
        h.open();
        PlayingGameScene* b = h.board();
        // Far from the first cell, out of the rainbow bomb's reach.
        grove::RefPtr<grove::Node> last(b->itemOf(70));

        tap(h, booster == 1 ? kLollipop : kRainbow);
        h.drawPath({9, 18, 27, 36, 45, 54, 63});
        ASSERT_EQ(h.runner().touchMove(0, h.centre(70)), "");
        h.runner().advanceSeconds(0.06);
        h.lift();
        h.runner().advanceSeconds(1.0);

        EXPECT_EQ(BoardProbe(*b).toolCounts()[booster - 1], 0);
        EXPECT_EQ(GlobalData::instance()->getToolNum(booster), 0);
        EXPECT_EQ(h.dump()["store"]["TOOLNUM_" + std::to_string(booster)], 0);
        EXPECT_NE(last->getParent(), nullptr) << "only the first fruit took the booster";
    }
}

TEST(PlayingGameSceneToolsTest, RainbowBombCutsEveryFruitWithin100PointsFor07Sec) {
    BoardHarness h({checker()}, 7, boosters(0, 1, 0));
    h.open();
    PlayingGameScene* b = h.board();
    const int moves = b->model().movesLeft();
    const int centre = 4 * 8 + 3;
    // The 3 x 3 block around the centre is in reach (58 points to a side,
    // 82 to a corner). Two cells away (116 points) is not: the row below and
    // the columns beside, which nothing makes fall toward the cutter. (Fruits
    // falling in from above while it turns are cut too.)
    std::map<int, grove::RefPtr<grove::Node>> near, far;
    for (int dr = -1; dr <= 2; ++dr)
        for (int dc = -2; dc <= 2; ++dc) {
            const int cell = centre + dr * 8 + dc;
            if (std::abs(dr) <= 1 && std::abs(dc) <= 1)
                near[cell] = b->itemOf(cell);
            else if (dr >= 0)
                far[cell] = b->itemOf(cell);
        }

    tap(h, kRainbow);
    press(h, centre);
    ASSERT_NE(BoardProbe(*b).fireKnife(), nullptr);
    EXPECT_EQ(BoardProbe(*b).fireKnife()->getPosition(), h.centre(centre));
    EXPECT_EQ(b->model().boardBusy(), 1);
    h.runner().advanceSeconds(0.6);
    for (auto& [cell, item] : near)
        EXPECT_EQ(item->getParent(), nullptr) << "cell " << cell;
    for (auto& [cell, item] : far)
        EXPECT_NE(item->getParent(), nullptr) << "cell " << cell;
    h.runner().advanceSeconds(0.15);
    EXPECT_EQ(BoardProbe(*b).fireKnife(), nullptr) << "the cutter ends after 0.7 s";
    h.runner().advanceSeconds(0.2);
    EXPECT_EQ(BoardProbe(*b).armedTool(), 0);
    EXPECT_EQ(b->model().boardBusy(), 0);
    EXPECT_EQ(b->model().movesLeft(), moves);
    EXPECT_EQ(GlobalData::instance()->getToolNum(2), 0);
}

// The cutter takes one fruit a tick, the first made of those in reach (not
// the first by address, which differs from process to process).
TEST(PlayingGameSceneToolsTest, RainbowBombCutsInReachInTheOrderTheFruitsWereMade) {
    BoardHarness h({checker()}, 7, boosters(0, 1, 0));
    h.open();
    PlayingGameScene* b = h.board();
    const int centre = 4 * 8 + 3;
    std::vector<grove::RefPtr<grove::Node>> near;
    for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc)
            near.push_back(b->itemOf(centre + dr * 8 + dc));

    tap(h, kRainbow);
    ASSERT_EQ(h.runner().touchDown(0, h.centre(centre)), "");
    std::vector<uint64_t> cutOrder;
    for (int frame = 0; frame < 60 && cutOrder.size() < near.size(); ++frame) {
        h.runner().advanceFrames(1);
        std::vector<uint64_t> thisFrame;
        for (auto& item : near)
            if (item && !b->model().items().count(item.get())) {
                thisFrame.push_back(item->creationOrder());
                item.reset();
            }
        std::sort(thisFrame.begin(), thisFrame.end());
        cutOrder.insert(cutOrder.end(), thisFrame.begin(), thisFrame.end());
    }
    ASSERT_EQ(cutOrder.size(), near.size());
    EXPECT_TRUE(std::is_sorted(cutOrder.begin(), cutOrder.end()));
    ASSERT_EQ(h.runner().touchUp(0), "");
}

TEST(PlayingGameSceneToolsTest, ReorderReshufflesKeepingLocksAndBombNumbers) {
    // Every plain fruit a bomb ("Bomb" 1), and locked fruits ("9") among them.
    Level level = checker({{10, "9"}, {27, "9"}, {50, "9"}});
    level.bomb = 1;
    BoardHarness h({level}, 7, boosters(0, 0, 1));
    h.open();
    PlayingGameScene* b = h.board();
    const int moves = b->model().movesLeft();
    std::array<int, 72> countdowns{};
    std::array<int, 72> kinds{};
    for (int c = 0; c < 72; ++c)
        countdowns[c] = b->model().bombCountdown(c);
    for (int c = 0; c < 72; ++c)
        kinds[c] = b->model().cell(c).kind;

    tap(h, kReorder);
    press(h, 0);
    EXPECT_EQ(BoardProbe(*b).armedTool(), 0);
    h.runner().advanceSeconds(2.5);

    int changed = 0;
    for (int c = 0; c < 72; ++c) {
        grove::Node* item = b->itemOf(c);
        ASSERT_NE(item, nullptr) << c;
        const bool locked = c == 10 || c == 27 || c == 50;
        EXPECT_EQ(item->getChildByTag(tag(ItemTag::Lock)) != nullptr, locked)
            << "lock on cell " << c;
        EXPECT_EQ(b->model().bombCountdown(c), countdowns[c]) << c;
        if (countdowns[c] > 0) {
            EXPECT_NE(item->getChildByTag(tag(ItemTag::BombNumber)), nullptr) << "number " << c;
        }
        if (b->model().cell(c).kind != kinds[c]) ++changed;
    }
    EXPECT_GT(changed, 10) << "the board was reshuffled";
    EXPECT_EQ(b->model().movesLeft(), moves);
    EXPECT_EQ(GlobalData::instance()->getToolNum(3), 0);
    EXPECT_TRUE(b->isScheduled("Switch_Check_Blank")) << "the move check is back";
}

TEST(PlayingGameSceneToolsTest, LastLollipopShowsZeroBadgeThenOpensThePurchase) {
    BoardHarness h({checker()}, 7, boosters(1, 0, 0));
    h.open();
    PlayingGameScene* b = h.board();

    tap(h, kLollipop);
    press(h, 20);
    h.runner().advanceSeconds(0.4);
    EXPECT_EQ(badgeOf(b, 1), "Booster_Num_0.png");
    EXPECT_FALSE(BoardProbe(*b).statusPanel()->getToolLabel(1)->isVisible());
    EXPECT_EQ(BoardProbe(*b).toolCounts()[0], 0);

    tap(h, kLollipop);
    EXPECT_EQ(BoardProbe(*b).armedTool(), 0);
    EXPECT_EQ(dialogs(h), std::vector<std::string>{"ToolBuyLayer"});
    EXPECT_EQ(GlobalData::instance()->getBuyType(), 1);
    EXPECT_FALSE(BoardProbe(*b).toolMenu()->isEnabled());
    EXPECT_FALSE(b->isTouchEnabled());

    // Closing without buying gives play back (once the dialog has dropped in).
    h.runner().advanceSeconds(0.8);
    h.tapButton("OG_CloseBtn_1.png");
    h.runner().advanceSeconds(0.5);
    EXPECT_TRUE(dialogs(h).empty());
    EXPECT_TRUE(BoardProbe(*b).toolMenu()->isEnabled());
    EXPECT_TRUE(b->isTouchEnabled());

    // Too few coins: the coin shop opens, and play comes back when it closes.
    GlobalData::instance()->setTotalCoin(ToolBuyLayer::priceOf(1) - 1 -
                                         GlobalData::instance()->getTotalCoin());
    tap(h, kLollipop);
    h.runner().advanceSeconds(0.8);
    h.tapButton("Booster_BuyButton_1.png");
    h.runner().advanceSeconds(0.5);
    EXPECT_EQ(dialogs(h), std::vector<std::string>{"ShopBuyLayer"});
    EXPECT_EQ(GlobalData::instance()->getWindowType(), 1);
    EXPECT_FALSE(b->isTouchEnabled());
    h.runner().advanceSeconds(0.8);
    h.tapButton("OG_CloseBtn_1.png");
    h.runner().advanceSeconds(0.5);
    EXPECT_TRUE(dialogs(h).empty());
    EXPECT_TRUE(b->isTouchEnabled());

    // Buying flies three in: record + 3, board copy 3.
    GlobalData::instance()->setTotalCoin(1);
    tap(h, kLollipop);
    h.runner().advanceSeconds(0.8);
    h.tapButton("Booster_BuyButton_1.png");
    h.runner().advanceSeconds(0.5);
    EXPECT_TRUE(dialogs(h).empty());
    EXPECT_TRUE(BoardProbe(*b).toolMenu()->isEnabled());
    ASSERT_NE(b->getChildByTag(tag(BoardTag::ToolReward)), nullptr)
        << "the reward picture is flying";
    h.sounds();
    h.runner().advanceSeconds(2.0);
    EXPECT_EQ(b->getChildByTag(tag(BoardTag::ToolReward)), nullptr);
    EXPECT_EQ(GlobalData::instance()->getToolNum(1), 3);
    EXPECT_EQ(BoardProbe(*b).toolCounts()[0], 3);
    EXPECT_EQ(badgeOf(b, 1), "Booster_Num_Board.png");
    EXPECT_TRUE(BoardProbe(*b).statusPanel()->getToolLabel(1)->isVisible());
    EXPECT_EQ(BoardProbe(*b).statusPanel()->getToolCount(1), 3);
    auto s = h.sounds();
    EXPECT_NE(std::find(s.begin(), s.end(), "Music/TargetShow.mp3"), s.end());

    // And it arms again.
    tap(h, kLollipop);
    EXPECT_EQ(BoardProbe(*b).armedTool(), 1);
}

} // namespace
