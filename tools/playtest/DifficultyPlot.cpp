#include "tools/playtest/DifficultyPlot.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>

namespace playtest {

namespace {

constexpr int kWidth = 1800;
constexpr int kHeight = 700;
constexpr double kLeft = 90, kRight = 30, kTop = 60, kBottom = 150;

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
        text(cr, 40, f.y(i / 10.0) + 5, label, 13);
    }
    // Axis titles: the share up the left side, the level under the numbers.
    cairo_save(cr);
    cairo_move_to(cr, 24, f.y(0.25));
    cairo_rotate(cr, -1.5708);
    cairo_set_font_size(cr, 14);
    cairo_show_text(cr, "share of runs won");
    cairo_restore(cr);
    text(cr, kWidth / 2 - 50, kHeight - 10, "level (as shown)", 14);
    const int span = f.lastLevel - f.firstLevel;
    const int step = span > 200 ? 20 : span > 50 ? 10 : span > 20 ? 5 : 1;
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

struct Colour {
    double r, g, b;
};
constexpr Colour kExpert{0.1, 0.25, 0.75};
// The other policies, in the order given.
constexpr Colour kOthers[] = {{0.9, 0.45, 0.0}, {0.55, 0.2, 0.65}, {0.45, 0.45, 0.45}};

void drawLine(cairo_t* cr, const Frame& f, const std::vector<LevelSummary>& rows, Colour c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_set_line_width(cr, 1.5);
    cairo_move_to(cr, f.x(rows.front().level), f.y(rows.front().winRate));
    for (const LevelSummary& r : rows)
        cairo_line_to(cr, f.x(r.level), f.y(r.winRate));
    cairo_stroke(cr);
    for (const LevelSummary& r : rows) {
        cairo_arc(cr, f.x(r.level), f.y(r.winRate), rows.size() > 100 ? 1.5 : 3, 0, 6.2832);
        cairo_fill(cr);
    }
}

bool outsideBand(const LevelSummary& r, const DifficultyCurve& curve) {
    const auto band = curve.bandFor(r.level);
    return band && (r.winRate < band->minWin || r.winRate > band->maxWin);
}

// Rings every level whose win rate is outside its band; returns how many.
int markOutside(cairo_t* cr, const Frame& f, const std::vector<LevelSummary>& rows,
                const DifficultyCurve& curve) {
    int outside = 0;
    cairo_set_source_rgb(cr, 0.85, 0.05, 0.05);
    cairo_set_line_width(cr, 1.5);
    for (const LevelSummary& r : rows) {
        if (!outsideBand(r, curve)) continue;
        ++outside;
        cairo_new_sub_path(cr);
        cairo_arc(cr, f.x(r.level), f.y(r.winRate), 5, 0, 6.2832);
    }
    cairo_stroke(cr);
    return outside;
}

void drawRates(cairo_t* cr, const Frame& f, const std::vector<LevelSummary>& rows) {
    if (rows.empty()) return;
    // The interval as a band: along the highs, back along the lows.
    cairo_set_source_rgba(cr, 0.2, 0.4, 0.9, 0.25);
    cairo_move_to(cr, f.x(rows.front().level), f.y(rows.front().winHigh));
    for (const LevelSummary& r : rows)
        cairo_line_to(cr, f.x(r.level), f.y(r.winHigh));
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        cairo_line_to(cr, f.x(it->level), f.y(it->winLow));
    cairo_close_path(cr);
    cairo_fill(cr);
    drawLine(cr, f, rows, kExpert);
}

// A legend entry: a swatch and its words; returns the x after it.
double legend(cairo_t* cr, double x, double y, double r, double g, double b, double a,
              const std::string& words) {
    cairo_set_source_rgba(cr, r, g, b, a);
    cairo_rectangle(cr, x, y - 10, 18, 10);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_set_font_size(cr, 13);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, words.c_str(), &extents);
    text(cr, x + 24, y, words, 13);
    return x + 24 + extents.x_advance + 20;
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

bool DifficultyPlot::write(const std::string& path, const std::vector<PlotSeries>& series,
                           const DifficultyCurve& curve, const std::vector<FeatureStart>& firsts,
                           const std::string& title, std::string& error) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

    // The curve is the expert's: its series gets the interval and the marks.
    size_t expert = 0;
    for (size_t i = 0; i < series.size(); ++i)
        if (series[i].policy == "target") expert = i;
    const std::vector<LevelSummary> none;
    const std::vector<LevelSummary>& rows = series.empty() ? none : series[expert].rows;

    Frame f{rows.empty() ? 1 : rows.front().level, rows.empty() ? 1 : rows.back().level};
    drawAxes(cr, f);
    drawCurve(cr, f, curve);
    drawRates(cr, f, rows);
    int other = 0;
    for (size_t i = 0; i < series.size(); ++i)
        if (i != expert && !series[i].rows.empty())
            drawLine(cr, f, series[i].rows, kOthers[std::min(other++, 2)]);
    const int outside = rows.empty() ? 0 : markOutside(cr, f, rows, curve);
    drawFirsts(cr, f, firsts);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    text(cr, kLeft, 22, title, 18);

    double x = kLeft;
    const std::string expertName = series.empty() ? "" : series[expert].policy;
    x = legend(cr, x, 42, 0.2, 0.7, 0.3, 0.35, "intended curve (its band)");
    x = legend(cr, x, 42, kExpert.r, kExpert.g, kExpert.b, 1, expertName + " win rate");
    x = legend(cr, x, 42, 0.2, 0.4, 0.9, 0.25, expertName + " 95 % interval");
    other = 0;
    for (size_t i = 0; i < series.size(); ++i)
        if (i != expert) {
            const Colour c = kOthers[std::min(other++, 2)];
            x = legend(cr, x, 42, c.r, c.g, c.b, 1, series[i].policy + " win rate");
        }
    legend(cr, x, 42, 0.85, 0.05, 0.05, 1,
           std::to_string(outside) + " levels outside their band (ringed)");

    cairo_surface_flush(surface);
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
