// The content generator's sounds as it renders them, before encoding: the loudness meter and
// normaliser, the music (length, a seamless loop, no repeats within a minute, stereo, bass and
// percussion present, a melody that keeps changing) and the effects (one design per name,
// chain tones that rise).

#include "tools/gen/AudioCodec.h"
#include "tools/gen/CatalogueRanges.h"
#include "tools/gen/Effects.h"
#include "tools/gen/Loudness.h"
#include "tools/gen/Music.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string_view>

namespace {

using namespace orchard_sound;

// The path is joined to a macro that expands to a string literal, so the tests find the file from
// whatever folder they are started in.
const std::string kRanges = ORCHARD_SOURCE_DIR "/tools/gen/catalogue-ranges.txt";
const std::string kLevels = ORCHARD_SOURCE_DIR "/content/LevelOfGuanKaList.plist";

// The amplitude is linear, so 0.1 stands for 20 log10(0.1) = -20 dB. With bothSides false the
// right side stays at zero, which halves the total power.
StereoBuffer sine(double hz, double amp, double sec, bool bothSides = true) {
    StereoBuffer b;
    b.resize(secToFrames(sec));
    for (size_t i = 0; i < b.frames(); ++i) {
        float v = static_cast<float>(amp * std::sin(2 * M_PI * hz * i / kSampleRate));
        b.left[i] = v;
        b.right[i] = bothSides ? v : 0.0f;
    }
    return b;
}

// ---- loudness -------------------------------------------------------------------------------

struct MeterCase {
    const char* name;
    StereoBuffer sound;
    // The expected reading, which the meter must meet within 0.15.
    double lufs;
};

TEST(SoundLoudness, MeterReadsKnownSignals) {
    // Long enough that the few blocks straddling the end hardly count.
    StereoBuffer withSilence = sine(1000, 0.1, 20.0);
    // An ungated mean over all 40 seconds would halve the power and read about -23, far outside
    // the tolerance, so this case passes only if the silent blocks are left out.
    withSilence.resize(withSilence.frames() + secToFrames(20.0));
    const std::vector<MeterCase> cases = {
        // A 1 kHz sine's K-weighting gain cancels the meter's offset: stereo at amplitude A
        // reads 20 log10(A) LUFS, one side alone 3 LU less.
        {"stereo sine at -20 dB", sine(1000, 0.1, 2.0), -20.0},
        {"one side only", sine(1000, 0.1, 2.0, false), -23.01},
        {"silence after it does not count (gating)", withSilence, -20.0},
        {"shorter than a block: measured over its own length", sine(1000, 0.1, 0.1), -20.0},
        {"the head's high shelf: 4 kHz reads louder", sine(4000, 0.1, 2.0), -16.7},
    };
    for (const MeterCase& c : cases)
        EXPECT_NEAR(integratedLoudness(c.sound), c.lufs, 0.15) << c.name;
    // An empty sound must still give a number: a very low floor or minus infinity passes, while
    // NaN fails because every ordered comparison with it is false.
    EXPECT_LE(integratedLoudness(StereoBuffer()), -100.0);
}

TEST(SoundLoudness, NormalisingReachesTheTargetAndKeepsPeaksUnderTheCeiling) {
    // Sharp clicks over a quiet hum: to reach the target the clicks must be limited.
    StereoBuffer spiky = sine(200, 0.01, 1.5);
    // Six clicks, at 0, 0.25 and so on to 1.25 s, each 40 frames long and of opposite sign on the
    // two sides. Added to the hum they peak near 0.91, so raising the gain alone would not keep
    // them under the ceiling.
    for (size_t at = 0; at < spiky.frames(); at += secToFrames(0.25))
        for (size_t i = 0; i < 40; ++i)
            spiky.add(at + i, 0.9, -0.9);
    for (StereoBuffer* sound : {&spiky}) {
        // The buffer is changed in place and the loudness reached is returned. The checks below
        // hold that figure and a fresh measurement to the target, so a return value that doesn't
        // match the samples is caught.
        double reached = normaliseLoudness(*sound, kEffectsTargetLufs);
        EXPECT_NEAR(reached, kEffectsTargetLufs, 0.1);
        EXPECT_NEAR(integratedLoudness(*sound), kEffectsTargetLufs, 0.1);
        EXPECT_LE(samplePeak(*sound), kPeakCeiling);
    }
    // The opposite case: a tone at -60 dB with no spikes, which needs a large boost to reach even
    // the lower music target.
    StereoBuffer quiet = sine(440, 0.001, 1.0);
    EXPECT_NEAR(normaliseLoudness(quiet, kMusicTargetLufs), kMusicTargetLufs, 0.1);
    EXPECT_LT(kMusicTargetLufs, kEffectsTargetLufs - 2.0) << "music sits a few LU under effects";
}

// ---- music ----------------------------------------------------------------------------------

// Each track rendered and normalised once, as the generator writes it.
const StereoBuffer& track(const std::string& name) {
    // Composing is shared between the tests of one process. Adding to a std::map never moves its
    // other entries, so references handed out earlier stay valid when another track is added.
    static std::map<std::string, StereoBuffer> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        StereoBuffer b;
        std::string error;
        // An ASSERT would not compile here, because it returns without a value and this function
        // returns a reference. After a failure the buffer is still cached, and the message shows
        // why later checks on it fail.
        EXPECT_TRUE(composeTrack(name, &b, &error)) << error;
        normaliseLoudness(b, kMusicTargetLufs);
        it = cache.emplace(name, std::move(b)).first;
    }
    return it->second;
}

