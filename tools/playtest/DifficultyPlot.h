#pragma once
// DifficultyPlot: the difficulty report as a picture a designer reads at a
// glance. Win rate per level (a line) with its 95 % interval (a band), the
// intended curve drawn over it (each band's lowest and highest win share as
// a shaded strip with its edges), and the first level of each obstacle or
// mechanic marked and named on the level axis. Drawn with Cairo.

#include "tools/playtest/DifficultyCurve.h"
#include "tools/playtest/DifficultyReport.h"
#include "tools/playtest/LevelFeatures.h"

#include <string>
#include <vector>

namespace playtest {

class DifficultyPlot {
  public:
    // Writes a PNG to path; false with a message naming path in error.
    static bool write(const std::string& path, const std::vector<LevelSummary>& rows,
                      const DifficultyCurve& curve, const std::vector<FeatureStart>& firsts,
                      const std::string& title, std::string& error);
};

} // namespace playtest
