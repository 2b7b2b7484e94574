#pragma once
// The data of a skeletal-animation set as read from its ".ExportJson" file
// (format in ArmatureFormat.md): armatures by name, each with animations by
// index, each a list of bones (a sprite frame with keyframes). Plain values,
// shared read-only by every Armature made from them.

#include <map>
#include <string>
#include <vector>

namespace grove {

struct BoneKey {
    float t = 0; // seconds from the animation's start
    float x = 0, y = 0;
    float scaleX = 1, scaleY = 1;
    float rotation = 0; // degrees, clockwise
    float opacity = 255;
};

struct BoneData {
    std::string frame; // sprite-frame name in the set's sheet
    int z = 0;
    std::vector<BoneKey> keys; // ascending t, at least one
    // The pose at time t: the first key before it, the last after it, and
    // linear interpolation between.
    BoneKey poseAt(float t) const;
};

struct ArmatureAnimationData {
    int index = 0;
    float durationSec = 0;
    bool loop = false;
    std::vector<BoneData> bones;
};

struct ArmatureData {
    std::string name;
    std::map<int, ArmatureAnimationData> animations;
};

} // namespace grove
