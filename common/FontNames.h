#pragma once
// The bitmap fonts several screens write with, named once.

namespace fonts {

// The purse's coin count and the dialogs' small numbers and texts.
inline constexpr const char* kPurse = "Select_Font_StarTotal.fnt";

} // namespace fonts
