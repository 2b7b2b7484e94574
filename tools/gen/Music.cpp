/*
 * Composes the looping background tracks from scores held as text. A track name selects a Piece,
 * readPiece checks its chord and melody strings and turns them into Bars, and Renderer plays those
 * bars in order into two buffers, one for voices that echo and one for the rest. Tails that ring
 * past the end are folded onto the start before the echo is computed and the buffers are mixed.
 * The functions that report a track's length or melody read the same score through the same parser
 * but render nothing.
 */
#include "tools/gen/Music.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace orchard_sound {

namespace {

// With None the melody string is still parsed, and its bars must still add up to 8 eighths.
enum class Lead { None, Flute, Square, Marimba };
enum class Counter { None, Arp8, Arp16, Double, Answer };
enum class Comp { Keys, Stabs, Pad };
// These values are keys of the pattern table in Renderer::bass, which is read with at(); a new
// value without a row there would throw std::out_of_range.
enum class Bass { Pulse, Walk, Bounce, Half, Long };
// Soft is a kick on beat one with a shaker on the eighths. Light adds a kick on three and a wood
// block on two and four. Full has claps and hats in place of the wood block and the eighth-note
// shaker, and extra kicks.
enum class Drums { Soft, Light, Full };

struct Arrangement {
    Lead lead;
    Counter counter;
    Comp comp;
    Bass bass;
    Drums drums;
};

// A section: one chord per bar ("Bb,C" splits a bar in halves) and the melody, bars split
// by "|", notes as PITCH:EIGHTHS ("F#5:2", "r:1" a rest).
struct Section {
    const char* name;
    // The number of words is the number of bars, so a split bar must be written without a space:
    // "Bb, C" would count as two bars.
    const char* chords;
    // Neighbouring string literals are joined with nothing between them, so a bar that ends at the
    // end of a source line needs its "|" there too. Without it two bars merge and readPiece
    // reports a wrong bar count.
    const char* melody;
    Arrangement arrangement;
};

struct Piece {
    // More than a label: Renderer compares it with "Music/GameBGM.mp3" to choose instruments, so
    // renaming a piece can change its sound.
    std::string name;
    // Must be divisible by 4. Renderer takes an eighth as half and a sixteenth as a quarter of it
    // in whole frames, and a remainder would make 16 sixteenths shorter than the bar.
    size_t framesPerBeat;
    // Feeds the loudness variations and, multiplied up, the seeds of the plucks and drum hits, so
    // a new value changes all of them.
    uint32_t seed;
    // Scales the drum hits, fills included, and leaves the other voices alone.
    double drumGain;
    std::vector<Section> sections;
};

// Menu and map: an easy-going tune in F major at 112.5 beats a minute, flute over electric
// piano, a glockenspiel answering; the last section turns to marimba over a pad.
Piece mainTheme() {
    // 23520 frames a beat is 112.5 beats a minute at 44100 frames a second, and a sixteenth is
    // exactly 5880 frames. Four sections of 8 bars give 32 * 4 * 23520 = 3010560 frames.
    return {
        "Music/MainBGM.mp3",
        23520,
        11,
        0.8,
        {{"A",
          "F C Dm Bb F C Bb C",
          "C5:2 F5:2 A5:3 G5:1 | G5:2 E5:2 C5:4 | D5:2 F5:2 A5:2 C6:2 | Bb5:3 A5:1 G5:2 F5:2 |"
          "A5:2 C6:2 A5:2 F5:2 | G5:3 A5:1 G5:2 E5:2 | F5:2 D5:2 Bb4:2 D5:2 | E5:4 r:2 C5:2",
          {Lead::Flute, Counter::None, Comp::Keys, Bass::Pulse, Drums::Light}},
         {"B",
          "Bb C Am Dm Gm C F C7",
          "D5:1 F5:1 Bb5:2 A5:2 F5:2 | G5:1 E5:1 C5:2 E5:2 G5:2 | A5:2 G5:1 E5:1 C5:2 E5:2 |"
          "F5:3 E5:1 D5:4 | Bb4:1 D5:1 G5:2 F5:2 D5:2 | E5:1 G5:1 C6:2 Bb5:2 G5:2 |"
          "A5:3 G5:1 F5:2 C5:2 | E5:2 G5:2 Bb5:3 r:1",
          {Lead::Flute, Counter::Arp8, Comp::Keys, Bass::Pulse, Drums::Light}},
         {"A2",
          "F C Dm Bb F C Bb,C F",
          "C6:2 A5:2 F5:3 G5:1 | E5:2 G5:2 C6:4 | D6:2 C6:1 A5:1 F5:2 A5:2 | G5:3 F5:1 D5:2 F5:2 |"
          "A5:1 Bb5:1 C6:2 A5:2 F5:2 | G5:2 E5:1 G5:1 C6:4 | Bb5:2 A5:2 G5:2 E5:2 | F5:6 r:2",
          {Lead::Flute, Counter::Double, Comp::Stabs, Bass::Walk, Drums::Full}},
         {"C",
          "Dm Bb F C Dm Bb Gm C7",
          "A4:2 D5:2 F5:2 E5:2 | D5:3 C5:1 Bb4:4 | C5:2 F5:2 A5:2 G5:2 | G5:3 F5:1 E5:4 |"
          "F5:2 A5:2 D6:2 C6:2 | Bb5:2 A5:1 G5:1 F5:2 D5:2 | G5:2 Bb5:2 A5:2 G5:2 |"
          "E5:2 G5:2 C5:2 r:2",
          {Lead::Marimba, Counter::Answer, Comp::Pad, Bass::Long, Drums::Soft}}}};
}

// The board: a bouncy tune in G major at 126 beats a minute, a soft square lead over
// off-beat plucks and a skipping bass, with a marimba hook as intro and a breakdown.
Piece gameTheme() {
    // 21000 frames a beat is 126 beats a minute at 44100 frames a second. The intro has 4 bars and
    // the other four sections 8 each, so the loop is 36 bars or 3024000 frames.
    return {
        "Music/GameBGM.mp3",
        21000,
        23,
        1.0,
        {{"Intro",
          "G Em C D",
          "r:8 | r:8 | r:8 | r:8",
          {Lead::None, Counter::Arp8, Comp::Stabs, Bass::Bounce, Drums::Light}},
         {"A",
          "G D Em C G D C D",
          "B4:1 D5:1 G5:2 F#5:1 G5:1 A5:2 | F#5:2 D5:2 A4:2 D5:2 | E5:1 G5:1 B5:2 A5:1 G5:1 E5:2 |"
          "G5:3 E5:1 C5:2 E5:2 | D5:1 G5:1 B5:2 A5:1 B5:1 D6:2 | C6:1 B5:1 A5:2 F#5:2 D5:2 |"
          "E5:2 G5:1 E5:1 C5:1 E5:1 G5:2 | A5:4 r:2 D5:2",
          {Lead::Square, Counter::None, Comp::Stabs, Bass::Bounce, Drums::Full}},
         {"B",
          "C D Bm Em Am D G D7",
          "E5:2 E5:1 G5:1 C6:2 B5:1 A5:1 | F#5:2 F#5:1 A5:1 D6:2 C6:1 A5:1 |"
          "B5:2 A5:1 F#5:1 D5:2 F#5:2 | G5:3 F#5:1 E5:4 | C5:1 E5:1 A5:2 G5:1 A5:1 C6:2 |"
          "B5:1 A5:1 F#5:2 D5:2 F#5:2 | G5:2 B5:2 D6:2 B5:2 | C6:2 A5:2 F#5:3 r:1",
          {Lead::Square, Counter::Arp16, Comp::Stabs, Bass::Bounce, Drums::Full}},
         {"A2",
          "G D Em C Am D G G",
          "D6:1 B5:1 G5:2 A5:1 B5:1 G5:2 | A5:2 F#5:1 A5:1 D6:4 | B5:1 A5:1 G5:2 E5:1 G5:1 B5:2 |"
          "C6:2 B5:1 A5:1 G5:2 E5:2 | A5:1 C6:1 E6:2 D6:1 C6:1 A5:2 | F#5:2 A5:2 D6:1 C6:1 A5:2 |"
          "B5:2 A5:1 B5:1 G5:4 | r:2 D5:1 G5:1 B5:1 D6:1 G5:2",
          {Lead::Square, Counter::Double, Comp::Stabs, Bass::Bounce, Drums::Full}},
         {"C",
          "Em C G D Em C Am D",
          "E5:3 G5:1 B4:4 | C5:2 E5:2 G5:3 E5:1 | D5:3 G5:1 B5:4 | A5:2 F#5:2 D5:4 |"
          "G5:2 B5:2 E6:3 D6:1 | C6:2 G5:2 E5:2 G5:2 | A5:2 C6:1 A5:1 E5:2 A5:2 |"
          "F#5:2 A5:2 D5:2 r:2",
          {Lead::Marimba, Counter::Answer, Comp::Pad, Bass::Half, Drums::Soft}}}};
}

const std::vector<Piece>& pieces() {
    // Built once and kept until the program ends, so the pointers that pieceNamed hands out stay
    // valid.
    static const std::vector<Piece> all = {mainTheme(), gameTheme()};
    return all;
}

// Returns null for an unknown name; the match is exact, folder and extension included.
const Piece* pieceNamed(const std::string& name) {
    for (const Piece& p : pieces())
        if (p.name == name) return &p;
    return nullptr;
}

// ---- reading the score -------------------------------------------------------------------

std::vector<std::string> split(const std::string& text, char by) {
    std::vector<std::string> out;
    std::stringstream ss(text);
    std::string piece;
    // getline yields no empty piece after a final separator, so "a|b|" gives two pieces, while
    // "a||b" gives three with an empty one in the middle.
    while (std::getline(ss, piece, by)) {
        // For a blank piece both searches return npos, which is why the next line tests before it
        // cuts.
        size_t a = piece.find_first_not_of(" \t"), b = piece.find_last_not_of(" \t");
        out.push_back(a == std::string::npos ? "" : piece.substr(a, b - a + 1));
    }
    return out;
}

// Runs of spaces count as one gap, and blank text gives an empty list.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream ss(text);
    std::string w;
    while (ss >> w)
        out.push_back(w);
    return out;
}

