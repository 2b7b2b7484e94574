// Keyboard and pad play through the harness: a level played with the keys
// alone, and with a pad alone, ends as the same chains drawn with the pointer
// do; every dialog a button opens opens and closes from the keys.

#include "tests/app/AppTestSupport.h"
#include "tests/board/BoardFixture.h"
#include "tests/meta/ShopTestSupport.h"

#include "board/PlayingGameScene.h"
#include "engine/core/Director.h"
#include "engine/harness/Script.h"
#include "engine/input/KeyInput.h"
#include "engine/render/Renderer.h"
#include "engine/ui/DialogLayer.h"
#include "tools/playtest/ChainPicker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using apptest::GameHarness;

namespace {

// Runs harness script lines, failing the test on the first bad one.
void run(GameHarness& h, const std::vector<std::string>& lines) {
    for (const std::string& text : lines) {
        grove::ScriptLine line = grove::Script::parseLine(text);
        ASSERT_EQ(line.status, grove::ScriptLine::Status::Command) << text << ": " << line.error;
        std::ostringstream out;
        bool quit = false;
        ASSERT_EQ(grove::Script::execute(line.command, h.runner(), out, quit), "") << text;
    }
}

std::vector<std::string> openDialogs(GameHarness& h) {
    std::vector<std::string> names;
    const nlohmann::json dump = h.dump();
    for (const auto& d : dump["dialogs"])
        names.push_back(d.get<std::string>());
    return names;
}

// At rest and taking chains, as the playtest bot waits for the board, and
// with no end check pending: a win found by it ends the chain being drawn
// wherever the hand has got to, and the cursor, which first walks to the
// chain's start, gets less far than a pointer that jumps there.
bool readyForChain(GameHarness& h) {
    const PlayingGameScene* board = PlayingGameScene::running();
    if (!board) return false;
    const BoardModel& m = board->model();
    if (m.levelWon() || m.gameOver() || m.boardBusy() || !m.boardSettled() ||
        m.pendingFlights() > 0 || board->moveEndPending() || board->fingerDown())
        return false;
    if (!board->isTouchEnabled() || !board->isScheduled("Check_Fruit_Cut")) return false;
    if (board->isScheduled("CheckTargetOver")) return false;
    if (!openDialogs(h).empty()) return false;
    for (int cell = 0; cell < PlayingGameScene::kCellCount; ++cell) {
        const CellRecord& rec = m.cell(cell);
        if (rec.state != 1 || !rec.sprite) continue;
        const grove::Vec2 at = rec.sprite->getPosition(), home = board->cellPosition(cell);
        if (std::fabs(at.x - home.x) > 1 || std::fabs(at.y - home.y) > 1) return false;
    }
    return true;
}

enum class Hand { Pointer, Keys, Pad };

// One player's hand on the board: draws a chain with the pointer (`chain`),
// the keys or the pad.
class Hands {
  public:
    Hands(GameHarness& h, Hand hand) : h_(h), hand_(hand) {}

    void draw(const std::vector<int>& chain) {
        if (hand_ == Hand::Pointer) {
            ASSERT_EQ(h_.runner().chain(chain), "");
            return;
        }
        drawUnreleased(chain);
        confirm();
    }

    // The cursor's finger down on the first fruit and through the rest.
    void drawUnreleased(const std::vector<int>& chain) {
        // To the first fruit; the pad rides the stick there.
        for (int i = 0; i < 30 && cursor() != chain[0]; ++i)
            step(chain[0], hand_ == Hand::Pad);
        ASSERT_EQ(cursor(), chain[0]);
        confirm();
        for (size_t i = 1; i < chain.size(); ++i) {
            step(chain[i], false);
            ASSERT_EQ(cursor(), chain[i]);
        }
    }

  private:
    int cursor() { return h_.dump()["board"]["cursor"].get<int>(); }

    // One step toward cell: two directions at once make a diagonal.
    void step(int cell, bool stick) {
        const int from = cursor();
        const int dx = (cell % 8 > from % 8) - (cell % 8 < from % 8);
        const int dy = (cell / 8 > from / 8) - (cell / 8 < from / 8);
        std::vector<std::string> down, up;
        if (stick) {
            down = {"pad leftx " + std::to_string(dx), "pad lefty " + std::to_string(dy)};
            up = {"pad leftx 0", "pad lefty 0"};
        } else {
            const bool keys = hand_ == Hand::Keys;
            const std::string word = keys ? "key " : "pad ";
            auto add = [&](const char* name) {
                down.push_back(word + name + " down");
                up.push_back(word + name + " up");
            };
            if (dx != 0) add(dx > 0 ? (keys ? "Right" : "dpright") : (keys ? "Left" : "dpleft"));
            if (dy != 0) add(dy > 0 ? (keys ? "Down" : "dpdown") : (keys ? "Up" : "dpup"));
        }
        run(h_, down);
        run(h_, up);
        run(h_, {"wait 0.06"});
    }

