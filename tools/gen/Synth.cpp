/*
 * Synthesises tones, bells, plucks, noise and drums and adds them to a stereo buffer. Voices are
 * summed into what is already there, so they may overlap. Each one turns its pan into two gains,
 * except the kick, which is equal on both sides, and the buffer is grown to fit before samples are
 * added. Clap, hat and shaker are shaped noise from addNoise, and the wood block is a short bell.
 * Voices with noise in them take a seed from the caller.
 */
#include "tools/gen/Synth.h"

#include <algorithm>
#include <cmath>

namespace orchard_sound {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;
// Filters sweep in steps of this many frames: smooth enough, and cheap.
constexpr size_t kSweepStep = 16;
} // namespace

// Computes the coefficients of a second-order filter and divides them by a0, so process() needs no
// division. The stored samples are left alone, which lets addNoise retune a filter in the middle
// of a sound. q must be above zero.
void Biquad::set(Type type, double hz, double q) {
    // Stays clear of zero and of half the sample rate, where sin(w) vanishes and the filter
    // degenerates.
    hz = std::clamp(hz, 10.0, kSampleRate * 0.45);
    double w = kTwoPi * hz / kSampleRate;
    double cw = std::cos(w), alpha = std::sin(w) / (2 * q);
    double a0 = 1 + alpha;
    switch (type) {
    case Type::LowPass:
        b0_ = (1 - cw) / 2;
        b1_ = 1 - cw;
        b2_ = (1 - cw) / 2;
        break;
    case Type::HighPass:
        b0_ = (1 + cw) / 2;
        b1_ = -(1 + cw);
        b2_ = (1 + cw) / 2;
        break;
    case Type::BandPass: // peak gain 1
        b0_ = alpha;
        b1_ = 0;
        b2_ = -alpha;
        break;
    }
    a1_ = -2 * cw;
    a2_ = 1 - alpha;
    b0_ /= a0;
    b1_ /= a0;
    b2_ /= a0;
    a1_ /= a0;
    a2_ /= a0;
}

// Combines the input with the last two inputs and outputs. The older value must be shifted before
// the newer one is overwritten.
double Biquad::process(double x) {
    double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

// The squares of the gains add up to 2 at each position. Pan 0 gives 1 and 1, pan -1 gives about
// 1.414 and 0, and values outside -1 to 1 are clamped.
void panGains(double pan, double* left, double* right) {
    // Equal power, 1.0 on both sides at the centre.
    double a = (std::clamp(pan, -1.0, 1.0) + 1) * kPi / 4;
    *left = std::cos(a) * std::sqrt(2.0);
    *right = std::sin(a) * std::sqrt(2.0);
}

// Twelve notes double the frequency: 69 gives 440 Hz and 81 gives 880 Hz. Fractional notes work
// too.
double midiHz(double midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69.0) / 12.0);
}

