#pragma once
// Text in a box of its own, as the localised pictures draw their words: wrapped
// by Pango where Unicode allows a break (and at "\n") into lines no wider than
// the box, never shrunk. A
// word wider than the box, or more lines than its height holds, throws
// TextOverflow naming the text and the box, so a translation that is too long
// fails the build instead of being drawn unreadably small.

#include "tools/gen/Draw.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace orchard_content {

struct TextBox {
    double cx = 0, cy = 0;        // centre, pixels of the picture (y down)
    double width = 0, height = 0; // what the lines may fill
    double fontSize = 0;          // pixels; lines are 1.25 font sizes apart
    double outline = 0;           // outline width each side of a glyph
};

class TextOverflow : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The lines `text` takes in the box (bold face). Throws TextOverflow.
std::vector<std::string> layoutLines(cairo_t* cr, const std::string& text, const TextBox& box);
// Lays out and draws the lines centred in the box. Throws TextOverflow.
void drawTextBox(cairo_t* cr, const std::string& text, const TextBox& box, Color fill,
                 Color outline);
// One gradient title line (drawTitle) that must fit the box's width at its
// font size. Throws TextOverflow.
void drawTitleBox(cairo_t* cr, const std::string& text, const TextBox& box, Color top, Color bottom,
                  Color outline);

} // namespace orchard_content
