#pragma once
// LevelShow: one level of a level file as text for a designer: its numbers
// (moves, targets, stars, odds, energy, tips) and its board as a grid of the
// tokens of LevelCodes.h, row 0 at the top.

#include <string>

#include "engine/platform/Plist.h"

class LevelShow {
  public:
    // Text of level `level` (as shown, from 1). Returns false with a message in
    // out when the file has no such level or the level cannot be read.
    static bool render(const grove::PlistValue& root, int level, const std::string& fileName,
                       std::string& out);
};