namespace {

// One side of a tone. The phase is a unit phasor (cos, sin) turned by the frame's angle, and
// harmonic k comes from the Chebyshev recurrence sin(k p) = 2 cos(p) sin((k-1) p) -
// sin((k-2) p); glide, vibrato and envelope advance by multiplication. So a note costs no
// trigonometric or exponential call per frame, which keeps a minute of music quick to make.
void renderSide(std::vector<float>& out, size_t start, double durSec, double hz, double endHz,
                double amp, const Tone& tone, double detune) {
    // The release rings on after durSec, so the note takes up more frames than its nominal length.
    const size_t n = secToFrames(durSec + tone.releaseSec);
    if (out.size() < start + n) out.resize(start + n, 0.0f);
    const size_t count = tone.harmonics.size();
    std::vector<double> level(tone.harmonics), fade(count);
    // Uses the higher end of a glide, so a harmonic that would cross the limit on the way is
    // silent from the start. At a rate of 44100 the limit is 19845 Hz, and a 4000 Hz note keeps
    // four harmonics.
    const double topHz = std::max(hz, endHz) * detune;
    for (size_t k = 0; k < count; ++k) {
        // The fundamental has k = 0 and a factor of 1, so it does not fade here. Higher harmonics
        // fade faster in proportion to k.
        fade[k] = std::exp(-tone.brightDecay * static_cast<double>(k) / kSampleRate);
        // Harmonics above the Nyquist frequency would fold back as noise.
        if (topHz * (k + 1) > kSampleRate * 0.45) level[k] = 0;
    }
    // At least one frame, because the glide divides by it.
    const size_t durFrames = std::max<size_t>(1, secToFrames(durSec));
    // The factor per frame that carries hz to endHz in durFrames steps; from 220 to 440 Hz in 1000
    // frames it is the 1000th root of 2. An endHz of zero or less means a steady pitch.
    const double glide = endHz > 0 ? std::exp(std::log(endHz / hz) / durFrames) : 1.0;
    const double lfoStep = kTwoPi * tone.vibratoHz / kSampleRate;
    const double lfoC = std::cos(lfoStep), lfoS = std::sin(lfoStep);
    const double vibratoDepth = tone.vibratoSemis * std::log(2.0) / 12.0;
    const size_t vibratoFrom = secToFrames(tone.vibratoDelaySec), vibratoRamp = secToFrames(0.2);
    const size_t attackFrames = std::max<size_t>(1, secToFrames(tone.attackSec));
    const double decay = std::exp(-1.0 / (tone.decaySec * kSampleRate));
    const size_t releaseFrames = std::max<size_t>(1, secToFrames(tone.releaseSec));
    double f = hz * detune, x = 1, y = 0, lfoX = 1, lfoY = 0, fall = 1;
    for (size_t i = 0; i < n; ++i) {
        double fi = f;
        // The delay test comes first, so the unsigned subtraction below cannot wrap. The depth
        // then grows over 0.2 seconds.
        if (vibratoDepth > 0 && i >= vibratoFrom) {
            double ramp = std::min(1.0, static_cast<double>(i - vibratoFrom) / vibratoRamp);
            double d = vibratoDepth * ramp * lfoY;
            // Second-order series for exp(d). One semitone is d = 0.05776, giving 1.05943 where
            // the exact ratio is 1.05946.
            fi *= 1 + d + 0.5 * d * d;
        }
        // The pitch stops moving at the end of the note, so the release holds the last pitch.
        if (i < durFrames) f *= glide;
        double w = kTwoPi * fi / kSampleRate, w2 = w * w;
        // Short series for cosine and sine, accurate because the angle per frame is small: at w =
        // 0.1 the cosine is off by about 1.4e-9.
        double cw = 1 - w2 / 2 + w2 * w2 / 24, sw = w * (1 - w2 / 6 + w2 * w2 / 120);
        double nx = x * cw - y * sw;
        y = x * sw + y * cw;
        x = nx;
        // Hold the phasor on the unit circle against rounding drift.
        double norm = 1.5 - 0.5 * (x * x + y * y);
        // The factor approximates one over the length when the length is near 1: a squared length
        // of 1.002 gives 0.999.
        x *= norm;
        y *= norm;
        double lx = lfoX * lfoC - lfoY * lfoS;
        lfoY = lfoX * lfoS + lfoY * lfoC;
        lfoX = lx;

        double env;
        if (i < attackFrames) {
            env = static_cast<double>(i) / attackFrames;
        } else {
            // fall is still 1 when the attack ends, so the envelope passes through 1 without a
            // jump and then sinks towards sustain.
            env = tone.sustain + (1 - tone.sustain) * fall;
            fall *= decay;
        }
        if (i > durFrames) {
            // The release is squared, so halfway through a quarter of the level is left. It scales
            // the current envelope, so a note that ends during its attack also fades smoothly. The
            // test for r > 0 stops a negative value from rising again once squared.
            double r = 1 - static_cast<double>(i - durFrames) / releaseFrames;
            env *= r > 0 ? r * r : 0;
        }
        // Starts the recurrence with sin(0) and sin(p), so level[0] weights the fundamental. The
        // first step gives 2 cos(p) sin(p) - 0, which is sin(2p).
        double c2 = 2 * x, prev = 0, cur = y, sum = 0;
        for (size_t k = 0; k < count; ++k) {
            sum += level[k] * cur;
            level[k] *= fade[k];
            double next = c2 * cur - prev;
            prev = cur;
            cur = next;
        }
        out[start + i] += static_cast<float>(amp * env * sum);
    }
}

} // namespace

