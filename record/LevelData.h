#pragma once
// LevelData: the summary of one level that the board hands to the screens
// around it (intro dialogs, status panel) through the player record. Plain
// integers only, copied whole; a default-constructed one is all zeros.

#include <array>
#include <cstddef>

struct LevelData {
    int moves = 0;      // move limit of the level
    int targetType = 0; // 1 when the only target is a score
    int bombOdds = 0;   // timer-bomb odds (-1 when the level has none)
    int coverOdds = 0;  // cane-cover odds
    int targetNum = 0;  // number of targets (1 for a score goal)
    std::array<int, 4> targetKinds{};
    std::array<int, 4> targetCounts{};
    int energyKind = 0;
    int energyGoal = 0;
    std::array<int, 8> targetPositions{}; // x, y of each target's counter, in pairs

    // The 23 values in their fixed order, for dumps and comparisons.
    std::array<int, 23> toArray() const;
    bool operator==(const LevelData&) const = default;
};
