#include "tools/levels/NearRepeatCheck.h"

#include <array>
#include <map>
#include <set>

#include "board/LevelFile.h"
#include "tools/levels/LevelCodes.h"

namespace {

std::string targetKind(int kind) {
    if (kind >= 1 && kind <= 9) return "fruit " + std::to_string(kind);
    if (kind == 15) return "red";
    if (kind == 16) return "blue";
    if (kind == 20) return "ice";
    if (kind == -10) return "cube";
    if (kind >= -3 && kind <= -1) return "drop";
    if (kind >= -7 && kind <= -5) return "stone";
    return "other";
}

// "score", or the target kinds in order, joined by "+".
std::string targetKinds(const std::vector<int>& targetList) {
    if (targetList.size() == 1 && targetList[0] > 100) return "score";
    std::set<std::string> kinds;
    for (std::size_t i = 0; i + 1 < targetList.size(); i += 2)
        kinds.insert(targetKind(targetList[i]));
    std::string out;
    for (const std::string& kind : kinds)
        out += (out.empty() ? "" : "+") + kind;
    return out.empty() ? "none" : out;
}

using Board = std::array<std::string, LevelCodes::kCells>;

// Every cell's token with the fruit kind set aside (a fruit of any kind is
// ".", a locked one "L").
Board boardOf(const LevelDefinition& level) {
    Board board;
    board.fill("-");
    for (std::size_t t = 0; t + 5 <= level.lineData.size(); t += 5) {
        const int cell = level.lineData[t];
        if (cell < 0 || cell >= LevelCodes::kCells) continue;
        int kind = level.lineData[t + 3];
        if (LevelCodes::fruitKind(kind) != 0) kind = LevelCodes::isLocked(kind) ? 7 : 1;
        std::string token = LevelCodes::token(kind, level.lineData[t + 4]);
        if (!token.empty() && token[0] == '1') token[0] = '.';
        if (token.size() >= 2 && token[0] == 'L' && token[1] == '1') token.erase(1, 1);
        board[static_cast<std::size_t>(cell)] = token;
    }
    return board;
}

int cellsApart(const Board& a, const Board& b) {
    int apart = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        apart += a[i] != b[i];
    return apart;
}

} // namespace

std::vector<LevelValidator::Problem> NearRepeatCheck::find(const grove::PlistValue& root) {
    struct Seen {
        int level;
        Board board;
    };
    std::map<std::string, std::vector<Seen>> byTargets;
    std::vector<LevelValidator::Problem> problems;
    const auto* list = root.isDict() ? root.find("LevelDataList") : nullptr;
    const std::size_t count = list != nullptr && list->isArray() ? list->asArray().size() : 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto read = LevelFile::readLevel(root, static_cast<int>(i), "");
        if (!read.ok) continue;
        const int level = static_cast<int>(i) + 1;
        const std::string kinds = targetKinds(read.level.targetList);
        const Board board = boardOf(read.level);
        for (const Seen& earlier : byTargets[kinds]) {
            const int apart = cellsApart(earlier.board, board);
            if (apart > kMaxCellsApart) continue;
            problems.push_back({level, "near-repeat of level " + std::to_string(earlier.level) +
                                           ": the same targets (" + kinds + ") on a board " +
                                           std::to_string(apart) + " cell" +
                                           (apart == 1 ? "" : "s") + " apart"});
        }
        byTargets[kinds].push_back({level, board});
    }
    return problems;
}
