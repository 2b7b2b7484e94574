// Screen changes: each helper shows its screen through a fade of the given
// length, and a board whose level cannot be read leaves the player in place.

#include "services/SceneFlow.h"

#include "app/AppDelegate.h"
#include "engine/core/Scene.h"
#include "meta/EntryGameLayer.h"

#include "engine/core/Director.h"
#include "record/GlobalData.h"
#include "tests/app/AppTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using apptest::GameHarness;

TEST(SceneFlowTest, EachHelperShowsItsScreenThroughAFadeOfTheGivenLength) {
    struct Case {
        const char* name;
        std::function<void(float)> go;
        float fadeSec;
        const char* screen;
    };
    const Case cases[] = {
        {"menu", SceneFlow::goToMainMenu, SceneFlow::kFadeLongSec, "EntryGameLayer"},
        {"map", SceneFlow::goToLevelMap, SceneFlow::kFadeSec, "LevelChooseLayer"},
        {"board", SceneFlow::goToBoard, SceneFlow::kFadeShortSec, "PlayingGameScene"},
    };
    for (const Case& c : cases) {
        GameHarness game;
        game.launchToMenu();
        GlobalData::instance()->setCurrentLevel(0);
        c.go(c.fadeSec);
        game.runner().advanceFrames(1);
        grove::Director& director = game.runner().director();
        EXPECT_TRUE(director.isInTransition()) << c.name;
        EXPECT_EQ(game.scene(), c.screen) << c.name;
        game.runner().advanceSeconds(c.fadeSec - 0.05);
        EXPECT_TRUE(director.isInTransition()) << c.name << ": the fade is still running";
        game.runner().advanceSeconds(0.1);
        EXPECT_FALSE(director.isInTransition()) << c.name;
        EXPECT_EQ(game.scene(), c.screen) << c.name;
    }
}

TEST(SceneFlowTest, UnreadableLevelLeavesThePlayerWhereTheyAre) {
    GameHarness game;
    game.launchToMenu();
    GlobalData::instance()->setCurrentLevel(5000);
    const int before = SceneFlow::changeCount();
    SceneFlow::goToBoard(SceneFlow::kFadeSec);
    game.runner().advanceSeconds(0.5);
    EXPECT_EQ(SceneFlow::changeCount(), before);
    EXPECT_EQ(game.scene(), "EntryGameLayer");
}

// The screens are the application's to hand in; a screen it did not hand in
// is not guessed at.
TEST(SceneFlowTest, AScreenNobodyHandedInChangesNothing) {
    GameHarness game;
    game.launchToMenu();
    SceneFlow::setScreens({.mainMenu = [] { return EntryGameLayer::scene(); }});
    const int before = SceneFlow::changeCount();
    SceneFlow::goToLevelMap(0);
    game.runner().advanceSeconds(0.1);
    EXPECT_EQ(SceneFlow::changeCount(), before);
    EXPECT_EQ(game.scene(), "EntryGameLayer");
    AppDelegate::registerScreens();
}

TEST(SceneFlowTest, HarnessGotoReplacesAtOnce) {
    GameHarness game;
    game.launchToMenu();
    ASSERT_EQ(game.runner().gotoScreen("map"), "");
    game.runner().advanceFrames(1);
    EXPECT_FALSE(game.runner().director().isInTransition());
    EXPECT_EQ(game.scene(), "LevelChooseLayer");
    ASSERT_EQ(game.runner().gotoScreen("menu"), "");
    game.runner().advanceFrames(1);
    EXPECT_EQ(game.scene(), "EntryGameLayer");
    EXPECT_NE(game.runner().gotoScreen("shop"), "");
}

} // namespace
