#pragma once
// ReducedMotion: the process-wide "calm" switch for players who get unwell
// from shaking, bouncing and flashing. The engine's shared motion helpers
// (a dialog's slide-in) read it when they start a move; the game's own effects
// read it too. It changes nothing already running. Main thread only; off until
// the game sets it.

namespace grove {

class ReducedMotion {
  public:
    static bool isOn();
    static void setOn(bool on);
};

} // namespace grove
