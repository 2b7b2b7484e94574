// Where the window opens: fitted to the usable display at 3:5 the first
// time, then as the player left it, pulled back onto a smaller display.
#include "engine/harness/WindowPlacement.h"
#include "engine/platform/SettingsStore.h"
#include "tests/engine/harness/TempDir.h"

#include <gtest/gtest.h>

namespace {

using grove::SettingsStore;
using grove::WindowPlacement;
using Area = WindowPlacement::Area;

TEST(WindowPlacement, FirstWindowFitsTheUsableDisplayAtThreeToFiveAndIsCentred) {
    struct Case {
        Area usable;
        int width, height, x, y;
    } cases[] = {
        // A 1366 x 768 laptop with a 32-pixel panel: 90 % of 736 high.
        {{0, 32, 1366, 736}, 397, 662, 484, 69},
        {{0, 0, 1920, 1040}, 561, 936, 679, 52},
        // A narrow portrait display: the width limits.
        {{0, 0, 400, 1400}, 360, 600, 20, 400},
        // No display known: the design size.
        {{0, 0, 0, 0}, 480, 800, -240, -400},
    };
    for (const Case& c : cases) {
        WindowPlacement p = WindowPlacement::fitting(c.usable, 480, 800);
        EXPECT_EQ(p.width, c.width) << c.usable.height;
        EXPECT_EQ(p.height, c.height) << c.usable.height;
        EXPECT_EQ(p.x, c.x) << c.usable.height;
        EXPECT_EQ(p.y, c.y) << c.usable.height;
        EXPECT_FALSE(p.fullscreen);
        if (c.usable.height > 0) {
            EXPECT_LE(p.y + p.height, c.usable.y + c.usable.height);
            EXPECT_GE(p.y, c.usable.y);
        }
    }
}

TEST(WindowPlacement, IsRememberedInTheStoreAndPulledBackOntoASmallerDisplay) {
    harnesstest::TempDir dir;
    SettingsStore store;
    ASSERT_TRUE(store.open(dir.file("data")));
    const Area big{0, 0, 2560, 1400}, laptop{0, 32, 1366, 736};
    // Nothing saved: the fitted window.
    WindowPlacement first = WindowPlacement::remembered(store, laptop, 480, 800);
    EXPECT_EQ(first.height, 662);

    WindowPlacement left{1800, 300, 700, 1000, true};
    left.save(store);
    WindowPlacement again = WindowPlacement::remembered(store, big, 480, 800);
    EXPECT_EQ(again.x, 1800);
    EXPECT_EQ(again.y, 300);
    EXPECT_EQ(again.width, 700);
    EXPECT_EQ(again.height, 1000);
    EXPECT_TRUE(again.fullscreen);

    // The same store on the laptop: no taller than the display, fully on it.
    WindowPlacement small = WindowPlacement::remembered(store, laptop, 480, 800);
    EXPECT_EQ(small.width, 700);
    EXPECT_EQ(small.height, 736);
    EXPECT_EQ(small.x, 1366 - 700);
    EXPECT_EQ(small.y, 32);

    // A nonsense size falls back to the fitted one, keeping fullscreen.
    WindowPlacement{0, 0, 5, 5, true}.save(store);
    WindowPlacement fitted = WindowPlacement::remembered(store, laptop, 480, 800);
    EXPECT_EQ(fitted.height, 662);
    EXPECT_TRUE(fitted.fullscreen);
}

} // namespace
