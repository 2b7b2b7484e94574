#include "tools/flash-check/FlashDetector.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>

namespace orchard_flash {

namespace {

constexpr float kGeneralThreshold = 0.1f;
constexpr float kDarkerBelow = 0.8f;
constexpr float kRedThreshold = 20.0f;
constexpr float kSaturatedRed = 0.8f;

// sRGB channel to linear light, as WCAG 2.2 defines relative luminance.
const std::array<float, 256>& linearTable() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            t[i] =
                static_cast<float>(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return t;
    }();
    return table;
}

} // namespace

std::string FlashDetector::Report::describe(int fps) const {
    char area[40] = "a quarter";
    if (areaFraction != kAreaFraction)
        std::snprintf(area, sizeof area, "%g %%", areaFraction * 100);
    char line[240];
    std::snprintf(line, sizeof line,
                  "%.1f general and %.1f red flashes in one second over %s of the frame "
                  "(at most %.0f allowed), worst in the second ending at frame %ld of %ld (%d fps)",
                  generalFlashes, redFlashes, area, kMostFlashesPerSecond, worstFrame, frames, fps);
    return line;
}

FlashDetector::FlashDetector(int fps, double areaFraction)
    : fps_(std::clamp(fps, 1, 64)), areaFraction_(std::clamp(areaFraction, 0.0, 1.0)) {
    report_.areaFraction = areaFraction_;
}

bool FlashDetector::step(Track& t, float value, float threshold, bool darkerMustBeBelow) {
    auto counts = [&](float darker) { return !darkerMustBeBelow || darker < kDarkerBelow; };
    bool transition = false;
    if (t.direction == 0) {
        t.low = std::min(t.low, value);
        t.high = std::max(t.high, value);
        if (value - t.low >= threshold && counts(t.low)) {
            t.direction = 1;
            transition = true;
        } else if (t.high - value >= threshold && counts(value)) {
            t.direction = -1;
            transition = true;
        }
        if (transition) t.extreme = value;
    } else if (t.direction > 0) {
        if (value > t.extreme) {
            t.extreme = value;
        } else if (t.extreme - value >= threshold && counts(value)) {
            t.direction = -1;
            t.extreme = value;
            transition = true;
        }
    } else {
        if (value < t.extreme) {
            t.extreme = value;
        } else if (value - t.extreme >= threshold && counts(t.extreme)) {
            t.direction = 1;
            t.extreme = value;
            transition = true;
        }
    }
    t.history = (t.history << 1) | (transition ? 1u : 0u);
    return transition;
}

double FlashDetector::windowFlashes(const std::vector<Track>& tracks) const {
    const uint64_t window = fps_ >= 64 ? ~uint64_t{0} : (uint64_t{1} << fps_) - 1;
    // How many pixels have each transition count in the window.
    std::array<long, 65> pixelsWith{};
    for (const Track& t : tracks)
        ++pixelsWith[std::popcount(t.history & window)];
    const double quarter = areaFraction_ * static_cast<double>(tracks.size());
    long atLeast = 0;
    for (int count = 64; count > 0; --count) {
        atLeast += pixelsWith[count];
        if (static_cast<double>(atLeast) >= quarter) return count / 2.0;
    }
    return 0;
}

std::string FlashDetector::addFrame(int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0) return "frame " + std::to_string(report_.frames) + ": empty";
    if (rgba.size() < static_cast<size_t>(width) * height * 4)
        return "frame " + std::to_string(report_.frames) + ": " + std::to_string(rgba.size()) +
               " bytes for " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
    const bool first = report_.frames == 0;
    if (!first && (width != width_ || height != height_))
        return "frame " + std::to_string(report_.frames) + ": " + std::to_string(width) + " x " +
               std::to_string(height) + ", the first frame was " + std::to_string(width_) + " x " +
               std::to_string(height_);
    const auto& linear = linearTable();
    const size_t pixels = static_cast<size_t>(width) * height;
    if (first) {
        width_ = width;
        height_ = height;
        general_.assign(pixels, Track{});
        red_.assign(pixels, Track{});
    }
    for (size_t i = 0; i < pixels; ++i) {
        const float r = linear[rgba[i * 4]];
        const float g = linear[rgba[i * 4 + 1]];
        const float b = linear[rgba[i * 4 + 2]];
        const float luminance = 0.2126f * r + 0.7152f * g + 0.0722f * b;
        const float sum = r + g + b;
        const bool saturatedRed = sum > 0 && r / sum >= kSaturatedRed;
        const float redValue = saturatedRed ? std::max(0.0f, (r - g - b) * 320.0f) : 0.0f;
        if (first) {
            general_[i].low = general_[i].high = luminance;
            red_[i].low = red_[i].high = redValue;
        }
        step(general_[i], luminance, kGeneralThreshold, true);
        step(red_[i], redValue, kRedThreshold, false);
    }
    const double general = windowFlashes(general_);
    const double red = windowFlashes(red_);
    if (general > report_.generalFlashes || red > report_.redFlashes)
        report_.worstFrame = report_.frames;
    report_.generalFlashes = std::max(report_.generalFlashes, general);
    report_.redFlashes = std::max(report_.redFlashes, red);
    ++report_.frames;
    return {};
}

} // namespace orchard_flash
