#pragma once
// ControlEvent: one press or release of a key or a game-controller button as
// handlers of KeyInput receive it. A stick pushed past its threshold arrives
// as the d-pad button of that direction. The helpers read the meaning every
// screen shares: directions (arrows and d-pad), confirm (Space, Return, the
// keypad's Enter, the pad's A) and Tab with or without a shift key held.

#include "engine/input/Key.h"
#include "engine/input/PadControl.h"

namespace grove {

struct ControlEvent {
    enum class Source { Keyboard, Pad };
    Source source = Source::Keyboard;
    Key key = Key::Unknown;              // Keyboard
    PadButton button = PadButton::Count; // Pad
    bool down = true;
    // A key held down long enough for the system to repeat it.
    bool repeat = false;
    // A shift key was held.
    bool shift = false;

    bool is(Key k) const { return source == Source::Keyboard && key == k; }
    bool is(PadButton b) const { return source == Source::Pad && button == b; }
    bool pressed() const { return down; }
    // Space, Return, the keypad's Enter or the pad's A, pressed (not repeated).
    bool isConfirm() const {
        return down && !repeat &&
               (is(Key::Space) || is(Key::Return) || is(Key::KeypadEnter) || is(PadButton::A));
    }
    // The arrows and the d-pad: dx -1 left / 1 right, dy -1 up / 1 down
    // (screen rows). False for every other control.
    bool direction(int& dx, int& dy) const {
        dx = dy = 0;
        if (is(Key::Up) || is(PadButton::DpadUp))
            dy = -1;
        else if (is(Key::Down) || is(PadButton::DpadDown))
            dy = 1;
        else if (is(Key::Left) || is(PadButton::DpadLeft))
            dx = -1;
        else if (is(Key::Right) || is(PadButton::DpadRight))
            dx = 1;
        return dx != 0 || dy != 0;
    }
};

} // namespace grove