// "C", "F#", "Bb" at the start of text: pitch class, or -1.
int pitchClass(const std::string& text, size_t* used) {
    static const std::map<char, int> letters = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                                {'G', 7}, {'A', 9}, {'B', 11}};
    // *used is left untouched on this path, so callers must test the result before relying on it.
    if (text.empty() || !letters.count(text[0])) return -1;
    int pc = letters.at(text[0]);
    *used = 1;
    if (text.size() > 1 && text[1] == '#') {
        ++pc;
        *used = 2;
    } else if (text.size() > 1 && text[1] == 'b') {
        --pc;
        *used = 2;
    }
    // Brings the two edge cases back into 0 to 11: "Cb" is -1 and becomes 11, "B#" is 12 and
    // becomes 0.
    return (pc + 12) % 12;
}

struct Chord {
    int root = 0;               // pitch class
    int bass = 0;               // pitch class under it
    // The second entry is the third (the fourth in sus4); the walking bass picks it by position,
    // so the order matters.
    std::vector<int> intervals; // above the root, in semitones
};

// Reads a root, a quality and an optional "/bass": "Bbm7" gives root 10 and, from the remaining
// "m7", the intervals 0, 3, 7, 10. On failure *chord may be partly filled in.
bool parseChord(const std::string& text, Chord* chord) {
    size_t used = 0;
    std::string body = text, slash;
    if (auto at = text.find('/'); at != std::string::npos) {
        body = text.substr(0, at);
        slash = text.substr(at + 1);
    }
    chord->root = pitchClass(body, &used);
    if (chord->root < 0) return false;
    std::string quality = body.substr(used);
    static const std::map<std::string, std::vector<int>> qualities = {
        {"", {0, 4, 7}},         {"m", {0, 3, 7}},    {"7", {0, 4, 7, 10}},   {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}}, {"sus4", {0, 5, 7}}, {"add9", {0, 4, 7, 14}}};
    // The quality must match a key exactly; an unknown one is an error rather than being played as
    // a plain triad.
    auto q = qualities.find(quality);
    if (q == qualities.end()) return false;
    chord->intervals = q->second;
    // Without a slash the bass is the root.
    chord->bass = chord->root;
    if (!slash.empty()) {
        chord->bass = pitchClass(slash, &used);
        // The note must use up the whole text after the slash, so "C/E" is accepted and "C/Em" is
        // refused.
        if (chord->bass < 0 || used != slash.size()) return false;
    }
    return true;
}

