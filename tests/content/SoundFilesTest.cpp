// The sound files the build ships: each is what its name says (MP3 or Ogg Vorbis), decodes to
// stereo at 44.1 kHz and to exactly the length that was rendered, sits on its loudness target,
// loops without a seam where it is music, and loads in the game's mixer back end.

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Content.h"
#include "tools/gen/AudioCodec.h"
#include "tools/gen/CatalogueRanges.h"
#include "tools/gen/Effects.h"
#include "tools/gen/Loudness.h"
#include "tools/gen/Music.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <unistd.h>

namespace {

using namespace orchard_sound;

const std::string kContent = ORCHARD_BUILD_DIR "/content";
const std::string kRanges = ORCHARD_SOURCE_DIR "/tools/gen/catalogue-ranges.txt";
const std::string kLevels = ORCHARD_SOURCE_DIR "/content/LevelOfGuanKaList.plist";

std::vector<std::string> soundNames() {
    orchard_content::TipPairs tips;
    std::vector<std::string> out;
    for (const auto& n : orchard_content::loadCatalogue(kRanges, kLevels, &tips))
        if (n.kind == "sound") out.push_back(n.name);
    return out;
}

std::string head(const std::string& path, size_t bytes) {
    std::ifstream in(path, std::ios::binary);
    std::string s(bytes, '\0');
    in.read(s.data(), static_cast<std::streamsize>(bytes));
    s.resize(static_cast<size_t>(in.gcount()));
    return s;
}

class SoundFileTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SoundFileTest, IsWhatItsNameSaysAndDecodesToTheRenderedLengthAndLoudness) {
    const std::string& name = GetParam();
    const std::string path = kContent + "/" + name;
    const std::string magic = head(path, 4);
    ASSERT_EQ(magic.size(), 4u) << path << " is missing or empty";
    SoundFormat format;
    ASSERT_TRUE(formatForName(name, &format));
    if (format == SoundFormat::Mp3) {
        // An MPEG audio frame from the first byte (no WAV, no ID3 tag in front).
        EXPECT_EQ(static_cast<unsigned char>(magic[0]), 0xFF) << name;
        EXPECT_EQ(static_cast<unsigned char>(magic[1]) & 0xE0, 0xE0) << name;
    } else {
        EXPECT_EQ(magic, "OggS") << name;
    }

    DecodedSound decoded;
    std::string error;
    ASSERT_TRUE(decodeSoundFile(path, &decoded, &error)) << error;
    EXPECT_EQ(decoded.sampleRate, 44100) << name;
    EXPECT_EQ(decoded.channels, 2) << name;

    const bool music = isMusicName(name);
    size_t expected = 0;
    if (music) {
        TrackPlan plan;
        ASSERT_TRUE(trackPlan(name, &plan, &error)) << error;
        expected = plan.frames();
    } else {
        StereoBuffer rendered;
        ASSERT_TRUE(makeEffect(name, &rendered, &error)) << error;
        expected = rendered.frames();
    }
    EXPECT_EQ(decoded.sound.frames(), expected) << name << ": the decoder's length is off";

    const double target = music ? kMusicTargetLufs : kEffectsTargetLufs;
    EXPECT_NEAR(integratedLoudness(decoded.sound), target, kLoudnessToleranceLu) << name;
    EXPECT_LE(samplePeak(decoded.sound), 1.0) << name << " clips";
}

