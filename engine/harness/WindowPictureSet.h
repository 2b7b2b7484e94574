#pragma once
// WindowPictureSet: which picture set a window draws. Above 1.5 output pixels
// per design point (a HiDPI display, or simply a large window) the 2x set is
// the sharper one; at or below it the normal set, which holds a quarter of the
// pixels. Decided when the window opens and again whenever its size changes,
// so a window enlarged or made fullscreen redraws sharp at once and one made
// small again lets the large pictures go. Main thread, outside drawing.

namespace grove {

class WindowPictureSet {
  public:
    static constexpr float kDoubleAbovePixelsPerPoint = 1.5f;

    // The set (1 normal, 2 the 2x set) for an output with that many pixels
    // per design point.
    static int setFor(float pixelsPerPoint);
    // Puts the set for pixelsPerPoint in use: Content's picture scale, and
    // every picture loaded so far takes its twin from that set in place.
    // True when the set changed (the caller redraws).
    static bool apply(float pixelsPerPoint);
};

} // namespace grove