// "F#5:2" gives two eighths at letter 5 (F) plus shift 1 in octave 5: 12 * 6 + 5 + 1 = 78.
bool parseNote(const std::string& text, int* pitch, int* eighths) {
    auto colon = text.find(':');
    if (colon == std::string::npos) return false;
    std::string p = text.substr(0, colon), len = text.substr(colon + 1);
    // Checked before stoi, which would accept a sign or stop quietly at trailing characters: "-2"
    // and "2x" are refused here.
    if (len.empty() || len.find_first_not_of("0123456789") != std::string::npos) return false;
    *eighths = std::stoi(len);
    if (*eighths <= 0) return false;
    // -1 cannot be mistaken for a note, since the lowest pitch this function can produce is 11,
    // from "Cb0".
    if (p == "r") {
        *pitch = -1;
        return true;
    }
    size_t used = 0;
    int pc = pitchClass(p, &used);
    // Refuses an unknown letter and a note with no octave number, such as "F#".
    if (pc < 0 || used >= p.size()) return false;
    // Cut out before the next pitchClass call, which overwrites used.
    std::string octave = p.substr(used);
    if (octave.find_first_not_of("0123456789") != std::string::npos) return false;
    // Scientific pitch: C4 is MIDI 60, and the octave number goes with the letter, so "B#4"
    // is a semitone above B4, not C4.
    int letter = pitchClass(p.substr(0, 1), &used);
    // Recovers the accidental as -1, 0 or 1 although pc has already wrapped. For "B#4" it is 0 -
    // 11 = -11, corrected to 1, giving 60 + 11 + 1 = 72; for "Cb4" it is 11, corrected to -1,
    // giving 59.
    int shift = pc - letter;
    if (shift > 6) shift -= 12;
    if (shift < -6) shift += 12;
    *pitch = 12 * (std::stoi(octave) + 1) + letter + shift;
    return true;
}

// One bar of the piece, ready to render.
struct Bar {
    std::vector<Chord> chords; // one or two (each half)
    std::vector<MelodyNote> melody;
    Arrangement arrangement;
    // Fixes where the bar starts in the track, and takes part in the drum and pluck seeds.
    int index = 0;     // in the piece
    int inSection = 0; // in its section
    // Tells the drums to play a fill on beat four.
    bool lastOfSection = false;
};

