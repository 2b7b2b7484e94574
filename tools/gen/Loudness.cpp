#include "tools/gen/Loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace orchard_sound {

namespace {

// Mono channels would count once, not twice: say explicitly that both are front channels.
constexpr unsigned kChannels = 2;

} // namespace

// libebur128 does the measuring (K-weighting, 400 ms blocks, both gates). It has no blocks at
// all for a sound under 400 ms; such a sound is measured over its own length instead, as a
// window that long, so a short click is judged by what is there.
double integratedLoudness(const StereoBuffer& sound) {
    const size_t n = sound.frames();
    if (n == 0) return -100.0;
    ebur128_state* meter = ebur128_init(kChannels, kSampleRate, EBUR128_MODE_I | EBUR128_MODE_M);
    if (!meter) return -100.0;
    std::vector<float> interleaved(2 * n);
    for (size_t i = 0; i < n; ++i) {
        interleaved[2 * i] = sound.left[i];
        interleaved[2 * i + 1] = sound.right[i];
    }
    double lufs = -HUGE_VAL;
    if (ebur128_add_frames_float(meter, interleaved.data(), n) == EBUR128_SUCCESS) {
        const size_t block = secToFrames(0.4);
        if (n < block) {
            const auto windowMs = static_cast<unsigned long>(
                std::max<size_t>(1, (n * 1000 + kSampleRate / 2) / kSampleRate));
            if (ebur128_loudness_window(meter, windowMs, &lufs) != EBUR128_SUCCESS)
                lufs = -HUGE_VAL;
        } else if (ebur128_loudness_global(meter, &lufs) != EBUR128_SUCCESS) {
            lufs = -HUGE_VAL;
        }
    }
    ebur128_destroy(&meter);
    // Silence (or everything under the gate) reads -inf; the rest of the generator wants -100.
    return std::isfinite(lufs) && lufs > -100.0 ? lufs : -100.0;
}

double samplePeak(const StereoBuffer& sound) {
    double peak = 0;
    for (size_t i = 0; i < sound.frames(); ++i)
        peak = std::max({peak, std::fabs(static_cast<double>(sound.left[i])),
                         std::fabs(static_cast<double>(sound.right[i]))});
    return peak;
}

namespace {

void scale(StereoBuffer& sound, double gain) {
    for (size_t i = 0; i < sound.frames(); ++i) {
        sound.left[i] = static_cast<float>(sound.left[i] * gain);
        sound.right[i] = static_cast<float>(sound.right[i] * gain);
    }
}

// Gain that keeps every sample under the ceiling: it ramps down over a short look-ahead
// before a peak and recovers slowly after it, so the peaks are held without clicks.
void limit(StereoBuffer& sound, double ceiling) {
    const size_t n = sound.frames();
    const size_t ahead = secToFrames(0.003);
    std::vector<double> gain(n, 1.0);
    for (size_t i = 0; i < n; ++i) {
        double p = std::max(std::fabs(static_cast<double>(sound.left[i])),
                            std::fabs(static_cast<double>(sound.right[i])));
        if (p > ceiling) gain[i] = ceiling / p;
    }
    // Backwards: reach each low gain by a straight ramp over the look-ahead.
    for (size_t i = n; i-- > 1;)
        gain[i - 1] = std::min(gain[i - 1], gain[i] + 1.0 / static_cast<double>(ahead));
    // Forwards: release over about 60 ms.
    const double release = 1.0 - std::exp(-1.0 / (0.06 * kSampleRate));
    for (size_t i = 1; i < n; ++i)
        gain[i] = std::min(gain[i], gain[i - 1] + (1.0 - gain[i - 1]) * release);
    for (size_t i = 0; i < n; ++i) {
        sound.left[i] = static_cast<float>(sound.left[i] * gain[i]);
        sound.right[i] = static_cast<float>(sound.right[i] * gain[i]);
    }
}

} // namespace

double normaliseLoudness(StereoBuffer& sound, double targetLufs) {
    const double start = integratedLoudness(sound);
    if (start <= -100.0) return start;
    // Loudness against gain (in dB) is a straight line until the limiter starts to hold the
    // peaks, then it flattens; the gain is found by secant steps on that curve, each tried on
    // the original samples.
    const StereoBuffer original = sound;
    auto tryGain = [&](double gainDb) {
        sound = original;
        scale(sound, std::pow(10.0, gainDb / 20.0));
        // A hair under the ceiling so float rounding never lands above it.
        if (samplePeak(sound) > kPeakCeiling) limit(sound, kPeakCeiling * 0.995);
        return integratedLoudness(sound);
    };
    double gain = targetLufs - start, lufs = tryGain(gain);
    double lastGain = 0, lastLufs = start;
    for (int round = 0; round < 12 && std::fabs(lufs - targetLufs) >= 0.05; ++round) {
        double slope = (lufs - lastLufs) / (gain - lastGain);
        if (!(slope > 0.05)) slope = 0.05;
        lastGain = gain;
        lastLufs = lufs;
        gain += std::min(24.0, (targetLufs - lufs) / slope);
        lufs = tryGain(gain);
    }
    return lufs;
}

} // namespace orchard_sound
