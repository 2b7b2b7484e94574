#pragma once
// MedianReporter: prints the usual benchmark table and keeps each
// benchmark's median wall and CPU time (milliseconds, the runs' own unit)
// for a summary printed at the end, such as a ratio of two benchmarks. Wall
// time is the whole frame, device included; CPU time is the main thread's,
// steadier on a busy machine.
//
// runInterleaved is the main of such a benchmark: repetitions interleaved,
// so a busy machine slows every benchmark alike, and aggregates only.

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bench {

class MedianReporter : public benchmark::ConsoleReporter {
  public:
    // summary runs after the table, once every benchmark has reported.
    explicit MedianReporter(std::function<void(const MedianReporter&)> summary)
        : summary_(std::move(summary)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
                wallMs_[r.run_name.function_name] = r.GetAdjustedRealTime();
                cpuMs_[r.run_name.function_name] = r.GetAdjustedCPUTime();
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (summary_) summary_(*this);
    }
    // 0 for a benchmark that did not run.
    double wallMs(const std::string& name) const { return find(wallMs_, name); }
    double cpuMs(const std::string& name) const { return find(cpuMs_, name); }

  private:
    static double find(const std::map<std::string, double>& m, const std::string& name) {
        auto it = m.find(name);
        return it == m.end() ? 0 : it->second;
    }
    std::function<void(const MedianReporter&)> summary_;
    std::map<std::string, double> wallMs_, cpuMs_;
};

inline int runInterleaved(int argc, char** argv, benchmark::BenchmarkReporter& reporter) {
    std::vector<char*> args(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    args.push_back(interleave);
    args.push_back(aggregatesOnly);
    argc = static_cast<int>(args.size());
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

} // namespace bench
