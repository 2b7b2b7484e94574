/*
 * Takes a sound from its name to a measured file on disk. The name alone decides the format,
 * whether a track or an effect is made, and the loudness aimed for. The rendered buffer is kept
 * until the end, because the decoded file is compared with it. Unlike the helpers it calls,
 * writeSound needs a valid error pointer, and a check that fails after writing leaves the file in
 * place.
 */
#include "tools/gen/AudioCodec.h"
#include "tools/gen/Content.h"
#include "tools/gen/Effects.h"
#include "tools/gen/Loudness.h"
#include "tools/gen/Music.h"

#include <cmath>
#include <cstdio>

namespace orchard_content {

using namespace orchard_sound;

namespace {

// Two decimals for messages, so -16 reads as -16.00.
std::string fixed(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

} // namespace

// Renders, normalises and encodes one sound, then reads the written file back the way a
// player's decoder would and checks it: exact length, stereo at our rate, loudness on target.
// A sound that fails any of these stops the build with a message naming it.
bool writeSound(const std::string& outDir, const std::string& name, std::string* error) {
    // Checked before rendering, so a bad name costs no work.
    SoundFormat format;
    if (!formatForName(name, &format)) {
        *error = name + ": a sound must be named .mp3 or .ogg";
        return false;
    }
    const bool music = isMusicName(name);
    StereoBuffer sound;
    std::string why;
    if (!(music ? composeTrack(name, &sound, &why) : makeEffect(name, &sound, &why))) {
        *error = why;
        return false;
    }
    const double target = music ? kMusicTargetLufs : kEffectsTargetLufs;
    const double reached = normaliseLoudness(sound, target);
    // This limit applies to the buffer before encoding: with a target of -16, reaching -16.2 is
    // refused. The decoded file has its own tolerance below.
    if (std::fabs(reached - target) > 0.1) {
        *error = name + ": cannot be brought to " + fixed(target) + " LUFS (reached " +
                 fixed(reached) + ")";
        return false;
    }
    std::string bytes;
    if (!encodeSound(sound, format, music, &bytes, &why)) {
        *error = name + ": " + why;
        return false;
    }
    const std::string path = outDir + "/" + name;
    if (!makeParentDirs(path, error) || !writeTextFile(path, bytes, error)) return false;

    DecodedSound back;
    if (!decodeSoundFile(path, &back, &why)) {
        *error = name + ": the written file does not decode: " + why;
        return false;
    }
    if (back.sampleRate != kSampleRate || back.channels != 2) {
        *error = name + ": decodes as " + std::to_string(back.channels) + " channels at " +
                 std::to_string(back.sampleRate) + " Hz, not stereo at " +
                 std::to_string(kSampleRate);
        return false;
    }
    // Equality is exact, so even one frame of padding left by the codec fails.
    if (back.sound.frames() != sound.frames()) {
        *error = name + ": decodes to " + std::to_string(back.sound.frames()) + " frames, " +
                 std::to_string(sound.frames()) + " went in";
        return false;
    }
    // Compared with the target and not with the level reached earlier, so the errors of
    // normalising and encoding count together.
    const double decoded = integratedLoudness(back.sound);
    if (std::fabs(decoded - target) > kLoudnessToleranceLu) {
        *error = name + ": decodes at " + fixed(decoded) + " LUFS, the target is " + fixed(target) +
                 " +/- " + fixed(kLoudnessToleranceLu);
        return false;
    }
    return true;
}

} // namespace orchard_content
