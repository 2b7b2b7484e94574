// Board costs: one sampler tick over a full board, one gravity pass over a
// full board, and a whole move (release of a 12-fruit chain through the
// refill to a settled board) in headless time, reported as simulated seconds
// per wall second.

#include "bench/BoardBenchSupport.h"
#include "tests/board/BoardFixture.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// A full board: rows 3 and 4 are kind 2 (room for a 12-fruit chain), the rest
// alternates 1 and 3.
int kindOf(int cell) {
    const int r = cell / 8, c = cell % 8;
    return (r == 3 || r == 4) ? 2 : ((r + c) % 2 ? 3 : 1);
}

struct Session : bench::BoardSession {
    Session() : BoardSession(bench::writeBoardLevels("board-bench", kindOf), 11) {}
    PlayingGameScene* open() { return BoardSession::open(0); }
};

void BM_SamplerTickFullBoard(benchmark::State& state) {
    Session s;
    PlayingGameScene* board = s.open();
    board->unscheduleAllCallbacks();
    // A finger down over no item: the whole map is walked.
    s.runner.touchDown(0, {470, 790});
    s.runner.advanceFrames(1);
    for (auto _ : state) {
        BoardFixture::lineDrawing(*board).sampleFinger(0.02f);
        benchmark::DoNotOptimize(board->model().lastHitCell());
    }
}
BENCHMARK(BM_SamplerTickFullBoard);

void BM_GravityPassFullBoard(benchmark::State& state) {
    Session s;
    PlayingGameScene* board = s.open();
    board->unscheduleAllCallbacks();
    for (auto _ : state) {
        board->model().setBoardSettled(false);
        BoardFixture::gravity(*board).gravityPass(0.07f);
        benchmark::DoNotOptimize(board->model().boardSettled());
    }
}
BENCHMARK(BM_GravityPassFullBoard);

void BM_WholeMoveTwelveChain(benchmark::State& state) {
    Session s;
    const std::vector<int> chain = {24, 25, 26, 27, 28, 29, 30, 31, 39, 38, 37, 36};
    double simulatedSec = 0, wallSec = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PlayingGameScene* board = s.open();
        s.draw(board, chain);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const double startSec = s.runner.timeSec();
        s.runner.touchUp(0);
        // Until the end of the move and the refill have both run their course.
        do {
            s.runner.advanceFrames(1);
        } while (!(!board->model().boardBusy() && board->model().boardSettled() &&
                   board->model().chainCount() == 0 && !board->moveEndPending()));
        wallSec += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulatedSec += s.runner.timeSec() - startSec;
    }
    state.counters["simulated_sec_per_move"] =
        simulatedSec / static_cast<double>(state.iterations());
    state.counters["simulated_per_wall"] = wallSec > 0 ? simulatedSec / wallSec : 0;
}
BENCHMARK(BM_WholeMoveTwelveChain)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
