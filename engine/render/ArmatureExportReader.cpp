/*
 * Converts the common editor export from parsed JSON into the same plain data the keyframe format
 * yields, without registering or drawing anything. Sheet names are handed out separately, so the
 * caller can load pictures before making bones. For each armature, read collects the bind pose of
 * its bones, resolves parents from names to indices, fixes an output order, and then makes one
 * animation per movement by laying that movement's frames over a fresh copy of the bind skeleton.
 * Texture anchors and movement lists are gathered first, because the armature loop looks both up
 * by name. Input problems are logged and replaced by a default or left out, so the rest of the
 * export still loads.
 */
#include "engine/render/ArmatureExportReader.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace grove {

using nlohmann::json;

namespace {

constexpr float kDegreesPerRadian = 57.2957795f;

// A number field: absent gives the default; present and not a finite number
// gives the default and a note in `bad`.
float number(const json& obj, const char* key, float fallback, std::string& bad) {
    // A null counts as absent here and is not noted.
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return fallback;
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
        // Only the first problem is kept, so one log line covers an object read field by field
        // with the same note.
        if (bad.empty()) bad = std::string("\"") + key + "\" is not a number";
        return fallback;
    }
    return it->get<float>();
}

// A whole-number field. A value beyond int's range counts as bad: converting
// it would be undefined.
int wholeNumber(const json& obj, const char* key, int fallback, std::string& bad) {
    // Goes through float, so a fraction is cut towards zero and whole numbers above 16777216 may
    // be rounded.
    const float v = number(obj, key, static_cast<float>(fallback), bad);
    if (std::fabs(v) <= 1e9f) return static_cast<int>(v);
    if (bad.empty()) bad = std::string("\"") + key + "\" is out of range";
    return fallback;
}

// Absent and non-text fields both come back as an empty string, which callers treat as no name.
std::string text(const json& obj, const char* key) {
    auto it = obj.find(key);
    return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The pointer leads into the caller's JSON tree and is good only while that tree lives unchanged.
const json* list(const json& obj, const char* key) {
    auto it = obj.find(key);
    return it != obj.end() && it->is_array() ? &*it : nullptr;
}

// Rotation from the skew pair: the editor writes a plain turn as kX == kY
// (radians, clockwise); a real skew is drawn as its kX turn.
float rotationOf(const json& obj, std::string& bad) {
    // Only kX is read: 1.5708 radians gives about 90 degrees.
    return number(obj, "kX", 0, bad) * kDegreesPerRadian;
}

// A bone's rest pose as written in the export, with its parent still a name. Movement frames are
// later combined with these values, so they must stay unchanged once read.
struct Bind {
    std::string name, parent;
    float x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0;
    int z = 0;
    std::vector<BoneDisplay> displays;
};

// Cuts at the last dot only: "arm.png" gives "arm" and "arm.v2.png" gives "arm.v2". Anchors are
// stored and looked up through this same cut, so a texture and a display match whether or not
// either writes the extension.
std::string stem(const std::string& frame) {
    const size_t dot = frame.rfind('.');
    return dot == std::string::npos ? frame : frame.substr(0, dot);
}

} // namespace

std::vector<std::pair<std::string, std::string>> ArmatureExportReader::sheets(const json& root) {
    std::vector<std::pair<std::string, std::string>> out;
    const json* plists = list(root, "config_file_path");
    const json* pngs = list(root, "config_png_path");
    if (!plists) return out;
    for (size_t i = 0; i < plists->size(); ++i) {
        // Pictures pair with descriptions by position, so a skipped entry does not shift the pairs
        // after it.
        if (!(*plists)[i].is_string()) continue;
        std::string png;
        // A missing or non-text picture name stays empty, which tells the caller to load the
        // description without naming a picture.
        if (pngs && i < pngs->size() && (*pngs)[i].is_string()) png = (*pngs)[i].get<std::string>();
        out.emplace_back((*plists)[i].get<std::string>(), png);
    }
    return out;
}

