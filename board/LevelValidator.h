#pragma once
// LevelValidator: the checks a level must pass before the board may be set up
// from it, shared by the game (LevelFile::readLevel refuses a level that fails
// them) and the level tool (which adds its design checks on top), so both
// refuse the same levels with the same words.
//
// A board dictionary passes when it holds "Moves", "LineData", "Scores" and
// "NumOfTarget", and "LineData" (at most kMaxLineDataBytes of text) holds
// (cell, x, y, kind, layer) tuples that lay at least one cell, each cell
// within 0-71 and laid once: the set-up keeps one entry per cell of the 8 x 9
// board. A remainder after the whole tuples is not refused: the set-up lays
// the whole tuples and ignores it. Pure functions; any thread.

#include <string>
#include <vector>

#include "engine/platform/Plist.h"

class LevelValidator {
  public:
    struct Problem {
        int level = 0; // as shown to the player (index + 1); 0: the file as a whole
        std::string message;
    };

    static constexpr int kCells = 72;
    // 72 tuples of five numbers of up to 11 characters, and room to spare.
    static constexpr size_t kMaxLineDataBytes = 65536;

    // Checks one board dictionary (the first of a level's entry); empty when
    // the board can be set up from it.
    static std::vector<Problem> checkBoard(const grove::PlistValue& board, int levelNumber);

    // "level N: message" (or the message alone for the whole file).
    static std::string format(const Problem& problem);
};
