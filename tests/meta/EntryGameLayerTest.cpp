// The main menu driven through the harness: music and sound switches with
// their overlays, the play button acting once, the language rule, and the
// buttons that call the platform services.

#include "record/GlobalData.h"
#include "services/DesktopServices.h"
#include "services/SceneFlow.h"
#include "tests/app/AppTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using apptest::GameHarness;
using apptest::Service;
using TrackState = grove::NullAudioEngine::TrackState;

constexpr float kPlayX = 240, kPlayY = 405;
// The desktop edition's switch row.
constexpr float kMusicX = 140, kSoundX = 240, kRowY = 150;
const std::string kClick = "Music/buttonSub.mp3";

class EntryGameLayerTest : public ::testing::Test {
  protected:
    // Takes a new dump at each call, so a value read after a tap is the state after that tap.
    nlohmann::json menu() { return game.runner().dump()["menu"]; }
    GameHarness game;
};

TEST_F(EntryGameLayerTest, MenuStartsMainMusicAndCallsTheBannerServices) {
    ASSERT_TRUE(game.launch());
    game.runner().advanceSeconds(1.9);
    EXPECT_EQ(game.audio.currentTrack(), "Music/MainBGM.mp3");
    EXPECT_TRUE(game.audio.trackLoops());
    // Kept in a local because both iterators compared below must point into the same vector; a
    // second services() call would return another list.
    auto calls = game.services();
    auto hide = std::find(calls.begin(), calls.end(), Service{"GoogleHideNative", {}});
    auto show = std::find(calls.begin(), calls.end(), Service{"GoogleShowBanner", {0}});
    ASSERT_NE(hide, calls.end());
    ASSERT_NE(show, calls.end());
    EXPECT_LT(hide, show);
}

TEST_F(EntryGameLayerTest, MusicButtonTogglesTrackAndOverlay) {
    game.launchToMenu();
    // The track's name is the same before and after, so only the number of starts can tell a
    // restart from a track that went on.
    const int starts = game.audio.trackStarts();
    game.effects();

    game.tap(kMusicX, kRowY);
    EXPECT_FALSE(game.record()["musicOn"].get<bool>());
    EXPECT_EQ(game.audio.trackState(), TrackState::None) << "stopped and released";
    EXPECT_EQ(menu()["musicClosedShown"], true);
    EXPECT_EQ(game.effects(), std::vector<std::string>{kClick});

    game.tap(kMusicX, kRowY);
    EXPECT_TRUE(game.record()["musicOn"].get<bool>());
    EXPECT_EQ(menu()["musicClosedShown"], false);
    EXPECT_EQ(game.audio.currentTrack(), "Music/MainBGM.mp3");
    EXPECT_EQ(game.audio.trackStarts(), starts + 1) << "from the beginning";
}

TEST_F(EntryGameLayerTest, SoundButtonSilencesClicksUntilSwitchedBackOn) {
    game.launchToMenu();
    game.effects();
    game.tap(kSoundX, kRowY);
    EXPECT_FALSE(game.record()["soundOn"].get<bool>());
    EXPECT_EQ(menu()["soundClosedShown"], true);
    EXPECT_EQ(game.effects(), std::vector<std::string>{kClick}) << "the click comes first";
    EXPECT_EQ(game.audio.trackState(), TrackState::Playing) << "music is not touched";

    game.tap(kMusicX, kRowY); // any button: silent now
    game.tap(kMusicX, kRowY);
    EXPECT_TRUE(game.effects().empty());

    // The click is decided before the switch flips: switching off is heard, switching on is not,
    // and the next switching off is heard again.
    game.tap(kSoundX, kRowY);
    EXPECT_TRUE(game.record()["soundOn"].get<bool>());
    EXPECT_EQ(menu()["soundClosedShown"], false);
    EXPECT_TRUE(game.effects().empty()) << "the click came while sound was still off";
    game.tap(kSoundX, kRowY);
    EXPECT_EQ(game.effects(), std::vector<std::string>{kClick});
}

