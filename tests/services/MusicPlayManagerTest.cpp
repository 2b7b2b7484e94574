// The audio facade: the switch rule, the chain-step tones, the burst sound and the volume
// settings.

#include "services/MusicPlayManager.h"

#include "app/HarnessGlue.h"
#include "engine/audio/null/NullAudioEngine.h"
#include "engine/core/Log.h"
#include "engine/harness/HarnessOptions.h"
#include "engine/platform/SettingsStore.h"
#include "record/GlobalData.h"
#include "tests/app/AppTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using grove::NullAudioEngine;
using TrackState = NullAudioEngine::TrackState;

class MusicPlayManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        audio.setCheckFiles(false);
        grove::AudioEngine::setInstance(&audio);
        // A store of the test's own (in memory), so the volumes written here stay here.
        grove::SettingsStore::setInstance(&store);
        GlobalData::instance()->setMusicOn(true);
        GlobalData::instance()->setSoundOn(true);
    }
    void TearDown() override {
        grove::AudioEngine::setInstance(nullptr);
        grove::SettingsStore::setInstance(nullptr);
        GlobalData::instance()->setMusicOn(true);
        GlobalData::instance()->setSoundOn(true);
    }

    int stored(const char* key) { return store.getInteger(key, -1); }

    grove::SettingsStore store;
    NullAudioEngine audio;
    MusicPlayManager* music = MusicPlayManager::instance();
};

TEST_F(MusicPlayManagerTest, MusicSwitchGuardsOnlyTheStart) {
    GlobalData::instance()->setMusicOn(false);
    music->playBackMusic("Music/MainBGM.mp3", true);
    EXPECT_EQ(audio.trackState(), TrackState::None);
    EXPECT_FALSE(music->isPlayBackMusic());

    GlobalData::instance()->setMusicOn(true);
    music->playBackMusic("Music/MainBGM.mp3", true);
    EXPECT_EQ(audio.currentTrack(), "Music/MainBGM.mp3");
    EXPECT_TRUE(audio.trackLoops());
    EXPECT_TRUE(music->isPlayBackMusic());

    // Pause, resume and stop act whatever the switch says.
    GlobalData::instance()->setMusicOn(false);
    music->pauseCurrentBgMusic();
    EXPECT_EQ(audio.trackState(), TrackState::Paused);
    music->resumeCurrentBgMusic();
    EXPECT_EQ(audio.trackState(), TrackState::Playing);
    EXPECT_TRUE(music->isPlayBackMusic()) << "switching off does not stop the track by itself";
    music->stopCurrentBgMusic(true);
    EXPECT_EQ(audio.trackState(), TrackState::None);
    EXPECT_EQ(audio.currentTrack(), "");

    // A released track starts again from the beginning.
    GlobalData::instance()->setMusicOn(true);
    const int starts = audio.trackStarts();
    music->playBackMusic("Music/MainBGM.mp3", true);
    EXPECT_EQ(audio.trackStarts(), starts + 1);
}

TEST_F(MusicPlayManagerTest, SoundSwitchSilencesEveryEffect) {
    GlobalData::instance()->setSoundOn(false);
    EXPECT_EQ(music->playSoundEffect("Music/buttonSub.mp3"), 0u);
    music->playFruitLineEffect(3);
    music->playBurstSound(2);
    EXPECT_TRUE(audio.takePlayedEffects().empty());

    GlobalData::instance()->setSoundOn(true);
    EXPECT_NE(music->playSoundEffect("Music/buttonSub.mp3"), 0u);
    EXPECT_EQ(audio.takePlayedEffects(), std::vector<std::string>{"Music/buttonSub.mp3"});
}

TEST_F(MusicPlayManagerTest, ThirteenFruitChainPlaysTonesZeroToElevenThenZero) {
    // The chain asks for (length - 1) mod 12 as each fruit joins.
    for (int length = 1; length <= 13; ++length)
        music->playFruitLineEffect((length - 1) % 12);
    std::vector<std::string> expected;
    for (int step : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0})
        expected.push_back("Music/FruitSelect_" + std::to_string(step) + ".mp3");
    EXPECT_EQ(audio.takePlayedEffects(), expected);
}

TEST_F(MusicPlayManagerTest, ToneStepsOutsideZeroToTwelvePlayNothing) {
    music->playFruitLineEffect(12);
    EXPECT_EQ(audio.takePlayedEffects(), std::vector<std::string>{"Music/FruitSelect_12.mp3"});
    for (int step : {-1, 13, 100})
        music->playFruitLineEffect(step);
    EXPECT_TRUE(audio.takePlayedEffects().empty());
}

TEST_F(MusicPlayManagerTest, BurstSoundIsTheSameForEveryKind) {
    for (int kind : {1, 2, 3, 4, 5, 6, 15}) {
        music->playBurstSound(kind);
        music->playJuiceSound(kind);
        EXPECT_EQ(audio.takePlayedEffects(), std::vector<std::string>{"Music/FC_juiceSound_3.mp3"})
            << "kind " << kind;
    }
}

