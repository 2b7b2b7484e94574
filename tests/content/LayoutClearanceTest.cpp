// Pictures that share the screen with something the game draws over or beside
// them keep that part clear, in English and in the other languages: words stay
// out from under the buttons placed on them, and the tutorial tips whose arrow
// points at a counter of the status panel leave the panel uncovered.

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const std::string kContent = ORCHARD_BUILD_DIR "/content";

// A rectangle of picture pixels (y down), right and bottom exclusive.
struct Area {
    int x0, y0, x1, y1;
};

cairo_surface_t* load(const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) return s;
    cairo_surface_destroy(s);
    return nullptr;
}

// The most opaque pixel of the picture within the area (0 to 255), or -1 when
// the picture cannot be read.
int mostOpaque(const std::string& path, Area a) {
    cairo_surface_t* s = load(path);
    if (!s) return -1;
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    int most = 0;
    for (int y = std::max(0, a.y0); y < std::min(h, a.y1); ++y)
        for (int x = std::max(0, a.x0); x < std::min(w, a.x1); ++x)
            most = std::max<int>(most, data[y * stride + x * 4 + 3]); // ARGB32: alpha
    cairo_surface_destroy(s);
    return most;
}

// A screen rectangle (design points, y up) in the pixels of a picture of
// w x h centred on the screen at (cx, cy).
Area onPicture(int w, int h, int cx, int cy, int left, int bottom, int right, int top) {
    const int x0 = cx - w / 2, y0 = cy + h / 2; // the picture's top left on the screen
    return {left - x0, y0 - top, right - x0, y0 - bottom};
}

TEST(LayoutClearance, WordsAndCardsStayClearOfWhatIsDrawnOverThem) {
    struct Case {
        const char* picture;
        int cx, cy;                   // where the game centres it
        int left, bottom, right, top; // the part of the screen it must leave clear
        const char* why;
        bool localised = true; // also drawn in each language as "L<n>_" + picture
    };
    const Case cases[] = {
        // On the result screen's bottom board; the free-coin button starts at x 300, the
        // leaderboard button at x 342.
        {"End_GetFreeCoin_Board.png", 240, 180, 300, 0, 480, 800, "under the free-coin button",
         false},
        {"OG_Win_Google.png", 240, 180, 342, 0, 480, 800, "under the leaderboard button"},
        {"OG_Win_Google2.png", 240, 180, 342, 0, 480, 800, "under the leaderboard button"},
        // The loss hint over the replay button, which reaches up to y 365 (and its shadow).
        {"OG_Fail_Tip1.png", 240, 420, 0, 0, 480, 367, "over the replay button"},
        {"OG_Fail_Tip4.png", 240, 420, 0, 0, 480, 367, "over the replay button"},
        {"OG_Fail_Tip7.png", 240, 420, 0, 0, 480, 367, "over the replay button"},
        // The status panel (y 647 up) under the tips whose arrow points at its counters.
        {"Tutorial_Black_2_1.png", 240, 400, 0, 647, 480, 800, "over the status panel"},
        {"Tutorial_Black_2_2.png", 240, 400, 0, 647, 480, 800, "over the status panel"},
        {"Tutorial_Black_10_1.png", 240, 400, 0, 647, 480, 800, "over the status panel"},
        {"Tutorial_Black_73_1.png", 240, 400, 0, 647, 480, 800, "over the status panel"},
    };
    for (const Case& c : cases)
        for (const std::string prefix : {"", "L1_", "L6_"}) {
            if (!c.localised && !prefix.empty()) continue;
            const std::string name = prefix + c.picture;
            SCOPED_TRACE(name);
            cairo_surface_t* s = load(kContent + "/" + name);
            ASSERT_NE(s, nullptr) << "cannot read it";
            const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
            cairo_surface_destroy(s);
            const Area clear = onPicture(w, h, c.cx, c.cy, c.left, c.bottom, c.right, c.top);
            EXPECT_LE(mostOpaque(kContent + "/" + name, clear), 8) << "drawn " << c.why;
        }
}

// The doubling's video button puts "x2" over the right end of the coin badge,
// from x 72 (one digit), 82 (two) or 92 (three): the amount ends before it.
TEST(LayoutClearance, CoinBadgeAmountEndsBeforeTheTimesTwo) {
    struct Case {
        int coins;
        int x2From;
    };
    for (const Case& c : {Case{2, 72}, Case{10, 82}, Case{40, 82}, Case{100, 92}}) {
        const std::string name = "LuckyBonus_BtnCoin_" + std::to_string(c.coins) + ".png";
        SCOPED_TRACE(name);
        EXPECT_LE(mostOpaque(kContent + "/" + name, {c.x2From, 0, 100, 40}), 8);
    }
}

} // namespace
