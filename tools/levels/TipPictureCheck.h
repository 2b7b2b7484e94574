#pragma once
// TipPictureCheck: every tutorial picture a level file asks for exists in a
// content folder. The board shows "Tutorial_Black_<level>_<tip>.png" for each
// tip key a level carries (read exactly as the board reads them), and
// "L<language>_Tutorial_Black_<level>_<tip>.png" for player languages 1 to 9;
// a missing one would show the text or arrow of the tip over nothing. Levels
// are named as shown to the player (index + 1).

#include "engine/platform/Plist.h"
#include "tools/levels/LevelChecker.h"

#include <string>
#include <vector>

class TipPictureCheck {
  public:
    // The picture names level index levelIndex needs for tip (1..3).
    static std::vector<std::string> picturesFor(int levelIndex, int tip);
    // One problem per missing picture, with its level; a level the file cannot
    // give is reported too. fileName is used in those messages.
    static std::vector<LevelChecker::Problem> check(const grove::PlistValue& root,
                                                    const std::string& fileName,
                                                    const std::string& contentDir);
};
