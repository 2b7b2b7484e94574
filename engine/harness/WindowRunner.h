#pragma once
// WindowRunner: the game in a resizable SDL window. The first one fits the
// usable display keeping the design's 3:5 and is centred; its size, position
// and fullscreen state are kept in the settings store (WindowPlacement). The
// design rectangle keeps its proportions at any window size (the renderer's
// DesignFit), and the mouse is one finger in design points through the same
// mapping. F11 and Alt+Enter toggle fullscreen; every other key, the game
// controllers (hot-plugged) and the pointer's showing go to the director's
// KeyInput through SdlInputBackend (Escape and Backspace are the back key
// there), and the FocusRing lets the keys reach every button. Minimised or hidden, the delegate
// goes to the background; shown again it comes back (WindowLifecycle: losing the focus alone keeps
// the game running unless the player's setting says otherwise). Other keys go to the game's keyDown
// hook by the character they type.
//
// Frames: the director draws only when the picture changed (or the window was
// exposed, resized, touched), at most at the frame rate; when nobody has
// touched or typed for 2 s, at most 20 times a second (ambient animation needs
// no more, and a touch brings the full rate back at once). While something
// animates, the loop paces itself by vsync or a delay; on a still screen it
// sleeps in the event queue until the next timer is due, so it costs next to
// nothing. A step's dt is the real time since the last one, clamped to 0.1 s
// beyond any sleep the loop chose itself. In the background the loop blocks
// waiting for events and still repaints an exposed window with the last
// picture. The audio device opens after the first picture is shown.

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
    // Opens the window and the renderer (the audio device follows the first
    // picture; silent when none opens). False, with a message in error, when
    // there is no display.
    bool open(std::string& error);
    // Launches app and runs frames until the window closes or the director
    // ends. Returns the process exit status. app is not owned.
    int run(ApplicationDelegate& app);
    // Ends the loop after the current frame (the game's exit service).
    void requestQuit();
    // The director (valid after open()).
    Director& director();
    // After open(): true when another process holds the data folder's lock
    // (DataFolderLock); the store was then never opened and nothing this run
    // sets reaches the file.
    bool dataFolderInUse() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace grove