// The 99th percentile of the jumps between neighbouring samples: what a seam may not exceed.
double typicalJump(const std::vector<float>& side) {
    std::vector<float> jumps;
    // Taking every seventh neighbouring pair keeps the list short while still covering the whole
    // track.
    for (size_t i = 1; i < side.size(); i += 7)
        jumps.push_back(std::fabs(side[i] - side[i - 1]));
    // nth_element puts in place only the one value that is wanted, which is cheaper than a full
    // sort. With 1000 jumps it is the one at index 990. The list must not be empty, so a side
    // needs at least two samples.
    std::nth_element(jumps.begin(), jumps.begin() + jumps.size() * 99 / 100, jumps.end());
    return jumps[jumps.size() * 99 / 100];
}

// The parameter is a track's name; the fixture holds no state, and the rendered sound comes from
// track().
class MusicTrackTest : public ::testing::TestWithParam<std::string> {};

TEST_P(MusicTrackTest, LastsOverAMinuteAndLoopsWithoutASeam) {
    const StereoBuffer& b = track(GetParam());
    TrackPlan plan;
    std::string error;
    ASSERT_TRUE(trackPlan(GetParam(), &plan, &error)) << error;
    EXPECT_GE(plan.seconds(), 60.0);
    // Any frames beyond the last bar would delay the return to the start and break the beat at
    // each loop.
    ASSERT_EQ(b.frames(), plan.frames()) << "whole bars, nothing after the last";
    for (const std::vector<float>* side : {&b.left, &b.right}) {
        // When the track loops, the last sample is followed directly by the first, so their
        // difference is the jump a listener would hear.
        double seam = std::fabs(side->front() - side->back());
        EXPECT_LE(seam, typicalJump(*side)) << "the loop point clicks";
    }
    // The sound ringing over the loop point carries on at the start: it does not begin
    // from silence (a gap) while the end is still sounding.
    double startRms = 0, endRms = 0;
    const size_t window = secToFrames(0.01);
    for (size_t i = 0; i < window; ++i) {
        startRms += b.left[i] * b.left[i];
        endRms += b.left[b.frames() - 1 - i] * b.left[b.frames() - 1 - i];
    }
    // Both sums cover the same number of samples, so they compare without dividing. The factor
    // 0.01 lets the start be up to 20 dB quieter than the end. As the comparison is strict, two
    // silent ends fail as well.
    EXPECT_GT(startRms, endRms * 0.01);
}

