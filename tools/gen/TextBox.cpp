#include "tools/gen/TextBox.h"

#include "tools/gen/PangoText.h"

#include <cmath>
#include <sstream>

namespace orchard_content {

namespace {

std::string describe(const std::string& text, const TextBox& box) {
    std::ostringstream out;
    std::string flat = text;
    for (char& c : flat)
        if (c == '\n') c = '|';
    out << "\"" << flat << "\" overflows its box of " << std::lround(box.width) << " x "
        << std::lround(box.height) << " px at " << box.fontSize << " px";
    return out.str();
}

} // namespace

std::vector<std::string> layoutLines(cairo_t*, const std::string& text, const TextBox& box) {
    const double room = box.width - 2 * box.outline;
    const std::vector<std::string> lines = wrapLines(text, Font::Bold, box.fontSize, room);
    // Pango keeps a word that cannot fit on a line of its own: that is the overflow to report.
    std::string tooWide;
    for (const std::string& line : lines)
        if (textWidth(line, Font::Bold, box.fontSize) > room) {
            tooWide = line;
            break;
        }
    if (!tooWide.empty())
        throw TextOverflow(describe(text, box) + ": the word \"" + tooWide + "\" is too wide");
    const double linesHeight = box.fontSize * (1.25 * (lines.size() - 1) + 1);
    if (linesHeight > box.height)
        throw TextOverflow(describe(text, box) + ": " + std::to_string(lines.size()) +
                           " lines are too many");
    return lines;
}

void drawTextBox(cairo_t* cr, const std::string& text, const TextBox& box, Color fill,
                 Color outline) {
    const std::vector<std::string> lines = layoutLines(cr, text, box);
    const double lineHeight = box.fontSize * 1.25;
    // Places the first line so that the block is centred on cy: three lines at size 20 with cy 100
    // go to 75, 100 and 125.
    const double top = box.cy - lineHeight * (lines.size() - 1) / 2.0;
    for (size_t i = 0; i < lines.size(); ++i)
        drawText(cr, lines[i], box.cx, top + i * lineHeight, box.fontSize, fill, outline,
                 box.outline);
}

void drawTitleBox(cairo_t* cr, const std::string& text, const TextBox& box, Color top, Color bottom,
                  Color outline) {
    // drawTitle keeps 0.3 font sizes for its outline and shadow.
    const double need = textWidth(text, Font::Bold, box.fontSize) + box.fontSize * 0.3;
    if (text.find('\n') != std::string::npos || need > box.width)
        throw TextOverflow(describe(text, box) + ": a title is one line");
    drawTitle(cr, text, box.cx, box.cy, box.fontSize, box.width, top, bottom, outline);
}

} // namespace orchard_content
