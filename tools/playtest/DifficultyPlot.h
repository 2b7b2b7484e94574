#pragma once
// DifficultyPlot: the difficulty report as a picture a designer reads at a
// glance: the intended curve at the bottom (each band's lowest and highest
// win share as a shaded strip with its edges), over it the measured win rate
// per level of the policy the curve is for (the expert, `target`, or the only
// policy run) as a line with its 95 % interval as a band, each level outside
// its curve band ringed in red, the other policies (the novice) as lines of
// their own colour beside it, axis titles, a legend, and the first level of
// each obstacle or mechanic marked and named on the level axis. Drawn with
// Cairo.

#include "tools/playtest/DifficultyCurve.h"
#include "tools/playtest/DifficultyReport.h"
#include "tools/playtest/LevelFeatures.h"

#include <string>
#include <vector>

namespace playtest {

struct PlotSeries {
    std::string policy;
    std::vector<LevelSummary> rows;
};

class DifficultyPlot {
  public:
    // Writes a PNG to path; false with a message naming path in error. Every
    // series covers the same levels.
    static bool write(const std::string& path, const std::vector<PlotSeries>& series,
                      const DifficultyCurve& curve, const std::vector<FeatureStart>& firsts,
                      const std::string& title, std::string& error);
};

} // namespace playtest
