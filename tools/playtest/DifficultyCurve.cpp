/*
 * Turns a text of win-rate bands into a list that can be asked for the band of a level. load reads
 * the whole file and hands the text to parse, which stops at the first bad line. The stored bands
 * are replaced after the last line has passed, so a failed load or parse leaves the earlier curve
 * in force.
 */
#include "tools/playtest/DifficultyCurve.h"

#include <fstream>
#include <sstream>

namespace playtest {

bool DifficultyCurve::load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot read the difficulty curve";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), path, error);
}

bool DifficultyCurve::parse(const std::string& text, const std::string& file, std::string& error) {
    std::vector<CurveBand> bands;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;
        // The probe for a first word has moved the stream on, so its state and position are reset
        // before the numbers are read.
        words.clear();
        words.seekg(0);
        CurveBand band;
        std::string rest;
        const std::string where = file + ":" + std::to_string(number) + ": ";
        // The second test catches a fifth word: `1 20 0.9 1 x` is refused rather than cut short.
        if (!(words >> band.from >> band.to >> band.minWin >> band.maxWin) || (words >> rest)) {
            error = where + "expected 'FROM TO MIN_WIN MAX_WIN', got '" + line + "'";
            return false;
        }
        if (band.from < 1 || band.to < band.from) {
            error = where + "levels must run from 1 up, FROM to TO, got " +
                    std::to_string(band.from) + " to " + std::to_string(band.to);
            return false;
        }
        if (band.minWin < 0 || band.maxWin > 1 || band.minWin > band.maxWin) {
            error = where + "win shares must satisfy 0 <= MIN_WIN <= MAX_WIN <= 1";
            return false;
        }
        bands.push_back(band);
    }
    bands_ = std::move(bands);
    return true;
}

std::optional<CurveBand> DifficultyCurve::bandFor(int level) const {
    // With `1 50 ...` followed by `10 20 ...`, level 15 gets the second band and level 30 the
    // first.
    for (auto it = bands_.rbegin(); it != bands_.rend(); ++it)
        if (level >= it->from && level <= it->to) return *it;
    return std::nullopt;
}

} // namespace playtest