TEST_F(EntryGameLayerTest, SwitchedOffStateIsShownWhenTheMenuIsBuilt) {
    game.launchToMenu();
    game.tap(kMusicX, kRowY);
    game.tap(kSoundX, kRowY);
    // Going to the map and back builds a new menu, so the overlays have to come from the record
    // and not from an earlier tap.
    ASSERT_EQ(game.runner().gotoScreen("map"), "");
    game.runner().advanceSeconds(0.5);
    ASSERT_EQ(game.runner().gotoScreen("menu"), "");
    game.runner().advanceSeconds(1);
    EXPECT_EQ(game.scene(), "EntryGameLayer");
    EXPECT_EQ(menu()["musicClosedShown"], true);
    EXPECT_EQ(menu()["soundClosedShown"], true);
    EXPECT_EQ(game.audio.trackState(), TrackState::None);
}

// The calm switch under the row: off on a first start, saved at each flip,
// shown as saved on the next menu, and the same setting the pause dialog shows.
TEST_F(EntryGameLayerTest, CalmSwitchFlipsIsSavedAndShownOnTheNextMenu) {
    game.launchToMenu();
    ASSERT_TRUE(game.button("Calm mode: off"));
    EXPECT_EQ((*game.button("Calm mode: off"))["owner"], "EntryGameLayer");
    game.effects();
    game.tapButton("Calm mode: off");
    EXPECT_EQ(game.effects(), std::vector<std::string>{kClick});
    EXPECT_EQ(game.record()["calmMode"], true);
    EXPECT_EQ(game.dump()["store"]["CalmMode"], 1);
    EXPECT_TRUE(game.button("Calm mode: on"));
    EXPECT_FALSE(game.button("Calm mode: off"));

    ASSERT_EQ(game.runner().gotoScreen("menu"), "");
    game.runner().advanceSeconds(1);
    EXPECT_TRUE(game.button("Calm mode: on"));
    game.tapButton("Calm mode: on");
    EXPECT_EQ(game.record()["calmMode"], false);
    EXPECT_EQ(game.dump()["store"]["CalmMode"], 0);
}

TEST_F(EntryGameLayerTest, MenuKeepsATrackThatIsAlreadyPlaying) {
    game.launchToMenu();
    // Started on the audio engine directly, so the rebuilt menu finds a track it did not start and
    // has to leave it playing.
    game.audio.playBackgroundMusic("Music/GameBGM.mp3", true);
    ASSERT_EQ(game.runner().gotoScreen("menu"), "");
    game.runner().advanceSeconds(0.5);
    EXPECT_EQ(game.audio.currentTrack(), "Music/GameBGM.mp3");
}

TEST_F(EntryGameLayerTest, PlayLeavesTheMenuOnceHoweverFastItIsTapped) {
    game.launchToMenu();
    // The count runs on across scene changes, so the test compares with the value before the taps.
    const int before = SceneFlow::changeCount();
    game.effects();
    // Four taps that all land in the same frame.
    auto& r = game.runner();
    // No frame is advanced between the touches, so the menu is still on screen for all four and
    // has to refuse the last three itself.
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(r.touchDown(0, {kPlayX, kPlayY}), "");
        ASSERT_EQ(r.touchUp(0), "");
    }
    r.advanceFrames(1);
    EXPECT_EQ(SceneFlow::changeCount(), before + 1);
    // And again while the fade runs.
    game.tap(kPlayX, kPlayY);
    r.advanceSeconds(0.5);
    EXPECT_EQ(SceneFlow::changeCount(), before + 1);
    EXPECT_EQ(game.scene(), "LevelChooseLayer");
}

TEST_F(EntryGameLayerTest, PlayNormalisesTheLanguage) {
    struct Case {
        int stored; // 999: never stored
        int expected;
    };
    // Values 0 to 6 are kept and anything outside becomes 0: 6 stays 6, while 7 and -1 turn into
    // 0.
    for (Case c :
         {Case{999, 0}, Case{-1, 0}, Case{7, 0}, Case{-5, 0}, Case{0, 0}, Case{3, 3}, Case{6, 6}}) {
        GameHarness g;
        // For 999 nothing is stored, so that case tests a store without the key.
        if (c.stored != 999) g.runner().storeInteger("User_Language", c.stored);
        g.launchToMenu();
        g.tap(kPlayX, kPlayY);
        EXPECT_EQ(g.record()["userLanguage"], c.expected) << "stored " << c.stored;
        const auto store = g.runner().dump()["store"];
        // A corrected language is also written back, even where no value was stored. For one left
        // alone, the fallback 999 would give away a key that has gone missing.
        if (c.expected != c.stored)
            EXPECT_EQ(store["User_Language"], 0) << "stored " << c.stored;
        else
            EXPECT_EQ(store.value("User_Language", 999), c.stored) << "left alone";
    }
}

