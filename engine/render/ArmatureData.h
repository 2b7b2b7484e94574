#pragma once
// The data of a skeletal-animation set as read from its ".ExportJson" file
// (formats in ArmatureFormat.md: our own keyframe format, or the common
// skeletal-animation export with armature_data / animation_data): armatures
// by name, each with animations by index, each a list of bones (a sprite
// frame, or several display frames, with keyframes). Plain values, shared
// read-only by every Armature made from them.

#include "engine/core/Geometry.h"

#include <map>
#include <string>
#include <vector>

namespace grove {

// The curve a value follows from one key to the next (the common tween
// numbering: 0 linear, then in / out / in-out triples of sine, quad, cubic,
// quart, quint, expo, circ, elastic, back and bounce, 1 to 30).
enum class Easing : int { Linear = 0, Last = 30 };
// Progress f (0..1) through the curve; unknown values are linear.
float ease(Easing easing, float f);

struct BoneKey {
    float t = 0; // seconds from the animation's start
    float x = 0, y = 0;
    float scaleX = 1, scaleY = 1;
    float rotation = 0; // degrees, clockwise
    float opacity = 255;
    int display = 0;                // which of the bone's displays shows; -1 none
    bool tween = true;              // false: hold these values until the next key
    Easing easing = Easing::Linear; // towards the next key
};

// One picture a bone can show, placed in the bone's space.
struct BoneDisplay {
    std::string frame; // sprite-frame name; empty draws nothing
    Vec2 offset;       // the picture's anchor from the bone's origin, points
    float scaleX = 1, scaleY = 1, rotation = 0;
    Vec2 anchor{0.5f, 0.5f};
};

struct BoneData {
    std::string name;
    std::string frame;                 // sprite-frame name in the set's sheet (display 0)
    std::vector<BoneDisplay> displays; // empty: just `frame`, centred on the bone
    int parent = -1; // index of the parent bone in the same list; keys are in its space
    int z = 0;
    std::vector<BoneKey> keys; // ascending t, at least one
    // The pose at time t: the first key before it, the last after it, and
    // between two keys the earlier key's curve (or its values held).
    BoneKey poseAt(float t) const;
};

struct ArmatureAnimationData {
    int index = 0;
    std::string name; // empty in our own format
    float durationSec = 0;
    bool loop = false;
    std::vector<BoneData> bones; // parents before their children
    bool hasHierarchy = false;   // some bone has a parent or a placed display
};

struct ArmatureData {
    std::string name;
    std::map<int, ArmatureAnimationData> animations;
};

} // namespace grove
