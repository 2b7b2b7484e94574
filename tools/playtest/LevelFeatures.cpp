/*
 * Derives from a level file what each level asks for and where each feature first appears. read
 * loads the file once and walks its levels in order, passing the target list to describeTargets
 * and the level to featuresOf. A set of names seen so far decides which features are new. If a
 * level cannot be read, the table holds just the levels before it, so it is complete only when
 * read returns true.
 */
#include "tools/playtest/LevelFeatures.h"

#include "board/LevelFile.h"
#include "engine/platform/Plist.h"

#include <algorithm>
#include <map>
#include <set>

namespace playtest {

namespace {

// Several kinds share a name, so targets of kind 1 and kind 9 both read "fruit".
const char* targetName(int kind) {
    if (kind >= 1 && kind <= 9) return "fruit";
    if (kind == 15) return "red";
    if (kind == 16) return "blue";
    if (kind == 20) return "ice";
    if (kind == -10) return "cube";
    if (kind >= -3 && kind <= -1) return "drop";
    if (kind >= -7 && kind <= -5) return "stone";
    return "other";
}

// The features one level lays, by name.
std::set<std::string> featuresOf(const LevelDefinition& level) {
    std::set<std::string> out;
    if (level.bombOdds > 0) out.insert("timer bombs");
    if (level.coverOdds > 0) out.insert("cane covers");
    // Five numbers make one record, and the last two decide the features. An incomplete record at
    // the end is skipped: 12 numbers are read as two records.
    for (size_t i = 0; i + 4 < level.lineData.size(); i += 5) {
        const int kind = level.lineData[i + 3];
        const int floor = level.lineData[i + 4];
        // The tests are independent, so one record can add several names: kind -6 on floor 1 gives
        // "stones", "layered blocks" and "ice".
        if (kind >= 7 && kind <= 12) out.insert("locks");
        if (kind >= -3 && kind <= -1) out.insert("drop blocks");
        if (kind >= -7 && kind <= -5) out.insert("stones");
        if (kind == -2 || kind == -3 || kind == -6 || kind == -7) out.insert("layered blocks");
        if (kind == -10) out.insert("spreading cubes");
        if (kind == 15) out.insert("red monsters");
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
