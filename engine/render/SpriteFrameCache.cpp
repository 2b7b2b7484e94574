#include "engine/render/SpriteFrameCache.h"

#include "engine/core/Log.h"
#include "engine/platform/Content.h"
#include "engine/platform/Plist.h"
#include "engine/platform/PlistCache.h"
#include "engine/render/TextureCache.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace grove {

namespace {

// Numbers of a "{{x,y},{w,h}}" or "{x,y}" string, in order; false unless
// exactly `count` numbers are found.
bool parseNumbers(const std::string& text, size_t count, float* out) {
    // Braces, commas and blanks all count as separators and nesting is not checked, so
    // "{{2,3},{4,5}}" and "2 3 4 5" give the same four numbers.
    size_t found = 0;
    const char* p = text.c_str();
    while (*p) {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        char* end = nullptr;
        const float value = std::strtof(p, &end);
        // strtof leaves end at p when no number starts there; without this exit the loop would
        // never advance.
        if (end == p) return false;
        // Checked before the write, so out never receives more than count values.
        if (found == count) return false;
        out[found++] = value;
        p = end;
    }
    return found == count;
}

// Keeps the slash so that a file name can be appended directly: "ui/fruit.plist" gives "ui/", and
// a name without a folder gives an empty string.
std::string folderOf(const std::string& name) {
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& name) {
    const size_t dot = name.rfind('.');
    const size_t slash = name.rfind('/');
    // A dot before the last slash belongs to a folder, so "v1.2/fruit" becomes "v1.2/fruit.png"
    // and not "v1.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return name + ".png";
    }
    return name.substr(0, dot) + ".png";
}

// A value of another type is treated like a missing key, so for optional keys readFrame falls back
// to its default.
std::optional<std::string> stringAt(const PlistValue& dict, const char* key) {
    const PlistValue* v = dict.find(key);
    if (!v || !v->isString()) return std::nullopt;
    return v->asString();
}

// One frame entry; false with `why` set when it is malformed.
bool readFrame(const PlistValue& entry, int format, Rect& rect, bool& rotated, Vec2& offset,
               Size& original, std::string& why) {
    if (!entry.isDict()) {
        why = "not a dictionary";
        return false;
    }
    rotated = false;
    if (format == 0) {
        const char* keys[] = {"x", "y", "width", "height"};
        float v[4];
        for (int i = 0; i < 4; ++i) {
            const PlistValue* p = entry.find(keys[i]);
            if (!p) {
                why = std::string("no \"") + keys[i] + "\"";
                return false;
            }
            v[i] = p->asFloat();
        }
        rect = {v[0], v[1], v[2], v[3]};
        const PlistValue* ox = entry.find("offsetX");
        const PlistValue* oy = entry.find("offsetY");
        offset = {ox ? ox->asFloat() : 0.f, oy ? oy->asFloat() : 0.f};
        const PlistValue* ow = entry.find("originalWidth");
        const PlistValue* oh = entry.find("originalHeight");
        // The sign of an original size is dropped; a missing side stays zero, which
        // SpriteFrame::create later replaces with the rectangle's size.
        original = {ow ? std::abs(ow->asFloat()) : 0.f, oh ? std::abs(oh->asFloat()) : 0.f};
        return true;
    }
    const bool v3 = format == 3;
    const char* rectKey = v3 ? "textureRect" : "frame";
    const char* offsetKey = v3 ? "spriteOffset" : "offset";
    const char* sizeKey = v3 ? "spriteSourceSize" : "sourceSize";
    const char* rotatedKey = v3 ? "textureRotated" : "rotated";
    float r[4];
    const std::optional<std::string> rectText = stringAt(entry, rectKey);
    if (!rectText || !parseNumbers(*rectText, 4, r)) {
        why = std::string("\"") + rectKey + "\" is missing or not {{x,y},{w,h}}";
        return false;
    }
    if (const PlistValue* rot = entry.find(rotatedKey)) rotated = rot->asBool();
    rect = {r[0], r[1], r[2], r[3]};
    if (v3) {
        // Format 3 gives textureRect as it lies in the sheet; the picture's
        // own (unturned) size is spriteSize.
        float sz[2];
        if (const std::optional<std::string> t = stringAt(entry, "spriteSize")) {
            if (!parseNumbers(*t, 2, sz)) {
                why = "\"spriteSize\" is not {w,h}";
                return false;
            }
            // Only the size is replaced; the origin still comes from textureRect.
            rect.size = {sz[0], sz[1]};
        } else if (rotated) {
            // Without spriteSize, a turned area has its sides swapped back: 40 x 60 in the sheet
            // is a 60 x 40 picture.
            rect.size = {r[3], r[2]};
        }
    }
    // The offset and the untrimmed size are optional and default to zero, but a string that is
    // present and does not parse rejects the whole entry.
    float o[2] = {0, 0};
    if (const std::optional<std::string> t = stringAt(entry, offsetKey)) {
        if (!parseNumbers(*t, 2, o)) {
            why = std::string("\"") + offsetKey + "\" is not {x,y}";
            return false;
        }
    }
    offset = {o[0], o[1]};
    float s[2] = {0, 0};
    if (const std::optional<std::string> t = stringAt(entry, sizeKey)) {
        if (!parseNumbers(*t, 2, s)) {
            why = std::string("\"") + sizeKey + "\" is not {w,h}";
            return false;
        }
    }
    original = {s[0], s[1]};
    return true;
}