// Stops at the first fault and names the section and bar in *error. The bars read up to then stay
// in *bars, so they must not be used after a false return.
bool readPiece(const Piece& piece, std::vector<Bar>* bars, std::string* error) {
    bars->clear();
    for (const Section& s : piece.sections) {
        std::vector<std::string> chordWords = words(s.chords);
        std::vector<std::string> melodyBars = split(s.melody, '|');
        std::string where = piece.name + " section " + s.name;
        // Chords and melody are paired by position, so a missing bar in either would shift
        // everything after it.
        if (chordWords.size() != melodyBars.size()) {
            *error = where + ": " + std::to_string(chordWords.size()) + " chords but " +
                     std::to_string(melodyBars.size()) + " melody bars";
            return false;
        }
        for (size_t i = 0; i < chordWords.size(); ++i) {
            Bar bar;
            bar.arrangement = s.arrangement;
            // The bar's own place in the list, taken before it is appended.
            bar.index = static_cast<int>(bars->size());
            bar.inSection = static_cast<int>(i);
            bar.lastOfSection = i + 1 == chordWords.size();
            std::string barWhere = where + " bar " + std::to_string(i + 1);
            for (const std::string& c : split(chordWords[i], ',')) {
                Chord chord;
                if (!parseChord(c, &chord)) {
                    *error = barWhere + ": cannot read the chord '" + c + "'";
                    return false;
                }
                bar.chords.push_back(chord);
            }
            // Position in the bar in eighths; it becomes the start of the next note.
            int at = 0;
            for (const std::string& w : words(melodyBars[i])) {
                int pitch = 0, eighths = 0;
                if (!parseNote(w, &pitch, &eighths)) {
                    *error = barWhere + ": cannot read the note '" + w + "'";
                    return false;
                }
                // A rest is not stored but still moves the position on, so the notes after it
                // start late by its length.
                if (pitch >= 0) bar.melody.push_back({pitch, at, eighths});
                at += eighths;
            }
            // "C5:2 F5:2 A5:3 G5:1" adds up to 8. A note therefore cannot be written across a bar
            // line.
            if (at != 8) {
                *error =
                    barWhere + ": the notes last " + std::to_string(at) + " eighths, a bar has 8";
                return false;
            }
            bars->push_back(bar);
        }
    }
    return true;
}

// ---- the instruments -----------------------------------------------------------------------

Tone fluteTone() {
    Tone t;
    t.harmonics = {1.0, 0.22, 0.1, 0.04};
    t.attackSec = 0.03;
    t.decaySec = 0.9;
    t.sustain = 0.65;
    t.releaseSec = 0.14;
    t.vibratoHz = 5.2;
    t.vibratoSemis = 0.12;
    t.vibratoDelaySec = 0.18;
    t.detuneCents = 3;
    return t;
}

Tone squareTone() {
    Tone t;
    // Every second entry is zero, leaving the odd harmonics a square wave is made of. The weights
    // fall faster than the ideal 1/n, 0.16 instead of 0.2 for the fifth, which softens the tone.
    t.harmonics = {1.0, 0.0, 0.3, 0.0, 0.16, 0.0, 0.08, 0.0, 0.04};
    t.attackSec = 0.006;
    t.decaySec = 0.22;
    t.sustain = 0.5;
    t.releaseSec = 0.07;
    t.brightDecay = 1.5;
    t.vibratoHz = 5.8;
    t.vibratoSemis = 0.1;
    t.vibratoDelaySec = 0.22;
    t.detuneCents = 4;
    return t;
}

Tone keysTone() {
    Tone t;
    t.harmonics = {1.0, 0.45, 0.12, 0.12, 0.04};
    t.attackSec = 0.003;
    t.decaySec = 0.5;
    t.sustain = 0.12;
    t.releaseSec = 0.18;
    t.brightDecay = 5;
    t.detuneCents = 5;
    return t;
}

Tone padTone() {
    Tone t;
    t.harmonics = {1.0, 0.5, 0.3, 0.2, 0.14, 0.1, 0.07};
    t.attackSec = 0.35;
    t.decaySec = 1.5;
    t.sustain = 0.75;
    t.releaseSec = 0.5;
    t.brightDecay = 0.6;
    t.detuneCents = 8;
    return t;
}

// The skipping pattern gets a shorter decay and a lower sustain, so that its eighths stay apart;
// the other patterns hold their notes longer.
Tone bassTone(bool bouncy) {
    Tone t;
    t.harmonics = {1.0, 0.5, 0.22, 0.1, 0.04};
    t.attackSec = 0.005;
    t.decaySec = bouncy ? 0.16 : 0.35;
    t.sustain = bouncy ? 0.25 : 0.45;
    t.releaseSec = 0.06;
    t.brightDecay = bouncy ? 7 : 3;
    return t;
}

const std::vector<Partial>& marimba() {
    static const std::vector<Partial> p = {{1.0, 1.0, 0.45}, {4.0, 0.3, 0.07}, {9.9, 0.08, 0.02}};
    return p;
}

