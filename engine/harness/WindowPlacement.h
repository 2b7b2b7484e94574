#pragma once
// WindowPlacement: where the game's window opens and how big, and how that
// is remembered in the settings store between runs. The first window fits
// the usable display (at most 90 % of its height, keeping the design's
// proportions) and is centred; later runs reopen where the player left it,
// as long as that still lies on the display. Pure arithmetic apart from the
// store, so it is tested without a display.

#include <string>

namespace grove {

class SettingsStore;

struct WindowPlacement {
    int x = 0, y = 0;
    int width = 0, height = 0;
    bool fullscreen = false;

    // A rectangle of the display in screen pixels (the usable area: without
    // panels and docks).
    struct Area {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // The centred first window for a design of designW x designH points.
    static WindowPlacement fitting(const Area& usable, int designW, int designH);
    // The remembered placement when there is one that still fits usable
    // (its size clamped to it, moved back onto it), else fitting().
    static WindowPlacement remembered(const SettingsStore& store, const Area& usable, int designW,
                                      int designH);
    // Writes this placement to the store (keys "Window_X", "Window_Y",
    // "Window_Width", "Window_Height", "Window_Fullscreen").
    void save(SettingsStore& store) const;
};

} // namespace grove
