#pragma once
// WindowRunner: the game in a resizable SDL window. The first one fits the
// usable display keeping the design's 3:5 and is centred; its size, position
// and fullscreen state are kept in the settings store (WindowPlacement). The
// design rectangle keeps its proportions at any window size (the renderer's
// DesignFit), and the mouse is one finger in design points through the same
// mapping. F11 and Alt+Enter toggle fullscreen; Escape and Backspace are the
// back key. Losing focus or being
// minimised sends the delegate to the background; regaining focus brings it
// back. Other keys go to the game's keyDown hook by the character they type.
// Each frame's dt is the measured frame time, clamped to 0.1 s. The
// loop sleeps out the frame interval (vsync or a delay), and while the
// director's drawing is stopped it blocks waiting for events.

#include "engine/harness/HarnessHooks.h"
#include "engine/harness/HarnessOptions.h"

#include <memory>
#include <string>

namespace grove {

class ApplicationDelegate;
class Director;

class WindowRunner {
  public:
    explicit WindowRunner(HarnessOptions options);
    ~WindowRunner();
    WindowRunner(const WindowRunner&) = delete;
    WindowRunner& operator=(const WindowRunner&) = delete;

    HarnessHooks& hooks();
    // Opens the window, the renderer and the audio device (silent when none
    // opens). False, with a message in error, when there is no display.
    bool open(std::string& error);
    // Launches app and runs frames until the window closes or the director
    // ends. Returns the process exit status. app is not owned.
    int run(ApplicationDelegate& app);
    // Ends the loop after the current frame (the game's exit service).
    void requestQuit();
    // The director (valid after open()).
    Director& director();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace grove
