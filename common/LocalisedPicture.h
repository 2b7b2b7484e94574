#pragma once
// The file name of a picture with words in the player's language: for the
// record's language codes 1 to 9, "L<code>_" + name (the generator draws one
// per language); for any other code the English picture, name itself.

#include <string>

namespace pictures {

inline std::string localised(const std::string& name, int language) {
    if (language < 1 || language > 9) return name;
    return "L" + std::to_string(language) + "_" + name;
}

} // namespace pictures
