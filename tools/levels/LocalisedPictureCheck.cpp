/*
 * Crosses the catalogue's L%d_ patterns with the language table and looks for each resulting file
 * name on disk.
 */
#include "tools/levels/LocalisedPictureCheck.h"

#include "record/LanguageTable.h"
#include "tools/gen/CatalogueRanges.h"

#include <filesystem>
#include <set>

std::vector<std::string> LocalisedPictureCheck::missing(const std::string& contentDir,
                                                        const std::string& ranges,
                                                        const std::string& levelFile) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const auto& name : orchard_content::loadCatalogue(ranges, levelFile)) {
        if (name.pattern.rfind("L%d_", 0) != 0 || name.numbers.empty()) continue;
        for (const languages::Language& language : languages::kTable) {
            std::vector<int> numbers = name.numbers;
            // The first number fills the L%d place, so the language code replaces it while the
            // other numbers stay.
            numbers[0] = language.code;
            const std::string file = orchard_content::formatPattern(name.pattern, numbers);
            // Entries that differ just in their first number give the same names here; the set
            // keeps a file from being tested or listed twice.
            if (!seen.insert(file).second) continue;
            std::error_code ec;
            if (!std::filesystem::is_regular_file(contentDir + "/" + file, ec)) out.push_back(file);
        }
    }
    return out;
}
