// What a script file can hold besides commands: runaway lines, a byte-order
// mark, arguments too long to echo whole, and paths that are no script.

#include "engine/harness/HeadlessRunner.h"
#include "engine/harness/Script.h"
#include "tests/engine/harness/GameBinary.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

using grove::Script;
using harnesstest::runOrchard;
using harnesstest::RunResult;
using harnesstest::TempDir;

// The three bytes of the UTF-8 byte-order mark, which the cases below put at the very start of a
// script and also on a later line.
const std::string kBom = "\xEF\xBB\xBF";
// Built from the constant, so the expected messages follow the cap if it is changed.
const std::string kCap = std::to_string(Script::kMaxLineBytes);

struct Outcome {
    int status;
    std::string out, err;
};

// Runs a script on a runner with no game; launching always succeeds.
Outcome runText(const std::string& script) {
    grove::HeadlessRunner runner;
    std::istringstream in(script);
    std::ostringstream out, err;
    // Status and both streams come back together, so a case can check that commands before a
    // refused line still ran.
    int status = Script::run(
        in, runner, [] { return true; }, out, err);
    return {status, out.str(), err.str()};
}

struct InputCase {
    const char* name;
    std::string script;
    int status;
    std::string err; // standard error exactly
    int dumps;       // dump lines on standard output
};

class ScriptInput : public ::testing::TestWithParam<InputCase> {};

TEST_P(ScriptInput, IsReadOrRefusedWithTheLine) {
    const InputCase& c = GetParam();
    Outcome run = runText(c.script);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.err, c.err);
    // Each successful dump writes one line, so counting newlines tells how many dump commands were
    // reached.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), c.dumps) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptInput,
    ::testing::Values(
        InputCase{"LineAtTheCap", "# " + std::string(Script::kMaxLineBytes - 2, 'x') + "\ndump\n",
                  0, "", 1},
        InputCase{"LineOverTheCap",
                  "dump\n# " + std::string(Script::kMaxLineBytes, 'x') + "\ndump\n", 2,
                  "line 2: line longer than " + kCap + " bytes\n", 1},
        InputCase{"NulBytesWithoutNewline", "dump\n" + std::string(3 * Script::kMaxLineBytes, '\0'),
                  2, "line 2: line longer than " + kCap + " bytes\n", 1},
        InputCase{"ByteOrderMark", kBom + "frames 2\r\ndump\r\n", 0, "", 1},
        InputCase{"ByteOrderMarkOnly", kBom, 0, "", 0},
        InputCase{"ByteOrderMarkLaterIsText", "dump\n" + kBom + "dump\n", 2,
                  "line 2: unknown command '" + kBom + "dump'\n", 1},
        InputCase{"LongWordShortened", "jump" + std::string(200, 'p') + "\n", 2,
                  "line 1: unknown command 'jump" + std::string(56, 'p') + "…'\n", 0},
        InputCase{"LongValueShortenedAtACharacter", "wait 1" + std::string(58, '0') + "é0\n", 2,
                  "line 1: wait: expected seconds (a number, 0 or more), got '1" +
                      std::string(58, '0') + "…'\n",
                  0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptInputBinary, AnEndlessLineStopsTheRunAtOnce) {
    TempDir dir;
    // /dev/zero gives neither a newline nor an end of file, so the run can end only if the reader
    // gives up at the cap.
    RunResult run = runOrchard(dir, "--headless --data data --script /dev/zero");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("line 1: line longer than " + kCap + " bytes"), std::string::npos)
        << run.err;
}

TEST(ScriptInputBinary, AFolderIsNoScriptAndLaunchesNothing) {
    TempDir dir;
    std::filesystem::create_directory(dir.path / "scripts");
    RunResult run = runOrchard(dir, "--headless --data data --script scripts");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--script: 'scripts' is a folder, not a script"), std::string::npos)
        << run.err;
    // The data folder would appear once the store is opened, so its absence shows the script path
    // was refused first.
    EXPECT_FALSE(std::filesystem::exists(dir.path / "data")) << "no store was opened";
}

TEST(ScriptInputBinary, ALongBadOptionIsShortened) {
    TempDir dir;
    // The trailing "x" added below is what makes the value no number, yet it lies far beyond the
    // 60 characters that are quoted.
    const std::string value(500, '7');
    RunResult run = runOrchard(dir, "--headless --seed " + value + "x");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("--seed: expected a whole number, got '" + value.substr(0, 60) + "…'"),
              std::string::npos)
        << run.err;
    EXPECT_LT(run.err.size(), 200u) << run.err;
}

} // namespace
