#include "tools/playtest/DifficultyReport.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <tuple>

namespace playtest {

std::pair<double, double> DifficultyReport::wilson(int wins, int runs) {
    // Without runs nothing is known, so the interval is the full range, and the divisions by n are
    // avoided.
    if (runs <= 0) return {0.0, 1.0};
    constexpr double z = 1.959963984540054;
    const double n = runs;
    const double p = wins / n;
    const double denominator = 1 + z * z / n;
    const double centre = (p + z * z / (2 * n)) / denominator;
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / denominator;
    // 8 wins of 10 give about 0.490 to 0.943, and 10 of 10 about 0.722 to 1. The limits absorb
    // rounding past 0 or 1.
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

LevelSummary DifficultyReport::summarise(int level, const std::string& target,
                                         const std::vector<RunResult>& runs) {
    LevelSummary s;
    s.level = level;
    s.target = target;
    s.runs = static_cast<int>(runs.size());
    std::vector<int> movesLeft;
    double scoreSum = 0, usedOnLosses = 0;
    int losses = 0;
    int stars[4] = {0, 0, 0, 0};
    for (const RunResult& r : runs) {
        scoreSum += r.score;
        // A loss goes to slot 0 whatever its stars say, and the clamp keeps the index inside the
        // four slots.
        ++stars[std::clamp(r.won ? r.stars : 0, 0, 3)];
        if (r.won) {
            ++s.wins;
            movesLeft.push_back(r.movesLeft);
            continue;
        }
        ++losses;
        usedOnLosses += r.movesUsed;
        // An outcome not named here counts as out of moves, so the five causes add up to the
        // losses. An "error" run that was not won is a loss too and lowers the win rate.
        if (r.outcome == "bomb")
            ++s.failBomb;
        else if (r.outcome == "cubes")
            ++s.failCubes;
        else if (r.outcome == "stuck")
            ++s.failStuck;
        else if (r.outcome == "error")
            ++s.failError;
        else
            ++s.failMoves;
    }
    if (s.runs > 0) {
        s.winRate = static_cast<double>(s.wins) / s.runs;
        s.meanScore = scoreSum / s.runs;
        for (int i = 0; i < 4; ++i)
            s.starShares[i] = static_cast<double>(stars[i]) / s.runs;
    }
    std::tie(s.winLow, s.winHigh) = wilson(s.wins, s.runs);
    if (!movesLeft.empty()) {
        std::sort(movesLeft.begin(), movesLeft.end());
        double sum = 0;
        for (int m : movesLeft)
            sum += m;
        s.meanMovesLeftOnWins = sum / movesLeft.size();
        const size_t n = movesLeft.size();
        // Sorted 2, 4, 7 gives 4; 2, 4, 7, 9 gives (4 + 7) / 2.0 = 5.5.
        s.medianMovesLeftOnWins =
            n % 2 ? movesLeft[n / 2] : (movesLeft[n / 2 - 1] + movesLeft[n / 2]) / 2.0;
    }
    if (losses > 0) s.meanMovesUsedOnLosses = usedOnLosses / losses;
    return s;
}

namespace {

// A statistic that may be missing: an empty field.
void field(std::ostream& out, double value) {
    // The comma is written even when the value is missing, so the later columns keep their places.
    // Zero is a real value and is printed.
    out << ',';
    if (value >= 0) out << value;
}

const char* const kStatColumns[] = {"runs",
                                    "wins",
                                    "win_rate",
                                    "win_low",
                                    "win_high",
                                    "mean_moves_left_on_wins",
                                    "median_moves_left_on_wins",
                                    "stars0",
                                    "stars1",
                                    "stars2",
                                    "stars3",
                                    "mean_score",
                                    "mean_moves_used_on_losses",
                                    "fail_moves",
                                    "fail_bomb",
                                    "fail_cubes",
                                    "fail_stuck",
                                    "fail_error"};

void header(std::ostream& out, const std::string& suffix) {
    for (const char* column : kStatColumns)
        out << ',' << column << suffix;
}

// Every column after level and target, each after a comma.
void stats(std::ostream& out, const LevelSummary& s) {
    out << std::fixed << std::setprecision(3);
    out << ',' << s.runs << ',' << s.wins << ',' << s.winRate << ',' << s.winLow << ','
        << s.winHigh;
    field(out, s.meanMovesLeftOnWins);
    field(out, s.medianMovesLeftOnWins);
    for (double share : s.starShares)
        out << ',' << share;
    out << ',' << std::setprecision(1) << s.meanScore << std::setprecision(3);
    field(out, s.meanMovesUsedOnLosses);
    out << ',' << s.failMoves << ',' << s.failBomb << ',' << s.failCubes << ',' << s.failStuck
        << ',' << s.failError;
}

} // namespace

void DifficultyReport::writeCsv(std::ostream& out, const std::vector<LevelSummary>& rows) {
    out << "level,target";
    header(out, "");
    out << '\n';
    for (const LevelSummary& s : rows) {
        out << s.level << ',' << s.target;
        stats(out, s);
        out << '\n';
    }
}

void DifficultyReport::writeCsv(
    std::ostream& out,
    const std::vector<std::pair<std::string, std::vector<LevelSummary>>>& byPolicy) {
    if (byPolicy.size() == 1) return writeCsv(out, byPolicy.front().second);
    out << "level,target";
    for (const auto& [policy, rows] : byPolicy)
        header(out, "_" + policy);
    out << '\n';
    const size_t levels = byPolicy.empty() ? 0 : byPolicy.front().second.size();
    for (size_t i = 0; i < levels; ++i) {
        out << byPolicy.front().second[i].level << ',' << byPolicy.front().second[i].target;
        for (const auto& [policy, rows] : byPolicy)
            stats(out, rows[i]);
        out << '\n';
    }
}

} // namespace playtest
