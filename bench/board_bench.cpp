// Board costs: one sampler tick over a full board, one gravity pass over a
// full board, and a whole move (release of a 12-fruit chain through the
// refill to a settled board) in headless time, reported as simulated seconds
// per wall second.

#include "board/BoardHarness.h"
#include "board/PlayingGameScene.h"
#include "engine/core/Log.h"
#include "engine/harness/HeadlessRunner.h"
#include "engine/platform/Plist.h"
#include "record/GlobalData.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <sstream>

namespace {

// A full board: rows 3 and 4 are kind 2 (room for a 12-fruit chain), the rest
// alternates 1 and 3.
std::string writeLevels() {
    std::ostringstream line;
    for (int cell = 0; cell < 72; ++cell) {
        const int r = cell / 8, c = cell % 8;
        const int kind = (r == 3 || r == 4) ? 2 : ((r + c) % 2 ? 3 : 1);
        line << (cell ? "," : "") << cell << "," << 58 * c + 39 << "," << 652 - 58 * r + 38 << ","
             << kind << ",0";
    }
    auto board = grove::PlistValue::dict();
    board.set("Moves", grove::PlistValue::string("99"));
    board.set("LineData", grove::PlistValue::string(line.str()));
    board.set("Scores", grove::PlistValue::string("1000,2000,3000"));
    board.set("NumOfTarget", grove::PlistValue::string("50000"));
    board.set("NumOfEnergy", grove::PlistValue::string("6,15"));
    auto entry = grove::PlistValue::array();
    entry.push(board);
    auto list = grove::PlistValue::array();
    list.push(entry);
    auto root = grove::PlistValue::dict();
    root.set("LevelDataList", list);
    const std::string path =
        (std::filesystem::temp_directory_path() / "orchard-board-bench-levels.plist").string();
    grove::savePlistFile(path, root, nullptr);
    return path;
}

struct Session {
    std::string levels = writeLevels();
    grove::HeadlessRunner runner;
    explicit Session() : runner(options(levels)) {
        grove::setLogQuiet(true);
        GlobalData::instance()->LoadPlayerData();
        orchard::installBoardHooks(runner.hooks());
    }
    static grove::HarnessOptions options(const std::string& levels) {
        grove::HarnessOptions o;
        o.headless = true;
        o.seed = 11;
        o.levelsFile = levels;
        return o;
    }
    PlayingGameScene* open() {
        runner.gotoScreen("level", 0);
        runner.advanceSeconds(0.8);
        return PlayingGameScene::running();
    }
};

void BM_SamplerTickFullBoard(benchmark::State& state) {
    Session s;
    PlayingGameScene* board = s.open();
    board->unscheduleAllCallbacks();
    board->touchPoint = {470, 790}; // a finger down over no item: the whole map is walked
    for (auto _ : state) {
        board->Check_Fruit_Cut(0.02f);
        benchmark::DoNotOptimize(board->lastHitCell);
    }
}
BENCHMARK(BM_SamplerTickFullBoard);

void BM_GravityPassFullBoard(benchmark::State& state) {
    Session s;
    PlayingGameScene* board = s.open();
    board->unscheduleAllCallbacks();
    for (auto _ : state) {
        board->boardSettled = 0;
        board->Check_Blank_Data(0.07f);
        benchmark::DoNotOptimize(board->boardSettled);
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
        s.runner.touchDown(0, board->cellPosition(chain[0]));
        s.runner.advanceSeconds(0.06);
        for (size_t i = 1; i < chain.size(); ++i) {
            s.runner.touchMove(0, board->cellPosition(chain[i]));
            s.runner.advanceSeconds(0.06);
        }
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const double startSec = s.runner.timeSec();
        s.runner.touchUp(0);
        // Until the end of the move and the refill have both run their course.
        do {
            s.runner.advanceFrames(1);
        } while (!(board->boardBusy == 0 && board->boardSettled == 1 && board->chainCount == 0 &&
                   !board->isScheduled("SetStartDrop")));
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
