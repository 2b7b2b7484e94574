// The flash detector on made-up frame runs whose flashing is known: a screen
// that blinks faster or slower than three times a second, over more or less
// than a quarter of it, bright changes that stay light, slow fades, and red
// flashes that change the luminance too little to count as general flashes.

#include "tools/flash-check/FlashDetector.h"

#include "tests/support/TempFolder.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

using orchard_flash::FlashDetector;

namespace {

constexpr int kFps = 60;
constexpr int kW = 40;
constexpr int kH = 40;

using Rgb = std::array<uint8_t, 3>;

// A frame of colour `on` over the top `fraction` of the rows, `off` elsewhere.
std::vector<uint8_t> frame(Rgb top, Rgb rest, double fraction) {
    std::vector<uint8_t> px(kW * kH * 4);
    const int rows = static_cast<int>(fraction * kH + 0.5);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Rgb& c = y < rows ? top : rest;
            uint8_t* p = &px[(y * kW + x) * 4];
            p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
        }
    return px;
}

struct BlinkCase {
    const char* name;
    Rgb a, b;            // the two states of the blinking part
    double fraction;     // of the frame that blinks
    int framesPerState;  // how long each state lasts
    double general, red; // flashes expected in the worst second
};

class FlashDetectorBlink : public testing::TestWithParam<BlinkCase> {};

TEST_P(FlashDetectorBlink, CountsTheWorstSecond) {
    const BlinkCase& c = GetParam();
    FlashDetector detector(kFps);
    const Rgb grey{60, 60, 60};
    for (int f = 0; f < 3 * kFps; ++f) {
        const bool second = (f / c.framesPerState) % 2 == 1;
        ASSERT_EQ(detector.addFrame(kW, kH, frame(second ? c.b : c.a, grey, c.fraction)), "");
    }
    const FlashDetector::Report& r = detector.report();
    EXPECT_DOUBLE_EQ(r.generalFlashes, c.general) << r.describe(kFps);
    EXPECT_DOUBLE_EQ(r.redFlashes, c.red) << r.describe(kFps);
    EXPECT_EQ(r.passes(), c.general <= 3 && c.red <= 3);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, FlashDetectorBlink,
    testing::Values(
        // 10 Hz black and white over the whole frame: 10 flashes, the worst case.
        BlinkCase{"fullScreen10Hz", {0, 0, 0}, {255, 255, 255}, 1.0, 3, 10, 0},
        // Three flashes a second exactly is still allowed.
        BlinkCase{"fullScreen3Hz", {0, 0, 0}, {255, 255, 255}, 1.0, 10, 3, 0},
        BlinkCase{"fullScreen4Hz", {0, 0, 0}, {255, 255, 255}, 1.0, 8, 4, 0},
        // Fast, but over less than a quarter: fine; over more: not.
        BlinkCase{"fifthOfScreen10Hz", {0, 0, 0}, {255, 255, 255}, 0.2, 3, 0, 0},
        BlinkCase{"thirdOfScreen10Hz", {0, 0, 0}, {255, 255, 255}, 0.3, 3, 10, 0},
        // Both states light (the darker one above 0.8): no general flash.
        BlinkCase{"lightToWhite", {238, 238, 238}, {255, 255, 255}, 1.0, 3, 0, 0},
        // A small step of luminance (under 0.1) is no flash.
        BlinkCase{"smallStep", {60, 60, 60}, {80, 80, 80}, 1.0, 3, 0, 0},
        // Saturated reds of nearly the same luminance: a red flash only.
        BlinkCase{"saturatedRed", {150, 0, 0}, {200, 0, 0}, 1.0, 3, 0, 10}),
    [](const testing::TestParamInfo<BlinkCase>& info) { return std::string(info.param.name); });

TEST(FlashDetector, ASlowFadeUpAndDownIsOneFlash) {
    FlashDetector detector(kFps);
    // Black to white and back over one second each way, twice.
    for (int f = 0; f < 4 * kFps; ++f) {
        const int phase = f % (2 * kFps);
        const int level = phase < kFps ? phase * 255 / kFps : (2 * kFps - phase) * 255 / kFps;
        const auto v = static_cast<uint8_t>(level);
        ASSERT_EQ(detector.addFrame(kW, kH, frame({v, v, v}, {v, v, v}, 1.0)), "");
    }
    EXPECT_LE(detector.report().generalFlashes, 1.0);
    EXPECT_TRUE(detector.report().passes());
}