// With detune the sides are rendered separately, left flat and right sharp by detuneCents, so they
// lie twice that apart. At 12 cents the factor is about 1.00696. Without detune one render serves
// both sides.
void addTone(StereoBuffer& out, size_t start, double durSec, double hz, double amp, double pan,
             const Tone& tone, double endHz) {
    double gl, gr;
    panGains(pan, &gl, &gr);
    if (tone.detuneCents > 0) {
        double d = std::pow(2.0, tone.detuneCents / 1200.0);
        renderSide(out.left, start, durSec, hz, endHz, amp * gl, tone, 1.0 / d);
        renderSide(out.right, start, durSec, hz, endHz, amp * gr, tone, d);
        // renderSide grows a single side, so both are brought to a common length here.
        out.resize(std::max(out.left.size(), out.right.size()));
        return;
    }
    std::vector<float> mono;
    renderSide(mono, 0, durSec, hz, endHz, 1.0, tone, 1.0);
    out.ensure(start + mono.size());
    for (size_t i = 0; i < mono.size(); ++i) {
        out.left[start + i] += static_cast<float>(mono[i] * amp * gl);
        out.right[start + i] += static_cast<float>(mono[i] * amp * gr);
    }
}

// Adds one decaying sine per partial, each starting at zero phase. A short ramp of 1.5 ms softens
// the onset.
void addBell(StereoBuffer& out, size_t start, double hz, double amp, double pan,
             const std::vector<Partial>& partials) {
    double gl, gr;
    panGains(pan, &gl, &gr);
    const size_t attack = secToFrames(0.0015);
    for (const Partial& p : partials) {
        // Seven time constants: 60 dB down, where the partial is no longer heard.
        const size_t n = secToFrames(p.decaySec * 7.0);
        out.ensure(start + n);
        double f = hz * p.ratio;
        // Skipped after the buffer has grown, so the length of the result does not depend on which
        // partials are too high.
        if (f > kSampleRate * 0.45) continue;
        // A rotating phasor: exact frequency, no sin call per frame.
        double c = std::cos(kTwoPi * f / kSampleRate), s = std::sin(kTwoPi * f / kSampleRate);
        double x = 1, y = 0, level = amp * p.amp;
        double fade = std::exp(-1.0 / (p.decaySec * kSampleRate));
        for (size_t i = 0; i < n; ++i) {
            double v = level * y * (i < attack ? static_cast<double>(i) / attack : 1.0);
            out.left[start + i] += static_cast<float>(v * gl);
            out.right[start + i] += static_cast<float>(v * gr);
            double nx = x * c - y * s;
            y = x * s + y * c;
            x = nx;
            level *= fade;
        }
    }
}

