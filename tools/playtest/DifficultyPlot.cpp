/*
 * Draws the difficulty report on an in-memory Cairo image and saves it as a PNG. write builds one
 * Frame from the first and last row, and the draw helpers share it to map levels and win shares to
 * pixels, so the layers line up. They paint in call order, each over the one before: axes,
 * intended curve, measured rates, feature marks, then the titles. Each helper sets the colours and
 * line widths it needs, because the Cairo context carries them over from the previous one.
 */
#include "tools/playtest/DifficultyPlot.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>

namespace playtest {

namespace {

constexpr int kWidth = 1800;
constexpr int kHeight = 700;
// The bottom margin is the widest because the level numbers and five staggered rows of feature
// names go below the axis.
constexpr double kLeft = 70, kRight = 30, kTop = 50, kBottom = 150;

struct Frame {
    int firstLevel, lastLevel;
    // Levels 1 to 101 put level 51 at 70 + 0.5 * 1700 = 920. The span is at least 1, so a single
    // level lands on the left edge instead of dividing by zero.
    double x(double level) const {
        const double span = std::max(1, lastLevel - firstLevel);
        return kLeft + (level - firstLevel) / span * (kWidth - kLeft - kRight);
    }
    // Pixels grow downwards, so the share is flipped: 1 maps to 50, 0.9 to 100 and 0 to 550.
    double y(double share) const { return kTop + (1 - share) * (kHeight - kTop - kBottom); }
};

void text(cairo_t* cr, double x, double y, const std::string& s, double size) {
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, s.c_str());
}

void drawAxes(cairo_t* cr, const Frame& f) {
    cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
    cairo_set_line_width(cr, 1);
    for (int i = 0; i <= 10; ++i) {
        cairo_move_to(cr, kLeft, f.y(i / 10.0));
        cairo_line_to(cr, kWidth - kRight, f.y(i / 10.0));
    }
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    for (int i = 0; i <= 10; i += 2) {
        char label[8];
        std::snprintf(label, sizeof label, "%d%%", i * 10);
        text(cr, 20, f.y(i / 10.0) + 5, label, 13);
    }
    const int span = f.lastLevel - f.firstLevel;
    const int step = span > 200 ? 20 : span > 50 ? 10 : span > 20 ? 5 : 1;
    // Starts at the first multiple of step that is not below firstLevel: levels 1 to 300 have a
    // step of 20, and (1 + 19) / 20 * 20 gives 20 as the first tick.
    for (int level = (f.firstLevel + step - 1) / step * step; level <= f.lastLevel; level += step) {
        if (level == 0) continue;
        cairo_move_to(cr, f.x(level), f.y(0));
        cairo_line_to(cr, f.x(level), f.y(0) + 5);
        cairo_stroke(cr);
        text(cr, f.x(level) - 10, f.y(0) + 20, std::to_string(level), 12);
    }
    cairo_rectangle(cr, kLeft, kTop, kWidth - kLeft - kRight, kHeight - kTop - kBottom);
    cairo_stroke(cr);
}

void drawCurve(cairo_t* cr, const Frame& f, const DifficultyCurve& curve) {
    for (const CurveBand& band : curve.bands()) {
        const int from = std::max(band.from, f.firstLevel), to = std::min(band.to, f.lastLevel);
        if (from > to) continue;
        // Half a level is added on both sides, so a band of one level still has a width: 5 to 5 is
        // drawn from 4.5 to 5.5.
        const double x0 = f.x(from - 0.5), x1 = f.x(to + 0.5);
        cairo_set_source_rgba(cr, 0.2, 0.7, 0.3, 0.15);
        cairo_rectangle(cr, x0, f.y(band.maxWin), x1 - x0, f.y(band.minWin) - f.y(band.maxWin));
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.1, 0.55, 0.2);
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, x0, f.y(band.minWin));
        cairo_line_to(cr, x1, f.y(band.minWin));
        cairo_move_to(cr, x0, f.y(band.maxWin));
        cairo_line_to(cr, x1, f.y(band.maxWin));
        cairo_stroke(cr);
    }
}

