#include "tools/playtest/SweepPlan.h"

#include <sstream>

namespace playtest {

long long SweepPlan::pairCount() const {
    return static_cast<long long>(policies.size()) * (to - from + 1) * runs;
}

SweepPair SweepPlan::pairAt(long long i) const {
    const long long levels = to - from + 1;
    SweepPair p;
    p.policy = static_cast<int>(i / (levels * runs));
    p.level = from - 1 + static_cast<int>((i / runs) % levels);
    p.seed = seedBase + static_cast<long>(i % runs);
    return p;
}

long long SweepPlan::shardPairCount() const {
    const long long total = pairCount();
    return total / shards + (total % shards > shard - 1 ? 1 : 0);
}

std::string SweepPlan::policyList() const {
    std::string out;
    for (Policy p : policies)
        out += (out.empty() ? "" : ",") + std::string(policyName(p));
    return out;
}

std::string SweepPlan::text() const {
    std::ostringstream out;
    out << "levels " << levelsFile << "\ncurve " << curveFile << "\npolicies " << policyList()
        << "\nruns " << runs << "\nfrom " << from << "\nto " << to << "\nseed-base " << seedBase
        << "\nboosters " << boosters << "\ncoins " << coins;
    if (videos != 0) out << "\nvideos " << videos;
    out << "\nshard " << shard << '/' << shards << '\n';
    return out.str();
}

bool SweepPlan::parse(const std::string& text, const std::string& file, SweepPlan& out,
                      std::string& error) {
    SweepPlan s;
    s.policies.clear();
    std::istringstream in(text);
    std::string line;
    int seen = 0;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        const size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        std::istringstream v(value);
        bool ok = true;
        char slash = 0;
        if (key == "levels")
            s.levelsFile = value;
        else if (key == "curve")
            s.curveFile = value;
        else if (key == "policies") {
            std::string name;
            std::istringstream names(value);
            while (ok && std::getline(names, name, ',')) {
                const auto p = policyFromName(name);
                ok = p.has_value();
                if (p) s.policies.push_back(*p);
            }
        } else if (key == "runs")
            ok = bool(v >> s.runs);
        else if (key == "from")
            ok = bool(v >> s.from);
        else if (key == "to")
            ok = bool(v >> s.to);
        else if (key == "seed-base")
            ok = bool(v >> s.seedBase);
        else if (key == "boosters")
            ok = bool(v >> s.boosters);
        else if (key == "coins")
            ok = bool(v >> s.coins);
        else if (key == "videos") {
            ok = bool(v >> s.videos);
            --seen; // optional
        } else if (key == "shard")
            ok = bool(v >> s.shard >> slash >> s.shards) && slash == '/';
        else
            ok = false;
        if (!ok) {
            error = file + ": bad line '" + line + "'";
            return false;
        }
        ++seen;
    }
    if (seen != 10 || s.policies.empty() || s.runs < 1 || s.from < 1 || s.to < s.from ||
        s.shards < 1 || s.shard < 1 || s.shard > s.shards) {
        error = file + ": not a complete sweep description";
        return false;
    }
    out = s;
    return true;
}

bool SweepPlan::sameSweep(const SweepPlan& o) const {
    return levelsFile == o.levelsFile && curveFile == o.curveFile && policies == o.policies &&
           runs == o.runs && from == o.from && to == o.to && seedBase == o.seedBase &&
           boosters == o.boosters && coins == o.coins && videos == o.videos && shards == o.shards;
}

} // namespace playtest
