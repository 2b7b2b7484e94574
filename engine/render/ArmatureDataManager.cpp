/*
 * Turns animation descriptions in JSON text into plain data kept by armature name, and works out a
 * bone's pose at a given time from that data. Loading goes from file to sheet, then to text, then
 * to one of two readers: a root with "armature_data" goes to ArmatureExportReader, anything else
 * must be the keyframe format read here. The helpers for that format return false with a message
 * that gains its place at each level on the way out, and the public method logs it. Two shared
 * containers hold the state: the armatures, where the first of a name stays, and the description
 * paths already tried. At play time poseAt picks two neighbouring keys and ease shapes the
 * progress between them.
 */
#include "engine/render/ArmatureDataManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Content.h"
#include "engine/render/ArmatureExportReader.h"
#include "engine/render/SpriteFrameCache.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace grove {

using nlohmann::json;

// The number splits into a family and a variant: 5 gives family (5-1)/3 = 1 (quad) and variant
// (5-1)%3 = 1 (out), so f = 0.25 becomes 1 - 0.75 * 0.75 = 0.4375. Input is clamped to 0..1, but
// back and elastic results can leave that range, so callers must clamp values that have limits.
float ease(Easing easing, float f) {
    constexpr float kPi = 3.14159265358979f;
    f = std::clamp(f, 0.f, 1.f);
    // Four parabolas that meet at height 1, so the curve has no jumps: at x = 1/2.75 the first
    // piece reaches 7.5625 / 7.5625 = 1, where the second begins.
    auto bounceOut = [](float x) {
        if (x < 1 / 2.75f) return 7.5625f * x * x;
        if (x < 2 / 2.75f) {
            x -= 1.5f / 2.75f;
            return 7.5625f * x * x + 0.75f;
        }
        if (x < 2.5f / 2.75f) {
            x -= 2.25f / 2.75f;
            return 7.5625f * x * x + 0.9375f;
        }
        x -= 2.625f / 2.75f;
        return 7.5625f * x * x + 0.984375f;
    };
    // Each family as its ease-in curve; out and in-out are built from it.
    auto in = [&](int family, float x) -> float {
        switch (family) {
        case 0:
            return 1 - std::cos(x * kPi / 2);
        case 1:
            return x * x;
        case 2:
            return x * x * x;
        case 3:
            return x * x * x * x;
        case 4:
            return x * x * x * x * x;
        case 5:
            // The power alone would give about 0.001 at x = 0, so the start is pinned to exactly
            // 0.
            return x <= 0 ? 0.f : std::pow(2.f, 10 * (x - 1));
        case 6:
            return 1 - std::sqrt(std::max(0.f, 1 - x * x));
        case 7: {
            // Pins both ends: at x = 0 the formula leaves a small remainder instead of 0.
            if (x <= 0 || x >= 1) return x;
            const float period = 0.3f;
            return -std::pow(2.f, 10 * (x - 1)) * std::sin((x - 1 - period / 4) * 2 * kPi / period);
        }
        case 8: {
            const float overshoot = 1.70158f;
            // Dips below 0 early on: x = 0.5 gives about -0.088, the pull back before the move.
            return x * x * ((overshoot + 1) * x - overshoot);
        }
        default:
            return 1 - bounceOut(1 - x);
        }
    };
    const int n = static_cast<int>(easing);
    if (n < 1 || n > static_cast<int>(Easing::Last)) return f;
    const int family = (n - 1) / 3;
    switch ((n - 1) % 3) {
    case 0:
        return in(family, f);
    case 1:
        // Out is the in curve turned around both axes. For bounce this undoes the flip made in the
        // default case and gives bounceOut(f) again.
        return 1 - in(family, 1 - f);
    default:
        // Each half runs the in curve at double speed and half height, the second mirrored. With
        // quad, f = 0.25 gives 0.125 and f = 0.75 gives 0.875, and both halves meet at 0.5.
        return f < 0.5f ? in(family, 2 * f) / 2 : 1 - in(family, 2 * (1 - f)) / 2;
    }
}

