#pragma once
// ArmatureExportReader: reads the common skeletal-animation editor export
// (an ".ExportJson" with top-level "armature_data", "animation_data",
// "texture_data" and "config_file_path"; ArmatureFormat.md says which fields
// are used and how) into the same ArmatureData our own format gives, so
// Armature plays either. Each movement of an armature's animation becomes
// the animation of its index (0, 1, ... in file order).
//
// Bad input never fails the whole file: a bone, display or frame with a bad
// field is logged with the file, the armature and the place, and skipped.

#include "engine/render/ArmatureData.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace grove {

class ArmatureExportReader {
  public:
    // The file's armatures; fileName names the file in the log.
    static std::vector<ArmatureData> read(const nlohmann::json& root, const std::string& fileName);
    // The sheet descriptions (and their pictures, empty for "same name .png")
    // the file asks for, as written (relative to the file's folder).
    static std::vector<std::pair<std::string, std::string>> sheets(const nlohmann::json& root);
    // Frames a second in the editor's timeline.
    static constexpr float kFramesPerSecond = 60;
};

} // namespace grove