INSTANTIATE_TEST_SUITE_P(Catalogue, SoundFileTest, ::testing::ValuesIn(soundNames()),
                         [](const auto& info) {
                             std::string n = info.param;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

TEST(SoundFiles, DecodedMusicLoopsWithoutAClick) {
    for (const std::string& name : musicNames()) {
        DecodedSound decoded;
        std::string error;
        ASSERT_TRUE(decodeSoundFile(kContent + "/" + name, &decoded, &error)) << error;
        for (const std::vector<float>* side : {&decoded.sound.left, &decoded.sound.right}) {
            // The jump from the last sample to the first, against the ordinary jumps
            // between neighbours inside the track.
            std::vector<float> jumps;
            for (size_t i = 1; i < side->size(); i += 7)
                jumps.push_back(std::fabs((*side)[i] - (*side)[i - 1]));
            std::nth_element(jumps.begin(), jumps.begin() + jumps.size() * 99 / 100, jumps.end());
            const float typical = jumps[jumps.size() * 99 / 100];
            EXPECT_LE(std::fabs(side->front() - side->back()), typical) << name;
        }
    }
}

TEST(SoundFiles, TheMixerBackEndLoadsEveryOne) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::unique_ptr<grove::AudioEngine> audio =
        grove::AudioEngine::create(grove::AudioEngine::Backend::Sdl);
    if (!audio) GTEST_SKIP() << "no SDL audio driver here";
    const std::string savedRoot = grove::Content::getRoot();
    grove::Content::setRoot(kContent);
    for (const std::string& name : soundNames()) {
        if (isMusicName(name)) {
            audio->playBackgroundMusic(name, true);
            EXPECT_TRUE(audio->isBackgroundMusicPlaying()) << name;
            audio->stopBackgroundMusic(true);
        } else {
            EXPECT_TRUE(audio->preloadEffect(name)) << name;
        }
    }
    grove::Content::setRoot(savedRoot);
}

// Sets an environment variable for the life of the object, then puts back what was there.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SoundFiles, TheMixerLoopsTheBoardTrackWithoutAGap) {
    // What the game's back end plays, written to a file by SDL's disk driver as fast as it
    // can decode: the track, then the track again from its first frame, nothing between.
    const std::string name = "Music/GameBGM.mp3";
    DecodedSound track;
    std::string error;
    ASSERT_TRUE(decodeSoundFile(kContent + "/" + name, &track, &error)) << error;
    const size_t n = track.sound.frames();
    const std::filesystem::path out = std::filesystem::temp_directory_path() /
                                      ("orchard-loop-" + std::to_string(::getpid()) + ".raw");
    std::vector<int16_t> played;
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "disk"), file("SDL_DISKAUDIOFILE", out.string()),
            delay("SDL_DISKAUDIODELAY", "0");
        std::unique_ptr<grove::AudioEngine> audio =
            grove::AudioEngine::create(grove::AudioEngine::Backend::Sdl);
        if (!audio) GTEST_SKIP() << "no SDL disk audio driver here";
        const std::string savedRoot = grove::Content::getRoot();
        grove::Content::setRoot(kContent);
        audio->playBackgroundMusic(name, true);
        grove::Content::setRoot(savedRoot);
        ASSERT_TRUE(audio->isBackgroundMusicPlaying());
        // Wait (with a generous bound, this is no speed test) for the loop plus a second.
        const uintmax_t wanted = (n + 44100 + 8192) * 4;
        std::error_code ec;
        for (int i = 0; i < 1200 && std::filesystem::file_size(out, ec) < wanted; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        audio.reset();
        std::ifstream in(out, std::ios::binary);
        played.resize(std::filesystem::file_size(out, ec) / sizeof(int16_t));
        in.read(reinterpret_cast<char*>(played.data()),
                static_cast<std::streamsize>(played.size() * sizeof(int16_t)));
        std::filesystem::remove(out, ec);
    }
    auto ref = [&](size_t frame, int side) {
        float v = (side ? track.sound.right : track.sound.left)[frame % n];
        return std::clamp(static_cast<int>(std::lround(v * 32767)), -32768, 32767);
    };
    // The device starts with silence; the track begins at the first frame that sounds.
    size_t start = 0;
    while (start * 2 + 1 < played.size() && played[start * 2] == 0 && played[start * 2 + 1] == 0)
        ++start;
    size_t lead = 0;
    while (ref(lead, 0) == 0 && ref(lead, 1) == 0)
        ++lead;
    ASSERT_GE(start, lead);
    start -= lead;
    ASSERT_GE(played.size() / 2, start + n + 44100) << "the loop was not played through";
    // Around the loop point the output is the end of the track and then its start again,
    // to within the rounding of the two decoders.
    int worst = 0;
    size_t worstAt = 0;
    for (size_t k = n - 4410; k < n + 4410; ++k)
        for (int side = 0; side < 2; ++side) {
            int diff = std::abs(played[(start + k) * 2 + side] - ref(k, side));
            if (diff > worst) {
                worst = diff;
                worstAt = k;
            }
        }
    EXPECT_LE(worst, 4) << "the mixer's output leaves the track "
                        << static_cast<long>(worstAt) - static_cast<long>(n)
                        << " frames from the loop point";
}

// The wheel's spin sound ticks for as long as a spin turns (4.7 to 5.3 s), not only its start.
TEST(WheelSpinSoundTest, LastsAsLongAsASpin) {
    DecodedSound decoded;
    std::string error;
    ASSERT_TRUE(decodeSoundFile(kContent + "/Music/Wheel_Spin.mp3", &decoded, &error)) << error;
    ASSERT_EQ(decoded.sampleRate, 44100);
    const double seconds =
        static_cast<double>(decoded.sound.frames()) / static_cast<double>(decoded.sampleRate);
    EXPECT_GT(seconds, 4.5);
    EXPECT_LT(seconds, 5.5);
}

} // namespace
