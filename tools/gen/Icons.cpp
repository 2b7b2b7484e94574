#include "tools/gen/Icons.h"

#include "tools/gen/Draw.h"

#include <cairo-svg.h>

#include <filesystem>

namespace orchard_content {

namespace {

// The icon on a 256-unit canvas: a rounded purple tile (the game's panels) with three chained
// oranges and a glowing link between them, so it reads as "chain the fruits" even at 16 pixels.
void drawIcon(cairo_t* cr, double size) {
    cairo_save(cr);
    cairo_scale(cr, size / 256.0, size / 256.0);
    // Small sizes lose the tile's margin; the hicolor theme expects some room at large ones.
    roundRectPath(cr, 12, 12, 232, 232, 48);
    cairo_pattern_t* tile = cairo_pattern_create_linear(0, 12, 0, 244);
    cairo_pattern_add_color_stop_rgb(tile, 0, 0.55, 0.36, 0.86);
    cairo_pattern_add_color_stop_rgb(tile, 1, 0.26, 0.12, 0.52);
    cairo_set_source(cr, tile);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(tile);
    setColor(cr, hex(0x1E0B40));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);

    // The chain: a glowing line through the three fruit centres.
    const double points[3][2] = {{70, 176}, {128, 86}, {186, 170}};
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int pass = 0; pass < 2; ++pass) {
        cairo_move_to(cr, points[0][0], points[0][1]);
        for (int i = 1; i < 3; ++i)
            cairo_line_to(cr, points[i][0], points[i][1]);
        setColor(cr, pass == 0 ? hex(0xFFF3A0, 0.55) : hex(0xFFFFFF));
        cairo_set_line_width(cr, pass == 0 ? 26 : 9);
        cairo_stroke(cr);
    }
    for (const auto& point : points)
        drawFruit(cr, 2, point[0], point[1], 96);
    cairo_restore(cr);
}

} // namespace

bool writeIcons(const std::string& dir, const std::string& name, std::string* error) {
    namespace fs = std::filesystem;
    static const int kSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};
    for (int size : kSizes) {
        const std::string sizeDir = std::to_string(size) + "x" + std::to_string(size);
        fs::path folder = fs::path(dir) / "hicolor" / sizeDir / "apps";
        std::error_code ec;
        fs::create_directories(folder, ec);
        Image img(size, size);
        drawIcon(img.cr(), size);
        if (!img.savePng((folder / (name + ".png")).string(), error)) return false;
    }
    fs::path folder = fs::path(dir) / "hicolor" / "scalable" / "apps";
    std::error_code ec;
    fs::create_directories(folder, ec);
    const std::string svgPath = (folder / (name + ".svg")).string();
    cairo_surface_t* svg = cairo_svg_surface_create(svgPath.c_str(), 256, 256);
    cairo_t* cr = cairo_create(svg);
    drawIcon(cr, 256);
    cairo_destroy(cr);
    cairo_surface_finish(svg);
    const bool ok = cairo_surface_status(svg) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(svg);
    if (!ok && error) *error = "cannot write " + svgPath;
    return ok;
}

bool writeWindowIcon(const std::string& path, int sizePx, std::string* error) {
    Image img(sizePx, sizePx);
    drawIcon(img.cr(), sizePx);
    return img.savePng(path, error);
}

} // namespace orchard_content
