#include "engine/audio/AudioEngine.h"
#include "engine/audio/null/NullAudioEngine.h"
#include "engine/platform/Content.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using grove::AudioEngine;
using grove::Content;
using grove::NullAudioEngine;
namespace fs = std::filesystem;

namespace {

// A short mono 16-bit PCM WAV, here under ".mp3" names: the back ends go by the data.
std::string tinyWav(int samples) {
    // Appends the low byte first, as WAV headers need whatever the host's byte order: 22050 is
    // 0x5622, so four bytes come out as 22 56 00 00.
    auto le = [](std::string& s, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            s += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    std::string data;
    // The ramp climbs from 0 to 49 * 400 = 19600 and starts again, which stays inside a signed
    // 16-bit sample.
    for (int i = 0; i < samples; ++i)
        le(data, static_cast<uint16_t>((i % 50) * 400), 2);
    std::string w = "RIFF";
    // The RIFF size leaves out the eight bytes up to and including this field: 36 more header
    // bytes plus the samples. For 500 samples that is 36 + 1000 = 1036 in a file of 1044 bytes.
    le(w, 36 + data.size(), 4);
    w += "WAVEfmt ";
    le(w, 16, 4);
    le(w, 1, 2);     // PCM
    le(w, 1, 2);     // mono
    le(w, 22050, 4); // rate
    // Rate times bytes per sample, 22050 * 2; it has to change along with the rate, the channels
    // or the sample width.
    le(w, 44100, 4); // byte rate
    le(w, 2, 2);
    le(w, 16, 2);
    w += "data";
    le(w, data.size(), 4);
    return w + data;
}

// Gives each test its own content tree. The process id in the directory name keeps test processes
// running side by side from deleting each other's files.
class AudioEngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The content root is shared by the whole process, so it is saved before it is replaced
        // and put back in TearDown.
        savedRoot_ = Content::getRoot();
        dir_ = fs::temp_directory_path() / ("orchard-audio-" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "Music");
        // Each stream is a temporary that closes at the end of its statement, so the data is on
        // disk before a test opens the file. 22050 samples last one second.
        std::ofstream(dir_ / "Music" / "A.mp3", std::ios::binary) << tinyWav(22050);
        std::ofstream(dir_ / "Music" / "B.mp3", std::ios::binary) << tinyWav(22050);
        std::ofstream(dir_ / "Music" / "click.mp3", std::ios::binary) << tinyWav(500);
        std::ofstream(dir_ / "Music" / "garbage.mp3", std::ios::binary) << "not a sound";
        Content::setRoot(dir_.string());
    }
    void TearDown() override {
        Content::setRoot(savedRoot_);
        fs::remove_all(dir_);
    }
    std::string savedRoot_;
    fs::path dir_;
};

// The track rules, run against any back end. starts() counts starts from
// the beginning, -1 where the back end cannot tell.
void checkTrackRules(AudioEngine& audio, const std::function<int()>& starts) {
    audio.playBackgroundMusic("Music/A.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.currentTrack(), "Music/A.mp3");

    // A paused track counts as not playing, though it is still there to be resumed.
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());

    // Stopping without release keeps the track where it was.
    audio.stopBackgroundMusic(false);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic(); // resume only undoes a pause
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.currentTrack(), "Music/A.mp3");
    // Read after the stop and the resume that did nothing, so the comparison below covers just the
    // next play call.
    int before = starts();
    audio.playBackgroundMusic("Music/A.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    if (before >= 0) {
        EXPECT_EQ(starts(), before) << "a kept track goes on, it does not restart";
    }

    // Stopping with release frees it: the next play starts from the beginning.
    audio.stopBackgroundMusic(true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.currentTrack(), "");
    // With no track left, a pause followed by a resume must not bring the released one back.
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("Music/A.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    if (before >= 0) {
        // The play of the kept track added nothing to the count, so the play after the release is
        // the single new start.
        EXPECT_EQ(starts(), before + 1);
    }

    // Another track takes over from a playing one without a stop in between.
    audio.playBackgroundMusic("Music/B.mp3", true);
    EXPECT_EQ(audio.currentTrack(), "Music/B.mp3");
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());

    // A track that cannot be played leaves no track playing.
    audio.playBackgroundMusic("Music/missing.mp3", true);
    // B was playing until the failed call, so a failure has to end the old track as well as not
    // start the new one.
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic(true);
}