void drawRates(cairo_t* cr, const Frame& f, const std::vector<LevelSummary>& rows) {
    // front() below needs at least one row.
    if (rows.empty()) return;
    // The interval as a band: along the highs, back along the lows.
    cairo_set_source_rgba(cr, 0.2, 0.4, 0.9, 0.25);
    cairo_move_to(cr, f.x(rows.front().level), f.y(rows.front().winHigh));
    for (const LevelSummary& r : rows)
        cairo_line_to(cr, f.x(r.level), f.y(r.winHigh));
    // Going back from the last row keeps the outline from crossing itself. A single row encloses
    // no area, so just its dot shows.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        cairo_line_to(cr, f.x(it->level), f.y(it->winLow));
    cairo_close_path(cr);
    cairo_fill(cr);

    cairo_set_source_rgb(cr, 0.1, 0.25, 0.75);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, f.x(rows.front().level), f.y(rows.front().winRate));
    for (const LevelSummary& r : rows)
        cairo_line_to(cr, f.x(r.level), f.y(r.winRate));
    cairo_stroke(cr);
    for (const LevelSummary& r : rows) {
        // The fill clears the path, so no line joins one dot to the next. Dots shrink above 100
        // rows to stay apart.
        cairo_arc(cr, f.x(r.level), f.y(r.winRate), rows.size() > 100 ? 1.5 : 3, 0, 6.2832);
        cairo_fill(cr);
    }
}

void drawFirsts(cairo_t* cr, const Frame& f, const std::vector<FeatureStart>& firsts) {
    // Counts the marks drawn, not those skipped, and picks one of five label rows. Neighbouring
    // names therefore sit at different heights, and the sixth returns to the first row.
    int row = 0;
    for (const FeatureStart& first : firsts) {
        if (first.level < f.firstLevel || first.level > f.lastLevel) continue;
        const double x = f.x(first.level);
        cairo_set_source_rgba(cr, 0.8, 0.3, 0.1, 0.6);
        cairo_set_line_width(cr, 1);
        cairo_move_to(cr, x, kTop);
        cairo_line_to(cr, x, f.y(0) + 30 + 16 * (row % 5));
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.7, 0.25, 0.05);
        cairo_set_font_size(cr, 12);
        cairo_text_extents_t extents;
        const std::string label = first.name + " (" + std::to_string(first.level) + ")";
        // The width depends on the current font size, which has to be the one passed to text
        // below.
        cairo_text_extents(cr, label.c_str(), &extents);
        // Names near the right edge go left of their mark.
        const double at = x + 3 + extents.x_advance > kWidth ? x - 3 - extents.x_advance : x + 3;
        text(cr, at, f.y(0) + 42 + 16 * (row % 5), label, 12);
        ++row;
    }
}

} // namespace

bool DifficultyPlot::write(const std::string& path, const std::vector<LevelSummary>& rows,
                           const DifficultyCurve& curve, const std::vector<FeatureStart>& firsts,
                           const std::string& title, std::string& error) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

    // The range comes from the first and last row, so rows must be in ascending level order.
    // Without rows the frame is level 1 alone, and the axes and titles are still drawn.
    Frame f{rows.empty() ? 1 : rows.front().level, rows.empty() ? 1 : rows.back().level};
    drawAxes(cr, f);
    drawCurve(cr, f, curve);
    drawRates(cr, f, rows);
    drawFirsts(cr, f, firsts);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    text(cr, kLeft, 32, title, 18);
    text(cr, kWidth - 560, 32, "blue: win rate, band: 95 % interval; green: intended curve", 14);

    cairo_surface_flush(surface);
    // A surface that could not be created carries its error through the drawing calls, and it
    // surfaces here. The status is kept in a local because the surface is destroyed before it is
    // checked.
    const cairo_status_t status = cairo_surface_write_to_png(surface, path.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        error = path + ": cannot write the plot (" + cairo_status_to_string(status) + ")";
        return false;
    }
    return true;
}

} // namespace playtest