TEST_F(MusicPlayManagerTest, VolumesAreStoredClampedAndAppliedAtOnce) {
    EXPECT_EQ(music->getMusicVolume(), 100) << "full volume until set";
    EXPECT_EQ(music->getEffectsVolume(), 100);
    music->playBackMusic("Music/MainBGM.mp3", true);
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 1.0f);

    // A playing track changes at once; the gain follows a squared curve.
    music->setMusicVolume(50);
    EXPECT_EQ(stored("og_MusicVolume"), 50);
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 1.0f) << "music and effects are apart";
    music->setEffectsVolume(20);
    EXPECT_EQ(stored("og_EffectsVolume"), 20);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 0.04f);

    struct Case {
        int asked, kept;
    };
    for (Case c : {Case{150, 100}, Case{-5, 0}, Case{0, 0}, Case{100, 100}}) {
        music->setMusicVolume(c.asked);
        EXPECT_EQ(music->getMusicVolume(), c.kept) << c.asked;
        EXPECT_EQ(stored("og_MusicVolume"), c.kept) << c.asked;
    }
}

TEST_F(MusicPlayManagerTest, AVolumeWrittenByOtherMeansIsHeardFromTheNextSound) {
    store.setInteger("og_MusicVolume", 30);
    store.setInteger("og_EffectsVolume", 250); // out of range: the nearest end
    music->playBackMusic("Music/GameBGM.mp3", true);
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0.09f);
    music->playFruitLineEffect(2);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 1.0f);
    store.setInteger("og_EffectsVolume", 60);
    music->playSoundEffect("Music/buttonSub.mp3");
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 0.36f);
}

TEST_F(MusicPlayManagerTest, VolumeAndSwitchesAreIndependent) {
    // Volume 0 is silent but on: the track starts and counts as playing.
    music->setMusicVolume(0);
    music->setEffectsVolume(0);
    music->playBackMusic("Music/MainBGM.mp3", true);
    EXPECT_TRUE(music->isPlayBackMusic());
    EXPECT_NE(music->playSoundEffect("Music/buttonSub.mp3"), 0u);
    EXPECT_TRUE(GlobalData::instance()->isMusicOn());
    music->stopCurrentBgMusic(true);

    // A switch that is off plays nothing at full volume.
    music->setMusicVolume(100);
    music->setEffectsVolume(100);
    GlobalData::instance()->setMusicOn(false);
    GlobalData::instance()->setSoundOn(false);
    music->playBackMusic("Music/MainBGM.mp3", true);
    EXPECT_FALSE(music->isPlayBackMusic());
    EXPECT_EQ(music->playSoundEffect("Music/buttonSub.mp3"), 0u);
    // Changing the volume does not touch the switches.
    music->changeVolumes(-30);
    EXPECT_FALSE(GlobalData::instance()->isMusicOn());
    EXPECT_FALSE(GlobalData::instance()->isSoundOn());
}

TEST_F(MusicPlayManagerTest, MinusAndPlusKeysStepBothVolumes) {
    grove::HarnessHooks hooks;
    orchard::installVolumeKeys(hooks);
    ASSERT_TRUE(hooks.keyDown);
    grove::setLogQuiet(true);
    music->setEffectsVolume(50);
    EXPECT_TRUE(hooks.keyDown("-"));
    EXPECT_EQ(music->getMusicVolume(), 90);
    EXPECT_EQ(music->getEffectsVolume(), 40);
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0.81f);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(hooks.keyDown("+"));
    EXPECT_EQ(music->getMusicVolume(), 100) << "held at the top";
    EXPECT_EQ(music->getEffectsVolume(), 70);
    for (int i = 0; i < 12; ++i)
        hooks.keyDown("-");
    EXPECT_EQ(music->getMusicVolume(), 0) << "held at the bottom";
    EXPECT_EQ(music->getEffectsVolume(), 0);
    EXPECT_FALSE(hooks.keyDown("m")) << "other keys are not the volume's";
    EXPECT_EQ(music->getMusicVolume(), 0);
    grove::setLogQuiet(false);
}

TEST(MusicPlayManagerLaunch, VolumesFromTheCommandLineBecomeTheStoredSetting) {
    apptest::GameHarness game;
    grove::HarnessOptions options;
    options.musicVolume = 35;
    options.effectsVolume = 0;
    grove::HarnessOptions::setLaunched(options);
    ASSERT_TRUE(game.launch());
    grove::HarnessOptions::setLaunched(grove::HarnessOptions());
    EXPECT_EQ(game.runner().dump()["store"]["og_MusicVolume"], 35);
    EXPECT_EQ(game.runner().dump()["store"]["og_EffectsVolume"], 0);
    EXPECT_FLOAT_EQ(game.audio.effectsVolume(), 0.0f);
}

} // namespace
