/*
 * Wraps text greedily into a box, checks that it fits and passes the lines on to be drawn.
 * Measuring sets up the same bold, unhinted font as drawing, so a line accepted here keeps its
 * measured width. Both draw functions finish their checks before they draw, so an overflow throws
 * with the picture untouched.
 */
#include "tools/gen/TextBox.h"

#include <cmath>
#include <sstream>

namespace orchard_content {

namespace {

double advance(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return e.x_advance;
}

// The font as drawText sets it (no hinting), so the widths measured here are the ones drawn.
void useBold(cairo_t* cr, double size) {
    cairo_set_font_face(cr, fontFace(Font::Bold));
    cairo_set_font_size(cr, size);
    // cairo_set_font_options copies the options, so they are destroyed here. The callers wrap
    // useBold in cairo_save and cairo_restore because it changes the context's font.
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, o);
    cairo_font_options_destroy(o);
}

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

std::vector<std::string> layoutLines(cairo_t* cr, const std::string& text, const TextBox& box) {
    cairo_save(cr);
    useBold(cr, box.fontSize);
    // The outline sticks out on both sides of a line: a box 200 wide with an outline of 4 leaves
    // 192 for the text.
    const double room = box.width - 2 * box.outline;
    std::vector<std::string> lines;
    std::string tooWide;
    std::istringstream paragraphs(text);
    std::string paragraph;
    while (std::getline(paragraphs, paragraph)) {
        std::istringstream words(paragraph);
        std::string word, line;
        while (words >> word) {
            // Only the first word that is too wide is remembered. The throw waits until after
            // cairo_restore, so the context is not left with an unmatched save.
            if (advance(cr, word) > room && tooWide.empty()) tooWide = word;
            const std::string trial = line.empty() ? word : line + " " + word;
            if (!line.empty() && advance(cr, trial) > room) {
                lines.push_back(line);
                line = word;
            } else {
                line = trial;
            }
        }
        // Flushes the last line of the paragraph; a blank paragraph adds an empty line and so
        // keeps its vertical space.
        lines.push_back(line);
    }
    cairo_restore(cr);
    if (!tooWide.empty())
        throw TextOverflow(describe(text, box) + ": the word \"" + tooWide + "\" is too wide");
    // The last line adds one font size, not 1.25: three lines at size 20 need 20 * (2.5 + 1) = 70.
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
    cairo_save(cr);
    useBold(cr, box.fontSize);
    // drawTitle keeps 0.3 font sizes for its outline and shadow.
    const double need = advance(cr, text) + box.fontSize * 0.3;
    cairo_restore(cr);
    if (text.find('\n') != std::string::npos || need > box.width)
        throw TextOverflow(describe(text, box) + ": a title is one line");
    drawTitle(cr, text, box.cx, box.cy, box.fontSize, box.width, top, bottom, outline);
}

} // namespace orchard_content
