#include "engine/harness/WindowLifecycle.h"

namespace grove {

bool WindowLifecycle::apply(Event event) {
    switch (event) {
    case Event::FocusLost:
        focused_ = false;
        break;
    case Event::FocusGained:
        focused_ = true;
        // A window manager may give the focus to a minimised window's
        // taskbar entry before it restores it; focus means it is back.
        minimised_ = false;
        hidden_ = false;
        break;
    case Event::Minimised:
        minimised_ = true;
        break;
    case Event::Hidden:
        hidden_ = true;
        break;
    case Event::Restored:
        minimised_ = false;
        hidden_ = false;
        break;
    case Event::Shown:
        hidden_ = false;
        break;
    }
    return inBackground();
}

bool WindowLifecycle::inBackground() const {
    return minimised_ || hidden_ || (pauseOnFocusLoss_ && !focused_);
}

} // namespace grove
