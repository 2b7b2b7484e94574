/*
 * Reads each level through LevelFile and looks on disk for the pictures its tips need, gathering
 * problems instead of stopping at the first. picturesFor builds the names and check tests them.
 */
#include "tools/levels/TipPictureCheck.h"

#include "board/LevelFile.h"

#include <cstdio>
#include <filesystem>

// Gives ten names for a tip, one plain and nine with a language. Index 4 with tip 2 gives
// Tutorial_Black_5_2.png, then L1_Tutorial_Black_5_2.png and so on up to L9.
std::vector<std::string> TipPictureCheck::picturesFor(int levelIndex, int tip) {
    std::vector<std::string> names;
    char name[64];
    std::snprintf(name, sizeof name, "Tutorial_Black_%d_%d.png", levelIndex + 1, tip);
    names.push_back(name);
    for (int language = 1; language <= 9; ++language) {
        std::snprintf(name, sizeof name, "L%d_Tutorial_Black_%d_%d.png", language, levelIndex + 1,
                      tip);
        names.push_back(name);
    }
    return names;
}

std::vector<LevelChecker::Problem> TipPictureCheck::check(const grove::PlistValue& root,
                                                          const std::string& fileName,
                                                          const std::string& contentDir) {
    std::vector<LevelChecker::Problem> problems;
    const std::filesystem::path folder(contentDir);
    // Without the folder each picture would be reported missing, so a single problem under level 0
    // stands for them.
    if (!std::filesystem::is_directory(folder)) {
        problems.push_back({0, "content folder " + contentDir + " not found"});
        return problems;
    }
    const int levels = LevelFile::levelCount(root);
    for (int index = 0; index < levels; ++index) {
        const LevelRead read = LevelFile::readLevel(root, index, fileName);
        if (!read.ok) {
            problems.push_back({index + 1, read.error});
            // An unreadable level has no tip count to go by; the later levels are still examined.
            continue;
        }
        for (int tip = 1; tip <= read.level.tipsTotal; ++tip)
            for (const std::string& name : picturesFor(index, tip))
                if (!std::filesystem::is_regular_file(folder / name))
                    problems.push_back({index + 1, "tip " + std::to_string(tip) + ": picture " +
                                                       name + " missing from " + contentDir});
    }
    return problems;
}
