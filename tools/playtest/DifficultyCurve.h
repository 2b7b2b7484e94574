#pragma once
// DifficultyCurve: the intended win rate of the levels, as bands of levels
// with the lowest and highest share of runs the bot should win.
//
// Text format, one band a line: `FROM TO MIN_WIN MAX_WIN` (levels as shown,
// from 1, both included; shares from 0 to 1), for example `1 20 0.90 1.00`.
// `#` starts a comment; blank lines are ignored. A later band overrides an
// earlier one where they overlap.

#include <optional>
#include <string>
#include <vector>

namespace playtest {

struct CurveBand {
    int from = 0;
    int to = 0;
    double minWin = 0;
    double maxWin = 1;
};

class DifficultyCurve {
  public:
    // Reads path; false with "FILE:LINE: what" in error on a bad line or a
    // missing file.
    bool load(const std::string& path, std::string& error);
    // Parses text; file names the source in errors.
    bool parse(const std::string& text, const std::string& file, std::string& error);

    const std::vector<CurveBand>& bands() const { return bands_; }
    // The band that holds level (the last one listed), or nullopt.
    std::optional<CurveBand> bandFor(int level) const;

  private:
    std::vector<CurveBand> bands_;
};

} // namespace playtest
