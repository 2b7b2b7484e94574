#include "tools/playtest/LevelFeatures.h"

#include "board/LevelFile.h"
#include "common/ItemKind.h"
#include "engine/platform/Plist.h"

#include <algorithm>
#include <map>
#include <set>

namespace playtest {

namespace {

const char* targetName(int kind) {
    if (isChainKind(kind)) return "fruit";
    if (isRedMonster(kind)) return "red";
    if (isBlueMonster(kind)) return "blue";
    if (isIce(kind)) return "ice";
    if (isSpreadingCube(kind)) return "cube";
    if (isBreakableDropBlock(kind)) return "drop";
    if (isBreakableStoneBlock(kind)) return "stone";
    return "other";
}

// The features one level lays, by name.
std::set<std::string> featuresOf(const LevelDefinition& level) {
    std::set<std::string> out;
    if (level.bombOdds > 0) out.insert("timer bombs");
    if (level.coverOdds > 0) out.insert("cane covers");
    for (size_t i = 0; i + 4 < level.lineData.size(); i += 5) {
        const int kind = level.lineData[i + 3];
        const int floor = level.lineData[i + 4];
        if (isLockedFruitCode(kind)) out.insert("locks");
        if (isBreakableDropBlock(kind)) out.insert("drop blocks");
        if (isBreakableStoneBlock(kind)) out.insert("stones");
        if (hasInnerLayer(kind)) out.insert("layered blocks");
        if (isSpreadingCube(kind)) out.insert("spreading cubes");
        if (isRedMonster(kind)) out.insert("red monsters");
        if (floor == 1) out.insert("ice");
        if (floor == 3) out.insert("double ice");
        if (floor == 5 || floor == 6) out.insert("blue monsters");
    }
    return out;
}

} // namespace

std::string LevelFeatures::describeTargets(const std::vector<int>& targetList) {
    if (targetList.size() == 1 && targetList[0] > 100) return "score";
    std::vector<std::string> names;
    // Reads the kind from each pair and names it once, in order of first appearance: 3, 10, 20, 5,
    // 4, 8 has the kinds 3, 20 and 4 and gives "fruit+ice". An empty list gives "none".
    for (size_t i = 0; i + 1 < targetList.size(); i += 2) {
        std::string name = targetName(targetList[i]);
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    if (names.empty()) return "none";
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "" : "+") + name;
    return out;
}

bool LevelFeatures::read(const std::string& path, LevelFeatureTable& out, std::string& error) {
    grove::PlistLoad load = grove::loadPlistFile(path);
    if (!load.ok) {
        error = load.error;
        return false;
    }
    const grove::PlistValue& root = load.root;
    const int count = LevelFile::levelCount(root);
    if (count == 0) {
        error = path + ": no levels (no LevelDataList)";
        return false;
    }
    // The caller's table is cleared after the file has loaded and shown levels, so an earlier
    // failure leaves it as it was.
    out = {};
    std::set<std::string> seen;
    for (int i = 0; i < count; ++i) {
        LevelRead read = LevelFile::readLevel(root, i, path);
        if (!read.ok) {
            error = read.error;
            return false;
        }
        out.targets.push_back(describeTargets(read.level.targetList));
        // Names that start on the same level are added in alphabetical order, since featuresOf
        // returns a sorted set.
        for (const std::string& feature : featuresOf(read.level))
            if (seen.insert(feature).second) out.firsts.push_back({i + 1, feature});
    }
    return true;
}

} // namespace playtest
