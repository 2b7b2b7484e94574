#pragma once
// The sound effects: one design per content name, made for the moment the game plays it
// (a fruit joining the chain, a burst, a blast, a bee, a coin, a button, the win sting, ...).
// A name without a design is an error rather than a stand-in beep, so a new sound in the
// catalogue cannot slip through unheard.

#include "tools/gen/Synth.h"

#include <string>

namespace orchard_sound {

// Renders the effect named `name` (a content name such as "Music/Bomb.mp3"), not yet
// normalised; false with a message when there is no design for it.
bool makeEffect(const std::string& name, StereoBuffer* out, std::string* error);

// The chain-step tones rise one step of a major scale per fruit: the pitch (MIDI) of step
// 0..12, "Music/FruitSelect_<step>.mp3".
int chainStepPitch(int step);

} // namespace orchard_sound
