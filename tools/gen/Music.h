#pragma once
// The background music: each track is a written piece (chords and a lead melody per bar,
// grouped in sections that each set their own arrangement of lead, counter-melody, chords,
// bass and light drums), rendered by the instruments of Synth.h.
//
// A rendered track is exactly plan.frames() frames long and loops without a seam: sound that
// rings past the last bar (note releases, echoes) is folded back onto the first bars, so the
// end of the file flows into its start as one bar flows into the next. Same name, same
// samples.

#include "tools/gen/Synth.h"

#include <string>
#include <vector>

namespace orchard_sound {

// The content names of the music tracks.
const std::vector<std::string>& musicNames();
bool isMusicName(const std::string& name);

struct TrackPlan {
    int bars = 0;
    int beatsPerBar = 4;
    size_t framesPerBeat = 0;

    size_t framesPerBar() const { return framesPerBeat * beatsPerBar; }
    size_t frames() const { return framesPerBar() * bars; }
    double seconds() const { return static_cast<double>(frames()) / kSampleRate; }
};

// One note of the lead melody: MIDI pitch, start and length in eighths from the bar's start.
struct MelodyNote {
    int pitch;
    int startEighth;
    int eighths;
    auto operator<=>(const MelodyNote&) const = default;
};

// False (with a message) for a name that is not a music track.
bool trackPlan(const std::string& name, TrackPlan* plan, std::string* error);
// The lead melody bar by bar (an empty bar where the lead rests).
bool leadMelody(const std::string& name, std::vector<std::vector<MelodyNote>>* bars,
                std::string* error);
// Renders the whole track, not yet normalised.
bool composeTrack(const std::string& name, StereoBuffer* out, std::string* error);

} // namespace orchard_sound
