// The volume keys' indicator: the levels shown at once, held, faded out and
// gone; a key meanwhile shows the new levels and holds them again; it stays on
// top across a scene change; drawn over the screen while up, and gone after.

#include "services/VolumeIndicator.h"

#include "app/HarnessGlue.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "services/MusicPlayManager.h"
#include "tests/app/AppTestSupport.h"

#include <gtest/gtest.h>

namespace {

using apptest::GameHarness;
using orchard::VolumeIndicator;

grove::HarnessOptions withContent() {
    grove::HarnessOptions o;
    o.contentDir = std::string(ORCHARD_BUILD_DIR) + "/content";
    return o;
}

struct VolumeStage {
    GameHarness game{withContent()};
    std::unique_ptr<VolumeIndicator> indicator;
    VolumeStage() {
        game.launchToMenu();
        indicator = std::make_unique<VolumeIndicator>();
        orchard::installVolumeKeys(game.runner().hooks(), indicator.get());
    }
    bool key(const std::string& k) { return game.runner().hooks().keyDown(k); }
    // The colour drawn at the indicator's place.
    grove::Color4B pixelAtBoard() {
        grove::Image frame;
        EXPECT_TRUE(game.runner().renderFrame(frame));
        return frame.pixel(frame.width / 2, frame.height * 110 / 800);
    }
};

TEST(VolumeIndicator, AVolumeKeyShowsTheLevelsThenTheyFadeAway) {
    VolumeStage s;
    ASSERT_TRUE(s.key("-"));
    EXPECT_TRUE(s.indicator->isShown());
    EXPECT_EQ(s.indicator->litBars(0), 9);
    EXPECT_EQ(s.indicator->litBars(1), 9);
    s.game.runner().advanceSeconds(VolumeIndicator::kShowSec - 0.1);
    EXPECT_EQ(s.indicator->opacity(), 255) << "held at full strength";
    // The same frame drawn with and without it (the menu's logo moves meanwhile).
    const int shown = s.pixelAtBoard().r;
    s.indicator->layer()->setVisible(false);
    EXPECT_NE(s.pixelAtBoard().r, shown) << "drawn over the menu";
    s.indicator->layer()->setVisible(true);

    s.game.runner().advanceSeconds(0.1 + VolumeIndicator::kFadeSec / 2);
    EXPECT_GT(s.indicator->opacity(), 0);
    EXPECT_LT(s.indicator->opacity(), 255) << "fading";
    ASSERT_TRUE(s.key("-")) << "a key meanwhile starts the time again";
    EXPECT_EQ(s.indicator->opacity(), 255);
    EXPECT_EQ(s.indicator->litBars(0), 8);
    s.game.runner().advanceSeconds(VolumeIndicator::kShowSec + VolumeIndicator::kFadeSec + 0.1);
    EXPECT_FALSE(s.indicator->isShown());
    EXPECT_EQ(s.indicator->layer()->getParent(), nullptr);
    EXPECT_FALSE(s.key("a")) << "other keys are not the indicator's";
    EXPECT_FALSE(s.indicator->isShown());
}

TEST(VolumeIndicator, StaysOnTopAcrossASceneChangeAndShowsBothVolumes) {
    VolumeStage s;
    MusicPlayManager* music = MusicPlayManager::instance();
    music->setMusicVolume(30);
    music->setEffectsVolume(0);
    ASSERT_TRUE(s.key("+"));
    EXPECT_EQ(s.indicator->litBars(0), 4);
    EXPECT_EQ(s.indicator->litBars(1), 1);
    ASSERT_EQ(s.game.runner().gotoScreen("map"), "");
    s.game.runner().advanceFrames(2);
    const grove::Node* scene = grove::Director::getInstance()->getRunningScene();
    EXPECT_EQ(s.indicator->layer()->getParent(), scene);
    EXPECT_EQ(s.game.scene(), "LevelChooseLayer") << "the screen is still the screen";
}

} // namespace
