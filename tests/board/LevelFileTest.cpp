#include "board/LevelFile.h"
#include "engine/core/Log.h"
#include "engine/platform/PlistCache.h"
#include "tests/support/TempFolder.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

// One input text and the exact list it must give when the output list starts empty.
struct ListCase {
    const char* text;
    std::vector<int> expected;
};

TEST(LevelFileIntegerLists, ConvertLikeAtoiPieceByPiece) {
    const ListCase cases[] = {
        {"3,,5,", {3, 0, 5}},          // empty piece is 0, trailing comma adds nothing
        {"", {}},                      // empty text, empty list
        {",", {0}},                    // one empty piece before the comma
        {"3,12,0,-1", {3, 12, 0, -1}}, // plain list
        {" 7x,+4,\t-2", {7, 4, -2}},   // blanks and sign skipped, stops at other text
        {"abc,-,12", {0, 0, 12}},      // no digits reads 0
        {"1,2,", {1, 2}},              // remainder after the last comma only when not empty
        {"99999999999,-99999999999", {INT_MAX, INT_MIN}}, // clamped, not overflowed
    };
    for (const auto& c : cases) {
        std::vector<int> list;
        parseIntList(c.text, list);
        EXPECT_EQ(list, c.expected) << "text \"" << c.text << "\"";
    }
}

TEST(LevelFileIntegerLists, AppendWithoutClearingButPiecesAreCleared) {
    std::vector<int> list{9};
    parseIntList("1,2", list);
    EXPECT_EQ(list, (std::vector<int>{9, 1, 2}));

    std::vector<std::string> pieces{"old"};
    splitText("a;;b;", pieces, ';');
    EXPECT_EQ(pieces, (std::vector<std::string>{"a", "", "b"}));
}

// A level file with the given board dictionaries, one level each.
grove::PlistValue levelFile(const std::vector<std::map<std::string, std::string>>& boards) {
    // The nesting is root dictionary, "LevelDataList" array, one array per level, then the board
    // dictionary inside it. The position in boards is therefore the zero-based index passed to
    // readLevel.
    auto list = grove::PlistValue::array();
    for (const auto& board : boards) {
        auto dict = grove::PlistValue::dict();
        for (const auto& [key, value] : board)
            dict.set(key, grove::PlistValue::string(value));
        // A level is itself an array of boards, so even a single dictionary needs this wrapper.
        auto entry = grove::PlistValue::array();
        entry.push(std::move(dict));
        list.push(std::move(entry));
    }
    auto root = grove::PlistValue::dict();
    root.set("LevelDataList", std::move(list));
    return root;
}

// The smallest board these tests read successfully. LineData holds five numbers per cell, the
// first being the cell index, so this lays only cell 0.
const std::map<std::string, std::string> kRequired = {{"Moves", "25"},
                                                      {"LineData", "0,39,652,1,0"},
                                                      {"Scores", "100,200,300"},
                                                      {"NumOfTarget", "500"}};

// Works on a copy, so kRequired stays unchanged for other tests. A key in extra replaces the
// required value or is added; it can't remove one, which is why the missing-key case erases by
// hand.
std::map<std::string, std::string> with(std::map<std::string, std::string> extra) {
    auto board = kRequired;
    for (auto& [key, value] : extra)
        board[key] = value;
    return board;
}

TEST(LevelFileRead, KeysDefaultsAndTips) {
    auto tips2Only = with({{"Tips2", "27,28,29"}});
    auto full = with({{"Tips", "1"},
                      {"Tips3", ""},
                      {"Bomb", "7"},
                      {"FruitLock", "3"},
                      {"NumOfEnergy", "4,18"},
                      {"Target", "anything"},
                      {"LineData", "0,39,652,1,0,1,97,652,2,0,2,155,652,3,0,3,213,652,4,0,"
                                   "4,271,652,5,0,5,329,652,6,0,6,387,652,1,0"}});
    const auto root = levelFile({tips2Only, full});

    const auto a = LevelFile::readLevel(root, 0, "levels.plist");
    ASSERT_TRUE(a.ok) << a.error;
    EXPECT_EQ(a.level.tipsTotal, 1); // Tips2 alone counts one tip, list 1 stays empty
    EXPECT_TRUE(a.level.tipList.empty());
    EXPECT_EQ(a.level.tipList2, (std::vector<int>{27, 28, 29}));
    EXPECT_EQ(a.level.moves, 25);
    // Without a "Bomb" key the odds are -1, which keeps an absent key apart from one that reads as
    // 0.
    EXPECT_EQ(a.level.bombOdds, -1);
    EXPECT_EQ(a.level.coverOdds, 0);
    EXPECT_FALSE(a.level.hasEnergyList);
    // A single number in "NumOfTarget" still becomes a list, here with one entry.
    EXPECT_EQ(a.level.targetList, (std::vector<int>{500}));
    EXPECT_EQ(a.level.scoreList, (std::vector<int>{100, 200, 300}));

    const auto b = LevelFile::readLevel(root, 1, "levels.plist");
    ASSERT_TRUE(b.ok) << b.error;
    EXPECT_EQ(b.level.tipsTotal, 2); // an empty Tips3 still counts
    EXPECT_EQ(b.level.tipList, (std::vector<int>{1}));
    EXPECT_EQ(b.level.bombOdds, 7);
    EXPECT_EQ(b.level.coverOdds, 3);
    EXPECT_TRUE(b.level.hasEnergyList);
    EXPECT_EQ(b.level.energyList, (std::vector<int>{4, 18}));
    // Seven tuples of five numbers give 35 entries and so 7 cells.
    EXPECT_EQ(b.level.lineData.size(), 35u);
    EXPECT_EQ(b.level.cellCount(), 7);
    EXPECT_TRUE(b.level.levelBoards.isArray());
}

