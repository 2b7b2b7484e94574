#pragma once
// PadButton and PadAxis: the controls of a game controller, laid out as SDL's
// game controller interface maps every known brand (the bottom face button
// is "a", the right one "b", whatever the pad prints on them), in SDL's
// order and by SDL's names ("a", "dpright", "leftshoulder"; "leftx"). Axis
// values run from -1 to 1 (y grows downward, as SDL reports it).

#include <optional>
#include <string>
#include <string_view>

namespace grove {

enum class PadButton : int {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

enum class PadAxis : int { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// The button or axis of that name (exactly SDL's, in any case); nullopt when
// there is none.
std::optional<PadButton> padButtonFromName(std::string_view name);
std::optional<PadAxis> padAxisFromName(std::string_view name);
std::string padButtonName(PadButton button);
std::string padAxisName(PadAxis axis);

} // namespace grove
