#pragma once
// Encoding the generated sounds into the formats their names say, and decoding files back for
// the checks: MP3 through LAME (written with its LAME tag, so decoders that honour it, as the
// game's does, give back exactly the frames that went in), Ogg Vorbis through libvorbisenc.
// Both encoders are deterministic: the same samples give the same bytes.

#include "tools/gen/Synth.h"

#include <string>

namespace orchard_sound {

enum class SoundFormat { Mp3, Ogg };

// The format a content name asks for by its extension; false for any other name.
bool formatForName(const std::string& name, SoundFormat* format);

// `music` chooses a rate and quality for long tracks rather than short effects.
bool encodeSound(const StereoBuffer& sound, SoundFormat format, bool music, std::string* bytes,
                 std::string* error);

struct DecodedSound {
    StereoBuffer sound; // mono files come back with both sides equal
    int sampleRate = 0;
    int channels = 0;
};

// Decodes an MP3 or Ogg Vorbis file (told by its data, not its name).
bool decodeSoundFile(const std::string& path, DecodedSound* out, std::string* error);

} // namespace orchard_sound
