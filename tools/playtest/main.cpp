// playtest: plays levels through the real board with a bot and writes the
// difficulty report, or writes one run as a harness script.
//
//   playtest [--levels FILE] [--runs N] [--jobs J] [--from A] [--to B] --out DIR
//            [--policy greedy|target] [--curve FILE] [--content DIR]
//   playtest --replay-script LEVEL SEED POLICY [--levels FILE] [--content DIR]
//
// Levels are numbered as shown (from 1); run r of a level (r from 1) has seed r.
// The report plays every (level, seed) once on J worker processes (fork): the
// harness owns its process's director, so each worker plays its runs one
// after another, taking the next run from a shared counter.

#include "tools/playtest/ChainPicker.h"
#include "tools/playtest/DifficultyCurve.h"
#include "tools/playtest/DifficultyPlot.h"
#include "tools/playtest/DifficultyReport.h"
#include "tools/playtest/LevelFeatures.h"
#include "tools/playtest/PlaytestBot.h"

#include "engine/core/Log.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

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
    "                [--policy greedy|target] [--curve FILE] [--content DIR]\n"
    "       playtest --replay-script LEVEL SEED POLICY [--levels FILE] [--content DIR]\n";

// Empty strings mean the option was not given. The level range from..to is inclusive and counts
// from 1, as does replayLevel; code that plays or looks up a level subtracts 1 first.
struct Options {
    std::string levelsFile;
    std::string contentDir;
    std::string outDir;
    std::string curveFile;
    int runs = 100;
    // 0 lets report() start one worker per hardware thread.
    int jobs = 0;
    int from = 1;
    int to = 0; // 0: the last level
    Policy policy = Policy::Target;
    bool replay = false;
    int replayLevel = 0;
    long replaySeed = 0;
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

// Each helper below moves i onto the value it consumes, so the loop's own ++i lands on the next
// option. When an option is repeated, the last one wins. On false, error holds the reason and o
// may be partly filled.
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
            // value() has already moved i, so the word before the number is at i - 1.
            error = std::string(argv[i - 1]) + ": expected a whole number from " +
                    std::to_string(lo) + " to " + std::to_string(hi) + ", got '" + text + "'";
            return false;
        }
        return true;
    };
    auto policy = [&](const std::string& name) {
        auto p = policyFromName(name);
        if (!p)
            error = "unknown policy '" + name + "' (greedy, target)";
        else
            o.policy = *p;
        return p.has_value();
    };
    for (int i = 1; i < argc; ++i) {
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
        } else if (arg == "--replay-script") {
            // Takes three values in a fixed order: "--replay-script 12 7 greedy" gives level 12,
            // seed 7 and the greedy policy. The seed limit fits a long even where that has 32
            // bits. The policy goes into the same field as --policy.
            o.replay = true;
            if (!number(i, 1, 100000, n)) return false;
            o.replayLevel = int(n);
            if (!number(i, 0, 2147483647, n)) return false;
            o.replaySeed = long(n);
            if (!value(i, text) || !policy(text)) return false;
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            std::exit(0);
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    // A replay prints to standard output and needs no folder.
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
    r.policy = o.policy;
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
std::string encode(const RunResult& r) {
    std::ostringstream out;
    // The field order must match decode(). The outcome has to be a single word, since decode()
    // reads up to the next blank. The script and error text are not sent, so the parent's copy of
    // a run lacks them.
    out << r.level << ' ' << r.seed << ' ' << (r.won ? 1 : 0) << ' ' << r.score << ' ' << r.stars
        << ' ' << r.movesLeft << ' ' << r.movesUsed << ' ' << r.outcome << '\n';
    return out.str();
}

// Returns false when a field is missing or not a number; r may then be partly filled and must be
// dropped.
bool decode(const std::string& line, RunResult& r) {
    std::istringstream in(line);
    int won = 0;
    if (!(in >> r.level >> r.seed >> won >> r.score >> r.stars >> r.movesLeft >> r.movesUsed >>
          r.outcome))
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

// Takes its options by value because it fills in defaults. Everything that can be checked is
// checked before the first fork. Returns 2 for options that do not fit, and 1 when something fails
// to be read, started or written, or when runs are missing.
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
    // The last level is known only once the levels file has been read.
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
    if (!curveFile.empty() && !curve.load(curveFile, error)) {
        // A curve named on the command line must load, but the built-in one is optional: without
        // it the plot is still drawn.
        if (!o.curveFile.empty()) {
            std::cerr << "playtest: " << error << '\n';
            return 2;
        }
        std::cerr << "playtest: note: " << error << "; the plot has no curve\n";
    }
    std::error_code ec;
    std::filesystem::create_directories(o.outDir, ec);
    // The result of create_directories is not looked at; what counts is whether the folder exists
    // now, whether new or old.
    if (!std::filesystem::is_directory(o.outDir, ec)) {
        std::cerr << "playtest: --out: cannot make the folder '" << o.outDir << "'\n";
        return 2;
    }

    const int levels = o.to - o.from + 1;
    // Needs 64 bits: 100000 levels of 100000 runs make 10,000,000,000.
    const long long total = static_cast<long long>(levels) * o.runs;
    // hardware_concurrency() may return 0 when it cannot tell, hence the floor of 1. The next line
    // avoids starting more workers than there are runs.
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
    // Built before the forks, in shared memory: an ordinary variable would be copied into each
    // child, and every worker would then play all the runs.
    new (next) std::atomic<long long>(0);
    int fds[2];
    if (pipe(fds) != 0) {
        std::perror("playtest: pipe");
        return 1;
    }
    // A child inherits whatever is still buffered, and could print it a second time.
    std::cout.flush();
    std::cerr.flush();
    std::vector<pid_t> workers;
    const RunOptions run = runOptions(o);
    for (int w = 0; w < jobs; ++w) {
        const pid_t pid = fork();
        if (pid < 0) {
            std::perror("playtest: fork");
            // Not fatal if some workers have started: they go on drawing from the counter until
            // all runs are taken.
            break;
        }
        // The child stays inside this block until _exit and must not reach the parent's code
        // below.
        if (pid == 0) {
            ::close(fds[0]);
            grove::setLogQuiet(true);
            for (;;) {
                // fetch_add hands each index to exactly one worker. The index runs through all
                // seeds of a level before the next level: with --from 3 and 100 runs, index 250
                // gives level 4 counted from 0 (shown as 5) and seed 51.
                const long long i = next->fetch_add(1);
                if (i >= total) break;
                const int level = o.from - 1 + int(i / o.runs);
                const long seed = long(i % o.runs) + 1;
                writeAll(fds[1], encode(PlaytestBot::play(level, seed, run)));
            }
            ::close(fds[1]);
            // _exit skips the exit handlers and stream buffers inherited from the parent, which
            // are the parent's to run and flush.
            _exit(0);
        }
        workers.push_back(pid);
    }
    ::close(fds[1]);
    // The parent has just closed its own write end; while it stayed open, the read loop below
    // would never see the end of the pipe.
    if (workers.empty()) return 1;

    // Keyed by level counted from 0. Results arrive in whatever order the workers finish.
    std::map<int, std::vector<RunResult>> byLevel;
    std::map<int, int> done;
    int levelsDone = 0;
    long long finished = 0;
    const auto start = std::chrono::steady_clock::now();
    // One second back, so that the first result shows progress at once.
    auto lastShown = start - std::chrono::seconds(1);
    FILE* in = fdopen(fds[0], "r");
    char buffer[512];
    while (in && std::fgets(buffer, sizeof buffer, in)) {
        RunResult r;
        // A line that does not parse is not counted, so it ends up among the missing runs.
        if (!decode(buffer, r)) continue;
        byLevel[r.level].push_back(r);
        ++finished;
        // Tests for equality, so a level is counted once, when its last run arrives.
        if (++done[r.level] == o.runs) ++levelsDone;
        const auto now = std::chrono::steady_clock::now();
        // At most two updates a second, plus one for the final run so the line ends on the full
        // count.
        if (now - lastShown >= std::chrono::milliseconds(500) || finished == total) {
            lastShown = now;
            const double sec = std::chrono::duration<double>(now - start).count();
            // The time left assumes the average rate so far: 400 of 1000 runs in 20 s is 20
            // runs/s, so the other 600 show as "0:30".
            const double rate = sec > 0 ? finished / sec : 0;
            // The carriage return rewrites the same terminal line; the trailing blanks cover what
            // a longer text left behind.
            std::fprintf(stderr, "\rlevels %d/%d  runs %lld/%lld  %.1f runs/s  %s left   ",
                         levelsDone, levels, finished, total, rate,
                         rate > 0 ? formatDuration((total - finished) / rate).c_str() : "?");
            std::fflush(stderr);
        }
    }
    if (in) std::fclose(in);
    int failedWorkers = 0;
    // The pipe has ended by now, so the workers are finished or about to be. A worker killed by a
    // signal counts as failed, like one with a nonzero exit status.
    for (pid_t pid : workers) {
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failedWorkers;
    }
    const double sec =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "\n%lld runs of %d levels in %s (%.1f runs/s on %d processes)\n", finished,
                 levels, formatDuration(sec).c_str(), sec > 0 ? finished / sec : 0.0, jobs);

    std::vector<LevelSummary> rows;
    for (int level = o.from - 1; level < o.to; ++level) {
        // Indexing the map adds an empty list for a level with no results, so each level in the
        // range still gets a row. Being a reference, the sort also orders the runs written to
        // runs.csv below, which makes the files independent of worker timing.
        std::vector<RunResult>& runs = byLevel[level];
        std::sort(runs.begin(), runs.end(),
                  [](const RunResult& a, const RunResult& b) { return a.seed < b.seed; });
        rows.push_back(DifficultyReport::summarise(level + 1, table.targets[level], runs));
    }
    const std::string csvPath = (std::filesystem::path(o.outDir) / "difficulty.csv").string();
    {
        std::ofstream csv(csvPath);
        DifficultyReport::writeCsv(csv, rows);
        if (!csv) {
            std::cerr << "playtest: cannot write " << csvPath << '\n';
            return 1;
        }
    }
    // Every run with its seed, so that any of them can be replayed.
    const std::string runsPath = (std::filesystem::path(o.outDir) / "runs.csv").string();
    {
        std::ofstream out(runsPath);
        out << "level,seed,outcome,score,stars,moves_left,moves_used\n";
        for (const auto& [level, runs] : byLevel)
            for (const RunResult& r : runs)
                out << level + 1 << ',' << r.seed << ',' << r.outcome << ',' << r.score << ','
                    << r.stars << ',' << r.movesLeft << ',' << r.movesUsed << '\n';
        if (!out) {
            std::cerr << "playtest: cannot write " << runsPath << '\n';
            return 1;
        }
    }
    const std::string pngPath = (std::filesystem::path(o.outDir) / "difficulty.png").string();
    std::ostringstream title;
    title << "Win rate of the " << policyName(o.policy) << " bot, " << o.runs
          << " runs a level, levels " << o.from << " to " << o.to;
    if (!DifficultyPlot::write(pngPath, rows, curve, table.firsts, title.str(), error)) {
        std::cerr << "playtest: " << error << '\n';
        return 1;
    }
    std::cerr << "wrote " << csvPath << ", " << runsPath << " and " << pngPath << '\n';
    // The files are kept even when runs are missing, but the exit status tells a calling script
    // that the report is incomplete.
    if (failedWorkers > 0 || finished < total) {
        std::cerr << "playtest: " << failedWorkers << " worker(s) failed; " << total - finished
                  << " runs are missing from the report\n";
        return 1;
    }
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
        // Used only if the folder exists; otherwise contentDir stays empty.
        if (std::filesystem::is_directory(ORCHARD_BUILD_CONTENT, ec))
            o.contentDir = ORCHARD_BUILD_CONTENT;
#endif
    }
    // Every run opens a fresh settings store and flushes each write; in memory
    // that costs nothing, on a disk it leaves the workers waiting.
    std::error_code shm;
    // A TMPDIR set by the user is kept. This has to come before report() forks, since the workers
    // inherit the environment as it is then.
    if (!std::getenv("TMPDIR") && std::filesystem::is_directory("/dev/shm", shm))
        setenv("TMPDIR", "/dev/shm", 0);
    grove::setLogQuiet(true);
    return o.replay ? replay(o) : report(o);
}
