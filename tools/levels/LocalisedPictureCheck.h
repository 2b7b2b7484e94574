#pragma once
// LocalisedPictureCheck: every localised picture the game names ("L%d_..." in
// the catalogue of content names) must exist in a content folder for every
// language of the language table, so no player sees a missing picture where a
// tip, a caption or a tutorial should be. The catalogue's own range of the
// language number does not matter here: the table says which languages ship.

#include <string>
#include <vector>

class LocalisedPictureCheck {
  public:
    // The file names missing from `contentDir`, in catalogue order. `ranges`
    // is the catalogue (tools/gen/catalogue-ranges.txt), `levelFile` gives
    // the tutorial tips. Throws std::runtime_error when the catalogue cannot
    // be read.
    static std::vector<std::string>
    missing(const std::string& contentDir, const std::string& ranges, const std::string& levelFile);
};
