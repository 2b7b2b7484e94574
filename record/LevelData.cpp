/*
 * Flattens a level summary into one array in member order, where 5 + 4 + 4 + 2 + 8 values fill all
 * 23 slots.
 */
#include "record/LevelData.h"

std::array<int, 23> LevelData::toArray() const {
    std::array<int, 23> out{};
    std::size_t i = 0;
    for (int v : {moves, targetType, bombOdds, coverOdds, targetNum})
        out[i++] = v;
    for (int v : targetKinds)
        out[i++] = v;
    for (int v : targetCounts)
        out[i++] = v;
    out[i++] = energyKind;
    out[i++] = energyGoal;
    for (int v : targetPositions)
        out[i++] = v;
    return out;
}
