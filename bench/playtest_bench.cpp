// Playtest runs per second on one process: a whole bot game of a shipped
// level (launch, intro, every move, the result screen). The report's rate is
// about this times the worker count.

#include "engine/core/Log.h"
#include "tools/playtest/PlaytestBot.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PlaytestRun(benchmark::State& state) {
    grove::setLogQuiet(true);
    const int level = static_cast<int>(state.range(0));
    long seed = 1;
    for (auto _ : state) {
        const playtest::RunResult r = playtest::PlaytestBot::play(level, seed++, {});
        benchmark::DoNotOptimize(r.score);
    }
    state.counters["runs_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// Level 4 (fruit target), level 46 (red monsters), level 150 (mixed).
BENCHMARK(BM_PlaytestRun)->Arg(3)->Arg(45)->Arg(149)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
