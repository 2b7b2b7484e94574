#pragma once
// ChainPicker: the bot's choice of the next chain on a settled board.
//
// BoardSnapshot is what a player sees of the board when it comes to rest:
// every cell's item, its floor and marks, and the targets still open. Which
// cells may follow which comes from the board itself (ChainRules), taken into
// the snapshot as each cell's chain kind, so the picker never decides on its
// own what a legal chain is. pick() enumerates the chains of three or more
// cells (depth first, with a budget of steps per start so that large fields of
// one kind stay quick) and returns the best one by the policy:
//   greedy  the longest chain; ties go to the one with more fruits of a
//           target's kind;
//   target  the most that counts for the open targets (fruits of their kinds,
//           ice and frozen ground under the chain, blocks and cubes next to
//           it, fruits under a red monster), then the length, then the line
//           fruits and bee fruits it sets off. A timer bomb that would
//           explode within three moves counts first: defusing it is what
//           keeps the level alive;
//   novice  a person new to the game: three random walks (a random cell to
//           start, then a random touching cell of the same kind not yet in
//           the chain, until there is none) and the longest of them; it never
//           looks at targets, bombs or cubes, so no tuning of the other
//           policies can move it toward an expert.
// Plain data; pick() is a pure function of the snapshot and, for the novice,
// of the random generator's state.

#include <array>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

class PlayingGameScene;

namespace playtest {

enum class Policy { Greedy, Target, Novice };

// "greedy" / "target" / "novice"; nullopt for anything else.
std::optional<Policy> policyFromName(const std::string& name);
const char* policyName(Policy policy);

struct BoardSnapshot {
    struct Cell {
        bool exists = false;   // the level lays this cell
        int chainKind = 0;     // ChainRules::chainKindAt: 0 starts no chain
        int kind = 0;          // the cell record's item kind
        int floor = 0;         // 1 ice, 3 double ice, 5/6 ground under ice, 2 portal
        std::string item;      // as the harness dump names it: fruit, bomb, bee, red, ...
        bool lineMark = false; // a horizontal or vertical line fruit
        int countdown = -1;    // a timer bomb's count, -1 none
        bool shielded = false; // under a lock or a cover (a strike breaks only that)
    };
    std::array<Cell, 72> cells{};
    // Open targets: (kind, remaining > 0). Empty on a score goal.
    std::vector<std::pair<int, int>> openTargets;
    bool scoreGoal = false;
    // While a tutorial tip is up: the cell a chain must start on (-1 none) and
    // the tip's own chain.
    int requiredStart = -1;
    std::vector<int> tipChain;

    // What a player sees of board now (reads the board's own fields and
    // rules; does not change the board).
    static BoardSnapshot of(const PlayingGameScene& board);
};

class ChainPicker {
  public:
    // Steps of the search per start cell.
    static constexpr int kStepsPerStart = 400;
    static constexpr int kMaxLength = 24;

    // Random walks the novice draws per move, and rounds of them it tries
    // before it takes the board for one without a chain.
    static constexpr int kNoviceWalks = 3;
    static constexpr int kNoviceRounds = 50;

    // The chosen chain (three or more cells, each touching the one before,
    // all of one chain kind), or empty when the board has none. The novice
    // draws from rng (the greedy and target policies leave it alone).
    static std::vector<int> pick(const BoardSnapshot& board, Policy policy, std::mt19937& rng);
    // As above with a generator of its own (seeded 1) for the novice.
    static std::vector<int> pick(const BoardSnapshot& board, Policy policy);
    // Every cell of chain is on the board, of one chain kind, and each touches
    // the one before; at least three cells.
    static bool isLegal(const BoardSnapshot& board, const std::vector<int>& chain);
};

} // namespace playtest
