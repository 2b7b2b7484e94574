#include "tools/gen/Content.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>

namespace orchard_content {

namespace {
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Wave = std::vector<double>;

// Deterministic noise so that every run writes the same bytes.
struct Noise {
    uint32_t s = 0x12345678;
    double next() {
        s = s * 1664525u + 1013904223u;
        return ((s >> 8) & 0xFFFF) / 32768.0 - 1.0;
    }
};

// A tone with an attack/decay envelope, optional pitch slide and a touch of overtone.
void addTone(Wave& w, double start, double dur, double f0, double f1, double amp,
             double attack = 0.005, double harmonic = 0.25) {
    size_t s0 = (size_t)(start * kRate), n = (size_t)(dur * kRate);
    if (w.size() < s0 + n) w.resize(s0 + n, 0.0);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = i / (double)kRate;
        double f = f0 + (f1 - f0) * (i / (double)n);
        phase += 2 * kPi * f / kRate;
        double env = t < attack ? t / attack : std::exp(-(t - attack) * 5.0 / dur);
        w[s0 + i] += amp * env * (std::sin(phase) + harmonic * std::sin(2 * phase));
    }
}

void addNoise(Wave& w, double start, double dur, double amp, double smooth, uint32_t seed) {
    size_t s0 = (size_t)(start * kRate), n = (size_t)(dur * kRate);
    if (w.size() < s0 + n) w.resize(s0 + n, 0.0);
    Noise nz;
    nz.s = seed;
    double lp = 0;
    for (size_t i = 0; i < n; ++i) {
        double t = i / (double)n;
        lp += (nz.next() - lp) * smooth;
        w[s0 + i] += amp * lp * std::exp(-t * 4.0);
    }
}

double noteHz(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

void arpeggio(Wave& w, double start, const std::vector<int>& notes, double step, double amp) {
    for (size_t i = 0; i < notes.size(); ++i)
        addTone(w, start + i * step, step * 2.5, noteHz(notes[i]), noteHz(notes[i]), amp);
}

// Loop-clean music: every voice completes whole cycles within the loop length.
Wave music(const std::vector<int>& melody, const std::vector<int>& bass, double beat) {
    size_t total = (size_t)(melody.size() * beat * kRate);
    Wave w(total, 0.0);
    for (size_t i = 0; i < melody.size(); ++i) {
        if (melody[i] > -100)
            addTone(w, i * beat, beat * 0.95, noteHz(melody[i]), noteHz(melody[i]), 0.22, 0.01,
                    0.35);
    }
    double bassBeat = beat * 2;
    for (size_t i = 0; i < bass.size(); ++i) {
        addTone(w, i * bassBeat, bassBeat * 0.95, noteHz(bass[i]), noteHz(bass[i]), 0.2, 0.01, 0.5);
    }
    w.resize(total);
    // short fades at both ends keep the seam click-free
    size_t fade = kRate / 200;
    for (size_t i = 0; i < fade && i < w.size(); ++i) {
        double k = i / (double)fade;
        w[i] *= k;
        w[w.size() - 1 - i] *= k;
    }
    return w;
}

Wave soundFor(const std::string& name) {
    Wave w;
    auto is = [&](const char* s) { return name == std::string("Music/") + s + ".mp3"; };
    if (name.rfind("Music/FruitSelect_", 0) == 0) {
        int step = std::atoi(name.c_str() + std::string("Music/FruitSelect_").size());
        // major scale upwards from C5
        const int scale[] = {0, 2, 4, 5, 7, 9, 11};
        int semis = 3 + (step / 7) * 12 + scale[step % 7];
        addTone(w, 0, 0.16, noteHz(semis), noteHz(semis), 0.45, 0.003, 0.3);
        addTone(w, 0, 0.12, noteHz(semis + 12), noteHz(semis + 12), 0.12);
    } else if (is("FC_juiceSound_3")) {
        addNoise(w, 0, 0.18, 0.6, 0.35, 7);
        addTone(w, 0, 0.14, 700, 250, 0.35);
    } else if (is("buttonSub") || name == "presssub_button.ogg") {
        addTone(w, 0, 0.06, 1300, 900, 0.5, 0.001, 0.1);
        if (name == "presssub_button.ogg") addTone(w, 0.04, 0.06, 1600, 1200, 0.3, 0.001, 0.1);
    } else if (is("Bomb") || is("Red_Bomb")) {
        addNoise(w, 0, 0.6, 0.9, is("Bomb") ? 0.08 : 0.15, 11);
        addTone(w, 0, 0.5, 120, 40, 0.6, 0.002, 0.1);
    } else if (is("Bow-timefruit")) {
        addNoise(w, 0, 0.35, 0.7, 0.2, 13);
        addTone(w, 0, 0.3, 400, 90, 0.4);
    } else if (is("IceBreak")) {
        addNoise(w, 0, 0.3, 0.6, 0.9, 17);
        addTone(w, 0, 0.2, 2400, 1800, 0.25, 0.001, 0.0);
        addTone(w, 0.05, 0.2, 3100, 2600, 0.2, 0.001, 0.0);
    } else if (is("Lock")) {
        addTone(w, 0, 0.08, 1800, 1700, 0.4, 0.001, 0.5);
        addTone(w, 0.07, 0.12, 1200, 1100, 0.35, 0.001, 0.5);
    } else if (is("StonePiece")) {
        addNoise(w, 0, 0.25, 0.8, 0.25, 19);
        addTone(w, 0, 0.15, 220, 140, 0.4);
    } else if (is("FruitDropdown")) {
        addTone(w, 0, 0.12, 500, 300, 0.35);
    } else if (is("Reorder")) {
        for (int i = 0; i < 6; ++i)
            addTone(w, i * 0.06, 0.1, 500 + i * 120, 600 + i * 120, 0.3);
    } else if (is("StripeFruitFlying")) {
        addNoise(w, 0, 0.5, 0.4, 0.6, 23);
        addTone(w, 0, 0.5, 500, 1600, 0.3, 0.02);
    } else if (is("StripeFruitFlyingOver")) {
        addTone(w, 0, 0.25, 1600, 2400, 0.35, 0.002);
        addNoise(w, 0, 0.2, 0.3, 0.5, 29);
    } else if (is("Red_Select")) {
        addTone(w, 0, 0.3, 300, 600, 0.4, 0.01, 0.6);
    } else if (is("Red_Spin")) {
        for (int i = 0; i < 5; ++i)
            addTone(w, i * 0.08, 0.1, 900 - i * 80, 700 - i * 80, 0.3);
    } else if (is("Bee_Flying")) {
        addTone(w, 0, 0.8, 220, 240, 0.25, 0.05, 0.9);
        addTone(w, 0, 0.8, 225, 235, 0.2, 0.05, 0.9);
    } else if (is("Bee_Bow")) {
        addNoise(w, 0, 0.3, 0.6, 0.3, 31);
        addTone(w, 0, 0.25, 260, 120, 0.4, 0.002, 0.8);
    } else if (is("Star_Achieved") || is("StarShin1") || is("StarShin2")) {
        int base = is("StarShin2") ? 7 : is("StarShin1") ? 3 : 10;
        arpeggio(w, 0, {base, base + 4, base + 7, base + 12}, 0.06, 0.3);
    } else if (is("TargetShow") || is("TargetComplete")) {
        arpeggio(w, 0,
                 is("TargetShow") ? std::vector<int>{3, 10} : std::vector<int>{3, 7, 10, 15, 19},
                 0.08, 0.3);
    } else if (is("KeyDrop")) {
        addTone(w, 0, 0.15, 1400, 1400, 0.35, 0.001, 0.6);
        addTone(w, 0.12, 0.2, 1050, 1050, 0.3, 0.001, 0.6);
    } else if (is("GetCoin")) {
        addTone(w, 0, 0.07, noteHz(22), noteHz(22), 0.35, 0.001);
        addTone(w, 0.06, 0.18, noteHz(27), noteHz(27), 0.35, 0.001);
    } else if (is("GetReward") || is("Gift_Reward")) {
        arpeggio(w, 0, {3, 7, 10, 15, 10, 15, 19}, 0.07, 0.28);
    } else if (is("GameWin")) {
        arpeggio(w, 0, {3, 7, 10, 15, 15, 19, 22, 27}, 0.11, 0.28);
    } else if (is("Great") || is("Cool") || is("Awesome") || is("WowAwesome")) {
        int base = is("Great") ? 3 : is("Cool") ? 5 : is("Awesome") ? 7 : 10;
        arpeggio(w, 0, {base, base + 7, base + 12, base + 16}, 0.07, 0.3);
        addNoise(w, 0, 0.3, 0.15, 0.8, 37);
    } else if (is("BlastTime")) {
        arpeggio(w, 0, {-2, 3, 7, 10, 15, 19, 22}, 0.07, 0.3);
    } else if (is("Fireworks")) {
        addTone(w, 0, 0.4, 300, 1500, 0.2, 0.05);
        addNoise(w, 0.35, 0.5, 0.8, 0.2, 41);
    } else if (is("MoveLeft")) {
        addTone(w, 0, 0.15, 880, 880, 0.35);
        addTone(w, 0.18, 0.15, 880, 880, 0.35);
        addTone(w, 0.36, 0.25, 660, 660, 0.35);
    } else if (is("LollipopUse")) {
        addTone(w, 0, 0.12, 300, 700, 0.35);
        addNoise(w, 0.1, 0.25, 0.6, 0.3, 43);
    } else if (is("RainbowBombUse")) {
        for (int i = 0; i < 8; ++i)
            addTone(w, i * 0.05, 0.15, noteHz(i * 3), noteHz(i * 3 + 2), 0.22);
        addNoise(w, 0.3, 0.4, 0.5, 0.25, 47);
    } else if (is("BoardSlide") || is("levelSlide")) {
        addNoise(w, 0, is("BoardSlide") ? 0.3 : 0.2, 0.45, 0.12, 53);
        addTone(w, 0, 0.2, 300, 500, 0.15);
    } else if (is("Wheel_Spin")) {
        for (int i = 0; i < 24; ++i) {
            double t = 2.0 * (1 - std::sqrt(1 - i / 24.0));
            addTone(w, t, 0.04, 1500, 1400, 0.3, 0.001, 0.0);
        }
    } else if (is("GameBGM")) {
        // C major, bouncy, 16 beats at 0.25 s = 4 s loop
        w = music({3, 7, 10, 7, 5, 8, 12, 8, 3, 7, 10, 15, 12, 10, 7, 5},
                  {-21, -16, -19, -14, -21, -16, -14, -19}, 0.25);
    } else if (is("MainBGM")) {
        w = music({10, -200, 8, 7, 5,  -200, 7,  8,  10, 12, 10, 8, 7, 5, 3, -200,
                   3,  5,    7, 8, 10, 12,   15, 12, 10, 8,  7,  5, 3, 5, 7, -200},
                  {-21, -16, -19, -14, -21, -16, -14, -19, -21, -16, -19, -14, -21, -16, -14, -21},
                  0.2);
    } else {
        addTone(w, 0, 0.15, 800, 600, 0.3);
    }
    return w;
}

void put16(std::string& s, uint16_t v) {
    s += (char)(v & 255);
    s += (char)(v >> 8);
}
void put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        s += (char)((v >> (8 * i)) & 255);
}

} // namespace

bool writeSound(const std::string& outDir, const std::string& name, std::string* error) {
    Wave w = soundFor(name);
    double peak = 0;
    for (double v : w)
        peak = std::max(peak, std::fabs(v));
    double gain = peak > 0.9 ? 0.9 / peak : 1.0;
    std::string data;
    data.reserve(w.size() * 2);
    for (double v : w) {
        long s = std::lround(v * gain * 32767.0);
        s = std::max(-32768L, std::min(32767L, s));
        put16(data, (uint16_t)(int16_t)s);
    }
    std::string riff = "RIFF";
    put32(riff, 36 + (uint32_t)data.size());
    riff += "WAVEfmt ";
    put32(riff, 16);
    put16(riff, 1); // PCM
    put16(riff, 1); // mono
    put32(riff, kRate);
    put32(riff, kRate * 2);
    put16(riff, 2);
    put16(riff, 16);
    riff += "data";
    put32(riff, (uint32_t)data.size());
    riff += data;
    return writeTextFile(outDir + "/" + name, riff, error);
}

} // namespace orchard_content
