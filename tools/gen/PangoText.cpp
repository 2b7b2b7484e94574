#include "tools/gen/PangoText.h"

#include "tools/gen/DrawnWords.h"

#include <pango/pangocairo.h>

#include <memory>

namespace orchard_content {

namespace {

// The DejaVu faces the generator has always drawn with, found by fontconfig.
PangoFontDescription* describe(Font font, double sizePx) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(
        d, font == Font::Serif
               ? "DejaVu Serif"
               : (font == Font::Condensed ? "DejaVu Sans Condensed" : "DejaVu Sans"));
    pango_font_description_set_weight(d, font == Font::Regular ? PANGO_WEIGHT_NORMAL
                                                               : PANGO_WEIGHT_BOLD);
    if (font == Font::Condensed) pango_font_description_set_stretch(d, PANGO_STRETCH_CONDENSED);
    pango_font_description_set_absolute_size(d, sizePx * PANGO_SCALE);
    return d;
}

void setUnhinted(PangoContext* context) {
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, o);
    cairo_font_options_destroy(o);
    // Unrounded positions too, else every glyph's advance is rounded to a whole pixel.
    pango_context_set_round_glyph_positions(context, FALSE);
}

// One context for measuring per thread (the generator draws pictures on several threads,
// and Pango's contexts and font maps are not shared between threads), with the options
// drawing uses.
PangoContext* measuringContext() {
    thread_local std::unique_ptr<PangoContext, void (*)(void*)> context(
        [] {
            PangoContext* c = pango_font_map_create_context(pango_cairo_font_map_get_default());
            setUnhinted(c);
            return c;
        }(),
        g_object_unref);
    return context.get();
}

struct LayoutDeleter {
    void operator()(PangoLayout* l) const { g_object_unref(l); }
};
using Layout = std::unique_ptr<PangoLayout, LayoutDeleter>;

Layout layoutOf(PangoContext* context, const std::string& text, Font font, double sizePx) {
    Layout layout(pango_layout_new(context));
    PangoFontDescription* d = describe(font, sizePx);
    pango_layout_set_font_description(layout.get(), d);
    pango_font_description_free(d);
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    return layout;
}

std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\n'))
        s.pop_back();
    return s;
}

} // namespace

double textWidth(const std::string& text, Font font, double sizePx) {
    Layout layout = layoutOf(measuringContext(), text, font, sizePx);
    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    return static_cast<double>(logical.width) / PANGO_SCALE;
}

double fontAscent(Font font, double sizePx) {
    PangoFontDescription* d = describe(font, sizePx);
    PangoFontMetrics* m = pango_context_get_metrics(measuringContext(), d, nullptr);
    const double ascent = static_cast<double>(pango_font_metrics_get_ascent(m)) / PANGO_SCALE;
    pango_font_metrics_unref(m);
    pango_font_description_free(d);
    return ascent;
}

std::vector<std::string> wrapLines(const std::string& text, Font font, double sizePx,
                                   double widthPx) {
    Layout layout = layoutOf(measuringContext(), text, font, sizePx);
    pango_layout_set_width(layout.get(), static_cast<int>(widthPx * PANGO_SCALE));
    // Words stay whole: a word too wide for the box is the caller's error to report.
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD);
    std::vector<std::string> lines;
    for (GSList* l = pango_layout_get_lines_readonly(layout.get()); l; l = l->next) {
        const auto* line = static_cast<PangoLayoutLine*>(l->data);
        lines.push_back(trimmed(text.substr(line->start_index, line->length)));
    }
    // The lines of a translation are that translation too.
    if (DrawnWords::isCleared(text))
        for (const std::string& line : lines)
            DrawnWords::clear(line);
    if (lines.empty()) lines.emplace_back();
    return lines;
}

void addTextPath(cairo_t* cr, const std::string& text, Font font, double sizePx, double x,
                 double y) {
    DrawnWords::check(text);
    PangoContext* context = pango_cairo_create_context(cr);
    setUnhinted(context);
    Layout layout = layoutOf(context, text, font, sizePx);
    const double baseline =
        static_cast<double>(pango_layout_get_baseline(layout.get())) / PANGO_SCALE;
    cairo_move_to(cr, x, y - baseline);
    pango_cairo_layout_path(cr, layout.get());
    g_object_unref(context);
}

} // namespace orchard_content
