#include "board/LevelFile.h"

#include "board/LevelValidator.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "engine/core/Log.h"
#include "engine/harness/HarnessOptions.h"
#include "engine/platform/Content.h"
#include "engine/platform/PlistCache.h"

namespace {

// The level as shown (index + 1), for any index.
std::string shownNumber(int levelIndex) {
    return std::to_string(static_cast<long long>(levelIndex) + 1);
}

// Brings value into lowest..highest; the first value of a key found outside
// warns (once per key and level read, naming them).
class RangeKeeper {
  public:
    explicit RangeKeeper(std::string where) : where_(std::move(where)) {}
    void keep(const char* key, int& value, int lowest, int highest) {
        if (value >= lowest && value <= highest) return;
        const int kept = std::clamp(value, lowest, highest);
        if (warned_.insert(key).second)
            grove::logWarning(where_ + "\"" + key + "\" value " + std::to_string(value) +
                              " is outside " + std::to_string(lowest) + ".." +
                              std::to_string(highest) + "; played as " + std::to_string(kept));
        value = kept;
    }

  private:
    std::string where_;
    std::set<std::string> warned_;
};

// Reads the level's numbers as the board always has (atoi-like, see
// levelTextToInt) and warns, once per key and level read, naming them, when
// a value is not a plain whole number ("NaN", "1e308", "inf", "12abc", a
// missing single value), so a typo never passes silently. Empty pieces of a
// list ("3,,5") are the lists' own way of writing 0; numbers beyond the int
// range are clamped and, where the board needs a range, warned of below.
class NumberReader {
  public:
    explicit NumberReader(std::string where) : where_(std::move(where)) {}
    int single(const char* key, const std::string& text) {
        const int value = levelTextToInt(text);
        check(key, text, value);
        return value;
    }
    void list(const char* key, const std::string& text, std::vector<int>& values) {
        const size_t first = values.size();
        parseIntList(text, values);
        size_t index = first;
        for (const std::string& piece : grove::TextList::split(text, ',')) {
            if (!piece.empty() && index < values.size()) check(key, piece, values[index]);
            ++index;
        }
    }

  private:
    void check(const char* key, const std::string& text, int value) {
        std::string_view number(text);
        while (!number.empty() && (number.front() == ' ' || number.front() == '\t'))
            number.remove_prefix(1);
        if (!number.empty() && (number.front() == '+' || number.front() == '-'))
            number.remove_prefix(1);
        const bool plain = !number.empty() && std::all_of(number.begin(), number.end(), [](char c) {
            return c >= '0' && c <= '9';
        });
        if (plain || !warned_.insert(key).second) return;
        grove::logWarning(where_ + "\"" + key + "\" value '" + grove::shortenedForMessage(text) +
                          "' is not a whole number; read as " + std::to_string(value));
    }

    std::string where_;
    std::set<std::string> warned_;
};

} // namespace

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
        result.error = path + ": level " + shownNumber(levelIndex) +
                       ": cannot read the level file: " + load->error;
        return result;
    }
    return readLevel(load->root, levelIndex, path);
}

LevelRead LevelFile::readLevel(const grove::PlistValue& root, int levelIndex,
                               const std::string& fileName) {
    LevelRead result;
    const std::string where = fileName + ": level " + shownNumber(levelIndex) + ": ";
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
    NumberReader numbers(where);
    for (const auto& [key, tipList] : tips) {
        if (board.find(key) == nullptr) continue;
        numbers.list(key, text(key), *tipList);
        ++level.tipsTotal;
    }
    level.moves = numbers.single("Moves", text("Moves"));
    if (board.find("Bomb") != nullptr) level.bombOdds = numbers.single("Bomb", text("Bomb"));
    if (board.find("FruitLock") != nullptr)
        level.coverOdds = numbers.single("FruitLock", text("FruitLock"));
    numbers.list("LineData", text("LineData"), level.lineData);
    numbers.list("Scores", text("Scores"), level.scoreList);
    numbers.list("NumOfTarget", text("NumOfTarget"), level.targetList);
    if (board.find("NumOfEnergy") != nullptr) {
        numbers.list("NumOfEnergy", text("NumOfEnergy"), level.energyList);
        level.hasEnergyList = true;
        // Fruit kinds count from 1: a list naming none ("", "NaN", "-0")
        // would give the board an energy fruit it cannot draw.
        if (level.energyList.empty() || level.energyList[0] <= 0) {
            grove::logWarning(where + "\"NumOfEnergy\" '" +
                              grove::shortenedForMessage(text("NumOfEnergy")) +
                              "' names no fruit kind; the energy fruit is chosen as for a level "
                              "without it");
            level.energyList.clear();
            level.hasEnergyList = false;
        }
    }
    // Whole tuples are laid; a remainder is a slip of the pen, not a board.
    if (const size_t extra = level.lineData.size() % 5; extra != 0) {
        grove::logWarning(where + "\"LineData\" has " + std::to_string(level.lineData.size()) +
                          " numbers, not whole (cell, x, y, kind, layer) tuples; the last " +
                          std::to_string(extra) + " are ignored");
        level.lineData.resize(level.lineData.size() - extra);
    }

    // Kinds and cells are the board's to judge; amounts and places are kept
    // where sums, products and offsets of them stay within an int.
    RangeKeeper range(where);
    range.keep("Moves", level.moves, 0, kMaxMoves);
    for (std::size_t t = 0; t + 5 <= level.lineData.size(); t += 5) {
        range.keep("LineData", level.lineData[t + 1], -kMaxCoordinate, kMaxCoordinate);
        range.keep("LineData", level.lineData[t + 2], -kMaxCoordinate, kMaxCoordinate);
    }
    for (int& s : level.scoreList)
        range.keep("Scores", s, -kMaxCount, kMaxCount);
    // A single number is a score goal; otherwise (kind, count) pairs.
    if (level.targetList.size() == 1)
        range.keep("NumOfTarget", level.targetList[0], -kMaxCount, kMaxCount);
    for (std::size_t i = 1; i < level.targetList.size(); i += 2)
        range.keep("NumOfTarget", level.targetList[i], -kMaxCount, kMaxCount);
    if (level.energyList.size() >= 2)
        range.keep("NumOfEnergy", level.energyList[1], -kMaxCount, kMaxCount);
    result.ok = true;
    return result;
}