// Moves is an integer element here, unlike the strings levelFile writes. Both dictionaries sit in
// the same level's array, so the 99 belongs to a second board of level 0, not to another level.
TEST(LevelFileRead, NumbersWrittenAsIntegersReadAsText) {
    const char* xml = R"(<plist version="1.0"><dict><key>LevelDataList</key><array><array>
        <dict><key>Moves</key><integer>30</integer><key>LineData</key><string>0,39,652,2,1</string>
        <key>Scores</key><string>1,2,3</string><key>NumOfTarget</key><string>2,10</string>
        <key>Bomb</key><string>x</string></dict>
        <dict><key>Moves</key><string>99</string></dict></array></array></dict></plist>)";
    const auto load = grove::parsePlist(xml, "inline.plist");
    ASSERT_TRUE(load.ok) << load.error;
    const auto read = LevelFile::readLevel(load.root, 0, "inline.plist");
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.level.moves, 30);   // first board only
    EXPECT_EQ(read.level.bombOdds, 0); // present but not a number
}

// The index is zero-based while messages count from one, so index 1 is expected as "level 2" and
// -1 as "level 0". Every entry in mentions must occur somewhere in the error.
struct ErrorCase {
    const char* name;
    grove::PlistValue root;
    int index;
    std::vector<std::string> mentions;
};

TEST(LevelFileRead, BrokenFilesGiveClearErrorsNotCrashes) {
    auto noMoves = kRequired;
    noMoves.erase("Moves");
    noMoves.erase("NumOfTarget");
    auto notBoards = grove::PlistValue::dict();
    auto list = grove::PlistValue::array();
    list.push(grove::PlistValue::string("level"));
    notBoards.set("LevelDataList", list);
    const ErrorCase cases[] = {
        {"missing keys",
         levelFile({kRequired, noMoves}),
         1,
         {"levels.plist", "level 2", "\"Moves\"", "\"NumOfTarget\""}},
        {"index beyond the list", levelFile({kRequired}), 1, {"level 2", "holds 1 levels"}},
        // Boards the set-up cannot lay: refused in the level tool's words.
        {"a cell laid twice",
         levelFile({with({{"LineData", "0,39,652,1,0,0,39,652,2,0"}})}),
         0,
         {"levels.plist: level 1: \"LineData\" tuple 2 (cell 0): the cell is laid twice"}},
        {"a cell off the board",
         levelFile({with({{"LineData", "0,39,652,1,0,72,39,600,1,0"}})}),
         0,
         {"tuple 2 (cell 72): cell outside 0-71"}},
        {"a LineData too long for any board",
         levelFile({with({{"LineData", std::string(70000, '1')}})}),
         0,
         {"\"LineData\" is 70000 bytes long"}},
        {"no cell", levelFile({with({{"LineData", ""}})}), 0, {"lays no cell"}},
        {"negative index", levelFile({kRequired}), -1, {"level 0", "no such level"}},
        {"no LevelDataList", grove::PlistValue::dict(), 0, {"level 1", "\"LevelDataList\""}},
        {"not an array of boards", notBoards, 0, {"level 1", "no board dictionary"}},
    };
    for (const auto& c : cases) {
        const auto read = LevelFile::readLevel(c.root, c.index, "levels.plist");
        EXPECT_FALSE(read.ok) << c.name;
        for (const auto& word : c.mentions)
            EXPECT_NE(read.error.find(word), std::string::npos) << c.name << ": " << read.error;
    }
}

// Uses the overload that takes a path; index 4 must be reported as level 5.
TEST(LevelFileRead, UnreadableFileNamesThePath) {
    const std::string path = std::string(ORCHARD_TEST_FIXTURES) + "/levels/no-such-file.plist";
    const auto read = LevelFile::readLevel(path, 4);
    EXPECT_FALSE(read.ok);
    EXPECT_NE(read.error.find(path), std::string::npos) << read.error;
    EXPECT_NE(read.error.find("level 5"), std::string::npos) << read.error;
}

