#pragma once
// PictureWords: the words of the localised pictures in every language. A
// drawer asks for an English string and gets it in the language of the
// picture it draws: as written for English (code 0 and every code outside the
// language table), from that language's catalogue otherwise. Every English
// string asked for is remembered, so the generator can write the template
// (.pot) translators start from. Safe to call from the drawing threads.

#include "tools/gen/PoCatalogue.h"

#include <map>
#include <mutex>
#include <set>
#include <string>

namespace orchard_content {

class PictureWords {
  public:
    void setCatalogue(int code, PoCatalogue catalogue, std::string path);
    // Throws std::runtime_error naming the catalogue when a language of the
    // table has no translation of `english` (absent, empty or fuzzy).
    std::string translate(int code, const std::string& english) const;
    std::set<std::string> asked() const;

  private:
    struct Language {
        PoCatalogue catalogue;
        std::string path;
    };
    std::map<int, Language> languages_;
    mutable std::mutex mutex_;
    mutable std::set<std::string> asked_;
};

} // namespace orchard_content
