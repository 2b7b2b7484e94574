// orchard-content: checks a content folder the way the game will read it.
//   check-content DIR [--2x] [--catalogue FILE] [--levels FILE]
//       loads every sheet, font, particle description, skeletal-animation set
//       and picture the catalogue names from DIR, draws each offscreen once,
//       and prints what is missing, refused or malformed, one a line with the
//       file and place: errors (the game cannot use the file) and warnings
//       (it can, with a note). Exit 1 when there is an error, 0 with only
//       warnings, 2 on a usage error. With
//       --2x, pictures and sheets are taken from the 2x set (DIR/@2x) as a
//       large window takes them, and each 2x picture must be exactly twice
//       its normal twin. The six fruit pictures must differ in outline: no
//       two silhouettes may overlap by more than 0.7 (FruitSilhouetteCheck).
// The catalogue defaults to the generator's list of names (with the level
// file's tip pictures), so the shipped content is checked against what the
// game names.

#include "engine/core/Log.h"
#include "engine/platform/Content.h"
#include "tools/content-check/ContentCheck.h"
#include "tools/content-check/FruitSilhouetteCheck.h"

#include <filesystem>
#include <iostream>
#include <string>

namespace {

int usage() {
    std::cerr << "usage: orchard-content check-content DIR [--2x] [--catalogue FILE] [--levels "
                 "FILE]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || std::string(argv[1]) != "check-content") return usage();
    const std::string dir = argv[2];
    std::string catalogue = ORCHARD_CATALOGUE;
    std::string levels = ORCHARD_SHIPPED_LEVELS;
    bool doubleSet = false;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--2x") {
            doubleSet = true;
        } else if ((arg == "--catalogue" || arg == "--levels") && i + 1 < argc) {
            (arg == "--catalogue" ? catalogue : levels) = argv[++i];
        } else {
            return usage();
        }
    }
    if (!std::filesystem::is_directory(dir)) {
        std::cerr << dir << ": not a folder\n";
        return 2;
    }
    std::vector<orchard_content::CatalogueName> names;
    try {
        names = orchard_content::loadCatalogue(catalogue, levels);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
    grove::setLogQuiet(true);
    ContentCheck check(dir);
    grove::Content::setPictureScale(doubleSet ? 2 : 1);
    check.check(names);
    FruitSilhouetteCheck silhouettes(doubleSet ? dir + "/@2x" : dir);
    silhouettes.check();
    for (const ContentCheck::Problem& p : check.problems())
        std::cout << ContentCheck::format(p) << "\n";
    // A silhouette overlap is an error: the fruits could not be told apart without colour.
    for (const FruitSilhouetteCheck::Problem& p : silhouettes.problems())
        std::cout << p.file << ": " << p.what << "\n";
    const int errors = check.errorCount() + static_cast<int>(silhouettes.problems().size());
    std::cout << "check-content: " << check.checkedCount() << " files checked, " << errors
              << " errors, " << check.warningCount() << " warnings\n";
    return errors == 0 ? 0 : 1;
}
