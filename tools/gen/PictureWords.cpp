/*
 * Looks up words by language code and records each English string before the lookup, so a string
 * whose translation is missing still gets into asked(). The mutex guards asked_ alone, so the
 * catalogues must all be set before drawing threads start to translate.
 */
#include "tools/gen/PictureWords.h"

#include <stdexcept>

namespace orchard_content {

void PictureWords::setCatalogue(int code, PoCatalogue catalogue, std::string path) {
    languages_[code] = {std::move(catalogue), std::move(path)};
}

std::string PictureWords::translate(int code, const std::string& english) const {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        asked_.insert(english);
    }
    auto it = languages_.find(code);
    if (it == languages_.end()) return english;
    if (const std::string* text = it->second.catalogue.find(english)) return *text;
    // Line breaks become bars so the error stays on one line.
    std::string flat = english;
    for (char& c : flat)
        if (c == '\n') c = '|';
    throw std::runtime_error(it->second.path + ": no translation of \"" + flat +
                             "\" (update it with: cmake --build build --target orchard_pot)");
}

std::set<std::string> PictureWords::asked() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return asked_;
}

} // namespace orchard_content
