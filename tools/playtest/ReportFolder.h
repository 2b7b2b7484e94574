#pragma once
// ReportFolder: the files of a difficulty report in its folder, written from
// the runs of a sweep (or of one shard), and read back so that the shards of
// a sweep join into the report one process would have written.
//
//   sweep.txt       the sweep (SweepPlan::text), shard included
//   difficulty.csv  one row per level (DifficultyReport)
//   runs.csv        every run: level,seed,outcome,score,stars,moves_left,
//                   moves_used (level,policy,seed,... over several policies),
//                   by policy, level and seed
//   difficulty.png  the plot (DifficultyPlot)
//
// What is written depends only on the runs and the sweep without its shard,
// so a merged report equals the single run's byte for byte.

#include "tools/playtest/DifficultyCurve.h"
#include "tools/playtest/LevelFeatures.h"
#include "tools/playtest/PlaytestBot.h"
#include "tools/playtest/SweepPlan.h"

#include <map>
#include <string>
#include <vector>

namespace playtest {

// Runs by policy index, then by zero-based level.
using SweepRuns = std::vector<std::map<int, std::vector<RunResult>>>;

class ReportFolder {
  public:
    // Writes every file into dir (made if missing); the runs of each level
    // are sorted by seed. False with a message naming the file in error.
    static bool write(const std::string& dir, const SweepPlan& plan, const LevelFeatureTable& table,
                      const DifficultyCurve& curve, SweepRuns& runs, std::string& error);
    // Reads dir's sweep.txt.
    static bool readPlan(const std::string& dir, SweepPlan& plan, std::string& error);
    // Adds the runs of dir's runs.csv to runs (sized for plan's policies).
    // A line that does not parse, or a policy, level or seed outside plan is
    // an error naming the file and line.
    static bool readRuns(const std::string& dir, const SweepPlan& plan, SweepRuns& runs,
                         std::string& error);
};

} // namespace playtest
