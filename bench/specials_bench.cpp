// Special fruits: one whole move that fires a chain reaction of four line
// fruits and a red circle, from the release through the cutter and the refill
// to a settled board, in headless time (drawing off), reported as simulated
// seconds per wall second. A fixed number of moves: each needs a fresh board
// (untimed, and far dearer than the move), so letting the library pick the
// count would build boards for minutes.

#include "bench/BoardBenchSupport.h"
#include "board/BoardProbe.h"
#include "tests/board/BoardFixture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <set>

namespace {

// Kind 2 along row 3 and at cell 39 (the 9-fruit chain), 1 and 3 in a
// checker pattern elsewhere.
const std::vector<int> kChain = {24, 25, 26, 27, 28, 29, 30, 31, 39};

// The chain's own horizontal fruit at 24 fires along row 4 from the chain's
// end (39); that row holds a vertical fruit (34), whose column holds a
// horizontal one (58), whose row holds a vertical one (61).
const std::vector<std::pair<int, int>> kLineFruits = {{24, 0}, {34, 1}, {58, 0}, {61, 1}};

int kindOf(int cell) {
    static const std::set<int> chain(kChain.begin(), kChain.end());
    const int r = cell / 8, c = cell % 8;
    return chain.count(cell) ? 2 : ((r + c) % 2 ? 3 : 1);
}

struct Session : bench::BoardSession {
    // The red circle shows from the third level on: three copies.
    Session() : BoardSession(bench::writeBoardLevels("specials-bench", kindOf, 3), 13) {}
    // A fresh board with the line fruits made and the chain drawn, finger down.
    PlayingGameScene* ready() {
        PlayingGameScene* board = open(2);
        for (const auto& [cell, dir] : kLineFruits) {
            auto marker = grove::Node::create();
            board->addChild(marker, 0, (dir == 0 ? 1100 : 1200) + cell);
            BoardFixture::specials(*board).markerArrived(marker);
        }
        draw(board, kChain);
        runner.advanceSeconds(0.5); // the preview reaches the whole reaction
        return board;
    }
};

void BM_MoveWithLineReactionAndRedCircle(benchmark::State& state) {
    Session s;
    double simulatedSec = 0, wallSec = 0;
    int blasts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PlayingGameScene* board = s.ready();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const double startSec = s.runner.timeSec();
        s.runner.touchUp(0);
        s.runner.advanceFrames(1);
        blasts = board->model().lineBlastCount();
        if (blasts == 0) {
            state.SkipWithError("the chain fired no line fruit: the board is not what it was");
            break;
        }
        // Until the cutter, both end-of-move steps and the refill are done
        // (a minute of play at most).
        int frames = 0;
        do {
            s.runner.advanceFrames(1);
        } while (++frames < 3600 &&
                 !(!board->model().boardBusy() && board->model().boardSettled() &&
                   !BoardProbe(*board).fireKnife() && !board->moveEndPending() &&
                   !board->isScheduled("SpecialFreezeEnd")));
        wallSec += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulatedSec += s.runner.timeSec() - startSec;
    }
    state.counters["line_blasts_at_release"] = blasts;
    state.counters["simulated_sec_per_move"] =
        simulatedSec / static_cast<double>(state.iterations());
    state.counters["simulated_per_wall"] = wallSec > 0 ? simulatedSec / wallSec : 0;
}
BENCHMARK(BM_MoveWithLineReactionAndRedCircle)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