TEST_P(MusicTrackTest, NoBarLongStretchRepeatsWithinTheFirstMinute) {
    const StereoBuffer& b = track(GetParam());
    TrackPlan plan;
    std::string error;
    ASSERT_TRUE(trackPlan(GetParam(), &plan, &error)) << error;
    // The samples as the file holds them (16-bit), compared a bar at a time from every beat.
    const size_t bar = plan.framesPerBar(), minute = secToFrames(60.0);
    // Left and right alternate, so frame i sits at 2i and 2i + 1, and one run of memory covers
    // both sides of a bar.
    std::vector<int16_t> pcm(b.frames() * 2);
    for (size_t i = 0; i < b.frames(); ++i) {
        pcm[2 * i] = static_cast<int16_t>(std::lround(b.left[i] * 32767));
        pcm[2 * i + 1] = static_cast<int16_t>(std::lround(b.right[i] * 32767));
    }
    std::map<size_t, size_t> seen; // hash -> start
    // Windows start on every beat and overlap, so a phrase that comes back off the bar line is
    // found too. Only windows that end within the minute are taken, which relies on the track
    // lasting at least 60 seconds.
    for (size_t start = 0; start + bar <= minute; start += plan.framesPerBeat) {
        std::string_view window(reinterpret_cast<const char*>(pcm.data() + 2 * start),
                                bar * 2 * sizeof(int16_t));
        // Hashing each window once avoids comparing every pair of windows.
        size_t h = std::hash<std::string_view>()(window);
        auto [it, fresh] = seen.emplace(h, start);
        if (!fresh) {
            // Equal hashes only suggest a repeat. The bytes themselves are compared, so two
            // different bars that share a hash do not fail the test.
            std::string_view earlier(reinterpret_cast<const char*>(pcm.data() + 2 * it->second),
                                     window.size());
            EXPECT_NE(earlier, window)
                << "the bar from " << start / double(kSampleRate) << " s repeats the one from "
                << it->second / double(kSampleRate) << " s";
        }
    }
}

TEST_P(MusicTrackTest, TheMelodyKeepsChanging) {
    std::vector<std::vector<MelodyNote>> bars;
    std::string error;
    ASSERT_TRUE(leadMelody(GetParam(), &bars, &error)) << error;
    TrackPlan plan;
    ASSERT_TRUE(trackPlan(GetParam(), &plan, &error)) << error;
    std::set<std::vector<MelodyNote>> heard;
    std::set<int> pitches;
    int sung = 0;
    for (size_t i = 0; i < bars.size(); ++i) {
        // Empty bars are rests. They are skipped because the second rest would otherwise count as
        // a repeat of the first.
        if (bars[i].empty()) continue;
        ++sung;
        for (const MelodyNote& n : bars[i])
            pitches.insert(n.pitch);
        EXPECT_TRUE(heard.insert(bars[i]).second) << "bar " << i + 1 << " repeats an earlier one";
    }
    // For a track of 32 bars, at least 24 must hold notes.
    EXPECT_GE(sung, plan.bars * 3 / 4) << "the melody rests most of the time";
    EXPECT_GE(pitches.size(), 10u) << "a melody over a handful of notes";
}

TEST_P(MusicTrackTest, IsStereoWithBassAndLightPercussion) {
    const StereoBuffer& b = track(GetParam());
    double mid = 0, side = 0, all = 0, low = 0, high = 0;
    // The filters carry state from sample to sample, so the loop has to feed them the whole track
    // once and in order.
    Biquad lowPass(Biquad::Type::LowPass, 150, 0.7), highPass(Biquad::Type::HighPass, 6000, 0.7);
    for (size_t i = 0; i < b.frames(); ++i) {
        // Mid is what the two sides share and side is where they differ. Identical sides give a
        // side power of zero, whose level is minus infinity, and the stereo check fails.
        double m = 0.5 * (b.left[i] + b.right[i]), s = 0.5 * (b.left[i] - b.right[i]);
        mid += m * m;
        side += s * s;
        all += m * m;
        double l = lowPass.process(m), h = highPass.process(m);
        low += l * l;
        high += h * h;
    }
    // The sums are powers, hence 10 and not 20 times the logarithm. A bound of -12 dB asks for
    // about 6% of the power, -40 dB for 0.01%, and -15 dB allows about 3%.
    auto db = [](double ratio) { return 10 * std::log10(ratio); };
    EXPECT_GT(db(side / mid), -25.0) << "left and right are the same: not stereo";
    EXPECT_GT(db(low / all), -12.0) << "no bass to speak of";
    EXPECT_GT(db(high / all), -40.0) << "no percussion to speak of";
    EXPECT_LT(db(high / all), -15.0) << "percussion drowns the music";
}

