// playtest: plays levels through the real board with a bot and writes the
// difficulty report, or writes one run as a harness script.
//
//   playtest [--levels FILE] [--runs N] [--jobs J] [--from A] [--to B] --out DIR
//            [--policy P[,P...]] [--seed-base S] [--shard K/N] [--curve FILE]
//            [--content DIR] [--boosters N] [--coins N] [--videos N]
//   playtest merge DIR... --out DIR [--levels FILE] [--curve FILE]
//   playtest --replay-script LEVEL SEED POLICY [--levels FILE] [--content DIR]
//            [--boosters N] [--coins N] [--videos N]
//
// Every run starts with N of each booster, a purse of N coins and N video
// continues to watch (all 0 unless given: every continue declined).
// Levels are numbered as shown (from 1); run r of a level (r from 0) has seed
// S + r (S from --seed-base, 1 unless given). The report plays every
// (policy, level, seed) of its shard once on J worker processes (fork): the
// harness owns its process's director, so each worker plays its runs one
// after another, taking the next run from a shared counter.

#include "tools/playtest/ChainPicker.h"
#include "tools/playtest/DifficultyCurve.h"
#include "tools/playtest/DifficultyPlot.h"
#include "tools/playtest/DifficultyReport.h"
#include "tools/playtest/LevelFeatures.h"
#include "tools/playtest/PlaytestBot.h"
#include "tools/playtest/ReportFolder.h"
#include "tools/playtest/SweepPlan.h"

#include "engine/core/Log.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace playtest;

const char* const kUsage =
    "usage: playtest [--levels FILE] [--runs N] [--jobs J] [--from A] [--to B] --out DIR\n"
    "                [--policy target|greedy|novice[,...]] [--seed-base S] [--shard K/N]\n"
    "                [--curve FILE] [--content DIR] [--boosters N] [--coins N] [--videos N]\n"
    "       playtest merge DIR... --out DIR [--levels FILE] [--curve FILE]\n"
    "       playtest --replay-script LEVEL SEED POLICY [--levels FILE] [--content DIR]\n";

struct Options {
    std::string levelsFile;
    std::string contentDir;
    std::string outDir;
    std::string curveFile;
    int runs = 100;
    int jobs = 0;
    int from = 1;
    int to = 0; // 0: the last level
    std::vector<Policy> policies{Policy::Target};
    long seedBase = 1;
    int shard = 1;
    int shards = 1;
    bool merge = false;
    std::vector<std::string> mergeDirs;
    bool replay = false;
    int replayLevel = 0;
    long replaySeed = 0;
    int boosters = 0;
    int coins = 0;
    int videos = 0;
};

// strtoll stops at the first character it cannot use, so "12x" fails because end is not at the
// terminator. Empty text would convert to 0 with end at the terminator, hence its own test. errno
// is cleared first because strtoll sets it on overflow but does not reset it on success. out is
// written even when the result is false.
bool parseInt(const std::string& text, long long lo, long long hi, long long& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && errno == 0 && out >= lo && out <= hi;
}

