#pragma once
// SpriteFrameCache: named frames of sprite sheets. A sheet description is a
// property list with a "frames" dictionary (frame name -> geometry) and a
// "metadata" dictionary whose "textureFileName" names the sheet picture,
// relative to the description's folder. Geometry keys of formats 0 to 3 are
// read ("frame"/"offset"/"rotated"/"sourceSize" in the common format 2;
// "textureRect" in sheet orientation with "spriteSize" the picture's own size,
// "textureRotated" and "aliases" (more names of the same frame) in format 3).
// When the declared format disagrees with a frame's keys the keys are read,
// with a warning naming the file.
// A malformed description is logged with its name and skipped; a malformed
// frame is logged with the file and frame names and skipped. Main thread only.
// With the 2x picture set in use, a sheet is read from "@2x/" when its
// description is there (see Content); frames are kept in points either way.
// With a language prefix set (see Content), a frame whose name has a picture
// in the player's language is answered with that picture, whole.

#include "engine/render/SpriteFrame.h"

#include <string>
#include <unordered_map>
#include <unordered_set>

namespace grove {

class PlistValue;

class SpriteFrameCache {
  public:
    static SpriteFrameCache* getInstance();

    // Loads the sheet description of that content name (once; later calls do
    // nothing). The picture is the metadata's, or the same name with ".png".
    // Returns the number of frames added (0 on failure, logged).
    int addSpriteFramesWithFile(const std::string& plistName);
    // The same with the picture given explicitly.
    int addSpriteFramesWithFile(const std::string& plistName, const std::string& textureName);
    // Reads frames from an already loaded description; errors name fileName.
    // pixelsPerPoint: 2 for a description of the 2x set (its geometry is
    // halved into points), else 1.
    int addSpriteFramesFromPlist(const PlistValue& root, Texture* texture,
                                 const std::string& fileName, float pixelsPerPoint = 1);

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // nullptr when unknown (callers log).
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool isSheetLoaded(const std::string& plistName) const { return loaded_.count(plistName) > 0; }
    void removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }
    void removeSpriteFrames();

  private:
    int load(const std::string& plistName, const std::string* textureName);

    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    // Frames over the pictures in the player's language, by their file name.
    mutable std::unordered_map<std::string, RefPtr<SpriteFrame>> localFrames_;
    std::unordered_set<std::string> loaded_;
};

} // namespace grove