const std::vector<Partial>& glockenspiel() {
    static const std::vector<Partial> p = {
        {1.0, 1.0, 0.7}, {2.76, 0.35, 0.22}, {5.4, 0.16, 0.09}, {8.93, 0.07, 0.04}};
    return p;
}

// Chord tones placed in [low, low + 12).
std::vector<int> voicing(const Chord& chord, int low) {
    std::vector<int> out;
    // Each tone is moved by octaves into the range on its own, so the chord may come out inverted.
    // G major above 62 has the pitch classes 7, 11, 2 and becomes 67, 71, 62, sorted to 62, 67,
    // 71. Successive chords thus stay in one register.
    for (int iv : chord.intervals) {
        int pc = (chord.root + iv) % 12;
        // In C++ the remainder of a negative number is negative, so 12 is added and the remainder
        // taken again: (7 - 62) % 12 is -7, which becomes 5.
        int note = low + ((pc - low) % 12 + 12) % 12;
        out.push_back(note);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The same placing as in voicing, for one tone: pitch class 5 (F) above 38 gives 41.
int inRange(int pitchClass, int low) {
    return low + ((pitchClass - low) % 12 + 12) % 12;
}

// Plays one piece once. The voices add into dry_, which is heard as it is, or send_, which also
// feeds the echo. It holds references to the piece and the bars, so both must outlive it.
class Renderer {
  public:
    Renderer(const Piece& piece, const std::vector<Bar>& bars)
        : piece_(piece), bars_(bars), rng_(piece.seed), eighth_(piece.framesPerBeat / 2),
          sixteenth_(piece.framesPerBeat / 4), bar_(piece.framesPerBeat * 4) {}

    void render(StereoBuffer* out) {
        const size_t total = bar_ * bars_.size();
        dry_.resize(total);
        send_.resize(total);
        for (const Bar& bar : bars_) {
            lead(bar);
            counter(bar);
            comp(bar);
            bass(bar);
            drums(bar);
        }
        // Both buffers are folded before the echo, which reads send_ as a closed loop of exactly
        // total frames.
        fold(dry_, total);
        fold(send_, total);
        echo(total);
        *out = std::move(dry_);
    }

  private:
    // First frame of a sixteenth counted from the start of the bar; melody positions are in
    // eighths and are doubled by the callers.
    size_t at(const Bar& bar, size_t sixteenths) const {
        return bar.index * bar_ + sixteenths * sixteenth_;
    }
    double eighthsSec(double eighths) const {
        return eighths * static_cast<double>(eighth_) / kSampleRate;
    }
    // Small, repeatable variations of loudness, as a player would make.
    double human(double spread) { return 1.0 + spread * rng_.bipolar(); }
    const Chord& chordAt(const Bar& bar, int eighth) const {
        // The second chord of a split bar takes over at eighth 4, the middle of the bar.
        return bar.chords.size() > 1 && eighth >= 4 ? bar.chords[1] : bar.chords[0];
    }
    const Chord& nextChord(const Bar& bar) const {
        // The last bar is followed by the first, so the bass leads back into the start of the
        // loop.
        const Bar& next = bars_[(bar.index + 1) % bars_.size()];
        return next.chords[0];
    }

    void lead(const Bar& bar) {
        for (const MelodyNote& n : bar.melody) {
            size_t start = at(bar, n.startEighth * 2);
            // Notes starting on beats one and three are a little louder than the rest.
            double accent = n.startEighth % 4 == 0 ? 1.0 : 0.88;
            double amp = 0.3 * accent * human(0.06);
            double hz = midiHz(n.pitch);
            switch (bar.arrangement.lead) {
            case Lead::Flute:
                // Sounds for 92 % of the written length, which leaves a small gap before the next
                // note; the square lead is cut shorter still.
                addTone(send_, start, eighthsSec(n.eighths) * 0.92, hz, amp, -0.15, fluteTone());
                break;
            case Lead::Square:
                addTone(send_, start, eighthsSec(n.eighths) * 0.8, hz, amp * 0.8, -0.1,
                        squareTone());
                break;
            case Lead::Marimba:
                addBell(send_, start, hz, amp * 1.1, -0.1, marimba());
                // Long notes are rolled, as marimba players do.
                for (int e = 1; e < n.eighths; ++e)
                    addBell(send_, start + e * eighth_, hz, amp * 0.55 * human(0.1), -0.1,
                            marimba());
                break;
            case Lead::None:
                break;
            }
        }
    }

    void counter(const Bar& bar) {
        const Arrangement& a = bar.arrangement;
        switch (a.counter) {
        case Counter::None:
            break;
        case Counter::Arp8:
        case Counter::Arp16: {
            bool sixteenths = a.counter == Counter::Arp16;
            int steps = sixteenths ? 16 : 8;
            // The figure changes from bar to bar: up, up-down, down, skipping.
            static const int shapes[4][8] = {{0, 1, 2, 3, 2, 1, 2, 3},
                                             {0, 2, 1, 3, 2, 4, 3, 1},
                                             {3, 2, 1, 0, 1, 2, 3, 4},
                                             {0, 1, 2, 4, 3, 2, 1, 2}};
            const int* shape = shapes[(bar.index * 3 + bar.inSection) % 4];
            for (int s = 0; s < steps; ++s) {
                int eighth = sixteenths ? s / 2 : s;
                // Chosen anew for each step, so that the figure follows the chord change inside a
                // split bar.
                std::vector<int> tones = voicing(chordAt(bar, eighth), 74);
                int pick = shape[s % 8];
                // Picks beyond the chord's size go on an octave higher. On a triad pick 4 is
                // tones[1] + 12, while pick 3 is the lowest tone an octave up, or the top tone if
                // the chord has four.
                int note =
                    tones[pick % tones.size()] + 12 * (pick / static_cast<int>(tones.size()));
                // Sixteenths are quieter than eighths, there being twice as many. In both cases
                // the steps that fall on a beat are accented.
                double amp = (sixteenths ? 0.07 : 0.1) *
                             (s % (sixteenths ? 4 : 2) == 0 ? 1.0 : 0.7) * human(0.12);
                size_t start = at(bar, sixteenths ? s : s * 2);
                // Here the figure is played on marimba an octave lower, and it goes to dry_, so it
                // gets no echo.
                if (piece_.name == "Music/GameBGM.mp3" && !sixteenths)
                    addBell(dry_, start, midiHz(note - 12), amp * 1.6, 0.35, marimba());
                else
                    addBell(send_, start, midiHz(note), amp, 0.4, glockenspiel());
            }
            break;
        }
        case Counter::Double:
            // Follows the melody an octave higher at low level, with no regard to how long the
            // notes are held.
            for (const MelodyNote& n : bar.melody)
                addBell(send_, at(bar, n.startEighth * 2), midiHz(n.pitch + 12), 0.09 * human(0.1),
                        0.45, glockenspiel());
            break;
        case Counter::Answer:
            // Every other bar ends with a short reply high up.
            if (bar.inSection % 2 == 1) {
                // Takes the chord in force at the end of the bar, since the reply falls on eighths
                // 5, 6 and 7. On a triad it plays the lowest, the highest and then the middle
                // tone.
                std::vector<int> tones = voicing(chordAt(bar, 7), 79);
                for (int k = 0; k < 3; ++k)
                    addBell(send_, at(bar, 10 + 2 * k), midiHz(tones[(k * 2) % tones.size()]),
                            0.1 * human(0.1), 0.5, glockenspiel());
            }
            break;
        }
    }

    void chord(StereoBuffer& to, const Chord& c, size_t start, double eighths, double amp,
               const Tone& tone, int low) {
        std::vector<int> notes = voicing(c, low);
        for (size_t k = 0; k < notes.size(); ++k) {
            // Spreads the notes across the stereo field: a triad sits at -0.3, 0 and 0.3, and a
            // fourth note at 0.6.
            double pan = (static_cast<double>(k) - 1.0) * 0.3;
            addTone(to, start, eighthsSec(eighths), midiHz(notes[k]), amp * human(0.05), pan, tone);
        }
    }

    void comp(const Bar& bar) {
        switch (bar.arrangement.comp) {
        case Comp::Keys:
            // A lazy skip: on one, on the "and" of two, on four.
            chord(dry_, chordAt(bar, 0), at(bar, 0), 2.6, 0.07, keysTone(), 60);
            // Sixteenth 6 is eighth 3, so the chord is looked up for the moment at which it
            // sounds.
            chord(dry_, chordAt(bar, 3), at(bar, 6), 1.6, 0.05, keysTone(), 60);
            chord(dry_, chordAt(bar, 6), at(bar, 12), 2.6, 0.055, keysTone(), 60);
            break;
        case Comp::Stabs:
            // The odd eighths are the off-beats between the bass notes on the beat.
            for (int e = 1; e < 8; e += 2) {
                const Chord& c = chordAt(bar, e);
                std::vector<int> notes = voicing(c, 62);
                for (size_t k = 0; k < notes.size(); ++k) {
                    // e * 4 leaves room for k from 0 to 3, enough for the largest chord, so no two
                    // plucks in one bar share a seed.
                    uint32_t seed =
                        piece_.seed * 1000 + bar.index * 16 + e * 4 + static_cast<uint32_t>(k);
                    if (piece_.name == "Music/GameBGM.mp3")
                        addPluck(dry_, at(bar, e * 2), midiHz(notes[k]), 0.16 * human(0.1),
                                 0.5 - 0.35 * static_cast<double>(k), 0.55, 0.18, seed);
                    else
                        addTone(dry_, at(bar, e * 2), eighthsSec(0.7), midiHz(notes[k]),
                                0.055 * human(0.08), 0.3 - 0.3 * static_cast<double>(k),
                                keysTone());
                }
            }
            break;
        case Comp::Pad:
            // A split bar gets two pads of 4 eighths, the second starting at sixteenth 8;
            // otherwise one pad fills the bar.
            for (size_t h = 0; h < bar.chords.size(); ++h)
                chord(dry_, bar.chords[h], at(bar, h * 8), bar.chords.size() > 1 ? 4 : 8, 0.022,
                      padTone(), 57);
            break;
        }
    }

    void bass(const Bar& bar) {
        // Each step: eighth, what to play, length in eighths.
        enum What { Root, Fifth, Octave, Third, Approach };
        struct Step {
            int eighth;
            What what;
            double eighths;
        };
        // Lengths just under the distance to the next step keep the bass notes apart; 1.8 in a
        // slot of 2 eighths, for example.
        static const std::map<Bass, std::vector<Step>> patterns = {
            {Bass::Pulse,
             {{0, Root, 2.5}, {3, Root, 1}, {4, Fifth, 2}, {6, Octave, 1}, {7, Fifth, 0.8}}},
            {Bass::Walk, {{0, Root, 1.8}, {2, Third, 1.8}, {4, Fifth, 1.8}, {6, Approach, 1.8}}},
            {Bass::Bounce,
             {{0, Root, 0.7},
              {1, Octave, 0.5},
              {2, Root, 0.7},
              {3, Octave, 0.5},
              {4, Fifth, 0.7},
              {5, Octave, 0.5},
              {6, Root, 0.7},
              {7, Approach, 0.5}}},
            {Bass::Half, {{0, Root, 3.6}, {4, Fifth, 3.6}}},
            {Bass::Long, {{0, Root, 7.6}}}};
        bool bouncy = bar.arrangement.bass == Bass::Bounce;
        for (const Step& s : patterns.at(bar.arrangement.bass)) {
            const Chord& c = chordAt(bar, s.eighth);
            // A slash bass is used on the first beat, and later steps return to the chord's root.
            // Notes are placed from 38 up to 49.
            int root = inRange(s.eighth == 0 ? c.bass : c.root, 38);
            int note = root;
            switch (s.what) {
            case Root:
                break;
            case Fifth:
                // A fixed 7 semitones fits the whole chord table, as each quality there contains a
                // 7.
                note = inRange((c.root + 7) % 12, 38);
                break;
            case Octave:
                note = root + 12;
                break;
            case Third:
                // Reads the chord's own second tone, so a minor chord walks through its minor
                // third.
                note = inRange((c.root + c.intervals[1]) % 12, 38);
                break;
            case Approach: {
                // A step from below into the next chord's root.
                int next = inRange(bar.chords.size() > 1 && s.eighth < 4 ? bar.chords[1].root
                                                                         : nextChord(bar).bass,
                                   38);
                note = next - 2 >= 36 ? next - 2 : next + 10;
                // The skipping bass steps up a whole tone and the others a semitone: with F (41)
                // next, the walking bass plays 40.
                if (!bouncy) note = next - 1 >= 36 ? next - 1 : next + 11;
                break;
            }
            }
            double amp = (s.eighth % 4 == 0 ? 0.3 : 0.24) * human(0.05);
            // Held half notes carry far more weight than the skipping eighths.
            if (bar.arrangement.bass == Bass::Half) amp *= 0.7;
            addTone(dry_, at(bar, s.eighth * 2), eighthsSec(s.eighths), midiHz(note), amp, 0.0,
                    bassTone(bouncy));
        }
    }

    void drums(const Bar& bar) {
        const double g = piece_.drumGain;
        // Bars are 64 seeds apart and a bar uses 16 of them, so no two hits of a piece share one.
        const uint32_t seed = piece_.seed * 7919 + bar.index * 64;
        const Drums kit = bar.arrangement.drums;
        // The last bar of a section ends in a fill of toms and claps.
        const int fillFrom = bar.lastOfSection ? 12 : 16;
        for (int s = 0; s < 16; ++s) {
            size_t t = at(bar, s);
            uint32_t hit = seed + s;
            // In a fill beat four belongs to the toms, whatever the kit: the usual hits there are
            // skipped by the continue below.
            if (s >= fillFrom) {
                Tone tom;
                tom.harmonics = {1.0, 0.2};
                tom.decaySec = 0.12;
                tom.releaseSec = 0.05;
                // Four falling toms at 200, 175, 150 and 125 Hz, each a little louder than the
                // last and moving across the stereo field.
                double hz = 200.0 - 25.0 * (s - fillFrom);
                addTone(dry_, t, 0.14, hz, 0.22 * g * (0.8 + 0.07 * (s - fillFrom)),
                        0.4 - 0.25 * (s - fillFrom), tom, hz * 0.7);
                if (s == 15) addClap(dry_, t, 0.1 * g, 0.1, hit);
                continue;
            }
            // Sixteenth 8 is beat three. Sixteenth 10, the off-beat after it, is played in every
            // second bar so that the full kit does not repeat after one bar.
            bool kick = s == 0 || (kit != Drums::Soft && s == 8) ||
                        (kit == Drums::Full && s == 10 && bar.index % 2 == 1);
            if (kick) addKick(dry_, t, 0.36 * g * human(0.04));
            if (s == 4 || s == 12) {
                if (kit == Drums::Full) addClap(dry_, t, 0.13 * g * human(0.06), 0.1, hit);
                if (kit == Drums::Light) addWoodBlock(dry_, t, 1650, 0.08 * g * human(0.08), 0.25);
            }
            // Even sixteenths are the eighths of the bar; the off-beat ones, s % 4 == 2, are the
            // louder.
            if (s % 2 == 0) {
                if (kit == Drums::Full) {
                    bool open = s == 14 && bar.index % 2 == 0;
                    addHat(dry_, t, (s % 4 == 2 ? 0.07 : 0.045) * g * human(0.12), 0.35, open, hit);
                } else {
                    addShaker(dry_, t, (s % 4 == 2 ? 0.07 : 0.045) * g * human(0.12), -0.35, hit);
                }
            } else if (kit == Drums::Full && s % 4 == 3) {
                addShaker(dry_, t, 0.03 * g * human(0.2), -0.45, hit);
            }
        }
    }

    // What rang past the end belongs to the start of the next time round.
    static void fold(StereoBuffer& b, size_t total) {
        // The index is taken modulo total, so even a tail longer than the whole loop would land
        // inside it.
        for (size_t i = total; i < b.frames(); ++i) {
            b.left[i % total] += b.left[i];
            b.right[i % total] += b.right[i];
        }
        b.left.resize(total);
        b.right.resize(total);
    }

    // A soft ping-pong echo of a dotted eighth on the melodic voices, computed round the loop
    // (twice, so the echoes at the start are those of the end) and mixed into the dry sound.
    void echo(size_t total) {
        // Three sixteenths, less than the 16 of a single bar, so the subtraction below cannot go
        // under zero.
        const size_t delay = sixteenth_ * 3;
        const double feedback = 0.32, send = 0.22;
        std::vector<float> el(total, 0.0f), er(total, 0.0f);
        // In the first pass the opening frames read an end that is still zero. The second pass
        // starts with the first pass's values in el and er and reads the real end.
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < total; ++i) {
                // total is added first because the indices are unsigned and i - delay would wrap
                // round near the start.
                size_t j = (i + total - delay) % total;
                // The left side takes the mono sum and what comes back from the right, and the
                // right takes only the left. A sample of 1 on both sides returns as 0.22 on the
                // left, 0.0704 on the right one delay later, then about 0.0225 on the left.
                el[i] = static_cast<float>(send * 0.5 * (send_.left[j] + send_.right[j]) +
                                           feedback * er[j]);
                er[i] = static_cast<float>(feedback * el[j]);
            }
        for (size_t i = 0; i < total; ++i) {
            // The voices in send_ reach the mix here, both directly and as echo; nothing else
            // carries them into dry_.
            dry_.left[i] += send_.left[i] + el[i];
            dry_.right[i] += send_.right[i] + er[i];
        }
    }

    const Piece& piece_;
    const std::vector<Bar>& bars_;
    // Shared by the voices in the order they play, so adding or removing one draw changes the
    // loudness of the notes that follow it.
    Rng rng_;
    size_t eighth_, sixteenth_, bar_;
    StereoBuffer dry_, send_;
};

} // namespace

