#pragma once
// LocalisedPicture: the name of a picture with words in the player's
// language: "L<code>_" + the base name for the record's language codes 1 to
// 9, the base name (English) for every other code. The generator draws each
// such picture in every language from the catalogues.

#include <string>

class LocalisedPicture {
  public:
    // For the language of the player record now.
    static std::string name(const std::string& base);
    static std::string name(const std::string& base, int language);
};
