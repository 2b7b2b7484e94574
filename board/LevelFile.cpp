#include "board/LevelFile.h"

#include "board/LevelValidator.h"

#include <cstdio>

#include "engine/harness/HarnessOptions.h"
#include "engine/platform/Content.h"
#include "engine/platform/PlistCache.h"

int levelTextToInt(std::string_view text) {
    // The property-list reader already converts text the way atoi does,
    // clamped to the int range.
    return grove::PlistValue::string(std::string(text)).asInt();
}

std::string LevelFile::levelFilePath() {
    const auto& override = grove::HarnessOptions::launched().levelsFile;
    if (!override.empty()) return override;
    return grove::Content::resolve(kFileName).value_or(kFileName);
}

int LevelFile::levelCount(const grove::PlistValue& root) {
    if (!root.isDict()) return 0;
    const auto* list = root.find("LevelDataList");
    if (list == nullptr || !list->isArray()) return 0;
    return static_cast<int>(list->asArray().size());
}

std::string LevelFile::valueText(const grove::PlistValue& value) {
    if (value.isString()) return value.asString();
    switch (value.type()) {
    case grove::PlistValue::Type::Integer:
        return std::to_string(value.asInt());
    case grove::PlistValue::Type::Real: {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%g", value.asDouble());
        return buffer;
    }
    default:
        return "";
    }
}

LevelRead LevelFile::readLevel(const std::string& path, int levelIndex) {
    LevelRead result;
    // Parsed once per run (again only when the file changes), not on every level start.
    const auto load = grove::PlistCache::load(path);
    if (!load->ok) {
        result.error = path + ": level " + std::to_string(levelIndex + 1) +
                       ": cannot read the level file: " + load->error;
        return result;
    }
    return readLevel(load->root, levelIndex, path);
}

LevelRead LevelFile::readLevel(const grove::PlistValue& root, int levelIndex,
                               const std::string& fileName) {
    LevelRead result;
    const std::string where = fileName + ": level " + std::to_string(levelIndex + 1) + ": ";
    const grove::PlistValue* list = root.isDict() ? root.find("LevelDataList") : nullptr;
    if (list == nullptr || !list->isArray()) {
        result.error = where + "the file has no \"LevelDataList\" array";
        return result;
    }
    const auto& levels = list->asArray();
    if (levelIndex < 0 || static_cast<std::size_t>(levelIndex) >= levels.size()) {
        result.error =
            where + "no such level, the file holds " + std::to_string(levels.size()) + " levels";
        return result;
    }
    const auto& entry = levels[static_cast<std::size_t>(levelIndex)];
    if (!entry.isArray() || entry.asArray().empty() || !entry.asArray().front().isDict()) {
        result.error = where + "the entry holds no board dictionary";
        return result;
    }
    const auto& board = entry.asArray().front();

    // A level the board cannot be set up from is refused here, in the level
    // tool's words, before anything of it reaches the board.
    const auto problems = LevelValidator::checkBoard(board, levelIndex + 1);
    if (!problems.empty()) {
        // The first few in full; a board of 200 repeats needs no 200 lines.
        constexpr std::size_t kShown = 3;
        result.error = fileName + ": " + LevelValidator::format(problems.front());
        for (std::size_t i = 1; i < problems.size() && i < kShown; ++i)
            result.error += "; " + problems[i].message;
        if (problems.size() > kShown)
            result.error += " (and " + std::to_string(problems.size() - kShown) + " more)";
        return result;
    }

    LevelDefinition& level = result.level;
    level.levelIndex = levelIndex;
    level.levelBoards = entry;
    const auto text = [&board](const char* key) { return valueText(*board.find(key)); };

    // "Target" is read and ignored. Each tip key counts once when present, in
    // the order Tips, Tips2, Tips3, whatever the others hold.
    const std::pair<const char*, std::vector<int>*> tips[] = {
        {"Tips", &level.tipList}, {"Tips2", &level.tipList2}, {"Tips3", &level.tipList3}};
    for (const auto& [key, tipList] : tips) {
        if (board.find(key) == nullptr) continue;
        TransferStringToIntArr(text(key), *tipList);
        ++level.tipsTotal;
    }
    level.moves = levelTextToInt(text("Moves"));
    if (board.find("Bomb") != nullptr) level.bombOdds = levelTextToInt(text("Bomb"));
    if (board.find("FruitLock") != nullptr) level.coverOdds = levelTextToInt(text("FruitLock"));
    TransferStringToIntArr(text("LineData"), level.lineData);
    TransferStringToIntArr(text("Scores"), level.scoreList);
    TransferStringToIntArr(text("NumOfTarget"), level.targetList);
    if (board.find("NumOfEnergy") != nullptr) {
        TransferStringToIntArr(text("NumOfEnergy"), level.energyList);
        level.hasEnergyList = true;
    }
    result.ok = true;
    return result;
}