    void confirm() {
        run(h_, hand_ == Hand::Keys ? std::vector<std::string>{"key Space down", "key Space up"}
                                    : std::vector<std::string>{"pad a down", "pad a up"});
        run(h_, {"wait 0.06"});
    }

    GameHarness& h_;
    Hand hand_;
};

struct LevelRun {
    std::vector<std::vector<int>> chains;
    nlohmann::json end;
};

// Plays level index 4 on seed 0 with the expert's chains to its end, and
// waits until everything has settled.
LevelRun playLevel(Hand hand) {
    grove::HarnessOptions options;
    options.seed = 0;
    GameHarness h(options);
    LevelRun result;
    EXPECT_TRUE(h.launch());
    run(h, {"service gift-ready 0", "service video-ready 0", "goto level 4"});
    Hands hands(h, hand);
    for (int move = 0; move < 40; ++move) {
        for (int i = 0; i < 600 && !readyForChain(h); ++i) {
            const PlayingGameScene* board = PlayingGameScene::running();
            if (board && (board->model().levelWon() || board->model().gameOver())) break;
            h.runner().advanceSeconds(0.1);
        }
        if (!readyForChain(h)) break;
        const auto snapshot = playtest::BoardSnapshot::of(*PlayingGameScene::running());
        const std::vector<int> chain =
            playtest::ChainPicker::pick(snapshot, playtest::Policy::Target);
        if (chain.empty()) break;
        result.chains.push_back(chain);
        hands.draw(chain);
        if (::testing::Test::HasFatalFailure()) return result;
    }
    h.runner().advanceSeconds(20);
    result.end = h.dump();
    return result;
}

// What the level left behind, without the clock, the cursor and the sounds
// of the last moments.
nlohmann::json endState(nlohmann::json dump) {
    nlohmann::json board = dump["board"];
    board.erase("cursor");
    return {{"scene", dump["scene"]},
            {"dialogs", dump["dialogs"]},
            {"board", board},
            {"record", dump["record"]},
            {"store", dump["store"]}};
}

} // namespace

TEST(KeyboardPlay, ALevelWonWithTheKeysOrAPadEndsAsThePointerDrawnOne) {
    const LevelRun pointer = playLevel(Hand::Pointer);
    ASSERT_FALSE(pointer.chains.empty());
    ASSERT_EQ(pointer.end["board"]["levelWon"], 1) << "the pointer run should win";
    for (Hand hand : {Hand::Keys, Hand::Pad}) {
        SCOPED_TRACE(hand == Hand::Keys ? "keys" : "pad");
        const LevelRun played = playLevel(hand);
        EXPECT_EQ(played.chains, pointer.chains);
        EXPECT_EQ(endState(played.end), endState(pointer.end));
    }
}

namespace {

// As a script runs: its store lines before the launch, the rest after.
void launchWith(GameHarness& h, const std::vector<std::string>& lines) {
    size_t i = 0;
    for (; i < lines.size() && lines[i].starts_with("store "); ++i)
        run(h, {lines[i]});
    ASSERT_TRUE(h.launch());
    run(h, std::vector<std::string>(lines.begin() + static_cast<long>(i), lines.end()));
}

// Waits (up to 60 s) until the board takes a chain.
void waitForBoard(GameHarness& h) {
    for (int i = 0; i < 600 && !readyForChain(h); ++i)
        h.runner().advanceSeconds(0.1);
    ASSERT_TRUE(readyForChain(h));
}

// Tabs the focus ring onto the button of that picture.
void focusOn(GameHarness& h, const std::string& picture) {
    for (int i = 0; i < 40 && h.dump()["focus"] != picture; ++i)
        run(h, {"key Tab down", "key Tab up", "frames 1"});
    ASSERT_EQ(h.dump()["focus"], picture) << h.dump()["buttons"].dump();
}

struct DialogCase {
    const char* dialog;
    std::vector<std::string> setup;
    const char* opener; // "" when the dialog opens by itself
};

class KeyboardDialogs : public ::testing::TestWithParam<DialogCase> {};

} // namespace