bool parseArgs(int argc, char** argv, Options& o, std::string& error) {
    auto value = [&](int& i, std::string& out) {
        if (i + 1 >= argc) {
            error = std::string(argv[i]) + ": missing value";
            return false;
        }
        out = argv[++i];
        return true;
    };
    auto number = [&](int& i, long long lo, long long hi, long long& out) {
        std::string text;
        if (!value(i, text)) return false;
        if (!parseInt(text, lo, hi, out)) {
            error = std::string(argv[i - 1]) + ": expected a whole number from " +
                    std::to_string(lo) + " to " + std::to_string(hi) + ", got '" + text + "'";
            return false;
        }
        return true;
    };
    auto policy = [&](const std::string& list) {
        std::vector<Policy> chosen;
        std::istringstream names(list);
        std::string name;
        while (std::getline(names, name, ',')) {
            const auto p = policyFromName(name);
            if (!p || std::find(chosen.begin(), chosen.end(), *p) != chosen.end()) {
                error = (p ? "policy '" + name + "' given twice"
                           : "unknown policy '" + name + "' (target, greedy, novice)");
                return false;
            }
            chosen.push_back(*p);
        }
        if (chosen.empty()) {
            error = "--policy: no policy given";
            return false;
        }
        o.policies = chosen;
        return true;
    };
    int first = 1;
    if (argc > 1 && std::string(argv[1]) == "merge") {
        o.merge = true;
        first = 2;
    }
    for (int i = first; i < argc; ++i) {
        const std::string arg = argv[i];
        long long n = 0;
        std::string text;
        if (arg == "--levels") {
            if (!value(i, o.levelsFile)) return false;
        } else if (arg == "--content") {
            if (!value(i, o.contentDir)) return false;
        } else if (arg == "--out") {
            if (!value(i, o.outDir)) return false;
        } else if (arg == "--curve") {
            if (!value(i, o.curveFile)) return false;
        } else if (arg == "--runs") {
            if (!number(i, 1, 100000, n)) return false;
            o.runs = int(n);
        } else if (arg == "--jobs" || arg == "-J") {
            if (!number(i, 1, 1024, n)) return false;
            o.jobs = int(n);
        } else if (arg == "--from") {
            if (!number(i, 1, 100000, n)) return false;
            o.from = int(n);
        } else if (arg == "--to") {
            if (!number(i, 1, 100000, n)) return false;
            o.to = int(n);
        } else if (arg == "--policy") {
            if (!value(i, text) || !policy(text)) return false;
        } else if (arg == "--seed-base") {
            if (!number(i, 0, 2000000000, n)) return false;
            o.seedBase = long(n);
        } else if (arg == "--shard") {
            if (!value(i, text)) return false;
            const size_t slash = text.find('/');
            long long k = 0, count = 0;
            if (slash == std::string::npos || !parseInt(text.substr(0, slash), 1, 100000, k) ||
                !parseInt(text.substr(slash + 1), 1, 100000, count) || k > count) {
                error = "--shard: expected K/N with K from 1 to N, got '" + text + "'";
                return false;
            }
            o.shard = int(k);
            o.shards = int(count);
        } else if (arg == "--boosters") {
            if (!number(i, 0, 1000000, n)) return false;
            o.boosters = int(n);
        } else if (arg == "--coins") {
            if (!number(i, 0, 1000000000, n)) return false;
            o.coins = int(n);
        } else if (arg == "--videos") {
            if (!number(i, 0, 1000, n)) return false;
            o.videos = int(n);
        } else if (arg == "--replay-script") {
            o.replay = true;
            if (!number(i, 1, 100000, n)) return false;
            o.replayLevel = int(n);
            if (!number(i, 0, 2147483647, n)) return false;
            o.replaySeed = long(n);
            if (!value(i, text) || !policy(text)) return false;
            if (o.policies.size() != 1) {
                error = "--replay-script: one policy";
                return false;
            }
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            std::exit(0);
        } else if (o.merge && !arg.empty() && arg[0] != '-') {
            o.mergeDirs.push_back(arg);
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    if (o.merge && o.mergeDirs.empty()) {
        error = "merge: name the report folders to join";
        return false;
    }
    if (!o.replay && o.outDir.empty()) {
        error = "--out DIR is required for the report";
        return false;
    }
    return true;
}

RunOptions runOptions(const Options& o) {
    RunOptions r;
    r.levelsFile = o.levelsFile;
    r.contentDir = o.contentDir;
    r.policy = o.policies.front();
    r.boosters = o.boosters;
    r.coins = o.coins;
    r.videos = o.videos;
    return r;
}

// The script goes to standard output and the summary to standard error, so redirecting the output
// to a file captures the script alone.
int replay(const Options& o) {
    const RunResult r = PlaytestBot::play(o.replayLevel - 1, o.replaySeed, runOptions(o));
    if (r.outcome == "error") {
        std::cerr << "playtest: level " << o.replayLevel << " seed " << o.replaySeed << ": "
                  << r.error << '\n';
        return 1;
    }
    std::cout << r.script;
    std::cerr << "level " << o.replayLevel << " seed " << o.replaySeed << ": " << r.outcome
              << ", score " << r.score << ", " << r.stars << " stars, " << r.movesUsed
              << " moves used, " << r.movesLeft << " left\n";
    return 0;
}

// One finished run as a line through the workers' pipe (shorter than
// PIPE_BUF, so lines of different workers never mix).
std::string encode(int policy, const RunResult& r) {
    std::ostringstream out;
    out << policy << ' ' << r.level << ' ' << r.seed << ' ' << (r.won ? 1 : 0) << ' ' << r.score
        << ' ' << r.stars << ' ' << r.movesLeft << ' ' << r.movesUsed << ' ' << r.outcome << '\n';
    return out.str();
}

bool decode(const std::string& line, int& policy, RunResult& r) {
    std::istringstream in(line);
    int won = 0;
    if (!(in >> policy >> r.level >> r.seed >> won >> r.score >> r.stars >> r.movesLeft >>
          r.movesUsed >> r.outcome))
        return false;
    r.won = won == 1;
    return true;
}

// write() may take only part of the text, so the loop goes on from the first unsent byte, and it
// retries when a signal interrupts. On any other failure the rest is dropped without a message;
// the parent then notices that runs are missing from its count.
void writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            return;
        }
        done += size_t(n);
    }
}