// The format an entry's keys are written in: 3 (textureRect), 2 (frame; 1 is
// read the same way), 0 (x, y, width, height), -1 when none of them.
int formatByKeys(const PlistValue& entry) {
    if (entry.find("textureRect")) return 3;
    if (entry.find("frame")) return 2;
    if (entry.find("x") && entry.find("width")) return 0;
    return -1;
}

} // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return &cache;
}

int SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName) {
    return load(plistName, nullptr);
}

int SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName,
                                              const std::string& textureName) {
    return load(plistName, &textureName);
}

int SpriteFrameCache::load(const std::string& plistName, const std::string* textureName) {
    // The key is the name as requested, before any 2x substitution. Asking again returns 0 and
    // adds nothing, even with a different texture name.
    if (loaded_.count(plistName)) return 0;
    // A sheet of the 2x set comes with its own description (in its pixels).
    const std::string described =
        Content::isSafeName(plistName) ? Content::scaledName(plistName) : plistName;
    const bool doubled = described != plistName;
    const std::optional<std::string> path = Content::resolve(described);
    if (!path || !Content::exists(described)) {
        logOnce("sheet:" + plistName, "sheet description \"" + plistName + "\" is missing");
        return 0;
    }
    // Shared with whoever else reads it (the launch's content check).
    const std::shared_ptr<const PlistLoad> loaded = PlistCache::load(*path);
    const PlistLoad& plist = *loaded;
    if (!plist.ok) {
        logWarning("sheet description skipped: " + plist.error);
        return 0;
    }
    if (!plist.root.isDict() || !plist.root.find("frames") ||
        !plist.root.find("frames")->isDict()) {
        logWarning("sheet description " + plistName + " skipped: no \"frames\" dictionary");
        return 0;
    }
    std::string pictureName;
    if (textureName) {
        // The caller gives the normal picture name; the prefix makes the picture come from the
        // same set as the description.
        pictureName = doubled ? Content::kDoublePrefix + *textureName : *textureName;
    } else {
        const PlistValue* meta = plist.root.find("metadata");
        std::optional<std::string> file;
        if (meta) file = stringAt(*meta, "textureFileName");
        if (!file && meta) file = stringAt(*meta, "realTextureFileName");
        // A picture named in the metadata is looked up beside the description: "ui/fruit.plist"
        // naming "a.png" gives "ui/a.png". With no name there, the description's own name is used
        // with a .png ending.
        pictureName = file ? folderOf(described) + *file : withPngExtension(described);
    }
    Texture* texture = TextureCache::getInstance()->addImage(pictureName);
    // Recorded only after the description has passed its checks, so one that was missing or
    // malformed can be tried again. A null texture does not prevent this: the frames are then
    // stored without a picture.
    loaded_.insert(plistName);
    return addSpriteFramesFromPlist(plist.root, texture, described, doubled ? 2.f : 1.f);
}

