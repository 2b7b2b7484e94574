#pragma once
// LevelRefusedNotice: the short notice that the level the player asked for
// cannot be played (its definition was refused; the log says why). Every way
// into a board that fails shows this same notice over the screen the player
// stays on: the level map, the result screen, the pause dialog's replay.
//
// A dim backdrop and its words (the picture kPicture, in the player's
// language); it swallows touches while up and
// closes itself after kShowSec (or on the back key). Reported to the harness
// as "LevelRefusedNotice". Main thread only.

#include "engine/ui/DialogLayer.h"

class LevelRefusedNotice : public grove::DialogLayer {
  public:
    static constexpr float kShowSec = 2.0f;
    static constexpr const char* kPicture = "LevelRefusedTxt.png";

    // Builds the notice and opens it in parent at z with tag; returns it
    // (owned by parent).
    static LevelRefusedNotice* open(grove::Node* parent, int z, int tag = kDefaultTag);

    LevelRefusedNotice();
};
