// Launch, the logo screen's hand-over, background and foreground, and what
// survives closing and reopening the game.

#include "engine/core/Director.h"
#include "engine/render/ArmatureDataManager.h"
#include "record/GlobalData.h"
#include "services/ArmatureSets.h"
#include "tests/app/AppTestSupport.h"
#include "tests/engine/harness/TempDir.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using apptest::GameHarness;
using apptest::Service;
using TrackState = grove::NullAudioEngine::TrackState;

// The display values are checked before a frame is advanced, so they must come from the launch
// itself; the scene is read one frame later.
TEST(AppDelegateTest, LaunchSetsUpTheDisplayAndShowsTheLogo) {
    GameHarness game;
    ASSERT_TRUE(game.launch());
    grove::Director& director = game.runner().director();
    EXPECT_EQ(director.getDesignResolution().width, 480);
    EXPECT_EQ(director.getDesignResolution().height, 800);
    EXPECT_FALSE(director.isDisplayStats());
    EXPECT_FLOAT_EQ(director.getAnimationInterval(), 1.0f / 60);
    game.runner().advanceFrames(1);
    EXPECT_EQ(game.scene(), "LoadLogoLayer");
    EXPECT_TRUE(game.record()["musicOn"].get<bool>());
}

TEST(AppDelegateTest, LaunchSendsTheRecordsStarTotalToTheLeaderboard) {
    GameHarness game;
    // Stored before the launch, because LoadPlayerData reads the total and sends it on the spot.
    // 12 lies within 1..1200, so the upload is not held back.
    ASSERT_EQ(game.runner().storeInteger("Mode1_Stars", 12), "");
    ASSERT_TRUE(game.launch());
    const auto calls = game.services();
    // Searched for, not compared with the whole list, so other service calls during launch do not
    // matter.
    EXPECT_NE(std::find(calls.begin(), calls.end(), Service{"GoogleUploadLB", {12, 0}}),
              calls.end());
}

TEST(AppDelegateTest, LogoRegistersTheAnimationSetsInOrder) {
    GameHarness game;
    ASSERT_TRUE(game.launch());
    const auto& sets = ArmatureSets::startupSets();
    // Has to stop the test on a mismatch, since sets[3] and back() below rely on the entries being
    // there.
    ASSERT_EQ(sets.size(), 21u);
    EXPECT_EQ(sets.front(), "GiftAnimation");
    EXPECT_EQ(sets[3], "anim1");
    EXPECT_EQ(sets.back(), "TutorialArrowAni");
    // The order counts too: the picture, its plist, then the ExportJson file.
    EXPECT_EQ(ArmatureSets::filesOf("anim1"),
              (std::vector<std::string>{"Export/anim10.png", "Export/anim10.plist",
                                        "Export/anim1.ExportJson"}));
    const auto& done = ArmatureSets::registered();
    // The registered list may be longer, so only its beginning is compared. It must not be
    // shorter: std::equal with three iterators reads as many entries from it as there are startup
    // sets.
    ASSERT_GE(done.size(), sets.size());
    EXPECT_TRUE(std::equal(sets.begin(), sets.end(), done.begin()));
    // The engine now knows every set, so nodes can be made by name.
    auto* data = grove::ArmatureDataManager::getInstance();
    for (const std::string& set : sets)
        EXPECT_TRUE(data->isRegistered("Export/" + set + ".ExportJson")) << set;
    for (const char* name : {"TargetEffect", "RedMonsterAnimation", "HoneyMonster", "BasicBlast"})
        EXPECT_NE(data->getArmatureData(name), nullptr) << name;
}

TEST(AppDelegateTest, RelaunchRegistersTheSetsAgainAfterTheEngineForgotThem) {
    {
        // The inner scope destroys the first game before the second is built. Its destructor
        // clears the shared audio engine pointer, which would take the engine away from a second
        // game already running.
        GameHarness game;
        ASSERT_TRUE(game.launch());
    }
    // With the manager emptied between the launches, the data found at the end can only come from
    // the second one.
    grove::ArmatureDataManager::getInstance()->removeAll();
    GameHarness game;
    ASSERT_TRUE(game.launch());
    EXPECT_NE(grove::ArmatureDataManager::getInstance()->getArmatureData("TargetEffect"), nullptr);
}

TEST(AppDelegateTest, LogoHandsOverToTheMenuAfterItsTimeAndAsksForTheBannerOnce) {
    GameHarness game;
    ASSERT_TRUE(game.launch());
    // The logo lasts 1.8 s and its fade 0.3 s. This stops at 1.75 s, just before the change; the
    // next step reaches 1.85 s, inside the fade.
    game.runner().advanceSeconds(1.75);
    EXPECT_EQ(game.scene(), "LoadLogoLayer");
    game.services();
    game.runner().advanceSeconds(0.1);
    EXPECT_EQ(game.scene(), "EntryGameLayer") << "the menu is shown as the fade starts";
    auto during = game.services();
    EXPECT_EQ(std::count(during.begin(), during.end(), Service{"GoogleShowStartBanner", {0}}), 0)
        << "the banner waits until the logo has left";
    // Now at 2.15 s, past the end of the fade at 2.1 s.
    game.runner().advanceSeconds(0.3);
    // The extra seconds give a repeated banner request time to show up; the count must still be
    // exactly 1.
    game.runner().advanceSeconds(5);
    auto after = game.services();
    EXPECT_EQ(std::count(after.begin(), after.end(), Service{"GoogleShowStartBanner", {0}}), 1);
    EXPECT_EQ(game.scene(), "EntryGameLayer");
}