TEST(FlashDetector, AFlashSpreadOverFramesCountsOnce) {
    FlashDetector detector(kFps);
    // Up in three steps of 0.05 luminance each (none a flash alone), down at
    // once, five times a second: each round is one flash (a sliding second
    // may catch half of one more).
    const std::array<uint8_t, 4> ramp = {100, 124, 144, 162};
    for (int f = 0; f < 2 * kFps; ++f) {
        const int i = f % 12 < 9 ? (f % 12) / 3 + 1 : 0;
        const uint8_t v = ramp[i > 3 ? 3 : i];
        ASSERT_EQ(detector.addFrame(kW, kH, frame({v, v, v}, {v, v, v}, 1.0)), "");
    }
    EXPECT_NEAR(detector.report().generalFlashes, 5.0, 0.5);
    EXPECT_FALSE(detector.report().passes());
}

TEST(FlashDetector, RefusesAFrameOfAnotherSizeAndKeepsCounting) {
    FlashDetector detector(kFps);
    ASSERT_EQ(detector.addFrame(kW, kH, frame({0, 0, 0}, {0, 0, 0}, 1.0)), "");
    EXPECT_EQ(detector.addFrame(kW, kH - 1, std::vector<uint8_t>(kW * (kH - 1) * 4)),
              "frame 1: 40 x 39, the first frame was 40 x 40");
    EXPECT_EQ(detector.addFrame(kW, kH, std::vector<uint8_t>(10)),
              "frame 1: 10 bytes for 40 x 40 pixels");
    EXPECT_EQ(detector.report().frames, 1);
    ASSERT_EQ(detector.addFrame(kW, kH, frame({0, 0, 0}, {0, 0, 0}, 1.0)), "");
    EXPECT_EQ(detector.report().frames, 2);
}

// The command-line tool over frames saved as PNG files: a blinking run fails
// (exit 1), a still one passes, a file that is no picture is named (exit 2).
TEST(FlashCheckTool, JudgesSavedFrames) {
    testsupport::TempFolder dir;
    auto save = [&](const std::string& name, double grey) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 24, 40);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, grey, grey, grey);
        cairo_paint(cr);
        cairo_destroy(cr);
        const std::string path = (dir.path / name).string();
        cairo_surface_write_to_png(s, path.c_str());
        cairo_surface_destroy(s);
        return path;
    };
    std::string blinking, still;
    for (int f = 0; f < 60; ++f) {
        const std::string n = std::to_string(100 + f);
        blinking += " " + save("blink" + n + ".png", (f / 3) % 2 ? 1.0 : 0.0);
        still += " " + save("still" + n + ".png", 0.4);
    }
    auto run = [](const std::string& args, std::string& out) {
        const std::string tool =
            std::string(ORCHARD_BUILD_DIR) + "/tools/flash-check/orchard-flash-check";
        FILE* pipe = popen((tool + " " + args + " 2>&1").c_str(), "r");
        out.clear();
        char buffer[512];
        while (pipe && fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        const int status = pipe ? pclose(pipe) : -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string out;
    EXPECT_EQ(run("--fps 60" + blinking, out), 1) << out;
    EXPECT_EQ(out.rfind("too much flashing: 9.5 general", 0), 0u) << out;
    EXPECT_EQ(run(still, out), 0) << out;
    EXPECT_EQ(out.rfind("ok: 0.0 general", 0), 0u) << out;
    const std::string notAPicture = (dir.path / "notes.png").string();
    std::fclose(std::fopen(notAPicture.c_str(), "w"));
    EXPECT_EQ(run(notAPicture, out), 2);
    EXPECT_NE(out.find("notes.png: not a readable PNG"), std::string::npos) << out;
    EXPECT_EQ(run("--fps 0 x.png", out), 2);
    EXPECT_NE(out.find("--fps: expected 1 to 64, got '0'"), std::string::npos) << out;
}

} // namespace
