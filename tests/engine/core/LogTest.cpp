// The log's repeat summary and message helpers: a file that warns on every
// one of its lines prints a few warnings and a count, never all of them.

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace grove;

// The search goes on one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
int countOf(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(LogRepeats, AShapeIsPrintedAFewTimesThenCountedAndSummedUp) {
    std::vector<std::string> observed;
    // The observer sees warnings whether or not they are printed, so its count can be set against
    // what reached standard error.
    setWarningObserver([&](const std::string& w) { observed.push_back(w); });
    testing::internal::CaptureStderr();
    for (int line = 1; line <= 1000; ++line)
        logWarning("font test-repeat.fnt:" + std::to_string(line) +
                   ": \"x=" + std::to_string(line) + "\" is not an integer, skipped");
    // Same file but different wording, so it is printed even though the other shape has long
    // passed its limit.
    logWarning("font test-repeat.fnt:3: unknown line \"abc\", skipped");
    const std::string before = testing::internal::GetCapturedStderr();
    // Taken before the flush and the last warning, so it stands for the 1000 repeats and the one
    // odd line.
    const size_t observedBefore = observed.size();
    testing::internal::CaptureStderr();
    flushRepeatedWarnings();
    // Differs from the repeated lines just in its numbers, so it has their shape. It is printed
    // because the flush set the count back.
    logWarning("font test-repeat.fnt:1001: \"x=1\" is not an integer, skipped");
    const std::string after = testing::internal::GetCapturedStderr();
    // The observer refers to a local vector, so it has to be removed before the test returns.
    setWarningObserver({});

    EXPECT_EQ(observedBefore, 1001u) << "the observer still sees every warning";
    EXPECT_EQ(countOf(before, "is not an integer"), kRepeatedWarningPrints);
    EXPECT_EQ(countOf(before, "unknown line"), 1) << "another shape has its own count";
    EXPECT_EQ(countOf(before, "repeated"), 0) << "the count waits for the flush";
    // The summary gives the number held back, not the total, and quotes the last of them in full.
    EXPECT_NE(after.find("… repeated " + std::to_string(1000 - kRepeatedWarningPrints) +
                         " more times (the last: font test-repeat.fnt:1000: \"x=1000\""),
              std::string::npos)
        << after;
    // One summary for two shapes: the odd line was printed the only time it came, so nothing of it
    // was held back.
    EXPECT_EQ(countOf(after, "repeated"), 1);
    EXPECT_NE(after.find("test-repeat.fnt:1001"), std::string::npos)
        << "counting starts afresh after a flush";
    // Clears the count begun by the warning above, so it does not carry over into other tests.
    flushRepeatedWarnings();
}

TEST(LogRepeats, WarningsNotPrintedAreStillObserved) {
    int observed = 0;
    setWarningObserver([&](const std::string&) { ++observed; });
    setWarningsPrinted(false);
    testing::internal::CaptureStderr();
    for (int i = 0; i < 50; ++i)
        logWarning("quiet warning " + std::to_string(i));
    // With printing off, the flush must not print a summary either, although 50 warnings of one
    // shape have gone by.
    flushRepeatedWarnings();
    const std::string err = testing::internal::GetCapturedStderr();
    // Both settings belong to the whole process, so they are put back before the checks.
    setWarningsPrinted(true);
    setWarningObserver({});
    EXPECT_EQ(observed, 50);
    EXPECT_EQ(err, "");
}

struct ShapeCase {
    const char* message;
    const char* shape;
};

class WarningShape : public ::testing::TestWithParam<ShapeCase> {};

// The shape decides which warnings count as repeats. A run of digits becomes one #, so 120 gives #
// and not ###, even inside a name such as b2. Quoted text, in single or double quotes, becomes an
// empty pair of double quotes, and digits inside it go with it. A quote that is never closed is
// kept as it is.
TEST_P(WarningShape, SetsNumbersAndQuotedTextAside) {
    EXPECT_EQ(warningShape(GetParam().message), GetParam().shape);
}

INSTANTIATE_TEST_SUITE_P(
    Table, WarningShape,
    ::testing::Values(ShapeCase{"font a.fnt:12: \"x=y\" is not an integer",
                                "font a.fnt:#: \"\" is not an integer"},
                      ShapeCase{"bone 3 frame 120: bad 'scale'", "bone # frame #: bad \"\""},
                      ShapeCase{"sheet b2.plist: frame \"Fruit1.png\" skipped",
                                "sheet b#.plist: frame \"\" skipped"},
                      ShapeCase{"an unclosed \"quote stays", "an unclosed \"quote stays"},
                      ShapeCase{"", ""}));

struct ShortenCase {
    std::string text;
    std::string shown;
};

class Shortened : public ::testing::TestWithParam<ShortenCase> {};

// The limit is in bytes and the ellipsis comes on top of it: 60 bytes pass unchanged, while 61 are
// cut to 60 and marked.
TEST_P(Shortened, KeepsSixtyBytesAtACharacterBoundary) {
    EXPECT_EQ(shortenedForMessage(GetParam().text), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Shortened,
    ::testing::Values(ShortenCase{"short", "short"},
                      ShortenCase{std::string(60, 'a'), std::string(60, 'a')},
                      ShortenCase{std::string(61, 'a'), std::string(60, 'a') + "…"},
                      // 1 + 30 two-byte characters: byte 60 is inside the last one.
                      ShortenCase{[] {
                                      // One byte and thirty times two make 61. A cut at 60 would
                                      // leave half of the last character, so it moves back to 59
                                      // bytes, which is the "a" and 29 whole characters.
                                      std::string s = "a";
                                      for (int i = 0; i < 30; ++i)
                                          s += "é";
                                      return s;
                                  }(),
                                  [] {
                                      std::string s = "a";
                                      for (int i = 0; i < 29; ++i)
                                          s += "é";
                                      return s + "…";
                                  }()}));

} // namespace
