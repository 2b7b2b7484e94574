#pragma once
// The application icon of the desktop entry: drawn from the same vectors as the game's art,
// written into a hicolor icon theme tree (PNG 16 to 512 pixels and a scalable SVG).

#include <string>

namespace orchard_content {

// Writes DIR/hicolor/NxN/apps/NAME.png for every size and DIR/hicolor/scalable/apps/NAME.svg.
// False with a message naming the file on failure.
bool writeIcons(const std::string& dir, const std::string& name, std::string* error);

// The same icon as one PNG of sizePx pixels at path, for the game's window to show as its own.
bool writeWindowIcon(const std::string& path, int sizePx, std::string* error);

} // namespace orchard_content
