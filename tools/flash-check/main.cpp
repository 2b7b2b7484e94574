// orchard-flash-check: runs frames saved as PNG files, in order, through the
// flash detector and says whether they keep to the safe flash limits.
//
//   orchard-flash-check [--fps N] FRAME.png...
//
// Exit status 0 when they do, 1 when they flash too much, 2 for bad use or a
// frame that cannot be read (named on standard error).

#include "tools/flash-check/FlashDetector.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

int usage(const std::string& why) {
    std::fprintf(stderr,
                 "orchard-flash-check: %s\nusage: orchard-flash-check [--fps N] FRAME.png...\n",
                 why.c_str());
    return 2;
}

// RGBA, rows top first, from a PNG; false when it cannot be read.
bool readFrame(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    const bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS;
    if (ok) {
        cairo_surface_flush(s);
        width = cairo_image_surface_get_width(s);
        height = cairo_image_surface_get_height(s);
        const int stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        const bool alpha = cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32;
        rgba.resize(static_cast<size_t>(width) * height * 4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Cairo keeps native-endian 0xAARRGGBB, premultiplied.
                uint32_t p;
                std::memcpy(&p, data + y * stride + x * 4, 4);
                const uint32_t a = alpha ? p >> 24 : 255;
                uint8_t* out = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                for (int c = 0; c < 3; ++c) {
                    const uint32_t v = (p >> (16 - 8 * c)) & 0xFF;
                    out[c] = static_cast<uint8_t>(a ? std::min<uint32_t>(255, v * 255 / a) : 0);
                }
                out[3] = static_cast<uint8_t>(a);
            }
    }
    cairo_surface_destroy(s);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    int fps = 60;
    std::vector<std::string> frames;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--fps") {
            if (i + 1 >= argc) return usage("--fps needs a value");
            char* end = nullptr;
            const long value = std::strtol(argv[++i], &end, 10);
            if (!end || *end || value < 1 || value > 64)
                return usage(std::string("--fps: expected 1 to 64, got '") + argv[i] + "'");
            fps = static_cast<int>(value);
        } else if (arg.rfind("--", 0) == 0) {
            return usage("unknown option '" + arg + "'");
        } else {
            frames.push_back(arg);
        }
    }
    if (frames.empty()) return usage("no frames given");

    orchard_flash::FlashDetector detector(fps);
    std::vector<uint8_t> rgba;
    for (const std::string& path : frames) {
        int width = 0, height = 0;
        if (!readFrame(path, width, height, rgba)) {
            std::fprintf(stderr, "orchard-flash-check: %s: not a readable PNG\n", path.c_str());
            return 2;
        }
        if (const std::string error = detector.addFrame(width, height, rgba); !error.empty()) {
            std::fprintf(stderr, "orchard-flash-check: %s: %s\n", path.c_str(), error.c_str());
            return 2;
        }
    }
    const orchard_flash::FlashDetector::Report& report = detector.report();
    std::printf("%s: %s\n", report.passes() ? "ok" : "too much flashing",
                report.describe(fps).c_str());
    return report.passes() ? 0 : 1;
}
