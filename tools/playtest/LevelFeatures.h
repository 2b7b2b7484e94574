#pragma once
// LevelFeatures: what each level of a level file asks for and what it lays,
// read from the file itself: the target description the report prints, and
// the first level that brings each obstacle or mechanic (the marks on the
// plot's axis).

#include <string>
#include <vector>

namespace playtest {

struct FeatureStart {
    int level = 0; // as shown, from 1
    std::string name;
};

struct LevelFeatureTable {
    // targets[i]: level index i's targets ("score", or kinds like "fruit+ice").
    std::vector<std::string> targets;
    // First level of each feature, in level order.
    std::vector<FeatureStart> firsts;
};

class LevelFeatures {
  public:
    // Reads every level of path; false with the level file's message in error.
    static bool read(const std::string& path, LevelFeatureTable& out, std::string& error);
    // The description of a target list ("score" for a single number above 100).
    static std::string describeTargets(const std::vector<int>& targetList);
};

} // namespace playtest
