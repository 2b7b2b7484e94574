/*
 * Turns one decoded level into text: a heading, its numbers, the tips present, a grid of cell
 * tokens, a legend and, when there are any, the codes outside the known set. Decoding is left to
 * LevelFile::readLevel, whose error text becomes the output on failure. The flat lineData is read
 * once into a row-major array of tokens, while oddities are gathered on the side so that they can
 * be printed after the grid.
 */
#include "tools/levels/LevelShow.h"

#include <array>

#include "board/LevelFile.h"
#include "tools/levels/LevelCodes.h"

namespace {

// An empty list prints as a dash, so the label before it still has a value.
std::string joined(const std::vector<int>& values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i)
        out += (i ? "," : "") + std::to_string(values[i]);
    return out.empty() ? "-" : out;
}

} // namespace

bool LevelShow::render(const grove::PlistValue& root, int level, const std::string& fileName,
                       std::string& out) {
    // Levels are shown from 1 but stored from 0, so level 1 reads index 0.
    const auto read = LevelFile::readLevel(root, level - 1, fileName);
    if (!read.ok) {
        out = read.error;
        return false;
    }
    const auto& l = read.level;
    out = "level " + std::to_string(level) + "\n";
    out += "moves " + std::to_string(l.moves) + "   stars " + joined(l.scoreList) + "\n";
    out += "targets " + joined(l.targetList) + "\n";
    out += "bomb odds " + std::to_string(l.bombOdds) + "   cover odds " +
           std::to_string(l.coverOdds) + "   energy " +
           (l.hasEnergyList ? joined(l.energyList) : std::string("random")) + "\n";
    const std::vector<int>* tips[] = {&l.tipList, &l.tipList2, &l.tipList3};
    const char* tipKeys[] = {"Tips", "Tips2", "Tips3"};
    // The raw board is asked for each key, so a tip present with an empty list prints a dash while
    // an absent one prints no line.
    const auto& board = l.levelBoards.asArray().front();
    for (int i = 0; i < 3; ++i) {
        if (board.find(tipKeys[i]) != nullptr)
            out += std::string("tip ") + std::to_string(i + 1) + " " + joined(*tips[i]) + "\n";
    }

    std::array<std::string, LevelCodes::kCells> cells;
    cells.fill("-");
    std::string odd;
    // Five numbers form a tuple: the cell first, the kind fourth, the layer fifth. The bound drops
    // an incomplete tail, so 12 numbers give two tuples. A later tuple for the same cell replaces
    // the earlier token.
    for (std::size_t t = 0; t + 5 <= l.lineData.size(); t += 5) {
        const int cell = l.lineData[t];
        if (cell < 0 || cell >= LevelCodes::kCells) {
            odd += "  tuple " + std::to_string(t / 5 + 1) + " names cell " + std::to_string(cell) +
                   "\n";
            continue;
        }
        const int kind = l.lineData[t + 3], layer = l.lineData[t + 4];
        cells[static_cast<std::size_t>(cell)] = LevelCodes::token(kind, layer);
        if (!LevelCodes::isKnownKind(kind) || !LevelCodes::isKnownLayer(layer)) {
            odd += "  cell " + std::to_string(cell) + ": kind " + std::to_string(kind) +
                   ", layer " + std::to_string(layer) + "\n";
        }
    }
    std::string header = "      ";
    for (int c = 0; c < LevelCodes::kColumns; ++c)
        header += std::to_string(c) + "    ";
    while (header.back() == ' ')
        header.pop_back();
    out += "\n" + header + "\n";
    for (int r = 0; r < LevelCodes::kRows; ++r) {
        std::string row = (r < 10 ? " " : "") + std::to_string(r * 8);
        while (row.size() < 6)
            row += ' ';
        for (int c = 0; c < LevelCodes::kColumns; ++c) {
            // Tokens are padded to five characters to stand under the header, where a one-digit
            // column number is followed by four spaces.
            std::string token = cells[static_cast<std::size_t>(r * 8 + c)];
            while (token.size() < 5)
                token += ' ';
            row += token;
        }
        while (!row.empty() && row.back() == ' ')
            row.pop_back();
        out += row + "\n";
    }
    out += "\n1-6 fruit, L locked, d D T drop blocks, s S X stones, K W V unbreakable, c cube,\n"
           "r red monster, o empty, - hole; floor: i I ice, g G ground under ice, p portal\n";
    if (!odd.empty()) out += "\nunusual codes:\n" + odd;
    return true;
}