TEST_P(KeyboardDialogs, OpenFromTheFocusRingAndCloseWithEscape) {
    const DialogCase& c = GetParam();
    // With the desktop services, so the scripted video and gift answers count.
    shoptest::ShopGame h;
    launchWith(h, c.setup);
    if (*c.opener) {
        focusOn(h, c.opener);
        run(h, {"key Return down", "key Return up", "wait 2"});
    }
    const auto open = openDialogs(h);
    ASSERT_NE(std::find(open.begin(), open.end(), c.dialog), open.end()) << h.dump()["dialogs"];
    run(h, {"key Escape down", "key Escape up", "wait 2"});
    const auto left = openDialogs(h);
    EXPECT_EQ(std::find(left.begin(), left.end(), c.dialog), left.end()) << h.dump()["dialogs"];
}

INSTANTIATE_TEST_SUITE_P(
    EveryButtonDialog, KeyboardDialogs,
    ::testing::Values(
        DialogCase{
            "ShopBuyLayer", {"store Mode1_Level 3", "goto map", "wait 3"}, "CoinShop_Open_0.png"},
        DialogCase{"LuckyWheelLayer",
                   {"store Mode1_Level 3", "goto map", "wait 3"},
                   "LuckyWheel_Btn_1.png"},
        DialogCase{"GiftSpecialOfferLayer",
                   {"store Mode1_Level 3", "goto map", "wait 3"},
                   "SuperDeal_Btn_1.png"},
        DialogCase{"WatchCoinLayer",
                   {"store Mode1_Level 3", "service video-ready 1", "goto map", "wait 3"},
                   "Bonus_Btn_1.png"},
        DialogCase{"PausePlayLayer",
                   {"service gift-ready 0", "goto level 4", "wait 5"},
                   "OG_Game_StopBtn_1.png"},
        DialogCase{"ToolBuyLayer",
                   {"store Mode1_Level 20", "store TOOLNUM_1 0", "service gift-ready 0",
                    "goto level 14", "wait 5"},
                   "Booster_lollipop_1.png"},
        DialogCase{"BeginLevelLayer",
                   {"store Mode1_Level 5", "service gift-ready 1", "goto level 4", "wait 2"},
                   ""}),
    [](const auto& info) { return std::string(info.param.dialog); });

TEST(KeyboardDialogs, TheRingPressesADialogsOwnCloseButton) {
    shoptest::ShopGame h;
    launchWith(h, {"store Mode1_Level 3", "goto map", "wait 3"});
    focusOn(h, "CoinShop_Open_0.png");
    run(h, {"key Return down", "key Return up", "wait 2"});
    ASSERT_EQ(openDialogs(h), std::vector<std::string>{"ShopBuyLayer"});
    // The ring comes up on the dialog's buttons; Shift+Tab from there wraps
    // to the last one, its close button.
    run(h, {"key Left Shift down", "key Tab down", "key Tab up", "key Left Shift up", "frames 1"});
    ASSERT_EQ(h.dump()["focus"], "OG_CloseBtn_1.png");
    run(h, {"pad a down", "pad a up", "wait 2"});
    EXPECT_TRUE(openDialogs(h).empty());
}

TEST(KeyboardPlay, EscapeCancelsAChainBeingDrawnWithNoMoveSpent) {
    grove::HarnessOptions options;
    options.seed = 0;
    GameHarness h(options);
    ASSERT_TRUE(h.launch());
    run(h, {"service gift-ready 0", "goto level 4"});
    waitForBoard(h);
    const auto snapshot = playtest::BoardSnapshot::of(*PlayingGameScene::running());
    const std::vector<int> chain = playtest::ChainPicker::pick(snapshot, playtest::Policy::Greedy);
    ASSERT_GE(chain.size(), 4u);
    const nlohmann::json before = h.dump()["board"];
    Hands hands(h, Hand::Keys);
    hands.drawUnreleased(chain);
    ASSERT_EQ(h.dump()["board"]["chain"].size(), chain.size());
    run(h, {"key Escape down", "key Escape up", "wait 3"});
    const nlohmann::json after = h.dump()["board"];
    EXPECT_TRUE(after["chain"].empty());
    EXPECT_EQ(after["movesLeft"], before["movesLeft"]);
    EXPECT_EQ(after["score"], before["score"]);
    EXPECT_EQ(after["cells"], before["cells"]);
    EXPECT_TRUE(openDialogs(h).empty()) << "the cancel is not the back key's pause";
    // The cursor is back on the first fruit, and draws again from there.
    EXPECT_EQ(after["cursor"], chain[0]);
    hands.draw(chain);
    h.runner().advanceSeconds(0.5);
    EXPECT_EQ(h.dump()["board"]["movesLeft"], before["movesLeft"].get<int>() - 1);
}

