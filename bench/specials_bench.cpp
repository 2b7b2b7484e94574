// Special fruits: one whole move that fires a chain reaction of four line
// fruits and a red circle, from the release through the cutter and the refill
// to a settled board, in headless time (drawing off), reported as simulated
// seconds per wall second.

#include "board/BoardHarness.h"
#include "board/PlayingGameScene.h"
#include "engine/core/Log.h"
#include "engine/harness/HeadlessRunner.h"
#include "engine/platform/Plist.h"
#include "record/GlobalData.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <sstream>

namespace {

// Kind 2 along row 3 and at cell 39 (the 9-fruit chain), 1 and 3 in a
// checker pattern elsewhere.
const std::vector<int> kChain = {24, 25, 26, 27, 28, 29, 30, 31, 39};

// The chain's own horizontal fruit at 24 fires along row 4 from the chain's
// end (39); that row holds a vertical fruit (34), whose column holds a
// horizontal one (58), whose row holds a vertical one (61).
const std::vector<std::pair<int, int>> kLineFruits = {{24, 0}, {34, 1}, {58, 0}, {61, 1}};

std::string writeLevels() {
    const std::set<int> chain(kChain.begin(), kChain.end());
    std::ostringstream line;
    for (int cell = 0; cell < 72; ++cell) {
        const int r = cell / 8, c = cell % 8;
        const int kind = chain.count(cell) ? 2 : ((r + c) % 2 ? 3 : 1);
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
    // The red circle shows from the third level on: three copies.
    auto list = grove::PlistValue::array();
    for (int i = 0; i < 3; ++i)
        list.push(entry);
    auto root = grove::PlistValue::dict();
    root.set("LevelDataList", list);
    const std::string path =
        (std::filesystem::temp_directory_path() / "orchard-specials-bench-levels.plist").string();
    grove::savePlistFile(path, root, nullptr);
    return path;
}

struct Session {
    std::string levels = writeLevels();
    grove::HeadlessRunner runner;
    Session() : runner(options(levels)) {
        grove::setLogQuiet(true);
        GlobalData::instance()->LoadPlayerData();
        orchard::installBoardHooks(runner.hooks());
    }
    static grove::HarnessOptions options(const std::string& levels) {
        grove::HarnessOptions o;
        o.headless = true;
        o.seed = 13;
        o.levelsFile = levels;
        return o;
    }
    // A fresh board with the line fruits made and the chain drawn, finger down.
    PlayingGameScene* ready() {
        runner.gotoScreen("level", 2);
        runner.advanceSeconds(0.8);
        PlayingGameScene* board = PlayingGameScene::running();
        for (const auto& [cell, dir] : kLineFruits) {
            auto marker = grove::Node::create();
            board->addChild(marker, 0, (dir == 0 ? 1100 : 1200) + cell);
            board->HightLightFlyDot(marker);
        }
        runner.touchDown(0, board->cellPosition(kChain[0]));
        runner.advanceSeconds(0.06);
        for (size_t i = 1; i < kChain.size(); ++i) {
            runner.touchMove(0, board->cellPosition(kChain[i]));
            runner.advanceSeconds(0.06);
        }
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
        blasts = board->lineBlastCount;
        // Until the cutter, both end-of-move steps and the refill are done.
        do {
            s.runner.advanceFrames(1);
        } while (!(board->boardBusy == 0 && board->boardSettled == 1 && !board->fireKnife &&
                   !board->isScheduled("SetStartDrop") && !board->isScheduled("SpecialFreezeEnd")));
        wallSec += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        simulatedSec += s.runner.timeSec() - startSec;
    }
    state.counters["line_blasts_at_release"] = blasts;
    state.counters["simulated_sec_per_move"] =
        simulatedSec / static_cast<double>(state.iterations());
    state.counters["simulated_per_wall"] = wallSec > 0 ? simulatedSec / wallSec : 0;
}
BENCHMARK(BM_MoveWithLineReactionAndRedCircle)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
