#pragma once
// LevelFile: reading the level definition file "LevelOfGuanKaList.plist".
//
// The file is a property list: a root dictionary whose "LevelDataList" holds one
// array per level (zero-based index), each an array of board dictionaries of
// which only the first is read. Every value is text; numbers read like atoi and
// integer lists are comma-separated (see parseIntList).
//
// The board set-up (PlayingGameScene) calls readLevel() once per level and copies
// the result into its own model. Nothing here
// touches the board, draws random numbers or writes the file: the random choice
// of the energy fruit when "NumOfEnergy" is missing stays with the board
// (hasEnergyList tells it to make that choice).
//
// A file that cannot be read, a missing "LevelDataList", a level index beyond
// the list, or a level LevelValidator refuses (a required key missing, cells
// off the board or laid twice, ...) gives ok == false and an error naming the
// file, the level (as shown, index + 1) and the first problem in the level
// tool's words; the caller logs it and tells the player the level cannot be played.
// Optional keys keep their defaults and values that are not numbers read as 0,
// with one warning per key naming the file, level and key ("NaN", "1e308",
// "12abc"). A "NumOfEnergy" naming no fruit kind (first number not above 0)
// is dropped with a warning, leaving the choice to the board; a "LineData"
// whose length is not a multiple of 5 has its whole tuples laid and the rest
// ignored, with a warning.
// Numbers the board does arithmetic with are brought into the ranges below
// (with one warning per key naming the file, level and key): "Moves",
// "Scores", the counts of "NumOfTarget" and "NumOfEnergy", and the x and y of
// "LineData". Levels as designed lie far inside them.
// Main thread only (the board's set-up); no state is kept between calls.

#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Plist.h"
#include "engine/platform/TextList.h"

// Cuts text at every occurrence of separator into pieces (cleared first); see
// grove::TextList::split for the rules.
inline void splitText(const std::string& text, std::vector<std::string>& pieces, char separator) {
    pieces = grove::TextList::split(text, separator);
}

// Splits text at "," and appends the integer value of every piece to list, in
// order, without clearing it. "3,,5," appends 3, 0, 5.
inline void parseIntList(const std::string& text, std::vector<int>& list) {
    grove::TextList::appendIntegers(text, list);
}

// atoi-like: skips leading white space, reads an optional sign and decimal
// digits, stops at the first other character; no digits gives 0. Values beyond
// the int range are clamped instead of overflowing.
int levelTextToInt(std::string_view text);

// The raw data of one level, as the board set-up needs it.
struct LevelDefinition {
    int levelIndex = 0;            // zero-based
    std::vector<int> tipList;      // "Tips" (empty when missing)
    std::vector<int> tipList2;     // "Tips2"
    std::vector<int> tipList3;     // "Tips3"
    int tipsTotal = 0;             // how many of the three tip keys are present
    int moves = 0;                 // "Moves"
    int bombOdds = -1;             // "Bomb", -1 when missing
    int coverOdds = 0;             // "FruitLock", 0 when missing
    std::vector<int> lineData;     // "LineData": (cell, x, y, kind, layer) tuples
    std::vector<int> scoreList;    // "Scores"
    std::vector<int> targetList;   // "NumOfTarget"
    std::vector<int> energyList;   // "NumOfEnergy" when present
    bool hasEnergyList = false;    // false: the board draws the energy kind and goal
    grove::PlistValue levelBoards; // the level's whole entry (array of boards)

    // Cells "LineData" lays: whole tuples only, a remainder is ignored.
    int cellCount() const { return static_cast<int>(lineData.size() / 5); }
};

struct LevelRead {
    bool ok = false;
    LevelDefinition level; // meaningful only when ok
    std::string error;     // when !ok: "<file>: level <n>: <what>"
};

class LevelFile {
  public:
    // Name of the shipped level file inside the content folder.
    static constexpr const char* kFileName = "LevelOfGuanKaList.plist";

    // The ranges numbers are read into (see above).
    static constexpr int kMaxMoves = 9999;
    // A score or a count; a hundred times it still fits an int.
    static constexpr int kMaxCount = 10'000'000;
    // A cell centre, in points either way from the screen's origin.
    static constexpr int kMaxCoordinate = 10000;

    // Path of the file to play: the harness's --levels file when one was given,
    // else the shipped file in the content folder.
    static std::string levelFilePath();

    // Loads the file at path and reads the level with the zero-based index.
    static LevelRead readLevel(const std::string& path, int levelIndex);
    // Reads the level from an already loaded root; fileName is used in errors.
    static LevelRead readLevel(const grove::PlistValue& root, int levelIndex,
                               const std::string& fileName);
    // Number of levels in a loaded root's "LevelDataList" (0 when it has none).
    static int levelCount(const grove::PlistValue& root);

    // Text of a board-dictionary value: text as is, numbers written as
    // integers or reals as their decimal text, anything else as "".
    static std::string valueText(const grove::PlistValue& value);
};