INSTANTIATE_TEST_SUITE_P(Tracks, MusicTrackTest, ::testing::ValuesIn(musicNames()),
                         [](const auto& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, so "Music/MainBGM.mp3" becomes "MainBGM". Without a slash,
                             // npos + 1 wraps to 0 and the name is kept from its start.
                             std::string n = info.param.substr(info.param.find('/') + 1);
                             return n.substr(0, n.find('.'));
                         });

TEST(MusicTracks, EachIsItsOwnPieceAndTheCatalogueNamesThemAll) {
    std::vector<std::vector<std::vector<MelodyNote>>> melodies;
    std::set<size_t> beats;
    for (const std::string& name : musicNames()) {
        std::vector<std::vector<MelodyNote>> bars;
        TrackPlan plan;
        std::string error;
        ASSERT_TRUE(leadMelody(name, &bars, &error) && trackPlan(name, &plan, &error)) << error;
        melodies.push_back(bars);
        beats.insert(plan.framesPerBeat);
    }
    // The set drops equal beat lengths, so its size matches the number of tracks only if no two
    // tracks share one.
    EXPECT_EQ(beats.size(), musicNames().size()) << "two tracks share a tempo";
    std::set<std::vector<MelodyNote>> first(melodies[0].begin(), melodies[0].end());
    // Rests occur in any tune and say nothing about copying, so the empty bar is taken out before
    // comparing.
    first.erase(std::vector<MelodyNote>{});
    for (const auto& bar : melodies[1])
        EXPECT_FALSE(!bar.empty() && first.count(bar)) << "a bar of one tune is in the other";

    orchard_content::TipPairs tips;
    std::set<std::string> catalogued;
    for (const auto& n : orchard_content::loadCatalogue(kRanges, kLevels, &tips))
        if (n.kind == "sound") catalogued.insert(n.name);
    for (const std::string& name : musicNames())
        EXPECT_TRUE(catalogued.count(name)) << name;
    EXPECT_TRUE(catalogued.count("Music/MainBGM.mp3") && catalogued.count("Music/GameBGM.mp3"));
    // An unknown track must be refused, with its name in the error so that the wrong entry can be
    // found.
    std::string error;
    StereoBuffer none;
    EXPECT_FALSE(composeTrack("Music/Nothing.mp3", &none, &error));
    EXPECT_NE(error.find("Music/Nothing.mp3"), std::string::npos);
}

// ---- effects ---------------------------------------------------------------------------------

// Pitch by autocorrelation over a stretch of the left side, between 300 and 3000 Hz, with the
// peak placed between whole lags by a parabola through its neighbours.
double pitchOf(const StereoBuffer& b, size_t from, size_t count) {
    // This reads up to from + count + lag, so the buffer must run on past the measured stretch by
    // the longest lag plus one.
    auto corr = [&](size_t lag) {
        double sum = 0;
        for (size_t i = from; i < from + count; ++i)
            sum += b.left[i] * b.left[i + lag];
        return sum;
    };
    size_t bestLag = 0;
    double best = -1e30;
    // The lag is a period in samples, so high pitches come first: at 44100 Hz the search would run
    // from 14 to 147. The strict comparison keeps the shorter lag when two score the same.
    for (size_t lag = kSampleRate / 3000; lag <= kSampleRate / 300; ++lag)
        if (double c = corr(lag); c > best) {
            best = c;
            bestLag = lag;
        }
    double before = corr(bestLag - 1), after = corr(bestLag + 1);
    // With neighbours 8 and 9 around a best of 10, the shift is 0.5 * -1 / -3, about 0.17 of a
    // sample towards the larger neighbour. Whole lags alone would be too coarse for high tones,
    // whose periods span few samples.
    double shift = 0.5 * (before - after) / (before - 2 * best + after);
    return kSampleRate / (static_cast<double>(bestLag) + shift);
}