TEST(KeyboardPlay, AWinUnderTheCursorsFingerEndsTheChainAndAStepAfterStartsNone) {
    grove::HarnessOptions options;
    options.seed = 0;
    GameHarness h(options);
    ASSERT_TRUE(h.launch());
    run(h, {"service gift-ready 0", "goto level 4"});
    waitForBoard(h);
    PlayingGameScene& board = *PlayingGameScene::running();
    const std::vector<int> chain =
        playtest::ChainPicker::pick(playtest::BoardSnapshot::of(board), playtest::Policy::Greedy);
    ASSERT_GE(chain.size(), 4u);
    Hands(h, Hand::Keys).drawUnreleased({chain.begin(), chain.begin() + 3});
    run(h, {"wait 0.1"});
    ASSERT_EQ(h.dump()["board"]["chain"].size(), 3u);
    // The step to the fourth fruit is taken by the cursor, and the end check
    // wins the level before the step lands on the board.
    const int from = chain[2], to = chain[3];
    std::vector<std::string> keys;
    if (to % 8 != from % 8) keys.push_back(to % 8 > from % 8 ? "Right" : "Left");
    if (to / 8 != from / 8) keys.push_back(to / 8 > from / 8 ? "Down" : "Up");
    for (const std::string& k : keys)
        run(h, {"key " + k + " down", "key " + k + " up"});
    run(h, {"frames 1"});
    for (int j = 0; j < 4; ++j)
        board.model().targetRemaining(j) = 0;
    BoardFixture::targets(board).checkEnd(0);
    ASSERT_TRUE(board.model().levelWon());
    run(h, {"wait 0.2", "key Space down", "key Space up", "wait 0.2"});
    EXPECT_TRUE(h.dump()["board"]["chain"].empty()) << h.dump()["board"]["chain"];
    EXPECT_FALSE(board.fingerDown()) << "no finger is left on a board that is over";
}

TEST(KeyboardPlay, NumberKeysArmBoostersAndTheCursorAppliesThem) {
    GameHarness h;
    launchWith(h, {"store Mode1_Level 40", "store TOOLNUM_1 2", "store TOOLNUM_2 0",
                   "store TOOLNUM_3 1", "service gift-ready 0", "goto level 14"});
    waitForBoard(h);
    const nlohmann::json before = h.dump()["board"];
    run(h, {"key 1 down", "key 1 up", "frames 3"});
    ASSERT_EQ(h.dump()["board"]["armedTool"], 1);
    // Space on the cursor's fruit: the lollipop takes it and no chain starts.
    run(h, {"key Space down", "key Space up", "wait 2"});
    nlohmann::json after = h.dump()["board"];
    EXPECT_EQ(after["armedTool"], 0);
    EXPECT_EQ(after["toolCounts"][0], 1);
    EXPECT_EQ(after["movesLeft"], before["movesLeft"]);
    EXPECT_TRUE(after["chain"].empty());
    // The pad's shoulders step over the empty rainbow bomb: 1, then 3, then none.
    waitForBoard(h);
    run(h, {"pad rightshoulder down", "pad rightshoulder up", "frames 4"});
    EXPECT_EQ(h.dump()["board"]["armedTool"], 1);
    run(h, {"pad rightshoulder down", "pad rightshoulder up", "frames 4"});
    EXPECT_EQ(h.dump()["board"]["armedTool"], 3);
    run(h, {"pad rightshoulder down", "pad rightshoulder up", "frames 4"});
    EXPECT_EQ(h.dump()["board"]["armedTool"], 0);
    EXPECT_TRUE(openDialogs(h).empty());
}

TEST(KeyboardPlay, TheMapPagesWithTheArrowsAndPageKeys) {
    GameHarness h;
    launchWith(h, {"store Mode1_Level 3", "goto map", "wait 3"});
    auto page = [&] { return h.dump()["map"]["page"].get<int>(); };
    ASSERT_EQ(page(), 0);
    struct Step {
        const char* line;
        int page;
    };
    for (const Step& s : {Step{"key Right", 1}, Step{"key PageDown", 2}, Step{"pad dpleft", 1},
                          Step{"key Page Up", 0}, Step{"key Left", 0}}) {
        run(h, {std::string(s.line) + " down", std::string(s.line) + " up", "wait 1.5"});
        EXPECT_EQ(page(), s.page) << s.line;
    }
    // Tab goes over the built page's level buttons too.
    focusOn(h, "OG_Level_LevelUnlock_1.png");
}

