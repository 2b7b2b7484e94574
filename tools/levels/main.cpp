// orchard-levels: the level tool.
//   generate DESIGN OUTDIR    design -> LevelOfGuanKaList.plist, Mode1_Level.plist,
//                             tutorials.txt (nothing is written when a level fails
//                             its check)
//   check FILE [--expect N]   problems of a level file or map position file, one a
//                             line with the level number; exit 1 when any
//   show N [FILE]             level N (from 1) as text; FILE defaults to the
//                             shipped level file
//   tip-pictures FILE CONTENT the tutorial pictures the level file's tips need,
//                             missing from the content folder; exit 1 when any
//   localised-pictures CONTENT [FILE]
//                             the localised pictures missing from a content
//                             folder for a language of the table (tutorial tips
//                             from FILE, default the shipped level file); exit 1
//                             when any

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "board/LevelFile.h"
#include "engine/platform/Plist.h"
#include "tools/levels/LevelChecker.h"
#include "tools/levels/LevelDesign.h"
#include "tools/levels/LevelShow.h"
#include "tools/levels/LocalisedPictureCheck.h"
#include "tools/levels/TipPictureCheck.h"

namespace {

// Status 2 sets a wrong command line apart from status 1, which the commands return for problems
// and failures.
int usage() {
    std::cerr << "usage: orchard-levels generate DESIGN OUTDIR\n"
                 "       orchard-levels check FILE [--expect N]\n"
                 "       orchard-levels show N [FILE]\n"
                 "       orchard-levels tip-pictures FILE CONTENT\n"
                 "       orchard-levels localised-pictures CONTENT [FILE]\n";
    return 2;
}

// Turns a problem list into an exit status while printing it. The result is 0 or 1 and not a
// count, so a long list cannot overflow the range of an exit status.
int report(const std::string& file, const std::vector<LevelChecker::Problem>& problems) {
    for (const auto& problem : problems)
        std::cout << file << ": " << LevelChecker::format(problem) << "\n";
    return problems.empty() ? 0 : 1;
}

// The design is parsed, built and checked in memory, and each stage must succeed before the next
// begins. Both plists are complete before the first output file is opened.
int generate(const std::string& designPath, const std::string& outDir) {
    std::ifstream in(designPath);
    if (!in) {
        std::cerr << designPath << ": cannot read the design\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    LevelDesign design;
    design.parse(text.str(), designPath);
    grove::PlistValue levels;
    // Building is tried on a design that parsed without errors. The list is tested again below, so
    // errors added while building stop the run just as parse errors do.
    if (design.errors().empty()) levels = design.buildLevels();
    for (const auto& error : design.errors())
        std::cerr << error << "\n";
    if (!design.errors().empty()) return 1;
    const auto map = design.buildMap();
    // The design's own level count is passed as the expected number, the argument that the check
    // command fills from --expect.
    const auto levelProblems = LevelChecker::checkLevels(levels, design.levelCount());
    const auto mapProblems = LevelChecker::checkMap(map, design.levelCount());
    // Adding the two statuses, where || would stop at the first 1, makes both reports print before
    // the exit. A design with faults in its levels and its map gives 1 + 1 and shows both lists.
    if (report(designPath, levelProblems) + report(designPath + " (map)", mapProblems) > 0)
        return 1;

    std::string error;
    const std::string levelsPath = outDir + "/" + LevelFile::kFileName;
    const std::string mapPath = outDir + "/Mode1_Level.plist";
    // The second save is skipped when the first fails, so error holds the message of the save that
    // went wrong.
    if (!grove::savePlistFile(levelsPath, levels, &error) ||
        !grove::savePlistFile(mapPath, map, &error)) {
        std::cerr << error << "\n";
        return 1;
    }
    // Binary mode keeps the line ends of the text as they are on platforms that would translate
    // them.
    std::ofstream tips(outDir + "/tutorials.txt", std::ios::binary);
    tips << design.tutorials();
    // One test after the write also covers a failed open, because writing to a stream that did not
    // open leaves it failed.
    if (!tips) {
        std::cerr << outDir << "/tutorials.txt: cannot write\n";
        return 1;
    }
    std::cout << "wrote " << design.levelCount() << " levels to " << levelsPath << ", " << mapPath
              << " and " << outDir << "/tutorials.txt\n";
    return 0;
}

int check(const std::string& path, int expect) {
    const auto load = grove::loadPlistFile(path);
    if (!load.ok) {
        std::cout << load.error << "\n";
        return 1;
    }
    // The content decides the type, whatever the path is called: a PositionList key marks a map
    // position file, and a file without it is checked as a level file.
    const bool map = load.root.find("PositionList") != nullptr;
    const auto problems = map ? LevelChecker::checkMap(load.root, expect)
                              : LevelChecker::checkLevels(load.root, expect);
    const int status = report(path, problems);
    // report prints nothing for an empty list, so this line is what tells a passing run from one
    // that did no work.
    if (status == 0) {
        std::cout << path << ": "
                  << (map ? "map positions"
                          : std::to_string(LevelFile::levelCount(load.root)) + " levels")
                  << ", no problems\n";
    }
    return status;
}

// Follows the same steps as check. A content folder that does not exist arrives as a problem in
// the list, so it too gives status 1.
int tipPictures(const std::string& path, const std::string& contentDir) {
    const auto load = grove::loadPlistFile(path);
    if (!load.ok) {
        std::cout << load.error << "\n";
        return 1;
    }
    const int status = report(path, TipPictureCheck::check(load.root, path, contentDir));
    if (status == 0) std::cout << path << ": every tutorial picture is in " << contentDir << "\n";
    return status;
}

// A number that names no level is not refused here; render does that and supplies the message.
int show(const std::string& levelText, const std::string& path) {
    const int level = levelTextToInt(levelText);
    const auto load = grove::loadPlistFile(path);
    if (!load.ok) {
        std::cerr << load.error << "\n";
        return 1;
    }
    // out receives either the level text, which ends with its own line break, or an error message,
    // which gets one added. The stream is chosen to match, so redirected output holds level text
    // and no errors.
    std::string out;
    const bool ok = LevelShow::render(load.root, level, path, out);
    (ok ? std::cout : std::cerr) << out << (ok ? "" : "\n");
    return ok ? 0 : 1;
}

int localisedPictures(const std::string& contentDir, const std::string& levelFile) {
    std::vector<std::string> missing;
    // An unreadable catalogue is reported by an exception. Catching it here gives a message and
    // status 1 where an uncaught one would abort the process.
    try {
        missing = LocalisedPictureCheck::missing(contentDir, ORCHARD_CATALOGUE, levelFile);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    for (const std::string& file : missing)
        std::cout << contentDir << ": missing localised picture " << file << "\n";
    if (missing.empty())
        std::cout << contentDir << ": every localised picture for every language\n";
    return missing.empty() ? 0 : 1;
}

} // namespace

// A command is accepted only with a fitting number of arguments, and the rest falls through to
// usage. For example, check FILE --expect with no number has argc 4, matches neither 3 nor 5, and
// prints the usage text.
int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string command = argv[1];
    if (command == "generate" && argc == 4) return generate(argv[2], argv[3]);
    // argc is tested before argv[3] is read, so the string is not built from an argument that is
    // absent. With no --expect the expected number is passed as 0.
    if (command == "check" && (argc == 3 || (argc == 5 && std::string(argv[3]) == "--expect")))
        return check(argv[2], argc == 5 ? levelTextToInt(argv[4]) : 0);
    if (command == "show" && (argc == 3 || argc == 4))
        return show(argv[2], argc == 4 ? argv[3] : ORCHARD_SHIPPED_LEVELS);
    if (command == "tip-pictures" && argc == 4) return tipPictures(argv[2], argv[3]);
    if (command == "localised-pictures" && (argc == 3 || argc == 4))
        return localisedPictures(argv[2], argc == 4 ? argv[3] : ORCHARD_SHIPPED_LEVELS);
    return usage();
}