TEST(SoundEffects, EveryCataloguedEffectHasItsOwnShortSound) {
    orchard_content::TipPairs tips;
    std::set<uint64_t> fingerprints;
    int effects = 0;
    for (const auto& n : orchard_content::loadCatalogue(kRanges, kLevels, &tips)) {
        if (n.kind != "sound" || isMusicName(n.name)) continue;
        ++effects;
        StereoBuffer b;
        std::string error;
        ASSERT_TRUE(makeEffect(n.name, &b, &error)) << error;
        const double sec = static_cast<double>(b.frames()) / kSampleRate;
        EXPECT_GE(sec, 0.05) << n.name;
        // The wheel's ticking lasts as long as its spin; every other effect is short.
        const double longest = n.name == "Music/Wheel_Spin.mp3" ? 5.5 : 3.5;
        EXPECT_LE(sec, longest) << n.name << ": an effect that outstays its moment";
        EXPECT_LT(std::fabs(b.left.back()) + std::fabs(b.right.back()), 1e-3)
            << n.name << " ends on a click";
        uint64_t fp = b.frames();
        for (size_t i = 0; i < b.frames(); i += 97)
            fp = fp * 1099511628211ull + static_cast<uint64_t>(std::lround(b.left[i] * 1e4));
        EXPECT_TRUE(fingerprints.insert(fp).second) << n.name << " sounds like another effect";
    }
    EXPECT_GE(effects, 50);
    StereoBuffer b;
    std::string error;
    EXPECT_FALSE(makeEffect("Music/NoSuchSound.mp3", &b, &error));
    EXPECT_NE(error.find("Music/NoSuchSound.mp3"), std::string::npos);
    EXPECT_FALSE(makeEffect("Music/FruitSelect_x.mp3", &b, &error));
}

TEST(SoundEffects, ChainTonesRiseStepByStep) {
    double previous = 0;
    for (int step = 0; step <= 12; ++step) {
        StereoBuffer b;
        std::string error;
        const std::string name = "Music/FruitSelect_" + std::to_string(step) + ".mp3";
        ASSERT_TRUE(makeEffect(name, &b, &error)) << error;
        // Measuring starts 30 ms in, past the onset, and covers the next 50 ms.
        double hz = pitchOf(b, secToFrames(0.03), secToFrames(0.05));
        EXPECT_NEAR(hz, midiHz(chainStepPitch(step)), midiHz(chainStepPitch(step)) * 0.03) << name;
        // A semitone is a rise of about 5.9%, so asking for more than 3% leaves room for measuring
        // error and still rejects a repeated tone. The first pass compares with 0 and passes for
        // any positive pitch.
        EXPECT_GT(hz, previous * 1.03) << name << " is not a step above the one before";
        previous = hz;
    }
}

TEST(SoundEffects, TheSameNameGivesTheSameBytes) {
    StereoBuffer a, b;
    std::string error;
    ASSERT_TRUE(makeEffect("Music/IceBreak.mp3", &a, &error) &&
                makeEffect("Music/IceBreak.mp3", &b, &error));
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
    // The encoders add nothing of their own that changes from run to run (a random stream
    // number, a date), so the build's content stays the same.
    for (SoundFormat format : {SoundFormat::Mp3, SoundFormat::Ogg}) {
        std::string first, second;
        ASSERT_TRUE(encodeSound(a, format, false, &first, &error)) << error;
        ASSERT_TRUE(encodeSound(a, format, false, &second, &error)) << error;
        EXPECT_EQ(first, second);
        // Two empty results would also be equal, so the size shows that something was really
        // encoded.
        EXPECT_GT(first.size(), 1000u);
    }
    std::string none;
    EXPECT_FALSE(encodeSound(StereoBuffer(), SoundFormat::Mp3, false, &none, &error));
}

} // namespace
