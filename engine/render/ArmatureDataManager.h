#pragma once
// ArmatureDataManager: where skeletal-animation sets are registered before
// Armature::create can make nodes of them. A set is a file triple in the
// content folder: a sheet picture, its frames description (frames-dictionary
// plist, loaded into the SpriteFrameCache) and the ".ExportJson" animation
// description — our own keyframe format or the common editor export
// (ArmatureFormat.md; the export's own config_file_path sheets are loaded
// too); every armature the description defines is registered under its own
// name. Registering a set again does nothing.
//
// Bad input is logged with the file and the place and skipped: a missing or
// malformed description registers nothing (or the armatures and animations
// that were well formed); a missing sheet leaves bones without pictures.
// Main thread only.

#include "engine/render/ArmatureData.h"

#include <map>
#include <set>
#include <string>

namespace grove {

class ArmatureDataManager {
  public:
    static ArmatureDataManager* getInstance();

    // E.g. ("Export/anim10.png", "Export/anim10.plist", "Export/anim1.ExportJson").
    // Returns the number of armatures registered by this call.
    int addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                            const std::string& configFilePath);
    // The set named N: "Export/N0.png", "Export/N0.plist", "Export/N.ExportJson".
    int addArmatureFileInfo(const std::string& setName);
    // Reads a description from text; errors name fileName. For tools and tests.
    int addArmatureDataFromJson(const std::string& jsonText, const std::string& fileName);

    // nullptr when no set defined that armature.
    const ArmatureData* getArmatureData(const std::string& name) const;
    bool isRegistered(const std::string& configFilePath) const {
        return loadedFiles_.count(configFilePath) > 0;
    }
    // Forgets everything (tests).
    void removeAll();

  private:
    std::map<std::string, ArmatureData> armatures_;
    std::set<std::string> loadedFiles_;
};

} // namespace grove
