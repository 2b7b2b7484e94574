#pragma once
// DifficultyReport: the runs of each level summed up as one row of the
// difficulty table, and the table written as CSV.
//
// Columns: level (as shown, from 1), target (what the level asks for:
// "score" or its target kinds joined by "+"), runs, wins, win_rate with the
// 95 % Wilson interval (win_low, win_high), mean and median moves left on
// wins, the shares of runs ending with 0, 1, 2 and 3 stars (a loss has 0),
// mean score, mean moves used on losses, and the failure causes as counts
// (fail_moves, fail_bomb, fail_cubes, fail_stuck, fail_error). Empty
// statistics (no wins, no losses) are written as empty fields. A report over
// several policies has the level and target once and then every other column
// once per policy, named with the policy after an underscore (runs_novice,
// win_rate_novice, ..., runs_target, win_rate_target, ...).

#include "tools/playtest/PlaytestBot.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace playtest {

struct LevelSummary {
    int level = 0; // as shown, from 1
    std::string target;
    int runs = 0;
    int wins = 0;
    double winRate = 0;
    double winLow = 0;
    double winHigh = 0;
    double meanMovesLeftOnWins = -1; // -1: no wins
    double medianMovesLeftOnWins = -1;
    double starShares[4] = {0, 0, 0, 0};
    double meanScore = 0;
    double meanMovesUsedOnLosses = -1; // -1: no losses
    int failMoves = 0, failBomb = 0, failCubes = 0, failStuck = 0, failError = 0;
};

class DifficultyReport {
  public:
    // The 95 % Wilson score interval of wins out of runs; (0, 1) for no runs.
    static std::pair<double, double> wilson(int wins, int runs);
    // One level's row from its runs (level as shown; target as described above).
    static LevelSummary summarise(int level, const std::string& target,
                                  const std::vector<RunResult>& runs);
    static void writeCsv(std::ostream& out, const std::vector<LevelSummary>& rows);
    // Several policies' rows, (policy name, rows) each, all over the same levels.
    static void
    writeCsv(std::ostream& out,
             const std::vector<std::pair<std::string, std::vector<LevelSummary>>>& byPolicy);
};

} // namespace playtest
