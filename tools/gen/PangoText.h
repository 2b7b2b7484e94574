#pragma once
// Words laid out by Pango: Unicode line breaking, shaping and kerning, and
// font fallback for a letter the face lacks. Every picture's text is measured
// and drawn through here, so what is measured is what is drawn. Sizes are in
// pixels; hinting is off, so a width does not depend on where text lands.

#include "tools/gen/Draw.h"

#include <string>
#include <vector>

namespace orchard_content {

// The advance of one line of text (kerning included).
double textWidth(const std::string& text, Font font, double sizePx);
// The font's ascent, as the drawing functions place baselines by it.
double fontAscent(Font font, double sizePx);
// `text` broken into lines no wider than widthPx where Unicode allows a break
// (a "\n" always breaks), trailing blanks trimmed. A word wider than widthPx
// keeps a line of its own; callers measure it to tell.
std::vector<std::string> wrapLines(const std::string& text, Font font, double sizePx,
                                   double widthPx);
// Adds the outlines of one line to cr's path, its baseline starting at (x, y).
void addTextPath(cairo_t* cr, const std::string& text, Font font, double sizePx, double x,
                 double y);

} // namespace orchard_content