void checkEffects(AudioEngine& audio) {
    // Taking the record also empties it, so effects left from earlier calls cannot disturb the
    // comparison at the end.
    audio.takePlayedEffects();
    unsigned first = audio.playEffect("Music/click.mp3");
    unsigned second = audio.playEffect("Music/click.mp3");
    // Zero is the answer for an effect that did not play. Two plays of one file get different ids,
    // so each can be told apart.
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(audio.playEffect("Music/missing.mp3"), 0u);
    // A path that climbs out of the content root and an absolute path get the same answer as a
    // missing file.
    EXPECT_EQ(audio.playEffect("../outside.mp3"), 0u);
    EXPECT_EQ(audio.playEffect("/etc/passwd"), 0u);
    EXPECT_TRUE(audio.preloadEffect("Music/A.mp3"));
    EXPECT_FALSE(audio.preloadEffect("Music/missing.mp3"));
    audio.stopAllEffects();
    // Just the two successful plays are recorded, in order: refused effects and preloads leave no
    // entry, and stopping the effects does not erase what was played.
    EXPECT_EQ(audio.takePlayedEffects(),
              (std::vector<std::string>{"Music/click.mp3", "Music/click.mp3"}));
    EXPECT_TRUE(audio.takePlayedEffects().empty());
}

TEST_F(AudioEngineTest, SilentBackEndFollowsTheTrackRulesAndRecords) {
    NullAudioEngine audio;
    checkTrackRules(audio, [&] { return audio.trackStarts(); });
    checkEffects(audio);
    // Data that is no sound plays nothing here either, so the record matches a device.
    testing::internal::CaptureStderr();
    // Standard error is captured to keep the expected warnings out of the test output; its text is
    // not checked.
    EXPECT_EQ(audio.playEffect("Music/garbage.mp3"), 0u);
    audio.playBackgroundMusic("Music/garbage.mp3", true);
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(audio.takePlayedEffects().empty());
}

// Effects play many times a second: each file is looked at once, not on every play.
TEST_F(AudioEngineTest, SilentBackEndLooksAtEachFileOnce) {
    NullAudioEngine audio;
    EXPECT_NE(audio.playEffect("Music/click.mp3"), 0u);
    testing::internal::CaptureStderr();
    EXPECT_EQ(audio.playEffect("Music/garbage.mp3"), 0u);
    testing::internal::GetCapturedStderr();
    // Both files now contradict what was seen at first: the good one is gone and the bad one holds
    // a real sound. The answers below stay as they were, so success and failure are both
    // remembered.
    fs::remove(dir_ / "Music" / "click.mp3");
    std::ofstream(dir_ / "Music" / "garbage.mp3", std::ios::binary) << tinyWav(500);
    EXPECT_NE(audio.playEffect("Music/click.mp3"), 0u);
    EXPECT_EQ(audio.playEffect("Music/garbage.mp3"), 0u);
    EXPECT_EQ(audio.takePlayedEffects(),
              (std::vector<std::string>{"Music/click.mp3", "Music/click.mp3"}));
}

