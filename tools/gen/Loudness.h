#pragma once
// Loudness of generated sounds after EBU R128 / ITU-R BS.1770, measured by libebur128:
// K-weighted mean square over 400 ms blocks (75 % overlap), gated at -70 LUFS and 10 LU
// below the ungated mean, in LUFS. A sound shorter than one block is measured as one block of its
// own length, so a short click is judged by what is there rather than diluted by silence.
//
// Every sound is normalised to one target: effects at kEffectsTargetLufs, music a few LU
// below so that the effects stay clear over it. The generator checks each file against its
// target after encoding; the content tests check the files the build ships.

#include "tools/gen/Synth.h"

#include <string>

namespace orchard_sound {

constexpr double kEffectsTargetLufs = -18.0;
constexpr double kMusicTargetLufs = -22.0;
// How far an encoded file may be from its target.
constexpr double kLoudnessToleranceLu = 0.5;
// Highest sample after normalising (-1.5 dBFS), leaving the encoder room for its overshoot.
constexpr double kPeakCeiling = 0.84;

// Integrated loudness in LUFS; -100 for silence.
double integratedLoudness(const StereoBuffer& sound);
double samplePeak(const StereoBuffer& sound);

// Scales `sound` to `targetLufs`; where that would push a sample above kPeakCeiling, a
// look-ahead limiter holds the peaks down and the level is measured again. Returns the
// loudness reached.
double normaliseLoudness(StereoBuffer& sound, double targetLufs);

} // namespace orchard_sound