std::vector<ArmatureData> ArmatureExportReader::read(const json& root,
                                                     const std::string& fileName) {
    const std::string where = "skeletal animation " + fileName + ": ";
    std::vector<ArmatureData> out;
    if (!root.is_object()) {
        logWarning(where + "not a JSON object");
        return out;
    }
    // Picture anchors by frame name without its extension.
    std::map<std::string, Vec2> anchors;
    if (const json* textures = list(root, "texture_data")) {
        for (size_t i = 0; i < textures->size(); ++i) {
            const json& t = (*textures)[i];
            std::string bad;
            if (!t.is_object() || text(t, "name").empty()) {
                logWarning(where + "texture_data " + std::to_string(i) + ": no name, skipped");
                continue;
            }
            const Vec2 anchor{number(t, "pX", 0.5f, bad), number(t, "pY", 0.5f, bad)};
            // With no anchor stored, displays of this picture keep the default, its centre at 0.5,
            // 0.5.
            if (!bad.empty()) {
                logWarning(where + "texture_data " + std::to_string(i) + ": " + bad + ", skipped");
                continue;
            }
            // If two textures share a name once the extension is cut, the later anchor replaces
            // the earlier.
            anchors[stem(text(t, "name"))] = anchor;
        }
    }
    // Movements by armature name.
    std::map<std::string, const json*> movementsOf;
    if (const json* anims = list(root, "animation_data")) {
        for (const json& a : *anims) {
            if (!a.is_object()) continue;
            // Holds pointers into root, not copies. When an armature name repeats in this list,
            // its last entry with movements wins.
            if (const json* movs = list(a, "mov_data")) movementsOf[text(a, "name")] = movs;
        }
    } else {
        logWarning(where + "no \"animation_data\" list: armatures show their bind pose only");
    }
    const json* armatures = list(root, "armature_data");
    if (!armatures) {
        logWarning(where + "\"armature_data\" is not a list");
        return out;
    }
    for (size_t ai = 0; ai < armatures->size(); ++ai) {
        const json& a = (*armatures)[ai];
        const std::string name = a.is_object() ? text(a, "name") : std::string();
        if (name.empty()) {
            logWarning(where + "armature " + std::to_string(ai) + ": no name, skipped");
            continue;
        }
        const std::string at = where + "armature " + name + ": ";
        // The bind pose of every bone, parents resolved by name below.
        std::vector<Bind> binds;
        std::map<std::string, size_t> indexOf;
        if (const json* bones = list(a, "bone_data")) {
            for (size_t bi = 0; bi < bones->size(); ++bi) {
                const json& b = (*bones)[bi];
                std::string bad;
                Bind bind;
                bind.name = b.is_object() ? text(b, "name") : std::string();
                // Names are the only link from parents and movements to a bone, so a repeated name
                // would be ambiguous; the first bone keeps it.
                if (bind.name.empty() || indexOf.count(bind.name)) {
                    logWarning(at + "bone " + std::to_string(bi) +
                               ": no name or a repeated one, "
                               "skipped");
                    continue;
                }
                bind.parent = text(b, "parent");
                bind.x = number(b, "x", 0, bad);
                bind.y = number(b, "y", 0, bad);
                bind.scaleX = number(b, "cX", 1, bad);
                bind.scaleY = number(b, "cY", 1, bad);
                bind.rotation = rotationOf(b, bad);
                bind.z = wholeNumber(b, "z", 0, bad);
                if (const json* displays = list(b, "display_data")) {
                    for (size_t di = 0; di < displays->size(); ++di) {
                        const json& d = (*displays)[di];
                        BoneDisplay display;
                        std::string dbad;
                        if (!d.is_object()) {
                            dbad = "not an object";
                        } else if (number(d, "displayType", 0, dbad) != 0) {
                            dbad = "not a picture (only displayType 0 is drawn)";
                        } else {
                            display.frame = text(d, "name");
                            // Only the first skin entry places the picture; without one the
                            // display sits on the bone's origin at scale 1.
                            if (const json* skins = list(d, "skin_data");
                                skins && !skins->empty() && (*skins)[0].is_object()) {
                                const json& s = (*skins)[0];
                                display.offset = {number(s, "x", 0, dbad), number(s, "y", 0, dbad)};
                                display.scaleX = number(s, "cX", 1, dbad);
                                display.scaleY = number(s, "cY", 1, dbad);
                                display.rotation = rotationOf(s, dbad);
                            }
                            auto anchor = anchors.find(stem(display.frame));
                            if (anchor != anchors.end()) display.anchor = anchor->second;
                        }
                        if (!dbad.empty()) {
                            // Kept as an empty display so the indices of the others hold.
                            logWarning(at + "bone " + bind.name + " display " + std::to_string(di) +
                                       ": " + dbad + ", drawn as nothing");
                            // A frame's dI counts positions in this list: if display 1 of three
                            // were removed, dI 2 would point past the end.
                            display = BoneDisplay{};
                        }
                        bind.displays.push_back(display);
                    }
                }
                // Unlike a display, a bone with a bad field is kept with defaults, since dropping
                // it would strand its children and its movement frames.
                if (!bad.empty()) {
                    logWarning(at + "bone " + bind.name + ": " + bad + ", default used");
                }
                // Maps to the position in binds, not in the JSON list; skipped bones leave no gap.
                indexOf[bind.name] = binds.size();
                binds.push_back(std::move(bind));
            }
        }
        // Parents first, so a pose is composed in one pass; a missing parent or
        // a loop of parents leaves the bone at the armature's root.
        std::vector<int> parentOf(binds.size(), -1);
        // Runs once all bones are read, so a child may be listed before its parent in the export.
        for (size_t i = 0; i < binds.size(); ++i) {
            if (binds[i].parent.empty()) continue;
            auto p = indexOf.find(binds[i].parent);
            if (p == indexOf.end()) {
                logWarning(at + "bone " + binds[i].name + ": parent \"" + binds[i].parent +
                           "\" unknown, placed at the root");
                continue;
            }
            parentOf[i] = static_cast<int>(p->second);
        }
        // Positions in binds, in the order in which the bones will be written out.
        std::vector<size_t> order;
        std::vector<int> state(binds.size(), 0); // 0 new, 1 visiting, 2 placed
        std::function<void(size_t)> place = [&](size_t i) {
            if (state[i] == 2) return;
            if (state[i] == 1) {
                logWarning(at + "bone " + binds[i].name + ": its parents loop, placed at the root");
                parentOf[i] = -1;
                return;
            }
            state[i] = 1;
            if (parentOf[i] >= 0) place(static_cast<size_t>(parentOf[i]));
            if (state[i] == 2) return;
            state[i] = 2;
            order.push_back(i);
        };
        for (size_t i = 0; i < binds.size(); ++i)
            place(i);
        // The inverse of order, turning a position in binds into one in the output. For a hand
        // listed before its parent arm, order is [1, 0], so slot is [1, 0] too and the hand's
        // parent becomes slot[1] = 0.
        std::vector<int> slot(binds.size(), -1);
        for (size_t k = 0; k < order.size(); ++k)
            slot[order[k]] = static_cast<int>(k);

        ArmatureData data;
        data.name = name;
        // The key's time stays 0. As a bone's only key it gives the bind pose at whatever time
        // poseAt is asked for.
        auto bindKey = [](const Bind& bind) {
            BoneKey k;
            k.x = bind.x;
            k.y = bind.y;
            k.scaleX = bind.scaleX;
            k.scaleY = bind.scaleY;
            k.rotation = bind.rotation;
            return k;
        };
        // Builds a new skeleton at each call, because each movement replaces keys in its own copy.
        // Bones a movement doesn't mention thus hold their bind pose throughout it.
        auto skeleton = [&]() {
            ArmatureAnimationData anim;
            for (size_t k = 0; k < order.size(); ++k) {
                const Bind& bind = binds[order[k]];
                BoneData bone;
                bone.name = bind.name;
                bone.displays = bind.displays;
                bone.frame = bind.displays.empty() ? std::string() : bind.displays[0].frame;
                // parentOf speaks in positions of binds, but BoneData::parent must index the
                // output list, hence the step through slot.
                bone.parent = parentOf[order[k]] >= 0 ? slot[parentOf[order[k]]] : -1;
                bone.z = bind.z;
                bone.keys.push_back(bindKey(bind));
                // Set for any skeleton with at least one bone, even when no bone has a parent.
                anim.hasHierarchy = true;
                anim.bones.push_back(std::move(bone));
            }
            return anim;
        };
        auto movs = movementsOf.find(name);
        // An armature with an empty movement list does not come here: it is found, the loop below
        // adds nothing, and it ends up with no animations.
        if (movs == movementsOf.end()) {
            // Nothing to play: the bind pose as animation 0.
            data.animations.emplace(0, skeleton());
            out.push_back(std::move(data));
            continue;
        }
        const json& movements = *movs->second;
        for (size_t mi = 0; mi < movements.size(); ++mi) {
            const json& m = movements[mi];
            ArmatureAnimationData anim = skeleton();
            // The index is the position in the list, so a skipped movement leaves a gap: if
            // movement 1 is malformed, 0 and 2 remain and keep their numbers.
            anim.index = static_cast<int>(mi);
            std::string bad;
            anim.name = m.is_object() ? text(m, "name") : std::string();
            const std::string mat = at + "movement " + std::to_string(mi) +
                                    (anim.name.empty() ? "" : " (" + anim.name + ")") + ": ";
            if (!m.is_object()) {
                logWarning(mat + "not an object, skipped");
                continue;
            }
            const float speed = number(m, "sc", 1, bad);
            // Used for the duration and the key times alike, so they stretch together: sc 0.5
            // makes both twice as long. Zero or negative sc counts as 1, which also keeps the
            // divisions below from dividing by zero.
            const float framesPerSec = kFramesPerSecond * (speed > 0 ? speed : 1);
            const float frames = number(m, "dr", 0, bad);
            // At an effective 30 frames per second, dr 45 lasts 1.5 seconds; a negative length
            // becomes 0.
            anim.durationSec = std::max(0.f, frames) / framesPerSec;
            // Accepts true or false as well as numbers, where anything but 0 loops. Other types,
            // or no field, mean one-shot.
            if (auto lp = m.find("lp"); lp != m.end())
                anim.loop = lp->is_boolean() ? lp->get<bool>() : lp->is_number() && *lp != 0;
            if (!bad.empty()) logWarning(mat + bad + ", default used");
            if (const json* moved = list(m, "mov_bone_data")) {
                for (const json& mb : *moved) {
                    const std::string boneName = mb.is_object() ? text(mb, "name") : std::string();
                    auto bi = indexOf.find(boneName);
                    if (bi == indexOf.end()) {
                        logWarning(mat + "bone \"" + boneName +
                                   "\" is not in the armature, "
                                   "skipped");
                        continue;
                    }
                    const Bind& bind = binds[bi->second];
                    // Two steps from name to output bone: indexOf gives the place in binds, slot
                    // the place in anim.bones. The bind values come from the first, the keys go to
                    // the second.
                    BoneData& bone = anim.bones[static_cast<size_t>(slot[bi->second])];
                    const json* framesOf = list(mb, "frame_data");
                    // Without frames the bone keeps the single bind key the skeleton gave it.
                    if (!framesOf || framesOf->empty()) continue;
                    std::vector<BoneKey> keys;
                    for (size_t fi = 0; fi < framesOf->size(); ++fi) {
                        const json& f = (*framesOf)[fi];
                        std::string fbad;
                        if (!f.is_object()) {
                            logWarning(mat + "bone " + boneName + " frame " + std::to_string(fi) +
                                       ": not an object, skipped");
                            continue;
                        }
                        // Frame values are the bind pose plus (times, for scale) these.
                        BoneKey k;
                        // Frame numbers become seconds: at 30 frames per second, fi 15 is 0.5.
                        k.t = number(f, "fi", 0, fbad) / framesPerSec;
                        // With a bind x of 10, a frame x of 5 gives 15. Scale multiplies instead:
                        // bind 2 with frame 0.5 gives 1, and an absent cX leaves the bind scale as
                        // it is.
                        k.x = bind.x + number(f, "x", 0, fbad);
                        k.y = bind.y + number(f, "y", 0, fbad);
                        k.scaleX = bind.scaleX * number(f, "cX", 1, fbad);
                        k.scaleY = bind.scaleY * number(f, "cY", 1, fbad);
                        k.rotation = bind.rotation + rotationOf(f, fbad);
                        // Absent means display 0, and -1 shows none.
                        k.display = wholeNumber(f, "dI", 0, fbad);
                        // Only the alpha part of the colour is used; without one the key is fully
                        // opaque.
                        if (auto colour = f.find("color"); colour != f.end() && colour->is_object())
                            k.opacity = std::clamp(number(*colour, "a", 255, fbad), 0.f, 255.f);
                        if (auto tw = f.find("tweenFrame"); tw != f.end() && tw->is_boolean())
                            k.tween = tw->get<bool>();
                        const float easing = number(f, "twE", 0, fbad);
                        // The range test comes before the casts, so the integer conversion is
                        // defined. A fraction is cut, 4.7 giving curve 4, and a value outside
                        // 0..30 leaves the key linear with a note.
                        if (easing >= 0 && easing <= static_cast<float>(Easing::Last)) {
                            k.easing = static_cast<Easing>(static_cast<int>(easing));
                        } else if (fbad.empty()) {
                            // Printed as an integer only when it fits one; larger values are
                            // printed as the float itself.
                            fbad = "\"twE\" " +
                                   (std::fabs(easing) <= 1e9f
                                        ? std::to_string(static_cast<int>(easing))
                                        : std::to_string(easing)) +
                                   " is not a known curve (linear used)";
                        }
                        // The note does not drop the frame: it stays in with the fallback values
                        // already filled in.
                        if (!fbad.empty()) {
                            logWarning(mat + "bone " + boneName + " frame " + std::to_string(fi) +
                                       ": " + fbad);
                        }
                        // poseAt needs ascending times. The comparison is with the last frame
                        // kept, so fi 0, 10, 5, 12 loses only the 5. Equal times are kept and make
                        // a jump.
                        if (!keys.empty() && k.t < keys.back().t) {
                            logWarning(mat + "bone " + boneName + " frame " + std::to_string(fi) +
                                       ": goes back in time, skipped");
                            continue;
                        }
                        keys.push_back(k);
                    }
                    // Replaces the bind key altogether, so before the first frame's time the bone
                    // already holds that frame's pose. If no frame was usable, the bind pose
                    // stays. A second entry for the same bone replaces the first.
                    if (!keys.empty()) bone.keys = std::move(keys);
                }
            }
            data.animations.emplace(anim.index, std::move(anim));
        }
        out.push_back(std::move(data));
    }
    return out;
}

} // namespace grove
