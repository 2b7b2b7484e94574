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
#include <cmath>
#include <cstdlib>
#include <fstream>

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

} // namespace