// The names in the order of pieces(), collected on the first call.
const std::vector<std::string>& musicNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Piece& p : pieces())
            out.push_back(p.name);
        return out;
    }();
    return names;
}

bool isMusicName(const std::string& name) {
    return pieceNamed(name) != nullptr;
}

// Reads the whole score to count its bars, so a faulty score is reported here too. *plan is
// written only on success.
bool trackPlan(const std::string& name, TrackPlan* plan, std::string* error) {
    const Piece* piece = pieceNamed(name);
    if (!piece) {
        *error = name + ": not a music track";
        return false;
    }
    std::vector<Bar> bars;
    if (!readPiece(*piece, &bars, error)) return false;
    plan->bars = static_cast<int>(bars.size());
    plan->beatsPerBar = 4;
    plan->framesPerBeat = piece->framesPerBeat;
    return true;
}

bool leadMelody(const std::string& name, std::vector<std::vector<MelodyNote>>* out,
                std::string* error) {
    const Piece* piece = pieceNamed(name);
    if (!piece) {
        *error = name + ": not a music track";
        return false;
    }
    std::vector<Bar> bars;
    if (!readPiece(*piece, &bars, error)) return false;
    out->clear();
    // A bar without a lead still gets an entry, an empty one, so that an index into *out is the
    // bar's number.
    for (const Bar& b : bars)
        out->push_back(b.arrangement.lead == Lead::None ? std::vector<MelodyNote>{} : b.melody);
    return true;
}

// The result is the plain sum of the voices, with no level set here. *out is left alone when the
// name or the score is refused.
bool composeTrack(const std::string& name, StereoBuffer* out, std::string* error) {
    const Piece* piece = pieceNamed(name);
    if (!piece) {
        *error = name + ": not a music track";
        return false;
    }
    std::vector<Bar> bars;
    if (!readPiece(*piece, &bars, error)) return false;
    // The temporary Renderer ends with this statement, before bars, to which it refers.
    Renderer(*piece, bars).render(out);
    return true;
}

} // namespace orchard_sound
