#pragma once
// The sound generator's instruments: stereo sample buffers and the voices the music and the
// effects are built from (harmonic tones, bells, plucked strings, filtered noise, drums).
// Everything is a pure function of its arguments (noise comes from seeded generators), so the
// same call writes the same samples on every machine. Times are seconds, frequencies Hz,
// amplitudes linear full scale (1.0 = 0 dBFS), pan -1 (left) .. +1 (right).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orchard_sound {

constexpr int kSampleRate = 44100;

struct StereoBuffer {
    std::vector<float> left, right;

    size_t frames() const { return left.size(); }
    void resize(size_t frames) {
        left.resize(frames, 0.0f);
        right.resize(frames, 0.0f);
    }
    // Grows (never shrinks) to hold `frames`.
    void ensure(size_t frames) {
        if (frames > left.size()) resize(frames);
    }
    // Adds one sample pair at `frame`, growing the buffer when needed.
    void add(size_t frame, double l, double r) {
        ensure(frame + 1);
        left[frame] += static_cast<float>(l);
        right[frame] += static_cast<float>(r);
    }
};

// Deterministic random numbers (a 32-bit LCG): the noise and the small human variations.
class Rng {
  public:
    explicit Rng(uint32_t seed) : s_(seed * 2654435761u + 0x9E3779B9u) {}
    // Uniform in [0, 1).
    double uniform() {
        s_ = s_ * 1664525u + 1013904223u;
        return (s_ >> 8) / 16777216.0;
    }
    // Uniform in [-1, 1).
    double bipolar() { return uniform() * 2.0 - 1.0; }

  private:
    uint32_t s_;
};

// A biquad filter (the audio cookbook's low-pass, high-pass and band-pass forms).
class Biquad {
  public:
    enum class Type { LowPass, HighPass, BandPass };
    Biquad(Type type, double hz, double q) { set(type, hz, q); }
    // Changes the filter without clearing its state (for sweeps).
    void set(Type type, double hz, double q);
    double process(double x);

  private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Gains of the two channels for a pan position, equal power.
void panGains(double pan, double* left, double* right);

double midiHz(double midiNote);

// A tone built from harmonics 1..N. Each harmonic k has its amplitude and fades faster than
// the first by `brightDecay` per second per harmonic number, which is how plucked and struck
// sounds lose their brightness. The envelope: linear attack, exponential decay towards
// `sustain` with time constant `decaySec`, and a release of `releaseSec` after the note's
// duration ends (the sound lasts duration + release).
struct Tone {
    std::vector<double> harmonics{1.0};
    double attackSec = 0.005;
    double decaySec = 0.3;
    double sustain = 0.0;
    double releaseSec = 0.05;
    double brightDecay = 0.0;
    double vibratoHz = 0.0;
    double vibratoSemis = 0.0;
    double vibratoDelaySec = 0.15;
    // Each side is detuned by this much in opposite directions: a wide, chorused sound.
    double detuneCents = 0.0;
};

// Adds a tone starting at frame `start` for `durSec` (plus its release), gliding from
// `hz` to `endHz` over the duration when endHz > 0.
void addTone(StereoBuffer& out, size_t start, double durSec, double hz, double amp, double pan,
             const Tone& tone, double endHz = 0.0);

// A struck bell or bar: inharmonic partials (ratio, amplitude, decay time constant).
struct Partial {
    double ratio, amp, decaySec;
};
void addBell(StereoBuffer& out, size_t start, double hz, double amp, double pan,
             const std::vector<Partial>& partials);

// A plucked string (Karplus-Strong); `brightness` 0..1 shapes the excitation and the loss,
// `decaySec` is roughly how long it rings.
void addPluck(StereoBuffer& out, size_t start, double hz, double amp, double pan, double brightness,
              double decaySec, uint32_t seed);

// Filtered noise: band-pass centre sweeping from fromHz to toHz (exponentially), q the
// filter's sharpness, with an attack and an exponential decay. `width` 0..1 decorrelates the
// two sides (0: the same noise in both).
struct NoiseShape {
    double fromHz = 1000, toHz = 1000, q = 0.7;
    double attackSec = 0.002, decaySec = 0.1;
    double width = 0.3;
};
void addNoise(StereoBuffer& out, size_t start, double durSec, double amp, double pan,
              const NoiseShape& shape, uint32_t seed);

// Light drum kit voices.
void addKick(StereoBuffer& out, size_t start, double amp);
void addClap(StereoBuffer& out, size_t start, double amp, double pan, uint32_t seed);
void addHat(StereoBuffer& out, size_t start, double amp, double pan, bool open, uint32_t seed);
void addShaker(StereoBuffer& out, size_t start, double amp, double pan, uint32_t seed);
void addWoodBlock(StereoBuffer& out, size_t start, double hz, double amp, double pan);

inline size_t secToFrames(double sec) {
    return sec <= 0 ? 0 : static_cast<size_t>(sec * kSampleRate + 0.5);
}

// Adds `from` into `to` from frame `at` on, scaled by gain.
void mixInto(StereoBuffer& to, const StereoBuffer& from, size_t at, double gain);

} // namespace orchard_sound