// The phone edition (--show-ads): every button calls its service as on a phone.
TEST_F(EntryGameLayerTest, ServiceButtonsOnThePhoneEdition) {
    orchard::DesktopServices::instance().setShowAds(true);
    game.launchToMenu();
    struct Case {
        float x, y;
        const char* sound;
        const char* method;
    };
    for (Case c : {Case{390, 150, "Music/buttonSub.mp3", "GoogleLB"},
                   Case{290, 150, "presssub_button.ogg", "GoogleLike"},
                   Case{440, 770, "presssub_button.ogg", "GoogleShare"},
                   Case{40, 765, "Music/buttonSub.mp3", "GoogleClickIcon"}}) {
        game.services();
        game.effects();
        game.tap(c.x, c.y);
        EXPECT_EQ(game.services(), (std::vector<Service>{{c.method, {}}})) << c.method;
        EXPECT_EQ(game.effects(), std::vector<std::string>{c.sound}) << c.method;
        EXPECT_EQ(game.scene(), "EntryGameLayer");
    }
    orchard::DesktopServices::instance().setShowAds(false);
}

// The game with its built content, so that the question's buttons have a size.
grove::HarnessOptions withContent() {
    grove::HarnessOptions o;
    o.contentDir = std::string(ORCHARD_BUILD_DIR) + "/content";
    return o;
}

// The back key asks first; only a yes reaches the services' exit.
TEST(EntryGameLayerQuit, BackKeyAsksBeforeQuitting) {
    struct Case {
        const char* answer; // a button's picture, or nullptr for the back key again
        bool quits;
    };
    for (Case c : {Case{"QuitConfirm_Yes_1.png", true}, Case{"QuitConfirm_No_1.png", false},
                   Case{nullptr, false}}) {
        SCOPED_TRACE(c.answer ? c.answer : "back key");
        GameHarness game(withContent());
        game.launchToMenu();
        game.services();
        game.runner().backKey();
        game.runner().advanceSeconds(0.5);
        EXPECT_TRUE(game.services().empty()) << "nothing quits yet";
        ASSERT_EQ(game.dump()["dialogs"], nlohmann::json::array({"QuitConfirmLayer"}));
        game.effects();
        if (c.answer) {
            game.tapButton(c.answer);
        } else {
            game.runner().backKey();
        }
        game.runner().advanceSeconds(0.5);
        EXPECT_EQ(game.effects(), std::vector<std::string>{kClick});
        const std::vector<Service> exit{{"GoogleExitGame", {}}};
        EXPECT_EQ(game.services(), c.quits ? exit : std::vector<Service>{});
        EXPECT_EQ(game.dump()["dialogs"], nlohmann::json::array());
        EXPECT_EQ(game.scene(), "EntryGameLayer") << "quitting is the services' decision";
        // The menu answers again once the question is gone.
        game.tap(kPlayX, kPlayY);
        game.runner().advanceSeconds(1.0);
        EXPECT_EQ(game.scene(), "LevelChooseLayer");
    }
}

TEST(EntryGameLayerQuit, TheQuestionIsInThePlayersLanguage) {
    GameHarness game(withContent());
    game.launchToMenu();
    GlobalData::instance()->setUserLanguage(6);
    game.runner().backKey();
    game.runner().advanceSeconds(0.5);
    std::set<std::string> names;
    const nlohmann::json state = game.dump();
    for (const auto& b : state["buttons"])
        names.insert(b["name"].get<std::string>());
    EXPECT_EQ(names, (std::set<std::string>{"L6_QuitConfirm_Yes_1.png", "L6_QuitConfirm_No_1.png"}))
        << "the menu below takes no tap meanwhile";
}

} // namespace
