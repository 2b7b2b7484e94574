// The audio facade: the switch rule, the chain-step tones and the burst sound.

#include "app/MusicPlayManager.h"

#include "engine/audio/null/NullAudioEngine.h"
#include "record/GlobalData.h"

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
        GlobalData::instance()->SetBackMusicFlag(true);
        GlobalData::instance()->SetSoundFlagOfGame(true);
    }
    void TearDown() override {
        grove::AudioEngine::setInstance(nullptr);
        GlobalData::instance()->SetBackMusicFlag(true);
        GlobalData::instance()->SetSoundFlagOfGame(true);
    }

    NullAudioEngine audio;
    // Fetched while the fixture is being constructed, before SetUp installs the engine and the
    // store, so the tests rely on the manager finding both when it is called and not when it is
    // created.
    MusicPlayManager* music = MusicPlayManager::instance();
};

TEST_F(MusicPlayManagerTest, MusicSwitchGuardsOnlyTheStart) {
    GlobalData::instance()->SetBackMusicFlag(false);
    // With the switch off the request is dropped, not held back: turning the switch on later plays
    // nothing until PlayBackMusic is called again.
    music->PlayBackMusic("Music/MainBGM.mp3", true);
    EXPECT_EQ(audio.trackState(), TrackState::None);
    EXPECT_FALSE(music->IsPlayBackMusic());

    GlobalData::instance()->SetBackMusicFlag(true);
    music->PlayBackMusic("Music/MainBGM.mp3", true);
    EXPECT_EQ(audio.currentTrack(), "Music/MainBGM.mp3");
    EXPECT_TRUE(audio.trackLoops());
    EXPECT_TRUE(music->IsPlayBackMusic());

    // Pause, resume and stop act whatever the switch says.
    GlobalData::instance()->SetBackMusicFlag(false);
    music->PauseCurrentBgMusic();
    EXPECT_EQ(audio.trackState(), TrackState::Paused);
    music->ResumCurrentBgMusic();
    EXPECT_EQ(audio.trackState(), TrackState::Playing);
    EXPECT_TRUE(music->IsPlayBackMusic()) << "switching off does not stop the track by itself";
    // Passing true releases the track: the engine then reports no state and an empty name, unlike
    // a pause, which can be resumed.
    music->StopCurrentBgMusic(true);
    EXPECT_EQ(audio.trackState(), TrackState::None);
    EXPECT_EQ(audio.currentTrack(), "");

    // A released track starts again from the beginning.
    GlobalData::instance()->SetBackMusicFlag(true);
    // The state would read Playing for a resumed track too, so a new start shows only in the
    // count. It is read just before the call because the first start above has already been
    // counted.
    const int starts = audio.trackStarts();
    music->PlayBackMusic("Music/MainBGM.mp3", true);
    EXPECT_EQ(audio.trackStarts(), starts + 1);
}

TEST_F(MusicPlayManagerTest, SoundSwitchSilencesEveryEffect) {
    GlobalData::instance()->SetSoundFlagOfGame(false);
    // An id of 0 means that nothing was played; the same call gives a nonzero id once the switch
    // is on.
    EXPECT_EQ(music->PlaySoundEffect("Music/buttonSub.mp3"), 0u);
    music->PlayFruitLineEffect(3);
    music->PlayFruitBowEffect(2);
    EXPECT_TRUE(audio.takePlayedEffects().empty());

    GlobalData::instance()->SetSoundFlagOfGame(true);
    EXPECT_NE(music->PlaySoundEffect("Music/buttonSub.mp3"), 0u);
    EXPECT_EQ(audio.takePlayedEffects(), std::vector<std::string>{"Music/buttonSub.mp3"});
}

// The caller does the wrapping, not the manager: length 12 asks for 11 % 12 = 11, and length 13
// for 12 % 12 = 0. The manager would take a step of 12 as a tone of its own.
TEST_F(MusicPlayManagerTest, ThirteenFruitChainPlaysTonesZeroToElevenThenZero) {
    // The chain asks for (length - 1) mod 12 as each fruit joins.
    for (int length = 1; length <= 13; ++length)
        music->PlayFruitLineEffect((length - 1) % 12);
    std::vector<std::string> expected;
    for (int step : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0})
        expected.push_back("Music/FruitSelect_" + std::to_string(step) + ".mp3");
    EXPECT_EQ(audio.takePlayedEffects(), expected);
}

TEST_F(MusicPlayManagerTest, ToneStepsOutsideZeroToTwelvePlayNothing) {
    // Step 12 is the last one accepted, although the chain's modulo never goes above 11. Taking
    // the list also empties it, so the next check sees only what the loop added.
    music->PlayFruitLineEffect(12);
    EXPECT_EQ(audio.takePlayedEffects(), std::vector<std::string>{"Music/FruitSelect_12.mp3"});
    // -1 and 13 lie just outside the two ends of the accepted range.
    for (int step : {-1, 13, 100})
        music->PlayFruitLineEffect(step);
    EXPECT_TRUE(audio.takePlayedEffects().empty());
}

// Two calls are made for each kind but one sound is expected, so a burst that uses both calls is
// not heard twice.
TEST_F(MusicPlayManagerTest, BurstSoundIsTheSameForEveryKind) {
    for (int kind : {1, 2, 3, 4, 5, 6, 15}) {
        music->PlayFruitBowEffect(kind);
        music->PlayGuoZhiSound(kind);
        EXPECT_EQ(audio.takePlayedEffects(), std::vector<std::string>{"Music/FC_juiceSound_3.mp3"})
            << "kind " << kind;
    }
}

} // namespace
