/*
 * Pairs each target's name with its entry function in one table, built on the first call and
 * shared by reference afterwards.
 */
#include "tools/fuzz/FuzzTargets.h"

const std::vector<FuzzTarget>& fuzzTargets() {
    static const std::vector<FuzzTarget> targets = {
        {"level-file", fuzzOneLevelFile}, {"plist", fuzzOnePlist},
        {"sheet", fuzzOneSheet},          {"font", fuzzOneFont},
        {"particles", fuzzOneParticles},  {"armature", fuzzOneArmature},
        {"positions", fuzzOnePositions},  {"script", fuzzOneScript},
    };
    return targets;
}