// A plucked string: a burst of noise circulates in a delay line one period long and loses some
// level and treble on each pass. hz must be above zero.
void addPluck(StereoBuffer& out, size_t start, double hz, double amp, double pan, double brightness,
              double decaySec, uint32_t seed) {
    double gl, gr;
    panGains(pan, &gl, &gr);
    // The averaging loss filter delays by half a frame; the rest is a fractional delay.
    double period = static_cast<double>(kSampleRate) / hz - 0.5;
    // The whole part is the delay in slots and frac the remainder. At a rate of 44100, 440 Hz
    // gives a period of 99.727, so len is 99 and frac 0.727. The two extra slots keep both reads
    // below off the slot being written.
    size_t len = std::max<size_t>(2, static_cast<size_t>(period));
    double frac = period - static_cast<double>(len);
    std::vector<double> line(len + 2, 0.0);
    Rng rng(seed);
    // Smooths the noise before it enters the line. Brightness 1 leaves it as it is, and 0 moves
    // only a fifth of the way to each new value, which gives a duller pluck.
    double lp = 0, smooth = 0.2 + 0.8 * brightness;
    for (double& v : line) {
        lp += (rng.bipolar() - lp) * smooth;
        v = lp;
    }
    // A constant offset would pass through the averaging unchanged and circulate along with the
    // note, so it is removed first.
    double mean = 0;
    for (double v : line)
        mean += v;
    mean /= static_cast<double>(line.size());
    for (double& v : line)
        v -= mean;
    // The line is passed about hz times a second, so the loss is spread over decaySec * hz passes.
    // For 440 Hz and 0.5 seconds that is 220 passes at about 0.9955 each.
    const double gain = std::exp(-1.0 / (decaySec * hz));
    // After five time constants about 0.7% of the level is left, and the last 20 ms fade that to
    // nothing.
    const size_t n = secToFrames(decaySec * 5.0);
    out.ensure(start + n);
    const size_t fadeFrames = secToFrames(0.02);
    size_t pos = 0;
    double prev = 0;
    const size_t size = line.size();
    for (size_t i = 0; i < n; ++i) {
        // Read `period` frames back with linear interpolation.
        size_t a = (pos + size - len) % size, b = (pos + size - len - 1) % size;
        double delayed = line[a] * (1 - frac) + line[b] * frac;
        // Mixes the delayed sample with the average of it and the one before. The average weakens
        // high frequencies, so a low brightness dulls the note faster.
        double filtered = gain * (brightness * delayed + (1 - brightness) * 0.5 * (delayed + prev));
        prev = delayed;
        line[pos] = filtered;
        pos = (pos + 1) % size;
        double v = amp * filtered;
        // Written as a sum because n - fadeFrames would wrap for a very short note.
        if (i + fadeFrames > n) v *= static_cast<double>(n - i) / fadeFrames;
        out.left[start + i] += static_cast<float>(v * gl);
        out.right[start + i] += static_cast<float>(v * gr);
    }
}

// Each side filters noise through a band-pass that sweeps from fromHz to toHz. Both frequencies
// must be above zero, since the sweep works by their ratio.
void addNoise(StereoBuffer& out, size_t start, double durSec, double amp, double pan,
              const NoiseShape& shape, uint32_t seed) {
    double gl, gr;
    panGains(pan, &gl, &gr);
    const size_t n = secToFrames(durSec);
    out.ensure(start + n);
    // The second generator gets a different seed, so that it can supply the part of the right side
    // that differs from the left.
    Rng a(seed), b(seed ^ 0x5bd1e995u);
    Biquad fl(Biquad::Type::BandPass, shape.fromHz, shape.q);
    Biquad fr(Biquad::Type::BandPass, shape.fromHz, shape.q);
    // A band-pass loses level as it narrows; this keeps the loudness near the asked amplitude.
    const double makeUp = std::sqrt(std::max(1.0, shape.q)) * 1.6;
    // The squares of the two shares add up to 1, so the right side keeps its power at any width
    // from 0 to 1. A width of 0.6 mixes 0.8 of the shared noise with 0.6 of the other.
    const double mixOther = shape.width, mixSame = std::sqrt(1 - shape.width * shape.width);
    // At most half the sound. For n of 0 or 1 this is zero, and the fade below, which divides by
    // it, is then never entered.
    const size_t fadeFrames = std::min(n / 2, secToFrames(0.004));
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        if (i % kSweepStep == 0) {
            // Equal times give equal ratios: from 1000 to 4000 Hz, the halfway point is 2000 Hz.
            double hz = shape.fromHz * std::pow(shape.toHz / shape.fromHz,
                                                static_cast<double>(i) / static_cast<double>(n));
            fl.set(Biquad::Type::BandPass, hz, shape.q);
            fr.set(Biquad::Type::BandPass, hz, shape.q);
        }
        // An attack of zero goes straight to the decay, so it is never divided by.
        double env = t < shape.attackSec ? t / shape.attackSec
                                         : std::exp(-(t - shape.attackSec) / shape.decaySec);
        if (i + fadeFrames > n) env *= static_cast<double>(n - i) / fadeFrames;
        double na = a.bipolar(), nb = b.bipolar();
        double l = fl.process(na), r = fr.process(mixSame * na + mixOther * nb);
        out.left[start + i] += static_cast<float>(amp * makeUp * env * l * gl);
        out.right[start + i] += static_cast<float>(amp * makeUp * env * r * gr);
    }
}

