#pragma once
// TargetIcon: the picture of a level target's kind, shared by the board's
// status area and the target intro before play, so both show one picture
// for one kind. Locked fruits (7 to 9) show the fruit under the lock.

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

class TargetIcon {
  public:
    // A new sprite for kind, or null for a kind that is no target. Needs the
    // fruit sheet's frames loaded for fruit kinds (a missing one draws
    // nothing). Main thread only.
    static grove::RefPtr<grove::Sprite> create(int kind);
};
