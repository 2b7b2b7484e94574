#include "engine/input/PadControl.h"

#include <cctype>
#include <iterator>

namespace grove {

namespace {

constexpr const char* kButtonNames[] = {"a",
                                        "b",
                                        "x",
                                        "y",
                                        "back",
                                        "guide",
                                        "start",
                                        "leftstick",
                                        "rightstick",
                                        "leftshoulder",
                                        "rightshoulder",
                                        "dpup",
                                        "dpdown",
                                        "dpleft",
                                        "dpright"};
static_assert(std::size(kButtonNames) == static_cast<size_t>(PadButton::Count));

constexpr const char* kAxisNames[] = {"leftx",  "lefty",       "rightx",
                                      "righty", "lefttrigger", "righttrigger"};
static_assert(std::size(kAxisNames) == static_cast<size_t>(PadAxis::Count));

bool sameName(std::string_view a, const char* b) {
    std::string_view other(b);
    if (a.size() != other.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != other[i]) return false;
    return true;
}

} // namespace

std::optional<PadButton> padButtonFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(kButtonNames); ++i)
        if (sameName(name, kButtonNames[i])) return static_cast<PadButton>(i);
    return std::nullopt;
}

std::optional<PadAxis> padAxisFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(kAxisNames); ++i)
        if (sameName(name, kAxisNames[i])) return static_cast<PadAxis>(i);
    return std::nullopt;
}

std::string padButtonName(PadButton button) {
    const auto i = static_cast<size_t>(button);
    return i < std::size(kButtonNames) ? kButtonNames[i] : "";
}

std::string padAxisName(PadAxis axis) {
    const auto i = static_cast<size_t>(axis);
    return i < std::size(kAxisNames) ? kAxisNames[i] : "";
}

} // namespace grove
