// Runs the real game binary on bad scripts and bad command lines: each must
// stop with a message naming the line (or the option) and exit status 2.

#include "tests/engine/harness/GameBinary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using harnesstest::runOrchard;
using harnesstest::RunResult;
using harnesstest::runScript;
using harnesstest::TempDir;

// The last line of standard error: logs may come before it.
std::string lastLine(const std::string& text) {
    std::string t = text;
    while (!t.empty() && t.back() == '\n')
        t.pop_back();
    return t.substr(t.rfind('\n') == std::string::npos ? 0 : t.rfind('\n') + 1);
}

struct BadScript {
    const char* script;
    const char* message; // expected at the start of the last line of standard error
};

class BadScriptLine : public ::testing::TestWithParam<BadScript> {};

// Every row gets its own folder and its own process, so nothing stored by one script can change
// the result of another.
TEST_P(BadScriptLine, StopsWithTheLineNumberAndExitStatus2) {
    TempDir dir;
    RunResult run = runScript(dir, GetParam().script);
    EXPECT_EQ(run.status, 2) << run.err;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. Rows may therefore leave off the tail of a message, such as the value that was
    // refused.
    EXPECT_EQ(lastLine(run.err).rfind(GetParam().message, 0), 0u)
        << "stderr was: " << run.err << "\nexpected to end with: " << GetParam().message;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadScriptLine,
    ::testing::Values(
        BadScript{"wait 0.1\njump 3 4\n", "line 2: unknown command 'jump'"},
        BadScript{"wait\n", "line 1: wait: expected 'wait SECONDS', missing arguments"},
        BadScript{"wait -1\n", "line 1: wait: expected seconds"},
        BadScript{"wait 1 2\n", "line 1: wait: expected 'wait SECONDS', too many arguments"},
        BadScript{"frames 2.5\n", "line 1: frames: expected a frame count"},
        BadScript{"wait 1e9\n", "line 1: wait: at most 86400 seconds"},
        BadScript{"frames 99999999999\n", "line 1: frames: at most 10000000 frames"},
        BadScript{"tap 10\n", "line 1: tap: expected 'tap X Y', missing arguments"},
        BadScript{"tap 10 abc\n", "line 1: tap: expected X Y in design points"},
        BadScript{"# a comment\n\ndate 2023-02-29\n", "line 3: date: no day 29"},
        BadScript{"date 2024-13-01\n", "line 1: date: no month 13"},
        BadScript{"date 24-1-1\n", "line 1: date: expected YYYY-MM-DD, got '24-1-1'"},
        BadScript{"store Mode1_Level one\n", "line 1: store: value of 'Mode1_Level' must be"},
        BadScript{"store m_iQianBi 99999999999\n", "line 1: store: value of 'm_iQianBi' must be"},
        BadScript{"store m_iQianBi\n", "line 1: store: expected 'store KEY VALUE'"},
        BadScript{"seed\n", "line 1: seed: expected 'seed N', missing arguments"},
        BadScript{"seed -1\n", "line 1: seed: expected a seed from 0 to 2147483647, got '-1'"},
        BadScript{"seed 2147483648\n", "line 1: seed: expected a seed from 0 to 2147483647"},
        BadScript{"seed 7 8\n", "line 1: seed: expected 'seed N', too many arguments"},
        BadScript{"service video-ready 2\n", "line 1: service video-ready: expected 0/1, got '2'"},
        BadScript{"service purchase-result later\n",
                  "line 1: service purchase-result: expected 0/1/pending"},
        BadScript{"service rocket 1\n", "line 1: service: unknown service 'rocket'"},
        BadScript{"goto shop\n", "line 1: goto: unknown screen 'shop'"},
        BadScript{"goto level -1\n", "line 1: goto level: expected a level index"},
        BadScript{"goto menu now\n", "line 1: goto menu: takes no further argument"},
        BadScript{"chain\n", "line 1: chain: expected 'chain C1 C2 ...', no cells given"},
        BadScript{"chain 1 2 3\n", "line 1: chain: no board"},
        BadScript{"chain 1 x\n", "line 1: chain: expected cell indices"},
        BadScript{"move 1 2\n", "line 1: move: finger 0 is not down"},
        BadScript{"down 1 2\ndown 3 4\n", "line 2: down: finger 0 is already down"},
        BadScript{"touch 1 lift 3 4\n", "line 1: touch: expected down, move or up, got 'lift'"},
        BadScript{"touch 1 down\n", "line 1: touch: expected 'touch ID down X Y'"},
        BadScript{"touch 1 up\n", "line 1: touch: finger 1 is not down"},
        BadScript{"shot out.txt\n", "line 1: shot: the file name must end in .png"},
        BadScript{"shot /proc/orchard/x.png\n", "line 1: shot: cannot write"},
        BadScript{"dump extra\n", "line 1: dump: takes no arguments"},
        BadScript{"wait 0.1\nkey Rigth down\n", "line 2: key: no key named 'Rigth'"},
        BadScript{"key Space\n", "line 1: key: expected 'key NAME down|up'"},
        BadScript{"key Space press\n", "line 1: key: expected down or up after the key's name"},
        BadScript{"key Keypad 10 down\n", "line 1: key: no key named 'Keypad 10'"},
        BadScript{"pad z down\n", "line 1: pad: no button or axis named 'z'"},
        BadScript{"pad a 1\n", "line 1: pad a: expected down or up, got '1'"},
        BadScript{"pad leftx 1.5\n", "line 1: pad leftx: expected a value from -1 to 1"},
        BadScript{"pad leftx left\n", "line 1: pad leftx: expected a value from -1 to 1"},
        BadScript{"pad start\n", "line 1: pad: expected 'pad BUTTON down|up' or 'pad AXIS VALUE'"},
        BadScript{"wheel\n", "line 1: wheel: expected 'wheel DY', missing arguments"},
        BadScript{"wheel up\n", "line 1: wheel: expected notches (a number from -100 to 100)"},
        BadScript{"wheel 101\n", "line 1: wheel: expected notches"},
        BadScript{"wait 0.5\nquit now\n", "line 2: quit: takes no arguments"},
        // Bytes a terminal would act on, or that are no text at all, are shown
        // escaped; UTF-8 text stays as it is.
        BadScript{"ju\amp\x1b[2J\n", "line 1: unknown command 'ju\\x07mp\\x1B[2J'"},
        BadScript{"\xff\xfe\x80 1\n", "line 1: unknown command '\\xFF\\xFE\\x80'"},
        BadScript{"spr\xc3\xbcnge\n", "line 1: unknown command 'spr\xc3\xbcnge'"},
        BadScript{"store k \x01\n", "line 1: store: value of 'k' must be a whole number (32-bit), "
                                    "got '\\x01'"}));

