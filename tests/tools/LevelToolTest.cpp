#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

#include "board/LevelFile.h"
#include "engine/platform/Plist.h"
#include "tests/support/TempFolder.h"
#include "tools/levels/LevelChecker.h"
#include "tools/levels/LevelDesign.h"
#include "tools/levels/LevelShow.h"

#include <filesystem>

namespace {

const std::string kBroken = std::string(ORCHARD_TEST_FIXTURES) + "/levels/broken.plist";
const std::string kShippedLevels =
    std::string(ORCHARD_SOURCE_DIR) + "/content/LevelOfGuanKaList.plist";
const std::string kShippedMap = std::string(ORCHARD_SOURCE_DIR) + "/content/Mode1_Level.plist";
const std::string kDesign = std::string(ORCHARD_SOURCE_DIR) + "/content/levels.design";
// The program is started from the build folder, so it has to be built before the tests that run
// it.
const std::string kTool = std::string(ORCHARD_BUILD_DIR) + "/tools/levels/orchard-levels";

// Binary mode keeps the bytes as they are for an exact comparison. A file that cannot be opened
// gives an empty string and no failure here.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The check is an EXPECT because ASSERT macros need a function returning void. After a failed load
// the caller still goes on with whatever root came back.
grove::PlistValue load(const std::string& path) {
    auto result = grove::loadPlistFile(path);
    EXPECT_TRUE(result.ok) << result.error;
    return result.root;
}

// Runs the tool; returns its exit status and fills out with what it printed.
int runTool(const std::string& arguments, std::string& out) {
    // Standard error is folded into standard output, so callers can look for messages without
    // knowing which stream carried them.
    FILE* pipe = popen((kTool + " " + arguments + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return -1;
    std::array<char, 512> buffer{};
    out.clear();
    // A line longer than 511 characters arrives in pieces, which the appending joins again. The
    // output is read to its end before pclose, so the tool can finish writing.
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        out += buffer.data();
    const int status = pclose(pipe);
    // The status is that of the shell popen starts. A program that cannot be found gives 127
    // there, so it is not mistaken for the 1 that means problems were found; -1 stands for no
    // normal exit at all.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(LevelCheck, ReportsEveryPlantedProblemWithItsLevel) {
    struct Planted {
        int level;
        const char* says;
    };
    // Each entry is a level number and a part of the message expected for it. Order does not
    // matter, and further messages about levels 2 to 12 do not fail the test.
    const Planted planted[] = {
        {2, "missing required key \"Moves\""},
        {2, "missing required key \"Scores\""},
        {3, "not whole (cell, x, y, kind, layer) tuples"},
        {3, "off the grid, expected (97, 652)"},
        {3, "laid twice"},
        {3, "cell outside 0-71"},
        {4, "unknown kind code 13"},
        {4, "unknown kind code -11"},
        {4, "unknown layer code 4"},
        {5, "fruits of that kind never appear"},
        {5, "the board deals no fruit of that kind"},
        {5, "above the 0 the board lays"},
        {5, "has count 0"},
        {5, "repeats an earlier target"},
        {5, "at most three counters"},
        {6, "neither a score goal"},
        {6, "not three rising positive scores"},
        {7, "has no portal below it"},
        {7, "no portal on cells 21-71"},
        {8, "\"Tips\" is not a chain"},
        {8, "\"Tips3\" is given without \"Tips2\""},
        {8, "names cell 60"},
        {9, "\"Moves\" number 1 is \"2x\""},
        {9, "energy kind 6 is not dealt"},
        {10, "no board dictionary"},
        {11, "only 0 can be collected"},
        {11, "at most three counters"},
        {12, "needs more than 300 points a move"},
    };
    const auto problems = LevelChecker::checkLevels(load(kBroken));
    for (const auto& p : planted) {
        // Level and text must match in the same problem: "at most three counters" is planted in
        // levels 5 and 11, and one report must not satisfy both.
        const bool found = std::any_of(problems.begin(), problems.end(), [&](const auto& q) {
            return q.level == p.level && q.message.find(p.says) != std::string::npos;
        });
        EXPECT_TRUE(found) << "level " << p.level << ": \"" << p.says << "\" not reported";
    }
    // Level 1 has no entry in the table: it is the control, and any message with its number is a
    // false alarm.
    for (const auto& q : problems)
        EXPECT_NE(q.level, 1) << "false alarm: " << q.message;
}

TEST(LevelCheck, ToolPrintsLevelNumbersAndFailsOnProblems) {
    std::string out;
    EXPECT_EQ(runTool("check " + kBroken, out), 1);
    EXPECT_NE(out.find("broken.plist: level 3: "), std::string::npos) << out;
    EXPECT_NE(out.find("broken.plist: level 11: "), std::string::npos) << out;

    // The same command takes both the level list and the map, each with the number of levels it
    // should hold.
    EXPECT_EQ(runTool("check " + kShippedLevels + " --expect 400", out), 0) << out;
    EXPECT_EQ(runTool("check " + kShippedMap + " --expect 400", out), 0) << out;
    EXPECT_EQ(runTool("check " + kBroken + ".missing", out), 1) << out;
}

// The game refuses these levels with the very problem the tool names first.
TEST(LevelCheck, GameRefusesWithTheToolsMessage) {
    const std::string path = std::string(ORCHARD_TEST_FIXTURES) + "/levels/refused.plist";
    const auto root = load(path);
    const auto problems = LevelChecker::checkLevels(root);
    const char* expected[] = {"level 1: \"LineData\" tuple 2 (cell 0): the cell is laid twice",
                              "level 2: \"LineData\" tuple 3 (cell 72): cell outside 0-71",
                              "level 3: \"LineData\" has 7 numbers, not whole"};
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(expected[index]);
        const auto first = std::find_if(problems.begin(), problems.end(),
                                        [&](const auto& p) { return p.level == index + 1; });
        ASSERT_NE(first, problems.end());
        const std::string toolSays = LevelChecker::format(*first);
        EXPECT_EQ(toolSays.rfind(expected[index], 0), 0u) << toolSays;
        const auto read = LevelFile::readLevel(path, index);
        // A part tuple the tool names; the game lays the whole ones (and warns).
        if (index == 2) {
            EXPECT_TRUE(read.ok) << read.error;
            continue;
        }
        EXPECT_FALSE(read.ok);
        EXPECT_EQ(read.error.rfind(path + ": " + toolSays, 0), 0u) << read.error;
    }
}

TEST(LevelCheck, ShippedFilesPass) {
    const auto levels = load(kShippedLevels);
    for (const auto& p : LevelChecker::checkLevels(levels, 400))
        ADD_FAILURE() << LevelChecker::format(p);
    for (const auto& p : LevelChecker::checkMap(load(kShippedMap), 400))
        ADD_FAILURE() << LevelChecker::format(p);
}

TEST(LevelCheck, MapPositionsOffScreenOrOverlapping) {
    auto root = grove::PlistValue::dict();
    auto pages = grove::PlistValue::array();
    // The numbers are x,y pairs. This page holds five buttons, numbered as levels 1 to 5, and its
    // trailing comma adds none. The next page gives one button and a lone x, which is not counted,
    // hence 6 buttons against the 20 expected.
    pages.push(grove::PlistValue::string("100,200,110,210,10,400,300,700,250,300,"));
    pages.push(grove::PlistValue::string("100,200,300"));
    root.set("PositionList", pages);
    const auto problems = LevelChecker::checkMap(root, 20);
    std::string all;
    for (const auto& p : problems)
        all += LevelChecker::format(p) + "\n";
    EXPECT_NE(all.find("level 2: page 1: button overlaps the button of level 1"), std::string::npos)
        << all;
    EXPECT_NE(all.find("level 3: page 1: button at (10, 400) is off the touch area"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("level 4: page 1: button at (300, 700)"), std::string::npos) << all;
    EXPECT_NE(all.find("page 2: ends with an x that has no y"), std::string::npos) << all;
    EXPECT_NE(all.find("the pages place 6 buttons, 20 expected"), std::string::npos) << all;
}

// The committed files hold what the committed design produces, so a design
// edit without regenerating (or a hand edit of a generated file) is caught.
TEST(LevelDesignBuild, CommittedFilesMatchTheDesign) {
    LevelDesign design;
    ASSERT_TRUE(design.parse(readText(kDesign), "levels.design"));
    const auto levels = design.buildLevels();
    // Read after buildLevels, because building can add errors to a design that parsed well.
    for (const auto& e : design.errors())
        ADD_FAILURE() << e;
    EXPECT_EQ(design.levelCount(), 400);
    // Parsed values are compared, not file text, so the layout of the plist does not matter; the
    // tutorials below are compared byte for byte.
    EXPECT_TRUE(levels == load(kShippedLevels)) << "regenerate content/ from levels.design";
    EXPECT_TRUE(design.buildMap() == load(kShippedMap)) << "regenerate content/ from levels.design";
    EXPECT_EQ(design.tutorials(),
              readText(std::string(ORCHARD_SOURCE_DIR) + "/content/tutorials.txt"));
}

TEST(LevelDesignBuild, TutorialLevelsCarryTips) {
    // The array is copied out, because the loaded root is a temporary that is gone after this
    // statement.
    const auto levels = load(kShippedLevels).find("LevelDataList")->asArray();
    for (const int level : {1, 2, 4, 7, 10, 13, 18, 24, 30, 38, 45, 60, 73, 90, 101}) {
        // Level 1 is at index 0, and the board dictionary is the first element of its level's
        // array.
        const auto& board = levels[static_cast<std::size_t>(level - 1)].asArray().front();
        EXPECT_NE(board.find("Tips"), nullptr) << "level " << level;
    }
}

TEST(LevelDesignBuild, DesignErrorsNameTheLine) {
    struct Bad {
        const char* text;
        const char* says;
    };
    // A fault on one line is reported with that line, counted from 1: "frobnicate" stands on the
    // third, so x.design:3. Gaps and overlaps between bands show only over the whole design, so
    // those messages name a level and no line.
    const Bad cases[] = {
        {"levels 1-2\n  moves 20\n  frobnicate 3\n", "x.design:3: unknown setting \"frobnicate\""},
        {"shape s\n  . . . .\nend\n", "x.design:2: a row has 8 tokens"},
        {"shape s\n  . . . . . . . Q\nend\n", "x.design:2: unknown cell token \"Q\""},
        {"levels 1-2\n  shape nowhere\n", "x.design:2: unknown shape \"nowhere\""},
        {"levels 1-2\nlevels 4-5\n", "x.design: level 3 is in no band"},
        {"levels 1-3\nlevels 2-2\n", "x.design: level 2 is in more than one band"},
        {"levels 1-1\n  tip 1 2 3\n", "x.design:2: a tip needs \": WORDS\""},
        {"levels 1-1\n  moves ten\n", "x.design:2: \"ten\" is not a number"},
    };
    for (const auto& c : cases) {
        LevelDesign design;
        EXPECT_FALSE(design.parse(c.text, "x.design")) << c.text;
        std::string all;
        for (const auto& e : design.errors())
            all += e + "\n";
        EXPECT_NE(all.find(c.says), std::string::npos) << all;
    }
}

TEST(LevelDesignBuild, PlacementThatCannotFitIsAnError) {
    // Of the shape's sixteen cells thirteen are "-", two hold 1 and 2, and one is ".". The design
    // parses, and only building it finds that a single stone of the five can be placed.
    const char* text = "shape tiny\n  1 2 - - - - - -\n  . - - - - - - -\nend\n"
                       "levels 1-1\n  shape tiny\n  kinds 1 2\n  moves 10\n  stars 30 50 70\n"
                       "  target stone\n  stone 5\n";
    LevelDesign design;
    ASSERT_TRUE(design.parse(text, "x.design"));
    design.buildLevels();
    std::string all;
    for (const auto& e : design.errors())
        all += e + "\n";
    EXPECT_NE(all.find("level 1: could place only 1 of 5 stone"), std::string::npos) << all;
}

// Slack moves the moves of single levels and nothing else: the star scores
// and a score goal stay those of the band's moves.
TEST(LevelDesignBuild, SlackChangesMovesButNotGoals) {
    // The slack line starts at level 2, so +4 goes to level 2 (10 + 4 = 14) and -3 to level 3 (10
    // - 3 = 7). The scores stay 30, 50 and 70 times the band's 10 moves, and the score goal stays
    // 300.
    const char* text = "levels 1-3\n  shape s\n  kinds 1 2 3\n  moves 10\n  stars 30 50 70\n"
                       "  target score\nslack 2 +4 -3\n";
    const std::string shape = "shape s\n  . . . . . . . .\n  . . . . . . . .\nend\n";
    LevelDesign design;
    ASSERT_TRUE(design.parse(shape + text, "x.design"));
    const auto levels = design.buildLevels();
    // The message is evaluated only on failure, so front() is not called on an empty list.
    ASSERT_TRUE(design.errors().empty()) << design.errors().front();
    const auto& list = levels.find("LevelDataList")->asArray();
    struct Expect {
        int level;
        const char* moves;
    };
    for (const auto& e : {Expect{1, "10"}, Expect{2, "14"}, Expect{3, "7"}}) {
        const auto& board = list[static_cast<std::size_t>(e.level - 1)].asArray().front();
        EXPECT_EQ(board.find("Moves")->asString(), e.moves) << "level " << e.level;
        EXPECT_EQ(board.find("Scores")->asString(), "300,500,700") << "level " << e.level;
        EXPECT_EQ(board.find("NumOfTarget")->asString(), "300") << "level " << e.level;
    }
}

TEST(LevelDesignBuild, SlackErrorsNameTheLineOrLevel) {
    const std::string band = "shape s\n  . . . . . . . .\nend\n"
                             "levels 1-2\n  shape s\n  kinds 1 2\n  moves 10\n"
                             "  stars 30 50 70\n  target score\n";
    struct Bad {
        const char* slack;
        const char* says;
        // False when parsing already finds the fault. Slack that leaves no moves (10 - 10 = 0)
        // comes out only in buildLevels, so that case parses and its message names a level instead
        // of a line.
        bool parses;
    };
    const Bad cases[] = {
        {"slack 1\n", "x.design:10: \"slack FIRST D ...\"", false},
        {"slack 1 two\n", "x.design:10: slack \"two\" is not a whole number", false},
        {"slack 1 1\nslack 1 2\n", "x.design:11: level 1 has a slack already", false},
        {"slack 2 1 1\n", "x.design:10: slack for level 3, which is in no band", false},
        {"slack 2 -10\n", "x.design: level 2: slack leaves 0 moves", true},
    };
    for (const auto& c : cases) {
        LevelDesign design;
        EXPECT_EQ(design.parse(band + c.slack, "x.design"), c.parses) << c.slack;
        if (c.parses) design.buildLevels();
        std::string all;
        for (const auto& e : design.errors())
            all += e + "\n";
        EXPECT_NE(all.find(c.says), std::string::npos) << all;
    }
}

TEST(LevelShowText, GridUsesDesignTokens) {
    std::string out;
    ASSERT_TRUE(LevelShow::render(load(kBroken), 11, "broken.plist", out)) << out;
    EXPECT_NE(out.find("targets 16,2,1,5,2,5,20,1"), std::string::npos) << out;
    EXPECT_NE(out.find(" 0    1g   2    1    2"), std::string::npos) << out;
    // The fixture has no level 13. On failure render returns false and puts the reason in out,
    // where the grid would otherwise be.
    EXPECT_FALSE(LevelShow::render(load(kBroken), 13, "broken.plist", out));
    EXPECT_NE(out.find("level 13: no such level"), std::string::npos) << out;
}

// Every localised picture of every language of the table, tutorial tips
// included; a missing one is named and fails the check.
TEST(LevelToolPictures, NamesEveryMissingLocalisedPicture) {
    const std::string content = std::string(ORCHARD_BUILD_DIR) + "/content";
    std::string out;
    EXPECT_EQ(runTool("localised-pictures " + content, out), 0) << out;

    testsupport::TempFolder folder;
    for (const auto& entry : std::filesystem::directory_iterator(content)) {
        const std::string name = entry.path().filename().string();
        // Copies only the files whose names begin with "L", leaving out two pictures that the
        // second run must then name.
        if (name.rfind("L", 0) == 0 && name != "L4_OG_Win_Google2.png" &&
            name != "L6_Tutorial_Black_101_1.png")
            std::filesystem::copy_file(entry.path(), folder.path / name);
    }
    EXPECT_EQ(runTool("localised-pictures " + folder.path.string(), out), 1) << out;
    EXPECT_NE(out.find("missing localised picture L4_OG_Win_Google2.png"), std::string::npos)
        << out;
    EXPECT_NE(out.find("missing localised picture L6_Tutorial_Black_101_1.png"), std::string::npos)
        << out;
    // runTool empties out before each run, so this counts the second run alone: one line for each
    // picture left out and nothing else.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << out;
}

} // namespace

namespace {

std::vector<std::string> nearRepeats(const grove::PlistValue& levels) {
    std::vector<std::string> found;
    for (const auto& p : LevelChecker::checkLevels(levels))
        if (p.message.find("near-repeat") != std::string::npos)
            found.push_back(LevelChecker::format(p));
    return found;
}

} // namespace

// Boards two cells or fewer apart (holes, blocks and floors; fruit kinds
// aside) with the same target kinds are named with both levels and the cell
// count; three cells apart, or other targets, are a board of its own.
TEST(LevelCheck, NearRepeatBoardsAreNamedWithTheirCellCount) {
    const char* text = "levels 1-5\n  kinds 1 2 3\n  moves 10\n  stars 30 50 70\n  target score\n"
                       "level 1\n  grid\n    . . . . . . . .\n    . . . . . . . .\n  end\n"
                       "level 2\n  moves 14\n  grid\n    - . . . . . . -\n    . . . . . . . .\n"
                       "  end\n"
                       "level 3\n  grid\n    - . . . . . . -\n    .i . . . . . . .\n  end\n"
                       "level 4\n  target fruit 5 kind 1\n  grid\n    . . . . . . . .\n"
                       "    . . . . . . . .\n  end\n"
                       "level 5\n  grid\n    s . . . . . . s\n    . . . . . . . s\n  end\n";
    LevelDesign design;
    ASSERT_TRUE(design.parse(text, "x.design"));
    const auto levels = design.buildLevels();
    ASSERT_TRUE(design.errors().empty()) << design.errors().front();
    const std::vector<std::string> expected = {
        "level 2: near-repeat of level 1: the same targets (score) on a board 2 cells apart",
        "level 3: near-repeat of level 2: the same targets (score) on a board 1 cell apart"};
    EXPECT_EQ(nearRepeats(levels), expected);
}

// Holes are cut in mirrored pairs, never in the first or last row, and give
// the levels of one shape boards of their own.
TEST(LevelDesignBuild, HolesAreMirroredAndKeepTheOuterRows) {
    const char* text = "shape s\n  . . . . . . . .\n  . . . . . . . .\n  . . . . . . . .\n"
                       "  . . . . . . . .\nend\n"
                       "levels 1-6\n  shape s\n  kinds 1 2 3\n  moves 10\n  stars 30 50 70\n"
                       "  target score\n  holes 4\n";
    LevelDesign design;
    ASSERT_TRUE(design.parse(text, "x.design"));
    const auto levels = design.buildLevels();
    ASSERT_TRUE(design.errors().empty()) << design.errors().front();
    std::set<std::string> patterns;
    for (int i = 0; i < 6; ++i) {
        const auto read = LevelFile::readLevel(levels, i, "x");
        ASSERT_TRUE(read.ok) << read.error;
        std::array<bool, 72> there{};
        for (std::size_t t = 0; t + 5 <= read.level.lineData.size(); t += 5)
            there[static_cast<std::size_t>(read.level.lineData[t])] = true;
        int holes = 0;
        for (int c = 0; c < 32; ++c) {
            holes += !there[static_cast<std::size_t>(c)];
            EXPECT_EQ(there[static_cast<std::size_t>(c)],
                      there[static_cast<std::size_t>(c / 8 * 8 + 7 - c % 8)])
                << "level " << i + 1 << " cell " << c;
            if (c < 8 || c >= 24) {
                EXPECT_TRUE(there[static_cast<std::size_t>(c)]) << c;
            }
        }
        EXPECT_EQ(holes, 4) << "level " << i + 1;
        patterns.insert(std::string(there.begin(), there.end()));
    }
    EXPECT_GT(patterns.size(), 2u);
}