TEST(KeyboardPlay, TheCursorMovesByArrowsWasdTheKeypadAndTwoKeysAtOnce) {
    GameHarness h;
    ASSERT_TRUE(h.launch());
    run(h, {"service gift-ready 0", "goto level 4"});
    waitForBoard(h);
    auto cursor = [&] { return h.dump()["board"]["cursor"].get<int>(); };
    // The middle of the board, where the level has every cell around.
    ASSERT_EQ(cursor(), 35);
    struct Move {
        std::vector<std::string> keys;
        int to;
    };
    for (const Move& m :
         {Move{{"Keypad 9"}, 28}, Move{{"w"}, 20}, Move{{"D"}, 21}, Move{{"Keypad 1"}, 28},
          Move{{"Up", "Left"}, 19}, Move{{"Keypad 3", "Keypad 3"}, 28}, Move{{"s", "a"}, 35},
          Move{{"Right"}, 36}}) {
        std::vector<std::string> lines;
        for (const std::string& k : m.keys)
            lines.push_back("key " + k + " down");
        for (const std::string& k : m.keys)
            lines.push_back("key " + k + " up");
        lines.push_back("wait 0.1");
        run(h, lines);
        EXPECT_EQ(cursor(), m.to) << m.keys.front();
    }
    // Moving draws nothing on the board.
    EXPECT_TRUE(h.dump()["board"]["chain"].empty());
}

TEST(KeyboardPlay, TheVolumeKeysStepBothVolumesAsInAWindow) {
    GameHarness h;
    ASSERT_TRUE(h.launch());
    run(h, {"wait 3", "key - down", "key - up", "key Keypad - down", "key Keypad - up",
            "key = down", "frames 1"});
    const nlohmann::json store = h.dump()["store"];
    EXPECT_EQ(store["og_MusicVolume"], 90);
    EXPECT_EQ(store["og_EffectsVolume"], 90);
    EXPECT_EQ(h.scene(), "EntryGameLayer") << "no key of these is the back key";
}

namespace {

// The pixel at design point (x, y) of the frame drawn now.
grove::Color4B pixelAt(GameHarness& h, float x, float y) {
    grove::Image frame;
    if (!h.runner().renderFrame(frame)) return {};
    return frame.pixel(static_cast<int>(x), 800 - 1 - static_cast<int>(y));
}

} // namespace

TEST(KeyboardPlay, TheCursorAndTheRingAreDrawnOnlyOnceTheKeysAreInUse) {
    GameHarness h;
    ASSERT_TRUE(h.launch());
    run(h, {"service gift-ready 0", "goto level 4"});
    waitForBoard(h);
    // A point on the cursor's light band, just inside the left edge of cell 36.
    const nlohmann::json cell = h.dump()["board"]["cells"][36];
    const float bandX = cell["x"].get<float>() - 29 + 3, bandY = cell["y"].get<float>();
    const grove::Color4B before = pixelAt(h, bandX, bandY);
    run(h, {"key Right down", "key Right up", "wait 0.1"});
    ASSERT_EQ(h.dump()["board"]["cursor"], 36);
    const grove::Color4B band = pixelAt(h, bandX, bandY);
    auto light = [](grove::Color4B c) { return c.r > 225 && c.g > 225 && c.b > 225; };
    EXPECT_FALSE(light(before)) << "the cell's own picture is no light band";
    EXPECT_TRUE(light(band)) << int(band.r) << "," << int(band.g) << "," << int(band.b);
    // Tab brings the ring up round the first button, outside its edge.
    run(h, {"key Tab down", "key Tab up", "frames 1"});
    const nlohmann::json first = h.dump()["buttons"][0];
    ASSERT_EQ(h.dump()["focus"], first["name"]);
    const float ringX = first["x"].get<float>() - first["w"].get<float>() / 2 - 4;
    const grove::Color4B ring = pixelAt(h, ringX, first["y"].get<float>());
    EXPECT_EQ(ring, (grove::Color4B{255, 214, 0, 255}));
    // The mouse moving brings the pointer back and takes the ring off the screen.
    h.runner().director().getKeyInput()->pointerMoved();
    EXPECT_NE(pixelAt(h, ringX, first["y"].get<float>()), (grove::Color4B{255, 214, 0, 255}));
}