BoneKey BoneData::poseAt(float t) const {
    // A bone without keys gets the default pose: origin, scale 1, fully opaque.
    if (keys.empty()) return {};
    // At or outside the ends the stored key comes back whole, with its own t and not the time
    // asked for.
    if (t <= keys.front().t) return keys.front();
    if (t >= keys.back().t) return keys.back();
    // Keys are few (a handful per bone): a linear scan is the cheapest.
    // The last key at or before t leads, so a key's display and curve start at its time.
    size_t i = 1;
    // Needs no bounds check, because t is below the last key's time here. With keys at 0, 1, 1 and
    // 2, t = 1 stops at i = 3, so the second of the two equal keys leads and the values jump
    // there.
    while (keys[i].t <= t)
        ++i;
    const BoneKey& a = keys[i - 1];
    const BoneKey& b = keys[i];
    if (!a.tween) {
        BoneKey held = a;
        held.t = t;
        return held;
    }
    const float span = b.t - a.t;
    const float f = ease(a.easing, span > 0 ? (t - a.t) / span : 1.f);
    auto mix = [f](float x, float y) { return x + (y - x) * f; };
    // Starting from a copy carries over what can't be blended: the display index, the tween flag
    // and the curve stay those of the earlier key.
    BoneKey k = a;
    k.t = t;
    k.x = mix(a.x, b.x);
    k.y = mix(a.y, b.y);
    k.scaleX = mix(a.scaleX, b.scaleX);
    k.scaleY = mix(a.scaleY, b.scaleY);
    // Angles blend as plain numbers, without seeking the shorter way: 350 to 370 turns 20 degrees
    // forward, 350 to 10 turns 340 degrees back.
    k.rotation = mix(a.rotation, b.rotation);
    // Curves that overshoot could push opacity outside 0..255, hence the clamp after blending.
    k.opacity = std::clamp(mix(a.opacity, b.opacity), 0.f, 255.f);
    return k;
}

ArmatureDataManager* ArmatureDataManager::getInstance() {
    static ArmatureDataManager instance;
    return &instance;
}

// Pointers from getArmatureData dangle after this, so no armature may still be using them. The
// paths are cleared too, or the same files would be taken as loaded and not read again. Sprite
// frames stay in their cache.
void ArmatureDataManager::removeAll() {
    armatures_.clear();
    loadedFiles_.clear();
}

// The pointer leads into a map node, which later registrations neither move nor overwrite, so it
// holds until removeAll.
const ArmatureData* ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = armatures_.find(name);
    return it == armatures_.end() ? nullptr : &it->second;
}

int ArmatureDataManager::addArmatureFileInfo(const std::string& setName) {
    return addArmatureFileInfo("Export/" + setName + "0.png", "Export/" + setName + "0.plist",
                               "Export/" + setName + ".ExportJson");
}

int ArmatureDataManager::addArmatureFileInfo(const std::string& imagePath,
                                             const std::string& plistPath,
                                             const std::string& configFilePath) {
    // Only the description path identifies a set: the same description with another picture or
    // plist is also ignored.
    if (loadedFiles_.count(configFilePath)) return 0;
    // Marked before reading, so a file that fails is logged once and not tried again until
    // removeAll.
    loadedFiles_.insert(configFilePath);
    // The sheet first: bones look their frames up when they are made.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plistPath, imagePath);
    const std::optional<std::string> text = Content::readFile(configFilePath);
    if (!text) {
        logWarning("skeletal animation " + configFilePath + ": file not found or unreadable");
        return 0;
    }
    return addArmatureDataFromJson(*text, configFilePath);
}