TEST(AppDelegateTest, BackgroundPausesMusicAndForegroundResumesIt) {
    GameHarness game;
    game.launchToMenu();
    // The music must be playing first, or the paused state below would prove nothing.
    ASSERT_EQ(game.audio.trackState(), TrackState::Playing);
    game.runner().enterBackground();
    EXPECT_EQ(game.audio.trackState(), TrackState::Paused);
    EXPECT_FALSE(game.runner().director().isAnimating());
    // Nothing moves while in the background.
    const double before = game.runner().director().getTotalTime();
    game.runner().advanceSeconds(1);
    // Exact equality is right here even for a double: a stopped clock adds nothing, so there is no
    // rounding to allow for.
    EXPECT_EQ(game.runner().director().getTotalTime(), before);
    game.runner().enterForeground();
    EXPECT_TRUE(game.runner().director().isAnimating());
    EXPECT_EQ(game.audio.trackState(), TrackState::Playing);
    // The same track has to continue, not just any music.
    EXPECT_EQ(game.audio.currentTrack(), "Music/MainBGM.mp3");
}

TEST(AppDelegateTest, BackgroundWithMusicOffResumesNothing) {
    GameHarness game;
    game.launchToMenu();
    game.tapButton("OG_Main_MusicBtn_1.png"); // music off
    ASSERT_EQ(game.audio.trackState(), TrackState::None);
    game.runner().enterBackground();
    game.runner().enterForeground();
    EXPECT_EQ(game.audio.trackState(), TrackState::None);
    EXPECT_FALSE(game.record()["musicOn"].get<bool>());
}

TEST(AppDelegateTest, ReopeningKeepsProgressAndTurnsBothSwitchesOn) {
    harnesstest::TempDir data;
    {
        GameHarness game(data.path.string());
        game.runner().storeInteger("m_iQianBi", 250);
        game.runner().storeInteger("TOOLNUM_2", 3);
        game.runner().storeInteger("Mode1_Level", 12);
        game.launchToMenu();
        game.tapButton("OG_Main_MusicBtn_1.png"); // music off
        game.tapButton("OG_Main_SoundBtn_1.png"); // sound off
        GlobalData::instance()->setTotalCoin(-50);
        ASSERT_FALSE(game.record()["musicOn"].get<bool>());
        ASSERT_FALSE(game.record()["soundOn"].get<bool>());
    }
    GameHarness game(data.path.string());
    game.launchToMenu();
    auto r = game.record();
    EXPECT_EQ(r["coins"], 200);
    EXPECT_EQ(r["toolNums"], nlohmann::json::array({0, 0, 3, 0}));
    EXPECT_EQ(r["unlockedLevels"], 12);
    EXPECT_TRUE(r["musicOn"].get<bool>());
    EXPECT_TRUE(r["soundOn"].get<bool>());
    EXPECT_EQ(game.audio.currentTrack(), "Music/MainBGM.mp3");
    EXPECT_EQ(game.runner().dump()["menu"]["musicClosedShown"], false);
}

// --calm turns calm mode on and keeps it, like the menu's switch: a later
// start without the option still has it.
TEST(AppDelegateTest, TheCalmOptionTurnsCalmModeOnAndKeepsIt) {
    testsupport::TempFolder data;
    {
        grove::HarnessOptions options;
        options.dataDir = data.path.string();
        options.calm = true;
        GameHarness game(options);
        ASSERT_TRUE(game.launch());
        EXPECT_EQ(game.record()["calmMode"], true);
        EXPECT_EQ(game.dump()["store"]["CalmMode"], 1);
    }
    GameHarness again(data.path.string());
    ASSERT_TRUE(again.launch());
    EXPECT_EQ(again.record()["calmMode"], true);
}

TEST(AppDelegateTest, DumpRecordNamesEveryField) {
    GameHarness game;
    ASSERT_TRUE(game.launch());
    auto r = game.record();
    for (const char* key : {"mode",         "unlockedLevels",   "chance",
                            "musicOn",      "soundOn",          "signInFlag",
                            "relifeFlag",   "limitMoves",       "totalStars",
                            "currentLevel", "currentLevelData", "levelStars",
                            "levelScore",   "failType",         "giftType",
                            "userLanguage", "pageLevelCounts",  "rated",
                            "toolNums",     "buyType",          "coins",
                            "windowType",   "recordMonth",      "recordDay",
                            "relifeTime",   "giftPackShow",     "wheelFree",
                            "wheelSpins",   "doubleCoin",       "doubleType",
                            "calmMode"})
        EXPECT_TRUE(r.contains(key)) << key;
    EXPECT_EQ(r["currentLevelData"].size(), 23u);
    EXPECT_EQ(r["giftType"], -1);
    EXPECT_EQ(r["failType"], 1);
}

} // namespace
