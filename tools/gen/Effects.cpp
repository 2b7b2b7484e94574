#include "tools/gen/Effects.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace orchard_sound {

namespace {

using Design = std::function<void(StereoBuffer&, Rng&)>;

// The add calls take their start as a frame index but their lengths in seconds, so starts other
// than a literal 0 pass through here. The helpers defined below, such as pop, boom and fanfare,
// take the start in seconds and convert it themselves; passing them at(...) would convert twice.
size_t at(double sec) {
    return secToFrames(sec);
}

// MIDI numbers count semitones, so adding 12 moves a note up one octave, which doubles its
// frequency.
double note(int midi) {
    return midiHz(midi);
}

// Voices shared by several effects.
// Effects ring shorter than the music's instruments: they come in quick runs (a chain adds a
// fruit every few hundredths of a second) and must not pile up on the mixer's channels.
const std::vector<Partial> kMarimba = {{1.0, 1.0, 0.16}, {4.0, 0.35, 0.045}, {9.9, 0.1, 0.015}};
// In each of these voice tables the first column rises from 1 while the other two fall, so the
// upper partials are weaker and die away sooner than the fundamental.
const std::vector<Partial> kGlock = {
    {1.0, 1.0, 0.28}, {2.76, 0.35, 0.1}, {5.4, 0.16, 0.05}, {8.93, 0.07, 0.025}};
// Whole-number ratios keep this voice harmonic, giving it a clearer pitch than the uneven ratios
// of kGlock.
const std::vector<Partial> kCoin = {{1.0, 1.0, 0.22}, {2.0, 0.35, 0.12}, {3.0, 0.18, 0.06}};
// The ratios are uneven and the ring very short, so this reads as a clink more than a note. The
// designs give it raw frequencies such as 2100 Hz instead of going through note().
const std::vector<Partial> kMetal = {
    {1.0, 1.0, 0.05}, {2.41, 0.6, 0.035}, {4.07, 0.4, 0.02}, {6.71, 0.2, 0.012}};

// Only the odd harmonics are non-zero, which gives the hollow colour of a square wave; they fall
// off faster than a true square's 1/3, 1/5, 1/7, so it is milder. The Tone is returned by value,
// so a design can add vibrato to its copy without affecting other effects.
Tone squareLead(double decaySec, double sustain) {
    Tone t;
    t.harmonics = {1.0, 0.0, 0.3, 0.0, 0.15, 0.0, 0.07};
    t.attackSec = 0.004;
    t.decaySec = decaySec;
    t.sustain = sustain;
    t.releaseSec = 0.08;
    t.brightDecay = 2;
    t.detuneCents = 4;
    return t;
}

// The weak second harmonic adds a little body to a nearly pure sine. Sustain is not set here and
// stays at Tone's default.
Tone softSine(double decaySec) {
    Tone t;
    t.harmonics = {1.0, 0.15};
    t.attackSec = 0.002;
    t.decaySec = decaySec;
    t.releaseSec = 0.03;
    return t;
}

// The harmonic levels follow roughly 1/n, as in a sawtooth, for a raspy sound. The 26 Hz vibrato
// is fast enough to be heard as a flutter, and the zero delay starts it with the note.
Tone buzz() {
    Tone t;
    t.harmonics = {1.0, 0.5, 0.33, 0.25, 0.2, 0.16, 0.14, 0.12, 0.1, 0.09};
    t.attackSec = 0.04;
    t.decaySec = 1.0;
    t.sustain = 0.9;
    t.releaseSec = 0.12;
    t.vibratoHz = 26;
    t.vibratoSemis = 0.5;
    t.vibratoDelaySec = 0.0;
    t.detuneCents = 12;
    return t;
}

// A handful of bright bell grains scattered over a stretch of time: sparkle and glitter.
void sparkle(StereoBuffer& b, Rng& rng, double fromSec, double spanSec, int count, double amp,
             double lowHz = 3000, double highHz = 7000) {
    // Each grain takes four random numbers: time, pitch, level and pan. Changing count therefore
    // also changes whatever the design draws from rng afterwards.
    for (int i = 0; i < count; ++i) {
        double t = fromSec + spanSec * rng.uniform();
        // Pitch is spread evenly by ratio, not by hertz, to match how the ear hears intervals:
        // with 3000 and 7000, a draw of 0.5 gives about 4583 Hz, not 5000. lowHz must be above
        // zero.
        double hz = lowHz * std::pow(highHz / lowHz, rng.uniform());
        addBell(b, at(t), hz, amp * (0.6 + 0.4 * rng.uniform()), rng.bipolar() * 0.8,
                {{1.0, 1.0, 0.06}, {2.0, 0.3, 0.03}});
    }
}

void whoosh(StereoBuffer& b, double startSec, double durSec, double fromHz, double toHz, double amp,
            uint32_t seed) {
    // The fourth and fifth values scale with the duration, so a long whoosh swells as slowly as it
    // should: for 0.5 s they are 0.225 and 0.125.
    NoiseShape s{fromHz, toHz, 1.1, durSec * 0.45, durSec * 0.25, 0.7};
    addNoise(b, at(startSec), durSec, amp, 0.0, s, seed);
}

// Layers a tone falling from 95 to 34 Hz, a longer rumble of noise and a 0.12 s crack at the
// front. The rumble outlasts the tone: a length of 0.8 gives 1.28 s of noise. The crack uses seed
// + 1 so that its noise differs from the rumble's; a design adding more noise should avoid both
// seeds.
void boom(StereoBuffer& b, double startSec, double amp, double lengthSec, uint32_t seed) {
    Tone low;
    low.harmonics = {1.0, 0.45, 0.2};
    low.attackSec = 0.003;
    low.decaySec = lengthSec * 0.35;
    low.releaseSec = 0.1;
    addTone(b, at(startSec), lengthSec, 95, amp, 0.0, low, 34);
    addNoise(b, at(startSec), lengthSec * 1.6, amp * 0.9, 0.0,
             {700, 140, 0.5, 0.004, lengthSec * 0.3, 0.85}, seed);
    addNoise(b, at(startSec), 0.12, amp * 0.5, 0.0, {2500, 900, 0.7, 0.001, 0.03, 0.6}, seed + 1);
}

void arpeggio(StereoBuffer& b, double startSec, double stepSec, const std::vector<int>& notes,
              double amp, const std::vector<Partial>& voice, double panFrom = -0.3,
              double panTo = 0.3) {
    for (size_t i = 0; i < notes.size(); ++i) {
        // k runs from 0 to 1 over the notes, so four notes with the default pans sit at -0.3,
        // -0.1, 0.1 and 0.3. A single note takes 0.5, the middle of the range, which also avoids
        // dividing by zero.
        double k = notes.size() > 1 ? static_cast<double>(i) / (notes.size() - 1) : 0.5;
        addBell(b, at(startSec + stepSec * i), note(notes[i]), amp, panFrom + (panTo - panFrom) * k,
                voice);
    }
}

void fanfare(StereoBuffer& b, double startSec, double stepSec, const std::vector<int>& notes,
             double amp, double lastHoldSec) {
    // The last note starts at startSec + stepSec * (count - 1), and designs line up their chords
    // and drums with it by hand. With a step of 0.09 and four notes that is 0.27, where
    // TargetComplete brings in its chord. Changing the step or the number of notes means moving
    // those times too.
    for (size_t i = 0; i < notes.size(); ++i) {
        bool last = i + 1 == notes.size();
        // Earlier notes last 85% of a step, which leaves a small gap between them, while the last
        // one is held for lastHoldSec with a slower decay.
        addTone(b, at(startSec + stepSec * i), last ? lastHoldSec : stepSec * 0.85, note(notes[i]),
                amp, -0.1, squareLead(last ? 0.5 : 0.15, last ? 0.5 : 0.4));
        // A quiet bell one octave up doubles each note and gives it a bright edge.
        addBell(b, at(startSec + stepSec * i), note(notes[i] + 12), amp * 0.35, 0.35, kGlock);
    }
}

// Starts all the notes together as a soft backing. amp applies to each note, so a larger chord is
// louder overall unless the caller lowers it.
void chordPad(StereoBuffer& b, double startSec, double durSec, const std::vector<int>& notes,
              double amp) {
    Tone pad;
    pad.harmonics = {1.0, 0.45, 0.25, 0.15, 0.1};
    pad.attackSec = 0.02;
    pad.decaySec = durSec * 0.6;
    pad.sustain = 0.3;
    pad.releaseSec = 0.35;
    pad.brightDecay = 2;
    pad.detuneCents = 7;
    // Three notes are panned to -0.3, 0 and 0.3; a fifth would reach 0.9. The cast comes before
    // the subtraction because i is unsigned, and 0 - 1 would wrap to a huge number.
    for (size_t i = 0; i < notes.size(); ++i)
        addTone(b, at(startSec), durSec, note(notes[i]), amp, (static_cast<double>(i) - 1) * 0.3,
                pad);
}

// The length is fixed at 0.06 s; callers shape the pop by its two frequencies, which rise in each
// use here.
void pop(StereoBuffer& b, double startSec, double fromHz, double toHz, double amp) {
    addTone(b, at(startSec), 0.06, fromHz, amp, 0.0, softSine(0.025), toHz);
}

const std::map<std::string, Design>& designs() {
    static const std::map<std::string, Design> all = {
        // --- taps -----------------------------------------------------------------------
        {"Music/buttonSub.mp3",
         [](StereoBuffer& b, Rng&) {
             addWoodBlock(b, 0, 1250, 0.5, 0.0);
             pop(b, 0.004, 520, 980, 0.35);
         }},
        {"presssub_button.ogg",
         [](StereoBuffer& b, Rng&) {
             addBell(b, 0, note(88), 0.4, -0.2, {{1.0, 1.0, 0.05}, {2.0, 0.3, 0.03}});
             addBell(b, at(0.055), note(93), 0.4, 0.2, {{1.0, 1.0, 0.08}, {2.0, 0.3, 0.04}});
             pop(b, 0.0, 600, 1000, 0.2);
         }},
        // --- the chain ------------------------------------------------------------------
        {"Music/Red_Select.mp3",
         [](StereoBuffer& b, Rng& rng) {
             Tone t = squareLead(0.3, 0.6);
             t.vibratoHz = 9;
             t.vibratoSemis = 0.4;
             t.vibratoDelaySec = 0.0;
             addTone(b, 0, 0.3, 330, 0.22, -0.2, t, 990);
             arpeggio(b, 0.14, 0.05, {84, 88, 91, 96}, 0.22, kGlock);
             sparkle(b, rng, 0.1, 0.35, 8, 0.08);
         }},
        {"Music/Red_Spin.mp3",
         [](StereoBuffer& b, Rng&) {
             Tone t = squareLead(0.4, 0.5);
             t.vibratoHz = 14;
             t.vibratoSemis = 1.2;
             t.vibratoDelaySec = 0.0;
             addTone(b, 0, 0.5, 420, 0.18, 0.0, t, 1100);
             for (int i = 0; i < 6; ++i)
                 addBell(b, at(0.06 * i), note(91 - 2 * (i % 3) + 3 * (i / 3)), 0.14,
                         i % 2 ? 0.5 : -0.5, kGlock);
             whoosh(b, 0, 0.55, 1500, 6000, 0.25, 61);
         }},
        // --- bursts and breaks ----------------------------------------------------------
        {"Music/FC_juiceSound_3.mp3",
         [](StereoBuffer& b, Rng&) {
             pop(b, 0.0, 300, 880, 0.45);
             addNoise(b, 0, 0.16, 0.35, 0.0, {1700, 600, 0.9, 0.002, 0.04, 0.6}, 71);
             addTone(b, at(0.045), 0.04, 1300, 0.18, 0.3, softSine(0.02), 2300);
         }},
        {"Music/Lock.mp3",
         [](StereoBuffer& b, Rng&) {
             addBell(b, 0, 2100, 0.3, -0.15, kMetal);
             addNoise(b, 0, 0.03, 0.25, 0.0, {6000, 5000, 0.8, 0.0005, 0.008, 0.4}, 73);
             addBell(b, at(0.07), 1500, 0.3, 0.15, kMetal);
             addNoise(b, at(0.07), 0.03, 0.2, 0.0, {5000, 4000, 0.8, 0.0005, 0.008, 0.4}, 74);
         }},
        {"Music/IceBreak.mp3",
         [](StereoBuffer& b, Rng& rng) {
             addNoise(b, 0, 0.05, 0.4, 0.0, {1800, 1200, 0.8, 0.0005, 0.012, 0.5}, 75);
             addNoise(b, 0, 0.35, 0.25, 0.0, {5500, 4000, 1.2, 0.002, 0.08, 0.8}, 76);
             sparkle(b, rng, 0.0, 0.25, 16, 0.16, 2500, 7500);
         }},
        {"Music/StonePiece.mp3",
         [](StereoBuffer& b, Rng& rng) {
             addTone(b, 0, 0.08, 130, 0.45, 0.0, softSine(0.05), 70);
             addNoise(b, 0, 0.25, 0.5, 0.0, {900, 350, 0.9, 0.001, 0.05, 0.5}, 77);
             for (int i = 0; i < 5; ++i)
                 addNoise(b, at(0.02 + 0.12 * rng.uniform()), 0.03, 0.15, rng.bipolar() * 0.7,
                          {3200, 2500, 1.5, 0.0005, 0.006, 0.3}, 78 + i);
         }},
        {"Music/FruitDropdown.mp3",
         [](StereoBuffer& b, Rng&) {
             addTone(b, 0, 0.07, 250, 0.4, 0.0, softSine(0.04), 150);
             addNoise(b, 0, 0.05, 0.15, 0.0, {400, 300, 0.8, 0.001, 0.015, 0.3}, 79);
         }},
        {"Music/Reorder.mp3",
         [](StereoBuffer& b, Rng& rng) {
             for (int i = 0; i < 9; ++i)
                 addNoise(b, at(0.045 * i), 0.06, 0.25, (i % 2 ? 0.5 : -0.5),
                          {2000 + 2500 * rng.uniform(), 1500, 1.3, 0.01, 0.02, 0.5}, 80 + i);
             arpeggio(b, 0.3, 0.05, {79, 84, 88, 91}, 0.2, kMarimba);
         }},
        // --- specials -------------------------------------------------------------------
        {"Music/StripeFruitFlying.mp3",
         [](StereoBuffer& b, Rng& rng) {
             whoosh(b, 0, 0.5, 700, 5200, 0.5, 91);
             addTone(b, 0, 0.45, 600, 0.06, 0.0, squareLead(0.4, 0.6), 1800);
             sparkle(b, rng, 0.15, 0.35, 7, 0.07);
         }},
        {"Music/StripeFruitFlyingOver.mp3",
         [](StereoBuffer& b, Rng& rng) {
             addBell(b, 0, note(100), 0.3, 0.1, kGlock);
             pop(b, 0.0, 700, 1400, 0.25);
             sparkle(b, rng, 0.02, 0.2, 5, 0.07);
         }},
        {"Music/Bow-timefruit.mp3",
         [](StereoBuffer& b, Rng&) {
             Tone zap;
             zap.harmonics = {1.0, 0.5, 0.33, 0.25, 0.2, 0.16};
             zap.attackSec = 0.002;
             zap.decaySec = 0.18;
             zap.releaseSec = 0.08;
             zap.detuneCents = 10;
             addTone(b, 0, 0.35, 1900, 0.3, 0.0, zap, 140);
             whoosh(b, 0, 0.45, 4500, 500, 0.45, 93);
             addKick(b, 0, 0.35);
         }},
        {"Music/Bomb.mp3", [](StereoBuffer& b, Rng&) { boom(b, 0, 0.55, 0.8, 95); }},
        {"Music/Red_Bomb.mp3",
         [](StereoBuffer& b, Rng&) {
             addNoise(b, 0, 0.3, 0.35, 0.0, {3000, 9000, 4.0, 0.02, 0.12, 0.6}, 97);
             addBell(b, 0, 1500, 0.2, 0.0, kMetal);
             boom(b, 0.1, 0.5, 0.7, 98);
         }},
        {"Music/LollipopUse.mp3",
         [](StereoBuffer& b, Rng& rng) {
             pop(b, 0.0, 400, 900, 0.4);
             addTone(b, at(0.05), 0.22, 650, 0.15, 0.0, squareLead(0.2, 0.5), 1500);
             addNoise(b, at(0.03), 0.2, 0.3, 0.0, {2200, 900, 0.9, 0.003, 0.05, 0.6}, 101);
             sparkle(b, rng, 0.1, 0.3, 6, 0.08);
         }},
        {"Music/RainbowBombUse.mp3",
         [](StereoBuffer& b, Rng& rng) {
             // A glissando over two octaves of the pentatonic scale, then the blast.
             std::vector<int> gliss;
             for (int deg : {0, 2, 4, 7, 9, 12, 14, 16, 19, 21, 24, 26})
                 gliss.push_back(72 + deg);
             arpeggio(b, 0, 0.035, gliss, 0.16, kGlock, -0.7, 0.7);
             sparkle(b, rng, 0.1, 0.5, 10, 0.07);
             boom(b, 0.42, 0.4, 0.6, 103);
         }},
        // --- creatures ------------------------------------------------------------------
        {"Music/Bee_Flying.mp3",
         [](StereoBuffer& b, Rng&) {
             addTone(b, 0, 0.65, 185, 0.12, -0.3, buzz(), 235);
             Tone second = buzz();
             second.vibratoHz = 31;
             addTone(b, at(0.02), 0.6, 370, 0.04, 0.3, second, 460);
         }},
        {"Music/Bee_Bow.mp3",
         [](StereoBuffer& b, Rng& rng) {
             Tone t = buzz();
             t.attackSec = 0.01;
             addTone(b, 0, 0.13, 230, 0.12, 0.0, t, 520);
             pop(b, 0.13, 350, 1000, 0.4);
             addNoise(b, at(0.13), 0.2, 0.35, 0.0, {1500, 500, 0.8, 0.002, 0.05, 0.7}, 105);
             sparkle(b, rng, 0.14, 0.15, 4, 0.06);
         }},
        {"Music/KeyDrop.mp3",
         [](StereoBuffer& b, Rng&) {
             Tone boing = softSine(0.25);
             boing.vibratoHz = 9;
             boing.vibratoSemis = 0.6;
             boing.vibratoDelaySec = 0.0;
             addTone(b, 0, 0.32, 300, 0.35, 0.0, boing, 900);
             addBell(b, at(0.28), note(96), 0.2, 0.3, kGlock);
         }},
        // --- targets and stars -------------------------------------------------------
        {"Music/TargetShow.mp3",
         [](StereoBuffer& b, Rng&) {
             arpeggio(b, 0, 0.07, {88, 95}, 0.35, kGlock);
         }},
        {"Music/Star_Achieved.mp3",
         [](StereoBuffer& b, Rng& rng) {
             arpeggio(b, 0, 0.06, {84, 88, 91, 96}, 0.3, kGlock);
             sparkle(b, rng, 0.2, 0.4, 8, 0.07);
         }},
        {"Music/StarShin1.mp3",
         [](StereoBuffer& b, Rng& rng) {
             arpeggio(b, 0, 0.05, {91, 98}, 0.3, kGlock);
             sparkle(b, rng, 0.05, 0.3, 6, 0.08, 4000, 8000);
         }},
        {"Music/StarShin2.mp3",
         [](StereoBuffer& b, Rng& rng) {
             arpeggio(b, 0, 0.05, {93, 97, 100}, 0.3, kGlock);
             sparkle(b, rng, 0.05, 0.35, 8, 0.08, 4000, 8000);
         }},
        {"Music/TargetComplete.mp3",
         [](StereoBuffer& b, Rng& rng) {
             fanfare(b, 0, 0.09, {72, 76, 79, 84}, 0.2, 0.6);
             chordPad(b, 0.27, 0.7, {60, 64, 67, 72}, 0.06);
             sparkle(b, rng, 0.3, 0.6, 10, 0.06);
         }},
        // --- praise ------------------------------------------------------------------
        {"Music/Great.mp3",
         [](StereoBuffer& b, Rng& rng) {
             fanfare(b, 0, 0.08, {79, 84, 88}, 0.22, 0.35);
             sparkle(b, rng, 0.15, 0.3, 5, 0.06);
         }},
        {"Music/Cool.mp3",
         [](StereoBuffer& b, Rng& rng) {
             addTone(b, 0, 0.12, note(76), 0.18, -0.1, squareLead(0.2, 0.5), note(81));
             fanfare(b, 0.12, 0.08, {85, 88}, 0.22, 0.4);
             sparkle(b, rng, 0.2, 0.3, 6, 0.06);
         }},
        {"Music/Awesome.mp3",
         [](StereoBuffer& b, Rng& rng) {
             fanfare(b, 0, 0.07, {84, 86, 88, 91, 96}, 0.2, 0.5);
             chordPad(b, 0.28, 0.5, {72, 76, 79}, 0.05);
             sparkle(b, rng, 0.25, 0.45, 10, 0.06);
         }},
        {"Music/WowAwesome.mp3",
         [](StereoBuffer& b, Rng& rng) {
             whoosh(b, 0, 0.35, 600, 5000, 0.35, 111);
             fanfare(b, 0.25, 0.07, {79, 84, 88, 91, 96, 100}, 0.2, 0.7);
             chordPad(b, 0.6, 0.8, {60, 67, 72, 76}, 0.06);
             addHat(b, at(0.6), 0.12, 0.2, true, 112);
             sparkle(b, rng, 0.6, 0.7, 14, 0.06);
         }},
        // --- level flow ---------------------------------------------------------------
        {"Music/BlastTime.mp3",
         [](StereoBuffer& b, Rng& rng) {
             for (int i = 0; i < 10; ++i)
                 addClap(b, at(0.045 * i), 0.05 + 0.02 * i, i % 2 ? 0.3 : -0.3, 113 + i);
             fanfare(b, 0.45, 0.07, {79, 83, 86, 91, 95, 98}, 0.2, 0.6);
             addKick(b, at(0.45), 0.4);
             sparkle(b, rng, 0.8, 0.5, 10, 0.06);
         }},
        {"Music/Fireworks.mp3",
         [](StereoBuffer& b, Rng& rng) {
             addTone(b, 0, 0.35, 900, 0.06, -0.3, softSine(0.5), 2600);
             addNoise(b, at(0.35), 0.5, 0.5, 0.0, {1500, 400, 0.7, 0.002, 0.12, 0.8}, 131);
             addKick(b, at(0.35), 0.3);
             for (int i = 0; i < 22; ++i)
                 addNoise(b, at(0.42 + 0.5 * rng.uniform()), 0.02, 0.12, rng.bipolar(),
                          {4000 + 3000 * rng.uniform(), 5000, 2.0, 0.0005, 0.004, 0.5}, 132 + i);
         }},
        {"Music/MoveLeft.mp3",
         [](StereoBuffer& b, Rng&) {
             addTone(b, 0, 0.12, note(81), 0.2, -0.1, squareLead(0.15, 0.4));
             addTone(b, at(0.16), 0.2, note(77), 0.2, 0.1, squareLead(0.2, 0.4));
             addWoodBlock(b, 0, 1800, 0.15, 0.0);
         }},
        {"Music/GameWin.mp3",
         [](StereoBuffer& b, Rng& rng) {
             fanfare(b, 0, 0.11, {67, 72, 76, 79, 76, 79}, 0.2, 1.1);
             chordPad(b, 0.55, 1.3, {60, 64, 67, 72, 76}, 0.05);
             Tone bass = softSine(0.6);
             bass.harmonics = {1.0, 0.4, 0.15};
             addTone(b, at(0.55), 1.2, note(48), 0.3, 0.0, bass);
             addKick(b, at(0.55), 0.4);
             addHat(b, at(0.55), 0.12, 0.2, true, 151);
             arpeggio(b, 0.6, 0.06, {84, 88, 91, 96, 100}, 0.1, kGlock, 0.5, -0.5);
             sparkle(b, rng, 0.7, 1.2, 16, 0.05);
         }},
        // --- rewards and coins ----------------------------------------------------------
        {"Music/GetCoin.mp3",
         [](StereoBuffer& b, Rng&) {
             addBell(b, 0, note(95), 0.3, -0.1, {{1.0, 1.0, 0.05}, {2.0, 0.3, 0.03}});
             addBell(b, at(0.065), note(100), 0.35, 0.1, kCoin);
         }},
        {"Music/GetReward.mp3",
         [](StereoBuffer& b, Rng& rng) {
             arpeggio(b, 0, 0.06, {72, 76, 79, 84, 88}, 0.25, kMarimba);
             chordPad(b, 0.3, 0.5, {76, 79, 84}, 0.05);
             sparkle(b, rng, 0.3, 0.5, 8, 0.06);
         }},
        {"Music/Gift_Reward.mp3",
         [](StereoBuffer& b, Rng& rng) {
             whoosh(b, 0, 0.3, 800, 4500, 0.35, 161);
             pop(b, 0.28, 400, 1100, 0.35);
             arpeggio(b, 0.32, 0.05, {96, 91, 88, 84, 88, 91}, 0.18, kGlock, 0.5, -0.5);
             sparkle(b, rng, 0.3, 0.6, 12, 0.06);
         }},
        {"Music/Wheel_Spin.mp3",
         [](StereoBuffer& b, Rng&) {
             // A sector's edge ticking past the pointer as the wheel slows down: the
             // wheel turns about 2600 degrees in 5 s on a sine ease-out, so the edge
             // n x 36 degrees in passes at (2T / pi) asin(36n / 2600).
             const double spinSec = 5.0, turned = 2600, edge = 36;
             for (int n = 0; n * edge < turned; ++n) {
                 const double t = 2 * spinSec / 3.14159265358979 * std::asin(n * edge / turned);
                 addWoodBlock(b, at(t), 2100, 0.3, n % 2 ? 0.15 : -0.15);
             }
         }},
        // --- dialogs and pages ----------------------------------------------------------
        {"Music/BoardSlide.mp3",
         [](StereoBuffer& b, Rng&) {
             addNoise(b, 0, 0.35, 0.45, 0.0, {1800, 450, 0.8, 0.08, 0.1, 0.6}, 171);
             addTone(b, at(0.22), 0.08, 180, 0.25, 0.0, softSine(0.05), 120);
         }},
        {"Music/levelSlide.mp3",
         [](StereoBuffer& b, Rng&) {
             addNoise(b, 0, 0.25, 0.45, 0.0, {3200, 1200, 0.6, 0.05, 0.07, 0.7}, 173);
         }},
    };
    return all;
}

// A 32-bit FNV-1a hash, used because its result is fixed, whereas std::hash may differ between
// libraries. Renaming an effect changes its seed and so its random details.
uint32_t seedOf(const std::string& name) {
    uint32_t h = 2166136261u;
    // The cast to uint8_t gives the same hash whether char is signed or unsigned on the platform.
    for (char c : name)
        h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

// A sound ends where it has faded 50 dB below its peak (beyond that a player hears nothing
// over the music, and the file would only carry noise), with a short fade so it stops softly.
void finish(StereoBuffer& b) {
    float peak = 0;
    for (size_t i = 0; i < b.frames(); ++i)
        peak = std::max({peak, std::fabs(b.left[i]), std::fabs(b.right[i])});
    // 0.00316 is 10^(-50/20), the 50 dB drop as a plain ratio: a peak of 0.5 puts the threshold at
    // 0.00158.
    const float quiet = peak * 0.00316f;
    size_t end = b.frames();
    // Both channels must be below the threshold for a frame to be dropped, so a sound panned to
    // one side is not cut early, and left and right stay the same length.
    while (end > 0 && std::fabs(b.left[end - 1]) < quiet && std::fabs(b.right[end - 1]) < quiet)
        --end;
    b.left.resize(end);
    b.right.resize(end);
    // Sounds shorter than 0.02 s are faded over their whole length, which keeps end - 1 - i from
    // running below zero. An empty buffer skips the loop.
    const size_t fade = std::min(end, secToFrames(0.02));
    for (size_t i = 0; i < fade; ++i) {
        // Runs backwards from the end: the last frame is multiplied by 0, and the factor climbs
        // towards 1 at the start of the fade.
        float k = static_cast<float>(i) / static_cast<float>(fade);
        b.left[end - 1 - i] *= k;
        b.right[end - 1 - i] *= k;
    }
}

} // namespace

// Climbs a major scale from MIDI note 72, moving up an octave every seven steps: step 6 gives 83,
// step 7 gives 84 and step 9 gives 72 + 12 + 4 = 88. Negative steps count as 0, which also keeps
// the array index in range.
int chainStepPitch(int step) {
    static const int scale[] = {0, 2, 4, 5, 7, 9, 11};
    if (step < 0) step = 0;
    return 72 + 12 * (step / 7) + scale[step % 7];
}

// out is replaced at once, so its old content is lost even when the call fails. error is written
// only on failure and must then point to a string.
bool makeEffect(const std::string& name, StereoBuffer* out, std::string* error) {
    *out = StereoBuffer();
    Rng rng(seedOf(name));
    const std::string chain = "Music/FruitSelect_";
    // rfind with position 0 tests only for the prefix. The size check leaves at least one
    // character between prefix and extension, so a name with no step at all goes to the table
    // lookup and gets that error instead.
    if (name.rfind(chain, 0) == 0 && name.size() > chain.size() + 4 &&
        name.substr(name.size() - 4) == ".mp3") {
        // Accepting only one or two digits means std::stoi cannot throw or overflow. A leading
        // zero is allowed, so 07 is step 7.
        std::string digits = name.substr(chain.size(), name.size() - chain.size() - 4);
        if (digits.empty() || digits.size() > 2 ||
            digits.find_first_not_of("0123456789") != std::string::npos) {
            *error = name + ": no chain step in the name";
            return false;
        }
        int step = std::stoi(digits);
        // Each fruit a step higher, and a little further across the stereo field.
        double hz = note(chainStepPitch(step)), pan = -0.3 + 0.05 * step;
        // Step 0 starts at pan -0.3, step 6 is centred and step 12 reaches 0.3. The quiet octave
        // bell takes the opposite pan to balance the main one.
        addBell(*out, 0, hz, 0.4, pan, kMarimba);
        addBell(*out, 0, hz * 2, 0.08, -pan, {{1.0, 1.0, 0.1}, {2.76, 0.3, 0.04}});
        // The pop rises from an octave below and ends on the bell's own pitch, so it stays in tune
        // at each step.
        pop(*out, 0.0, hz * 0.5, hz, 0.1);
    } else {
        auto it = designs().find(name);
        if (it == designs().end()) {
            *error = name + ": no sound design for this name (add one in tools/gen/Effects.cpp)";
            return false;
        }
        it->second(*out, rng);
    }
    finish(*out);
    if (out->frames() == 0) {
        *error = name + ": the design made no sound";
        return false;
    }
    return true;
}

} // namespace orchard_sound