namespace {

// Reads a number field; absent keeps the default, a non-number is an error.
bool number(const json& obj, const char* key, float& out, std::string& error) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_number()) {
        error = std::string("\"") + key + "\" is not a number";
        return false;
    }
    out = it->get<float>();
    // Tested after narrowing to float, since that is the value the poses will use.
    if (!std::isfinite(out)) {
        error = std::string("\"") + key + "\" is not finite";
        return false;
    }
    return true;
}

// One bad field refuses the bone, and with it the whole animation. The logged text then reads
// like: animation 2: bone 0: key 3: "t" goes back in time, skipped.
bool readBone(const json& b, BoneData& bone, std::string& error) {
    if (!b.is_object()) {
        error = "not an object";
        return false;
    }
    auto frame = b.find("frame");
    if (frame == b.end() || !frame->is_string()) {
        error = "\"frame\" missing or not a string";
        return false;
    }
    bone.frame = frame->get<std::string>();
    float z = 0;
    if (!number(b, "z", z, error)) return false;
    // Beyond int's range the conversion below is undefined.
    if (std::fabs(z) > 1e9f) {
        error = "\"z\" is out of range";
        return false;
    }
    // Drops the fraction towards zero: 2.7 becomes 2 and -2.7 becomes -2.
    bone.z = static_cast<int>(z);
    auto keys = b.find("keys");
    if (keys == b.end() || !keys->is_array() || keys->empty()) {
        error = "\"keys\" missing or empty";
        return false;
    }
    for (size_t i = 0; i < keys->size(); ++i) {
        const json& k = (*keys)[i];
        BoneKey key;
        if (!k.is_object()) {
            error = "key " + std::to_string(i) + " is not an object";
            return false;
        }
        if (!number(k, "t", key.t, error) || !number(k, "x", key.x, error) ||
            !number(k, "y", key.y, error) || !number(k, "scaleX", key.scaleX, error) ||
            !number(k, "scaleY", key.scaleY, error) ||
            !number(k, "rotation", key.rotation, error) ||
            !number(k, "opacity", key.opacity, error)) {
            error = "key " + std::to_string(i) + ": " + error;
            return false;
        }
        key.opacity = std::clamp(key.opacity, 0.f, 255.f);
        // poseAt's scan relies on ascending times. Equal times pass, which lets a description make
        // a value jump at one instant.
        if (!bone.keys.empty() && key.t < bone.keys.back().t) {
            error = "key " + std::to_string(i) + ": \"t\" goes back in time";
            return false;
        }
        bone.keys.push_back(key);
    }
    return true;
}

// Bones read here keep parent -1 and no displays, and hasHierarchy stays false, so each bone
// stands on its own with its single frame.
bool readAnimation(const json& a, ArmatureAnimationData& anim, std::string& error) {
    if (!a.is_object()) {
        error = "not an object";
        return false;
    }
    auto index = a.find("index");
    // A number written as 2.0 is a float to the JSON library and is refused.
    if (index == a.end() || !index->is_number_integer() || index->get<int>() < 0) {
        error = "\"index\" missing or not a non-negative integer";
        return false;
    }
    anim.index = index->get<int>();
    if (!number(a, "durationSec", anim.durationSec, error)) return false;
    if (anim.durationSec < 0) {
        error = "\"durationSec\" is negative";
        return false;
    }
    if (auto loop = a.find("loop"); loop != a.end()) {
        if (!loop->is_boolean()) {
            error = "\"loop\" is not true or false";
            return false;
        }
        anim.loop = loop->get<bool>();
    }
    auto bones = a.find("bones");
    if (bones == a.end() || !bones->is_array()) {
        error = "\"bones\" missing or not a list";
        return false;
    }
    for (size_t i = 0; i < bones->size(); ++i) {
        BoneData bone;
        if (!readBone((*bones)[i], bone, error)) {
            error = "bone " + std::to_string(i) + ": " + error;
            return false;
        }
        anim.bones.push_back(std::move(bone));
    }
    return true;
}

} // namespace