// A sine that drops quickly from 158 Hz towards 48 Hz, with a 2 ms ramp at the start and a
// 200-frame fade at the end.
void addKick(StereoBuffer& out, size_t start, double amp) {
    const size_t n = secToFrames(0.35);
    out.ensure(start + n);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double f = 48 + 110 * std::exp(-t / 0.03);
        // The phase is summed frame by frame because the frequency changes; multiplying the
        // current frequency by t would give the wrong pitch.
        phase += kTwoPi * f / kSampleRate;
        double env = std::min(1.0, t / 0.002) * std::exp(-t / 0.11);
        if (i + 200 > n) env *= static_cast<double>(n - i) / 200.0;
        double v = amp * env * std::sin(phase);
        out.left[start + i] += static_cast<float>(v);
        out.right[start + i] += static_cast<float>(v);
    }
}

// Three 20 ms bursts start 9 ms apart and so overlap, and a longer tail enters at 27 ms, where a
// fourth would have begun. Each layer has its own seed, so the noise does not repeat.
void addClap(StereoBuffer& out, size_t start, double amp, double pan, uint32_t seed) {
    NoiseShape burst{1100, 1300, 1.2, 0.001, 0.006, 0.5};
    for (int i = 0; i < 3; ++i)
        addNoise(out, start + secToFrames(0.009 * i), 0.02, amp * 0.7, pan, burst, seed + i);
    NoiseShape tail{1200, 1000, 0.9, 0.001, 0.07, 0.6};
    addNoise(out, start + secToFrames(0.027), 0.3, amp, pan, tail, seed + 7);
}

// An open hat lasts 0.6 seconds instead of 0.15 and decays more slowly; the sweep is the same for
// both.
void addHat(StereoBuffer& out, size_t start, double amp, double pan, bool open, uint32_t seed) {
    NoiseShape shape{9000, 8000, 0.9, 0.0008, open ? 0.16 : 0.03, 0.4};
    addNoise(out, start, open ? 0.6 : 0.15, amp, pan, shape, seed);
}

void addShaker(StereoBuffer& out, size_t start, double amp, double pan, uint32_t seed) {
    NoiseShape shape{6500, 5500, 1.4, 0.012, 0.04, 0.5};
    addNoise(out, start, 0.18, amp, pan, shape, seed);
}

void addWoodBlock(StereoBuffer& out, size_t start, double hz, double amp, double pan) {
    // The second partial is not a whole multiple of the first, which makes a knock more than a
    // clear note.
    addBell(out, start, hz, amp, pan, {{1.0, 1.0, 0.035}, {2.72, 0.35, 0.015}});
}

// Adds without limiting, so sums may exceed 1. The two buffers must be different objects, because
// growing one would also change the loop's end if they were the same.
void mixInto(StereoBuffer& to, const StereoBuffer& from, size_t at, double gain) {
    to.ensure(at + from.frames());
    for (size_t i = 0; i < from.frames(); ++i) {
        to.left[at + i] += static_cast<float>(from.left[i] * gain);
        to.right[at + i] += static_cast<float>(from.right[i] * gain);
    }
}

} // namespace orchard_sound
