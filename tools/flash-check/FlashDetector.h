#pragma once
// FlashDetector: finds flashing in a run of frames by the rule for safe
// animation that players with photosensitive epilepsy need (WCAG 2.2, success
// criterion 2.3.1, "three flashes or below threshold"): nothing may flash more
// than three times in any one second over a combined area of a quarter of the
// frame.
//
// A flash is a pair of opposing transitions. Per pixel and frame to frame:
// - general: a change of relative luminance (sRGB, 0 to 1) of 0.1 or more,
//   where the darker of the two states is below 0.8;
// - red: a change of the red value, (R - G - B) * 320 in linear light (0 where
//   the pixel is not a saturated red, R / (R + G + B) below 0.8), of 20 or more.
// A change counts from the lightest or darkest point since the previous
// transition, so a flash spread over several frames is seen too, while a slow
// fade is one transition, not many.
//
// For each one-second window ending at a frame, the pixels are ranked by their
// transitions in it; the window's count is the most transitions that at least
// a quarter of the pixels reach. The run's figure is the largest over all
// windows, in flashes (transitions / 2). Windows shorter than a second at the
// start count as they are.
//
// Frames are RGBA, 8 bits a channel, rows top first (grove::Image's layout);
// every frame has the size of the first. Frame rates 1 to 64 frames a second.

#include <cstdint>
#include <string>
#include <vector>

namespace orchard_flash {

class FlashDetector {
  public:
    static constexpr double kMostFlashesPerSecond = 3;
    static constexpr double kAreaFraction = 0.25;

    struct Report {
        // The most flashes in one second over a quarter of the frame.
        double generalFlashes = 0;
        double redFlashes = 0;
        // The last frame (0-based) of the worst window, general or red.
        long worstFrame = -1;
        long frames = 0;
        double areaFraction = kAreaFraction; // the share of the frame measured
        bool passes() const {
            return generalFlashes <= kMostFlashesPerSecond && redFlashes <= kMostFlashesPerSecond;
        }
        // One line for a failed test or a tool's output.
        std::string describe(int fps) const;
    };

    // fps: 1 to 64; anything else is taken as the nearest of those.
    // areaFraction: the share of the frame that must flash to count (0 to 1);
    // the rule's quarter unless a check looks at a smaller area.
    explicit FlashDetector(int fps, double areaFraction = kAreaFraction);

    // Adds the next frame. Returns "" or what is wrong (a size unlike the
    // first frame's, too few bytes); a refused frame changes nothing.
    std::string addFrame(int width, int height, const std::vector<uint8_t>& rgba);

    const Report& report() const { return report_; }

  private:
    // One measure's state in one pixel.
    struct Track {
        float extreme = 0;       // lightest or darkest since the last transition
        float low = 0, high = 0; // before the first transition
        int8_t direction = 0;    // +1 last went up, -1 down, 0 none yet
        uint64_t history = 0;    // bit i: a transition i frames ago
    };
    static bool step(Track& t, float value, float threshold, bool darkerMustBeBelow);
    double windowFlashes(const std::vector<Track>& tracks) const;

    int fps_;
    double areaFraction_;
    int width_ = 0;
    int height_ = 0;
    std::vector<Track> general_;
    std::vector<Track> red_;
    Report report_;
};

} // namespace orchard_flash