int ArmatureDataManager::addArmatureDataFromJson(const std::string& jsonText,
                                                 const std::string& fileName) {
    // The false argument turns parse exceptions into a discarded value, tested below.
    const json root = json::parse(jsonText, nullptr, false);
    const std::string where = "skeletal animation " + fileName + ": ";
    if (root.is_discarded() || !root.is_object()) {
        logWarning(where + "not valid JSON");
        return 0;
    }
    if (root.contains("armature_data")) {
        // The common editor export; read into the same data. Its own sheet
        // list comes first, so bones find their frames when they are made.
        const size_t slash = fileName.rfind('/');
        // Sheets are named relative to the description: "Export/a.ExportJson" gives "Export/", a
        // name without a slash gives an empty prefix.
        const std::string folder = slash == std::string::npos ? "" : fileName.substr(0, slash + 1);
        for (const auto& [plist, png] : ArmatureExportReader::sheets(root)) {
            if (png.empty())
                SpriteFrameCache::getInstance()->addSpriteFramesWithFile(folder + plist);
            else
                SpriteFrameCache::getInstance()->addSpriteFramesWithFile(folder + plist,
                                                                         folder + png);
        }
        std::vector<ArmatureData> read = ArmatureExportReader::read(root, fileName);
        int added = 0;
        for (ArmatureData& data : read) {
            if (armatures_.count(data.name)) {
                logWarning(where + "armature " + data.name + ": already registered, skipped");
                continue;
            }
            const std::string name = data.name;
            armatures_.emplace(name, std::move(data));
            ++added;
        }
        return added;
    }
    // value() would throw on a "format" that is not text; find() never does.
    const auto format = root.find("format");
    if (format == root.end() || !format->is_string() || *format != "orchard-armature-1") {
        logWarning(where + "neither \"armature_data\" nor \"format\" \"orchard-armature-1\"");
        return 0;
    }
    auto list = root.find("armatures");
    if (list == root.end() || !list->is_array()) {
        logWarning(where + "\"armatures\" missing or not a list");
        return 0;
    }
    int added = 0;
    for (size_t i = 0; i < list->size(); ++i) {
        const json& a = (*list)[i];
        const std::string at = where + "armature " + std::to_string(i);
        // The order of tests matters: operator[] on a const object requires the key to exist.
        if (!a.is_object() || !a.contains("name") || !a["name"].is_string()) {
            logWarning(at + ": \"name\" missing or not a string, skipped");
            continue;
        }
        ArmatureData data;
        data.name = a["name"].get<std::string>();
        if (armatures_.count(data.name)) {
            // Armatures hand out pointers into their data; the first one stays.
            logWarning(at + " (" + data.name + "): already registered, skipped");
            continue;
        }
        auto anims = a.find("animations");
        if (anims == a.end() || !anims->is_array()) {
            logWarning(at + " (" + data.name + "): \"animations\" missing or not a list");
            continue;
        }
        // A bad animation is dropped alone. The armature is registered and counted even if none of
        // its animations remain.
        for (size_t j = 0; j < anims->size(); ++j) {
            ArmatureAnimationData anim;
            std::string error;
            if (!readAnimation((*anims)[j], anim, error)) {
                logWarning(at + " (" + data.name + ") animation " + std::to_string(j) + ": " +
                           error + ", skipped");
                continue;
            }
            // Animations are keyed by their written index, not by list position, so gaps are
            // allowed and the first holder of an index wins.
            if (data.animations.count(anim.index)) {
                logWarning(at + " (" + data.name + ") animation " + std::to_string(j) + ": index " +
                           std::to_string(anim.index) + " repeated, skipped");
                continue;
            }
            data.animations.emplace(anim.index, std::move(anim));
        }
        // The map's pair builds its key before its value, so the name is copied before data is
        // moved from.
        armatures_.emplace(data.name, std::move(data));
        ++added;
    }
    return added;
}

} // namespace grove