TEST(ScriptRun, ANulInABadLineIsShownEscaped) {
    TempDir dir;
    const RunResult run = runScript(dir, std::string("bo\0gus\n", 7));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(lastLine(run.err), "line 1: unknown command 'bo\\x00gus'") << run.err;
}

// Lines run as they are reached, so the first dump is printed before the bad line is found. The
// only newline in the output must be its last character, which shows that the second dump did not
// run.
TEST(ScriptRun, StopsAtTheBadLineAfterRunningTheLinesBefore) {
    TempDir dir;
    RunResult run = runScript(dir, "frames 3\ndump\nbogus\ndump\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("\"frame\":3"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << "only the first dump ran: " << run.out;
    EXPECT_EQ(lastLine(run.err), "line 3: unknown command 'bogus'");
}

// Covers what the parser must skip: a comment line, a comment after a command and an empty line.
TEST(ScriptRun, AGoodScriptExitsZero) {
    TempDir dir;
    RunResult run =
        runScript(dir, "# nothing wrong here\nframes 2   # trailing comment\n\ndump\nquit\n");
    EXPECT_EQ(run.status, 0) << run.err;
}

// The kinds on the board, as the last dump's cells show them.
std::string dealtBoard(const std::string& out) {
    std::string kinds;
    const std::string key = "\"kind\":";
    for (size_t at = out.rfind("\"cells\""); at != std::string::npos;) {
        // One cursor serves the whole scan: it moves past each key it finds, and running out of
        // keys ends the loop.
        at = out.find(key, at);
        if (at == std::string::npos) break;
        at += key.size();
        kinds += out.substr(at, out.find(',', at) - at) + " ";
    }
    return kinds;
}

TEST(ScriptRun, ASeedLineSeedsTheLaunchAsTheOptionDoes) {
    // The refill after a chain is drawn from the random numbers.
    const std::string play =
        "service gift-ready 0\ngoto level 4\nwait 5\nchain 0 1 8 9\nwait 4\ndump\n";
    // Separate folders keep the saved data of the three runs apart, so the seed is the only thing
    // that differs.
    TempDir a, b, c;
    // The data path can be relative because the game is started from inside its folder.
    const RunResult byOption =
        runOrchard(a, "--headless --seed 77 --data data --script '" + a.write("s", play) + "'");
    const RunResult byLine = runScript(b, "seed 77\n" + play);
    const RunResult other = runScript(c, "seed 78\n" + play);
    ASSERT_EQ(byOption.status, 0) << byOption.err;
    // Two empty boards would compare equal and prove nothing, so this has to stop the test.
    ASSERT_FALSE(dealtBoard(byOption.out).empty()) << byOption.out;
    EXPECT_EQ(dealtBoard(byLine.out), dealtBoard(byOption.out));
    // A different seed must give a different board; without this check the match above could hold
    // even if the seed were ignored.
    EXPECT_NE(dealtBoard(other.out), dealtBoard(byOption.out));
}

// Watching a run draws every frame into a window (here SDL's offscreen
// driver) and waits for it; the game plays exactly as headless.
TEST(ScriptRun, AWatchedRunIsTheHeadlessRun) {
    const std::string play = "seed 5\nservice gift-ready 0\ngoto level 4\nwait 4.2\n"
                             "chain 0 1 8 9\nwait 1\ndump\n";
    TempDir a, b;
    const RunResult headless = runScript(a, play);
    // Leaves out the headless option and names SDL's offscreen driver, so a window is drawn to
    // without needing a display.
    const RunResult watched =
        runOrchard(b, "--data data --watch --script '" + b.write("s", play) + "'", "offscreen");
    ASSERT_EQ(watched.status, 0) << watched.err;
    EXPECT_FALSE(dealtBoard(headless.out).empty());
    EXPECT_EQ(dealtBoard(watched.out), dealtBoard(headless.out));
    // Cuts the last "frame":N out of the output as text, or gives an empty string when there is
    // none.
    const auto frameOf = [](const std::string& out) {
        const size_t at = out.rfind("\"frame\":");
        return at == std::string::npos ? std::string() : out.substr(at, out.find(',', at) - at);
    };
    // Equal frame counts show that drawing and waiting for the window add no game time.
    EXPECT_EQ(frameOf(watched.out), frameOf(headless.out));
}

TEST(ScriptRun, TheDemoScriptRunsAndWritesItsShots) {
    TempDir dir;
    RunResult run = runOrchard(dir, "--headless --seed 1 --data data --script '" ORCHARD_SOURCE_DIR
                                    "/scripts/demo.script'");
    // Has to stop the test on failure: listing the folder below throws if the script never made
    // it.
    ASSERT_EQ(run.status, 0) << run.err;
    int shots = 0;
    // The script's shots land under the folder the game ran in. Each comparison adds 0 or 1, so
    // only non-empty PNG files count.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path / "build/demo"))
        shots += entry.path().extension() == ".png" && entry.file_size() > 0;
    EXPECT_GE(shots, 2);
}

struct BadCommandLine {
    const char* args;
    // May appear anywhere in standard error, unlike the script messages above, which must start
    // the last line.
    const char* message;
};

class BadOption : public ::testing::TestWithParam<BadCommandLine> {};

TEST_P(BadOption, IsNamedAndExitsWithStatus2) {
    TempDir dir;
    // The arguments go through the shell as written, so spaces separate them and a row can hold
    // several.
    RunResult run = runOrchard(dir, GetParam().args);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
}

// Options are tried both as "--fps 0" and as "--fps=fast", since either form must name the option
// or the value it refuses. The values 0 and 101 lie just outside the ranges 1 to 1000 and 0 to
// 100. Other rows cover a missing value, a value given to an option that takes none, and paths
// that do not exist.
INSTANTIATE_TEST_SUITE_P(
    Table, BadOption,
    ::testing::Values(BadCommandLine{"--headless --fps 0", "--fps: expected a whole number from 1 "
                                                           "to 1000, got '0'"},
                      BadCommandLine{"--headless --fps=fast", "got 'fast'"},
                      BadCommandLine{"--headless --seed 1.5", "--seed: expected a whole number"},
                      BadCommandLine{"--headless --colour red", "unknown option '--colour'"},
                      BadCommandLine{"--headless level3", "unexpected argument 'level3'"},
                      BadCommandLine{"--headless --data", "option --data needs a value"},
                      BadCommandLine{"--headless --version=2", "--version takes no value"},
                      BadCommandLine{"--headless --music-volume 101",
                                     "--music-volume: expected a whole number from 0 to 100, "
                                     "got '101'"},
                      BadCommandLine{"--headless --effects-volume=loud",
                                     "--effects-volume: expected a whole number from 0 to 100"},
                      BadCommandLine{"--headless --levels /nonexistent-folder/L.plist",
                                     "--levels: no level file at '/nonexistent-folder/L.plist'"},
                      BadCommandLine{"--headless --content /nonexistent-folder",
                                     "--content: no folder at '/nonexistent-folder'"},
                      BadCommandLine{
                          "--data /nonexistent-folder/d --script /nonexistent-folder/x.script",
                          "cannot read the script '/nonexistent-folder/x.script'"}));

} // namespace