int SpriteFrameCache::addSpriteFramesFromPlist(const PlistValue& root, Texture* texture,
                                               const std::string& fileName, float pixelsPerPoint) {
    const PlistValue* frames = root.find("frames");
    if (!frames || !frames->isDict()) {
        logWarning("sheet description " + fileName + " skipped: no \"frames\" dictionary");
        return 0;
    }
    // -1 stands for no declared format; the keys of each entry then decide without a mismatch
    // warning.
    int format = -1;
    if (const PlistValue* meta = root.find("metadata")) {
        if (const PlistValue* f = meta->find("format")) format = f->asInt();
    }
    int added = 0;
    bool mismatchLogged = false;
    for (const auto& [name, entry] : frames->asDict()) {
        // Exporters sometimes declare one format and write another's keys:
        // the keys are what can be read, so they win.
        int entryFormat = format;
        const int byKeys = formatByKeys(entry);
        // Formats 1 and 2 share the same keys, so keys recognised as 2 also fit a declared 1.
        const bool declaredFits = byKeys == entryFormat || (byKeys == 2 && entryFormat == 1);
        if (!declaredFits && byKeys >= 0) {
            if (format >= 0 && !mismatchLogged) {
                logWarning("sheet description " + fileName + ": declares format " +
                           std::to_string(format) + " but frame \"" + name +
                           "\" has the keys of format " + std::to_string(byKeys) +
                           "; frames are read by their keys");
                mismatchLogged = true;
            }
            entryFormat = byKeys;
        } else if (entryFormat < 0 || entryFormat > 3) {
            // An entry gets here with no recognised keys and no usable declaration; reading it as
            // format 0 lets readFrame name the key that is absent.
            entryFormat = byKeys < 0 ? 0 : byKeys;
        }
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size original;
        std::string why;
        if (!readFrame(entry, entryFormat, rect, rotated, offset, original, why)) {
            logWarning("sheet description " + fileName + ": frame \"" + name +
                       "\" skipped: " + why);
            continue;
        }
        if (rect.size.width <= 0 || rect.size.height <= 0 || rect.origin.x < 0 ||
            rect.origin.y < 0) {
            logWarning("sheet description " + fileName + ": frame \"" + name +
                       "\" skipped: empty or negative rectangle");
            continue;
        }
        // A description of the 2x set is in its own pixels; frames are kept
        // in points (the normal sheet's pixels), which is also how a sprite
        // maps them onto whichever picture the sheet's texture came from.
        if (pixelsPerPoint > 0 && pixelsPerPoint != 1) {
            // With 2 pixels per point, k is 0.5: a frame at (200, 100) of 80 x 60 becomes (100,
            // 50) of 40 x 30. The offset and untrimmed size must shrink with it or trimming would
            // be misplaced.
            const float k = 1 / pixelsPerPoint;
            rect = {rect.origin.x * k, rect.origin.y * k, rect.size.width * k,
                    rect.size.height * k};
            offset = {offset.x * k, offset.y * k};
            original = {original.width * k, original.height * k};
        }
        if (texture) {
            // A turned frame covers its height across and its width down. A 60 x 40 picture turned
            // at x = 90 needs 130 points, so a sheet 128 wide rejects it. The small margin in the
            // test below absorbs rounding from the scaling.
            const float w = rotated ? rect.size.height : rect.size.width;
            const float h = rotated ? rect.size.width : rect.size.height;
            const Size points = texture->getContentSize();
            if (rect.origin.x + w > points.width + 0.01f ||
                rect.origin.y + h > points.height + 0.01f) {
                logWarning("sheet description " + fileName + ": frame \"" + name +
                           "\" skipped: it reaches outside the sheet picture");
                continue;
            }
        }
        RefPtr<SpriteFrame> frame = SpriteFrame::create(texture, rect, rotated, offset, original);
        // A name already in the cache, even from another sheet, is replaced; sprites showing the
        // old frame keep it through their own reference.
        frames_[name] = frame;
        ++added;
        // Format 3 names identical pictures once and lists the other names.
        if (const PlistValue* aliases = entry.find("aliases")) {
            // Aliases point to the same frame object and are not counted in the returned total.
            for (const PlistValue& alias : aliases->asArray()) {
                if (alias.isString() && !alias.asString().empty())
                    frames_[alias.asString()] = frame;
                else
                    logWarning("sheet description " + fileName + ": frame \"" + name +
                               "\": an alias that is not a name, skipped");
            }
        }
    }
    return added;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    if (it == frames_.end()) return nullptr;
    const std::string local = Content::localName(name);
    if (local == name) return it->second.get();
    // The picture in the player's language is a file of its own, not in the sheet.
    auto known = localFrames_.find(local);
    if (known == localFrames_.end()) {
        RefPtr<SpriteFrame> frame;
        if (Texture* texture = TextureCache::getInstance()->addImage(local)) {
            const Size size = texture->getContentSize();
            frame = SpriteFrame::create(texture, Rect(0, 0, size.width, size.height));
        }
        known = localFrames_.emplace(local, frame).first;
    }
    return known->second ? known->second.get() : it->second.get();
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    localFrames_.clear();
    loaded_.clear();
}

} // namespace grove
