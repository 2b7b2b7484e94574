#include "tools/playtest/ReportFolder.h"

#include "tools/playtest/DifficultyPlot.h"
#include "tools/playtest/DifficultyReport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace playtest {

namespace {

std::string inDir(const std::string& dir, const char* name) {
    return (std::filesystem::path(dir) / name).string();
}

bool writeText(const std::string& path, const std::string& text, std::string& error) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

std::vector<std::string> splitCsv(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    std::string field;
    while (std::getline(in, field, ','))
        fields.push_back(field);
    return fields;
}

bool toLong(const std::string& text, long& out) {
    if (text.empty()) return false;
    size_t used = 0;
    try {
        out = std::stol(text, &used);
    } catch (...) {
        return false;
    }
    return used == text.size();
}

} // namespace

bool ReportFolder::write(const std::string& dir, const SweepPlan& plan,
                         const LevelFeatureTable& table, const DifficultyCurve& curve,
                         SweepRuns& runs, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir, ec)) {
        error = "cannot make the folder '" + dir + "'";
        return false;
    }
    const bool several = plan.policies.size() > 1;
    std::vector<std::pair<std::string, std::vector<LevelSummary>>> byPolicy;
    std::vector<PlotSeries> series;
    std::ostringstream runsCsv;
    runsCsv << (several ? "level,policy,seed" : "level,seed")
            << ",outcome,score,stars,moves_left,moves_used\n";
    for (size_t p = 0; p < plan.policies.size(); ++p) {
        const std::string name = policyName(plan.policies[p]);
        std::vector<LevelSummary> rows;
        for (int level = plan.from - 1; level < plan.to; ++level) {
            std::vector<RunResult>& levelRuns = runs[p][level];
            std::sort(levelRuns.begin(), levelRuns.end(),
                      [](const RunResult& a, const RunResult& b) { return a.seed < b.seed; });
            rows.push_back(DifficultyReport::summarise(level + 1, table.targets[level], levelRuns));
            for (const RunResult& r : levelRuns) {
                runsCsv << level + 1 << ',';
                if (several) runsCsv << name << ',';
                runsCsv << r.seed << ',' << r.outcome << ',' << r.score << ',' << r.stars << ','
                        << r.movesLeft << ',' << r.movesUsed << '\n';
            }
        }
        byPolicy.emplace_back(name, rows);
        series.push_back({name, std::move(rows)});
    }
    std::ostringstream csv;
    DifficultyReport::writeCsv(csv, byPolicy);
    if (!writeText(inDir(dir, "sweep.txt"), plan.text(), error) ||
        !writeText(inDir(dir, "difficulty.csv"), csv.str(), error) ||
        !writeText(inDir(dir, "runs.csv"), runsCsv.str(), error))
        return false;
    std::ostringstream title;
    std::string names = plan.policyList();
    for (char& c : names)
        if (c == ',') c = '/';
    title << "Win rate of the " << names << " bot" << (several ? "s" : "") << ", " << plan.runs
          << " runs a level (seeds " << plan.seedBase << " to " << plan.seedBase + plan.runs - 1
          << "), levels " << plan.from << " to " << plan.to;
    return DifficultyPlot::write(inDir(dir, "difficulty.png"), series, curve, table.firsts,
                                 title.str(), error);
}

bool ReportFolder::readPlan(const std::string& dir, SweepPlan& plan, std::string& error) {
    const std::string path = inDir(dir, "sweep.txt");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read it (not a playtest report folder?)";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return SweepPlan::parse(text.str(), path, plan, error);
}

bool ReportFolder::readRuns(const std::string& dir, const SweepPlan& plan, SweepRuns& runs,
                            std::string& error) {
    const std::string path = inDir(dir, "runs.csv");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read it";
        return false;
    }
    const bool several = plan.policies.size() > 1;
    runs.resize(plan.policies.size());
    std::string line;
    std::getline(in, line);
    int lineNo = 1;
    while (std::getline(in, line)) {
        ++lineNo;
        const std::vector<std::string> f = splitCsv(line);
        const auto bad = [&](const std::string& what) {
            error = path + ":" + std::to_string(lineNo) + ": " + what;
            return false;
        };
        if (f.size() != (several ? 8u : 7u))
            return bad("expected " + std::string(several ? "8" : "7") + " fields");
        size_t at = 0;
        long level = 0, seed = 0, score = 0, stars = 0, left = 0, used = 0;
        if (!toLong(f[at++], level)) return bad("bad level '" + f[0] + "'");
        int policy = 0;
        if (several) {
            const auto p = policyFromName(f[at]);
            const auto it =
                p ? std::find(plan.policies.begin(), plan.policies.end(), *p) : plan.policies.end();
            if (it == plan.policies.end()) return bad("policy '" + f[at] + "' is not in the sweep");
            policy = static_cast<int>(it - plan.policies.begin());
            ++at;
        }
        if (!toLong(f[at], seed) || !toLong(f[at + 2], score) || !toLong(f[at + 3], stars) ||
            !toLong(f[at + 4], left) || !toLong(f[at + 5], used))
            return bad("a number field does not parse");
        if (level < plan.from || level > plan.to) return bad("level outside the sweep");
        if (seed < plan.seedBase || seed >= plan.seedBase + plan.runs)
            return bad("seed outside the sweep");
        RunResult r;
        r.level = static_cast<int>(level - 1);
        r.seed = seed;
        r.outcome = f[at + 1];
        r.won = r.outcome == "won";
        r.score = static_cast<int>(score);
        r.stars = static_cast<int>(stars);
        r.movesLeft = static_cast<int>(left);
        r.movesUsed = static_cast<int>(used);
        runs[policy][r.level].push_back(r);
    }
    return true;
}

} // namespace playtest
