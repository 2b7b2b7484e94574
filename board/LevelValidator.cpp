#include "board/LevelValidator.h"

#include <array>

#include "board/LevelFile.h"

std::string LevelValidator::format(const Problem& problem) {
    // Levels count from 1 here, so zero or less means no level to name.
    if (problem.level <= 0) return problem.message;
    return "level " + std::to_string(problem.level) + ": " + problem.message;
}

std::vector<LevelValidator::Problem> LevelValidator::checkBoard(const grove::PlistValue& board,
                                                                int level) {
    std::vector<Problem> problems;
    const auto problem = [&](const std::string& message) { problems.push_back({level, message}); };
    for (const char* key : {"Moves", "LineData", "Scores", "NumOfTarget"}) {
        if (board.find(key) == nullptr)
            problem(std::string("missing required key \"") + key + "\"");
    }
    const auto* value = board.find("LineData");
    if (value == nullptr) return problems;

    // A text far longer than a full board is refused before it is split, so a
    // huge one is never held as numbers.
    const std::string text = LevelFile::valueText(*value);
    if (text.size() > kMaxLineDataBytes) {
        problem("\"LineData\" is " + std::to_string(text.size()) +
                " bytes long, more than a board of 72 cells needs (at most " +
                std::to_string(kMaxLineDataBytes) + ")");
        return problems;
    }
    // Read the way the board set-up reads it, so what is checked is what is
    // laid: whole tuples (a remainder is ignored, with a warning, on reading).
    std::vector<int> lineData;
    parseIntList(text, lineData);
    if (lineData.size() < 5) problem("\"LineData\" lays no cell");
    std::array<bool, kCells> laid{};
    for (std::size_t t = 0; t + 5 <= lineData.size(); t += 5) {
        const int cell = lineData[t];
        const std::string at = "\"LineData\" tuple " + std::to_string(t / 5 + 1) + " (cell " +
                               std::to_string(cell) + ")";
        if (cell < 0 || cell >= kCells) {
            problem(at + ": cell outside 0-71");
            continue;
        }
        // The set-up keeps one entry per cell: a repeat would write past them.
        auto& slot = laid[static_cast<std::size_t>(cell)];
        if (slot) problem(at + ": the cell is laid twice");
        slot = true;
    }
    return problems;
}
