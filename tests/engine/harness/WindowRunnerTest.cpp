// The window runner, run for real on SDL's offscreen video driver (asked for
// by name, so it counts as a display): the game launches, frames run, and a
// quit request (SIGTERM becomes SDL's quit event) ends it cleanly. A shell
// starts background jobs with SIGINT ignored, so SIGINT would not do; the
// outer timeout keeps a hung runner from outliving the test.

#include "tests/engine/harness/GameBinary.h"

#include <gtest/gtest.h>

namespace {

using harnesstest::TempDir;

TEST(WindowRunner, RunsTheGameUntilAskedToQuit) {
    TempDir dir;
    std::string cmd = "cd '" + dir.path.string() +
                      "' && { SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout -s KILL 30 "
                      "'" ORCHARD_BUILD_DIR
                      "/orchard' --data data --fps 30 >out.txt 2>err.txt & pid=$!; sleep 1.5; "
                      "kill -TERM $pid || exit 99; wait $pid; }";
    int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw)) << dir.read("err.txt");
    ASSERT_NE(WEXITSTATUS(raw), 99) << "the window runner ended by itself: " << dir.read("err.txt");
    EXPECT_EQ(WEXITSTATUS(raw), 0) << dir.read("err.txt");
    EXPECT_EQ(dir.read("err.txt").find("cannot open a window"), std::string::npos)
        << dir.read("err.txt");
}

} // namespace

namespace {

// With no usable display the binary says so and ends with its own status, so
// scripts/play can fall back to the headless demo. The leak check is off for
// the child: the system's D-Bus library that SDL's X11 start-up loads keeps a
// little memory to the end in sanitizer builds.
TEST(WindowRunner, NoUsableDisplayEndsWithStatusThree) {
    TempDir dir;
    std::string cmd =
        "cd '" + dir.path.string() +
        "' && env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:97531 "
        "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 timeout -s KILL 30 '" ORCHARD_BUILD_DIR
        "/orchard' --data data >out.txt 2>err.txt";
    int raw = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 3) << dir.read("err.txt");
    EXPECT_NE(dir.read("err.txt").find("cannot open a window"), std::string::npos)
        << dir.read("err.txt");
}

} // namespace
