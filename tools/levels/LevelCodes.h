#pragma once
// LevelCodes: what the numbers of a level file's "LineData" mean to the board,
// and the short text tokens the level tool uses for them in design grids and in
// `show` (item part, then an optional floor letter):
//
//   -    no cell (a hole)           o    a cell that stays empty (code 0)
//   .    a fruit dealt at random    1-6  a fruit of that kind
//   L    a locked random fruit      L1-L6 a locked fruit of that kind (codes 7-12)
//   d D T  drop block of 1, 2, 3 layers (-1, -2, -3)   K  unbreakable drop block (-4)
//   s S X  stone of 1, 2, 3 layers (-5, -6, -7)        W V unbreakable stones (-8, -9)
//   c    spreading cube (-10)      r    red monster (15)
//   floor: i ice, I double ice, g ground under ice, G ground under double ice, p portal
//
// All helpers are pure functions of their arguments.

#include <optional>
#include <string>

class LevelCodes {
  public:
    static constexpr int kColumns = 8;
    static constexpr int kRows = 9;
    static constexpr int kCells = kColumns * kRows;

    // Position of a cell's centre as the level file must give it: the refill grid
    // of the board (58-point cells, column 0 at x 39, row 0 at y 652).
    static int gridX(int cell) { return 58 * (cell % kColumns) + 39; }
    static int gridY(int cell) { return 652 - 58 * (cell / kColumns); }

    // Kind codes with a meaning of their own (0-12, 15, -1 to -10).
    static bool isKnownKind(int code);
    // Layer codes with a meaning of their own (0, 1, 2, 3, 5, 6).
    static bool isKnownLayer(int code);

    // Fruit kind 1-6 the code starts as (locked or not), 0 when it is no fruit.
    static int fruitKind(int code);
    static bool isLocked(int code) { return code >= 7 && code <= 12; }
    // Blocks that stay in place (stones and spreading cubes).
    static bool isFixedBlock(int code) { return code <= -5; }
    // Blocks no hit can break: -4, -8, -9 and stones beyond the table.
    static bool isUnbreakable(int code) {
        return code == -4 || code == -8 || code == -9 || code < -10;
    }
    // Ice layers a floor code lays (0, 1 or 2).
    static int iceLayers(int layer);
    static bool hasGround(int layer) { return layer == 5 || layer == 6; }

    // Token of a cell for `show`; an unusual code prints as "?".
    static std::string token(int kind, int layer);
    // A design token read back: hole, random fruit ('.', 'L'), or a kind code,
    // with its floor code. nullopt for a token outside the list above.
    struct Parsed {
        bool hole = false;
        bool randomFruit = false; // '.' or 'L'
        bool locked = false;      // 'L' or 'L<n>'
        int kind = 0;             // the kind code when not random
        int layer = 0;
    };
    static std::optional<Parsed> parseToken(const std::string& token);
};