TEST_F(AudioEngineTest, MixerBackEndPlaysWavDataUnderMp3Names) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    // The driver variable is set before this call so that SDL can see it, and its last argument 0
    // leaves a driver already chosen in the environment alone. A null result means no device could
    // be opened, and the test is skipped.
    std::unique_ptr<AudioEngine> audio = AudioEngine::create(AudioEngine::Backend::Sdl);
    if (!audio) GTEST_SKIP() << "no SDL audio driver here";
    EXPECT_STREQ(audio->backendName(), "sdl");
    // This back end is given no start counter, so -1 turns off the two comparisons of starts.
    checkTrackRules(*audio, [] { return -1; });
    checkEffects(*audio);
    // Data that is no sound plays nothing.
    EXPECT_EQ(audio->playEffect("Music/garbage.mp3"), 0u);
    audio->playBackgroundMusic("Music/garbage.mp3", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

// The stand-in a window uses until its device opens hands over what would
// be heard now: the volumes, a playing track (looping as asked), a paused one
// still paused; a stopped or released track is not started.
TEST_F(AudioEngineTest, StandInHandsItsTrackAndVolumesToTheDevice) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*before)(NullAudioEngine&);
        NullAudioEngine::TrackState after;
        const char* track;
    };
    const Case cases[] = {
        {"nothing played", [](NullAudioEngine&) {}, NullAudioEngine::TrackState::None, ""},
        {"playing", [](NullAudioEngine& a) { a.playBackgroundMusic("Music/A.mp3", true); },
         NullAudioEngine::TrackState::Playing, "Music/A.mp3"},
        {"paused",
         [](NullAudioEngine& a) {
             a.playBackgroundMusic("Music/B.mp3", true);
             a.pauseBackgroundMusic();
         },
         NullAudioEngine::TrackState::Paused, "Music/B.mp3"},
        {"stopped",
         [](NullAudioEngine& a) {
             a.playBackgroundMusic("Music/A.mp3", true);
             a.stopBackgroundMusic(false);
         },
         NullAudioEngine::TrackState::None, ""},
        {"released",
         [](NullAudioEngine& a) {
             a.playBackgroundMusic("Music/A.mp3", true);
             a.stopBackgroundMusic(true);
         },
         NullAudioEngine::TrackState::None, ""},
    };
    for (const Case& c : cases) {
        // The receiver is a silent engine too, since its track state, looping and volumes can be
        // read back.
        NullAudioEngine standIn, device;
        standIn.setBackgroundMusicVolume(0.25f);
        standIn.setEffectsVolume(0.5f);
        c.before(standIn);
        standIn.handOverTo(device);
        EXPECT_EQ(device.trackState(), c.after) << c.what;
        EXPECT_EQ(device.currentTrack(), c.track) << c.what;
        // Looping is checked just where a track was handed over; both of those cases asked for it.
        if (c.after != NullAudioEngine::TrackState::None) {
            EXPECT_TRUE(device.trackLoops()) << c.what;
        }
        // The two volumes differ, so swapping them in the handover would fail here. They are
        // passed on even when no track is.
        EXPECT_FLOAT_EQ(device.backgroundMusicVolume(), 0.25f) << c.what;
        EXPECT_FLOAT_EQ(device.effectsVolume(), 0.5f) << c.what;
    }
}

TEST(AudioEngineInstance, FallsBackToSilenceAndUninstallsOnDestruction) {
    AudioEngine* fallback = AudioEngine::getInstance();
    ASSERT_NE(fallback, nullptr);
    {
        std::unique_ptr<AudioEngine> mine = AudioEngine::create(AudioEngine::Backend::Null);
        EXPECT_STREQ(mine->backendName(), "null");
        // The instance is installed as a plain pointer and stays owned by the unique_ptr.
        // Destroying the engine at the end of the block takes it out again, so the final check
        // gets the first fallback object back and not a dangling pointer.
        AudioEngine::setInstance(mine.get());
        EXPECT_EQ(AudioEngine::getInstance(), mine.get());
    }
    EXPECT_EQ(AudioEngine::getInstance(), fallback);
}

} // namespace

// A machine without a sound card: the ALSA library under SDL would print its
// own lines for one failed open; the player's log gets one line saying sound
// is off and why. (Where a card is there, the open works and nothing prints.)
TEST(AudioDeviceMessages, AMissingDeviceIsReportedInOneLine) {
    ::setenv("SDL_AUDIODRIVER", "alsa", 1);
    std::FILE* captured = std::tmpfile();
    ASSERT_NE(captured, nullptr);
    std::fflush(stderr);
    const int savedStderr = ::dup(2);
    ::dup2(::fileno(captured), 2);
    std::unique_ptr<AudioEngine> audio = AudioEngine::create(AudioEngine::Backend::Auto);
    std::fflush(stderr);
    ::dup2(savedStderr, 2);
    ::close(savedStderr);
    ::unsetenv("SDL_AUDIODRIVER");

    std::string text;
    std::rewind(captured);
    for (int c; (c = std::fgetc(captured)) != EOF;)
        text += static_cast<char>(c);
    std::fclose(captured);
    ASSERT_NE(audio, nullptr);
    if (std::string(audio->backendName()) == "sdl") {
        EXPECT_EQ(text, "");
        return;
    }
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find("sound is off"), std::string::npos) << text;
    EXPECT_EQ(text.find("ALSA lib"), std::string::npos) << text;
}
