#pragma once
// LevelChecker: finds what is wrong with a level file or a map position file
// before a player meets it. The game reads both leniently (unknown codes mean
// "nothing", bad numbers read as 0, target counts are lowered to what the board
// holds); the checker is strict, so a typo or an unwinnable level is caught
// when the content is built, each problem named with its level number.
//
// Level file checks, per level (those the game also refuses a level for are
// LevelValidator's, called from here): the entry holds a board dictionary whose values
// are text; "Moves", "LineData", "Scores" and "NumOfTarget" are present; every
// list is clean comma-separated integers; "LineData" is whole (cell, x, y, kind,
// layer) tuples with cells 0-71 given once, at the refill grid position, with
// known kind and layer codes and no floor under a cell that stays empty; the
// board deals at least one fruit kind; targets are a score above 100 or at most
// three (kind, count) pairs of known, distinct kinds that the board can meet
// (fruit kinds it deals, counts within what it lays and can break, ground the
// blue monsters can leave, red monsters with a portal below them, no more fruit
// than four a move); star scores are three rising positive numbers; a score goal
// is not below the first of them nor above 300 points a move; "NumOfEnergy"
// names a dealt kind and a positive count; tip lists name cells of the board,
// list 1 of three or more cells is a chain of touching fruits of one kind, later
// finger tips start on a fruit, and no list is given without the ones before it.
// Across levels: no two are near-repeats (NearRepeatCheck).

#include <string>
#include <vector>

#include "board/LevelValidator.h"
#include "engine/platform/Plist.h"

class LevelChecker {
  public:
    // The game's own problem type: the checks the game refuses a level for
    // (LevelValidator) are the first of these.
    using Problem = LevelValidator::Problem;

    // Checks a level file root. expectLevels > 0 also requires that many levels.
    static std::vector<Problem> checkLevels(const grove::PlistValue& root, int expectLevels = 0);
    // Checks one board dictionary (the first of a level's entry).
    static std::vector<Problem> checkBoard(const grove::PlistValue& board, int levelNumber);
    // Checks a map position file root ("PositionList"): pages of (x, y) pairs on
    // the touchable part of the screen, buttons apart from each other.
    // expectLevels > 0 also requires that many positions in all.
    static std::vector<Problem> checkMap(const grove::PlistValue& root, int expectLevels = 0);

    // "level N: message" (or the message alone for the whole file).
    static std::string format(const Problem& problem);
};