// Every level start reads the level file; it is parsed once, and again only
// when it changes on disk (a designer editing a --levels file mid-run).
TEST(LevelFileRead, StartsShareOneParseUntilTheFileChanges) {
    testsupport::TempFolder dir;
    const std::string path = dir.file("levels.plist");
    std::string error;
    ASSERT_TRUE(grove::savePlistFile(path, levelFile({kRequired, with({{"Moves", "9"}})}), &error))
        << error;
    // Other tests in the same process may already have parsed files, so only the difference from
    // this starting count is meaningful.
    const unsigned long before = grove::PlistCache::parses();
    EXPECT_EQ(LevelFile::readLevel(path, 0).level.moves, 25);
    EXPECT_EQ(LevelFile::readLevel(path, 1).level.moves, 9);
    EXPECT_EQ(LevelFile::readLevel(path, 0).level.moves, 25);
    EXPECT_EQ(grove::PlistCache::parses(), before + 1);

    // The new file holds one level, so index 1, which was valid before, must now fail. Both reads
    // together may cost just one more parse.
    ASSERT_TRUE(grove::savePlistFile(path, levelFile({with({{"Moves", "4"}})}), &error)) << error;
    EXPECT_EQ(LevelFile::readLevel(path, 0).level.moves, 4);
    EXPECT_FALSE(LevelFile::readLevel(path, 1).ok);
    EXPECT_EQ(grove::PlistCache::parses(), before + 2);

    // Deleting the file must surface as a read error, not be hidden by the copy parsed earlier.
    std::filesystem::remove(path);
    const auto gone = LevelFile::readLevel(path, 0);
    EXPECT_FALSE(gone.ok);
    EXPECT_NE(gone.error.find("cannot read"), std::string::npos) << gone.error;
}

} // namespace

namespace {

// Values that are not plain whole numbers: the level loads as it always has,
// with one warning naming the file, the level and the key.
struct OddValue {
    const char* key;
    const char* text;
    const char* says; // what the warning holds besides file, level and key
};

TEST(LevelFileRead, NumbersThatDoNotParseWarnNamingFileLevelAndKey) {
    const OddValue cases[] = {
        {"Moves", "NaN", "'NaN' is not a whole number; read as 0"},
        {"Moves", "", "'' is not a whole number; read as 0"},
        {"Moves", "1e308", "'1e308' is not a whole number; read as 1"},
        {"Bomb", "inf", "'inf' is not a whole number; read as 0"},
        {"FruitLock", "12abc", "'12abc' is not a whole number; read as 12"},
        {"Scores", "100,2e9,300", "'2e9' is not a whole number; read as 2"},
        {"NumOfEnergy", "1,abc", "'abc' is not a whole number; read as 0"},
    };
    for (const OddValue& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.text);
        std::vector<std::string> warnings;
        grove::setWarningObserver([&](const std::string& w) { warnings.push_back(w); });
        const auto read = LevelFile::readLevel(levelFile({kRequired, with({{c.key, c.text}})}), 1,
                                               "levels.plist");
        grove::setWarningObserver({});
        EXPECT_TRUE(read.ok) << read.error;
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0].rfind("levels.plist: level 2: \"" + std::string(c.key) + "\"", 0), 0u)
            << warnings[0];
        EXPECT_NE(warnings[0].find(c.says), std::string::npos) << warnings[0];
    }
    // Plain numbers, signs, spaces and the lists' empty pieces say nothing.
    std::vector<std::string> warnings;
    grove::setWarningObserver([&](const std::string& w) { warnings.push_back(w); });
    const auto read = LevelFile::readLevel(
        levelFile({with({{"Moves", " +25"}, {"Tips", "3,,5,"}, {"Bomb", "-0"}})}), 0, "l.plist");
    grove::setWarningObserver({});
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.level.moves, 25);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST(LevelFileRead, AnEnergyListNamingNoFruitIsLeftToTheBoardsChoice) {
    for (const char* text : {"NaN", "-0", "", "0,20"}) {
        SCOPED_TRACE(text);
        std::vector<std::string> warnings;
        grove::setWarningObserver([&](const std::string& w) { warnings.push_back(w); });
        const auto read =
            LevelFile::readLevel(levelFile({with({{"NumOfEnergy", text}})}), 0, "levels.plist");
        grove::setWarningObserver({});
        ASSERT_TRUE(read.ok);
        EXPECT_FALSE(read.level.hasEnergyList) << "the board draws a kind it can show";
        EXPECT_TRUE(read.level.energyList.empty());
        ASSERT_FALSE(warnings.empty());
        EXPECT_NE(warnings.back().find("levels.plist: level 1: \"NumOfEnergy\""), std::string::npos)
            << warnings.back();
    }
}

TEST(LevelFileRead, APartTupleIsDroppedAndTheWholeOnesLaidWithOneWarning) {
    // 37 numbers: seven cells and two left over.
    std::string line;
    for (int cell = 0; cell < 7; ++cell)
        line += std::to_string(cell) + ",39,652,1,0,";
    line += "7,97";
    std::vector<std::string> warnings;
    grove::setWarningObserver([&](const std::string& w) { warnings.push_back(w); });
    const auto read =
        LevelFile::readLevel(levelFile({with({{"LineData", line}})}), 0, "levels.plist");
    grove::setWarningObserver({});
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.level.cellCount(), 7);
    EXPECT_EQ(read.level.lineData.size(), 35u);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("levels.plist: level 1: \"LineData\" has 37 numbers"),
              std::string::npos)
        << warnings[0];
}

} // namespace
