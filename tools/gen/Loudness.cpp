#include "tools/gen/Loudness.h"

#include <algorithm>
#include <cmath>

namespace orchard_sound {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The K-weighting pre-filter: a high shelf (+4 dB above about 1.7 kHz, the head's effect)
// then a high pass at about 38 Hz, designed for our sample rate from the standard's analog
// prototypes.
struct KFilter {
    double b[2][3], a[2][3];
    double s[2][4] = {};

    KFilter() {
        const double fs = kSampleRate;
        {
            double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
            double k = std::tan(kPi * f0 / fs);
            double vh = std::pow(10.0, gainDb / 20.0), vb = std::pow(vh, 0.4996667741545416);
            double a0 = 1.0 + k / q + k * k;
            b[0][0] = (vh + vb * k / q + k * k) / a0;
            b[0][1] = 2.0 * (k * k - vh) / a0;
            b[0][2] = (vh - vb * k / q + k * k) / a0;
            a[0][1] = 2.0 * (k * k - 1.0) / a0;
            a[0][2] = (1.0 - k / q + k * k) / a0;
        }
        {
            double f0 = 38.13547087602444, q = 0.5003270373238773;
            double k = std::tan(kPi * f0 / fs);
            double a0 = 1.0 + k / q + k * k;
            b[1][0] = 1.0;
            b[1][1] = -2.0;
            b[1][2] = 1.0;
            a[1][1] = 2.0 * (k * k - 1.0) / a0;
            a[1][2] = (1.0 - k / q + k * k) / a0;
        }
    }
    double process(double x) {
        for (int st = 0; st < 2; ++st) {
            double* z = s[st];
            double y = b[st][0] * x + b[st][1] * z[0] + b[st][2] * z[1] - a[st][1] * z[2] -
                       a[st][2] * z[3];
            z[1] = z[0];
            z[0] = x;
            z[3] = z[2];
            z[2] = y;
            x = y;
        }
        return x;
    }
};

double lufsOf(double meanSquare) {
    return meanSquare <= 0 ? -100.0 : -0.691 + 10.0 * std::log10(meanSquare);
}

} // namespace

double integratedLoudness(const StereoBuffer& sound) {
    const size_t n = sound.frames();
    if (n == 0) return -100.0;
    // K-weighted power of both channels summed (left and right weigh 1.0 each).
    std::vector<double> power(n);
    KFilter kl, kr;
    for (size_t i = 0; i < n; ++i) {
        double l = kl.process(sound.left[i]), r = kr.process(sound.right[i]);
        power[i] = l * l + r * r;
    }
    std::vector<double> prefix(n + 1, 0.0);
    for (size_t i = 0; i < n; ++i)
        prefix[i + 1] = prefix[i] + power[i];
    const size_t block = secToFrames(0.4), step = secToFrames(0.1);
    std::vector<double> blocks;
    if (n < block) {
        blocks.push_back(prefix[n] / static_cast<double>(n));
    } else {
        for (size_t at = 0; at + block <= n; at += step)
            blocks.push_back((prefix[at + block] - prefix[at]) / static_cast<double>(block));
    }
    auto gatedMean = [&](double gateLufs) {
        double sum = 0;
        size_t count = 0;
        for (double z : blocks)
            if (lufsOf(z) > gateLufs) {
                sum += z;
                ++count;
            }
        return count ? sum / static_cast<double>(count) : 0.0;
    };
    double absolute = gatedMean(-70.0);
    if (absolute <= 0) return -100.0;
    return lufsOf(gatedMean(lufsOf(absolute) - 10.0));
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
