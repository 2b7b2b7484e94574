#pragma once
// SwitchPicture: how an on/off setting looks on a button: its words (a
// localised picture) above a switch whose knob sits right and green when on,
// left and grey when off. The node is named after the setting and its state
// ("Hints: on"), which is the name the harness lists the button under; it is
// meant as a MenuItemImage's normal image, and is remade when the state flips.
// Sizes are the pictures' own, in design points.

#include "engine/core/Node.h"

#include <string>

class SwitchPicture {
  public:
    static constexpr const char* kOn = "PauseSwitchOn.png";
    static constexpr const char* kOff = "PauseSwitchOff.png";

    // words: the picture file of the words (already localised). name: the
    // setting's name as the harness shows it; ": on" or ": off" is added.
    // A missing picture leaves its part empty (and of no size).
    static grove::RefPtr<grove::Node> create(const std::string& words, bool on,
                                             const std::string& name);
};