std::string formatDuration(double sec) {
    char buf[32];
    // Rounds to the nearest second; minutes are not carried into hours. 59.6 becomes "1:00" and
    // 3725.4 becomes "62:05".
    const int s = int(sec + 0.5);
    std::snprintf(buf, sizeof buf, "%d:%02d", s / 60, s % 60);
    return buf;
}

std::string absolute(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(path, ec);
    return ec ? path : p.lexically_normal().string();
}

// The curve of file; a missing default curve only costs the plot its bands.
bool loadCurve(const std::string& file, bool given, DifficultyCurve& curve) {
    std::string error;
    if (file.empty() || curve.load(file, error)) return true;
    if (given) {
        std::cerr << "playtest: " << error << '\n';
        return false;
    }
    std::cerr << "playtest: note: " << error << "; the plot has no curve\n";
    return true;
}

int report(Options o) {
    if (o.levelsFile.empty()) {
#ifdef ORCHARD_SHIPPED_LEVELS
        o.levelsFile = ORCHARD_SHIPPED_LEVELS;
#endif
    }
    LevelFeatureTable table;
    std::string error;
    if (!LevelFeatures::read(o.levelsFile, table, error)) {
        std::cerr << "playtest: " << error << '\n';
        return 1;
    }
    const int levelCount = static_cast<int>(table.targets.size());
    if (o.to == 0) o.to = levelCount;
    if (o.from > o.to) {
        std::cerr << "playtest: --from " << o.from << " comes after --to " << o.to << '\n';
        return 2;
    }
    if (o.to > levelCount) {
        std::cerr << "playtest: levels " << o.from << " to " << o.to << " are not in "
                  << o.levelsFile << " (it has " << levelCount << ")\n";
        return 2;
    }
    DifficultyCurve curve;
    std::string curveFile = o.curveFile;
#ifdef ORCHARD_CURVE
    if (curveFile.empty()) curveFile = ORCHARD_CURVE;
#endif
    if (!loadCurve(curveFile, !o.curveFile.empty(), curve)) return 2;

    SweepPlan plan;
    plan.levelsFile = absolute(o.levelsFile);
    plan.curveFile = curveFile.empty() ? "" : absolute(curveFile);
    plan.policies = o.policies;
    plan.runs = o.runs;
    plan.from = o.from;
    plan.to = o.to;
    plan.seedBase = o.seedBase;
    plan.boosters = o.boosters;
    plan.coins = o.coins;
    plan.videos = o.videos;
    plan.shard = o.shard;
    plan.shards = o.shards;

    const long long total = plan.shardPairCount();
    if (total == 0) {
        std::cerr << "playtest: shard " << o.shard << "/" << o.shards << " has no runs\n";
        return 2;
    }
    int jobs = o.jobs > 0 ? o.jobs : int(std::max(1u, std::thread::hardware_concurrency()));
    jobs = int(std::min<long long>(jobs, total));

    // The next run to play, shared by the workers.
    auto* next = static_cast<std::atomic<long long>*>(mmap(nullptr, sizeof(std::atomic<long long>),
                                                           PROT_READ | PROT_WRITE,
                                                           MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    if (next == MAP_FAILED) {
        std::perror("playtest: mmap");
        return 1;
    }
    new (next) std::atomic<long long>(0);
    int fds[2];
    if (pipe(fds) != 0) {
        std::perror("playtest: pipe");
        return 1;
    }
    std::cout.flush();
    std::cerr.flush();
    std::vector<pid_t> workers;
    for (int w = 0; w < jobs; ++w) {
        const pid_t pid = fork();
        if (pid < 0) {
            std::perror("playtest: fork");
            break;
        }
        if (pid == 0) {
            ::close(fds[0]);
            grove::setLogQuiet(true);
            for (;;) {
                const long long j = next->fetch_add(1);
                if (j >= total) break;
                const SweepPair pair = plan.pairAt(plan.shardPair(j));
                RunOptions run = runOptions(o);
                run.policy = plan.policies[pair.policy];
                writeAll(fds[1],
                         encode(pair.policy, PlaytestBot::play(pair.level, pair.seed, run)));
            }
            ::close(fds[1]);
            _exit(0);
        }
        workers.push_back(pid);
    }
    ::close(fds[1]);
    if (workers.empty()) return 1;

    SweepRuns runs(plan.policies.size());
    long long finished = 0;
    const auto start = std::chrono::steady_clock::now();
    auto lastShown = start - std::chrono::seconds(1);
    FILE* in = fdopen(fds[0], "r");
    char buffer[512];
    while (in && std::fgets(buffer, sizeof buffer, in)) {
        RunResult r;
        int policy = 0;
        if (!decode(buffer, policy, r) || policy < 0 || policy >= int(runs.size())) continue;
        runs[policy][r.level].push_back(r);
        ++finished;
        const auto now = std::chrono::steady_clock::now();
        if (now - lastShown >= std::chrono::milliseconds(500) || finished == total) {
            lastShown = now;
            const double sec = std::chrono::duration<double>(now - start).count();
            const double rate = sec > 0 ? finished / sec : 0;
            std::fprintf(stderr, "\rruns %lld/%lld  %.1f runs/s  %s left   ", finished, total, rate,
                         rate > 0 ? formatDuration((total - finished) / rate).c_str() : "?");
            std::fflush(stderr);
        }
    }
    if (in) std::fclose(in);
    int failedWorkers = 0;
    for (pid_t pid : workers) {
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failedWorkers;
    }
    const double sec =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "\n%lld runs of %d levels in %s (%.1f runs/s on %d processes)\n", finished,
                 o.to - o.from + 1, formatDuration(sec).c_str(), sec > 0 ? finished / sec : 0.0,
                 jobs);

    if (!ReportFolder::write(o.outDir, plan, table, curve, runs, error)) {
        std::cerr << "playtest: " << error << '\n';
        return 1;
    }
    std::cerr << "wrote difficulty.csv, runs.csv, difficulty.png and sweep.txt in " << o.outDir
              << '\n';
    if (failedWorkers > 0 || finished < total) {
        std::cerr << "playtest: " << failedWorkers << " worker(s) failed; " << total - finished
                  << " runs are missing from the report\n";
        return 1;
    }
    return 0;
}

// Joins the shards of one sweep into the report one process would have
// written: every shard once, every run of the sweep once.
int merge(const Options& o) {
    std::string error;
    SweepPlan plan;
    std::vector<bool> shardSeen;
    SweepRuns runs;
    for (const std::string& dir : o.mergeDirs) {
        SweepPlan shard;
        if (!ReportFolder::readPlan(dir, shard, error)) {
            std::cerr << "playtest merge: " << error << '\n';
            return 1;
        }
        if (shardSeen.empty()) {
            plan = shard;
            shardSeen.assign(size_t(shard.shards), false);
        } else if (!shard.sameSweep(plan)) {
            std::cerr << "playtest merge: " << dir << " is a shard of another sweep than "
                      << o.mergeDirs.front() << " (compare their sweep.txt)\n";
            return 1;
        }
        if (shardSeen[size_t(shard.shard - 1)]) {
            std::cerr << "playtest merge: shard " << shard.shard << "/" << shard.shards
                      << " is given twice (" << dir << ")\n";
            return 1;
        }
        shardSeen[size_t(shard.shard - 1)] = true;
        if (!ReportFolder::readRuns(dir, shard, runs, error)) {
            std::cerr << "playtest merge: " << error << '\n';
            return 1;
        }
    }
    for (size_t k = 0; k < shardSeen.size(); ++k)
        if (!shardSeen[k]) {
            std::cerr << "playtest merge: shard " << k + 1 << "/" << shardSeen.size()
                      << " is missing\n";
            return 1;
        }
    for (size_t p = 0; p < plan.policies.size(); ++p)
        for (int level = plan.from - 1; level < plan.to; ++level) {
            std::vector<RunResult>& levelRuns = runs[p][level];
            std::sort(levelRuns.begin(), levelRuns.end(),
                      [](const RunResult& a, const RunResult& b) { return a.seed < b.seed; });
            bool whole = int(levelRuns.size()) == plan.runs;
            for (size_t i = 0; whole && i < levelRuns.size(); ++i)
                whole = levelRuns[i].seed == plan.seedBase + long(i);
            if (!whole) {
                std::cerr << "playtest merge: level " << level + 1 << ", policy "
                          << policyName(plan.policies[p]) << ": " << levelRuns.size() << " of "
                          << plan.runs << " runs, or a seed twice (a shard's runs.csv is cut?)\n";
                return 1;
            }
        }
    // The plot and the targets come from the level file and curve of the
    // sweep, or from the ones given here (another machine's paths).
    const std::string levelsFile = o.levelsFile.empty() ? plan.levelsFile : o.levelsFile;
    LevelFeatureTable table;
    if (!LevelFeatures::read(levelsFile, table, error)) {
        std::cerr << "playtest merge: " << error
                  << " (give the sweep's level file with --levels)\n";
        return 1;
    }
    if (int(table.targets.size()) < plan.to) {
        std::cerr << "playtest merge: " << levelsFile << " has " << table.targets.size()
                  << " levels, the sweep went to " << plan.to << '\n';
        return 1;
    }
    DifficultyCurve curve;
    if (!loadCurve(o.curveFile.empty() ? plan.curveFile : o.curveFile, !o.curveFile.empty(), curve))
        return 1;
    plan.shard = 1;
    plan.shards = 1;
    if (!ReportFolder::write(o.outDir, plan, table, curve, runs, error)) {
        std::cerr << "playtest merge: " << error << '\n';
        return 1;
    }
    std::cerr << "merged " << o.mergeDirs.size() << " shard(s) into " << o.outDir << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    std::string error;
    if (!parseArgs(argc, argv, o, error)) {
        std::cerr << "playtest: " << error << '\n' << kUsage;
        return 2;
    }
    if (o.contentDir.empty()) {
#ifdef ORCHARD_BUILD_CONTENT
        std::error_code ec;
        if (std::filesystem::is_directory(ORCHARD_BUILD_CONTENT, ec))
            o.contentDir = ORCHARD_BUILD_CONTENT;
#endif
    }
    // Every run opens a fresh settings store and flushes each write; in memory
    // that costs nothing, on a disk it leaves the workers waiting.
    std::error_code shm;
    if (!std::getenv("TMPDIR") && std::filesystem::is_directory("/dev/shm", shm))
        setenv("TMPDIR", "/dev/shm", 0);
    grove::setLogQuiet(true);
    return o.replay ? replay(o) : o.merge ? merge(o) : report(o);
}
