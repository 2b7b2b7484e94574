#pragma once
// WindowLifecycle: when a window counts as "in the background" for the game.
// Minimised or hidden, it is: nobody sees it, so the clock and the music stop
// (the delegate's background step). Merely losing the focus (another window
// in front, the player reading something beside the game) keeps the game
// running and its picture shown, unless the player asked for play to pause
// on focus loss (the settings key below, default off). Plain state, no SDL,
// so the rules can be tested alone.

#include <string>

namespace grove {

class WindowLifecycle {
  public:
    // Settings store key: 1 pauses play when the window loses the focus.
    static constexpr const char* kPauseOnFocusLossKey = "Window_PauseOnFocusLoss";

    explicit WindowLifecycle(bool pauseOnFocusLoss = false) : pauseOnFocusLoss_(pauseOnFocusLoss) {}

    enum class Event { FocusLost, FocusGained, Minimised, Hidden, Restored, Shown };
    // Applies a window event; returns whether the game should now be in the
    // background (compare with the previous answer to know when to switch).
    bool apply(Event event);
    bool inBackground() const;
    bool hasFocus() const { return focused_; }

  private:
    bool pauseOnFocusLoss_;
    bool focused_ = true;
    bool minimised_ = false;
    bool hidden_ = false;
};

} // namespace grove
