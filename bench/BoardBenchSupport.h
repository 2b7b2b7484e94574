#pragma once
// What the board benchmarks share: a level file written from a cell-kind rule,
// and a headless session that opens it with a fixed seed and the log quiet.

#include "board/BoardHarness.h"
#include "board/PlayingGameScene.h"
#include "engine/core/Log.h"
#include "engine/harness/HeadlessRunner.h"
#include "engine/platform/Plist.h"
#include "record/GlobalData.h"

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

namespace bench {

// Writes `copies` identical full-board levels (99 moves, a score goal out of
// reach) to a temporary file named after stem; kindOf(cell) gives each fruit.
inline std::string writeBoardLevels(const std::string& stem, const std::function<int(int)>& kindOf,
                                    int copies = 1) {
    std::ostringstream line;
    for (int cell = 0; cell < 72; ++cell) {
        const int r = cell / 8, c = cell % 8;
        line << (cell ? "," : "") << cell << "," << 58 * c + 39 << "," << 652 - 58 * r + 38 << ","
             << kindOf(cell) << ",0";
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
    for (int i = 0; i < copies; ++i)
        list.push(entry);
    auto root = grove::PlistValue::dict();
    root.set("LevelDataList", list);
    const std::string path =
        (std::filesystem::temp_directory_path() / ("orchard-" + stem + "-levels.plist")).string();
    grove::savePlistFile(path, root, nullptr);
    return path;
}

struct BoardSession {
    grove::HeadlessRunner runner;
    BoardSession(const std::string& levels, long seed) : runner(options(levels, seed)) {
        grove::setLogQuiet(true);
        GlobalData::instance()->loadPlayerData();
        orchard::installBoardHooks(runner.hooks());
    }
    static grove::HarnessOptions options(const std::string& levels, long seed) {
        grove::HarnessOptions o;
        o.headless = true;
        o.seed = seed;
        o.levelsFile = levels;
        return o;
    }
    // A fresh board for level index, past its opening and its target intro
    // (a dialog that takes every touch while it shows; at most 10 s).
    PlayingGameScene* open(int level) {
        runner.gotoScreen("level", level);
        runner.advanceSeconds(0.8);
        for (int i = 0; i < 100 && !runner.dump()["dialogs"].empty(); ++i)
            runner.advanceSeconds(0.1);
        return PlayingGameScene::running();
    }
    // Finger down on the first cell, then through the rest, 0.06 s each.
    void draw(PlayingGameScene* board, const std::vector<int>& chain) {
        runner.touchDown(0, board->cellPosition(chain[0]));
        runner.advanceSeconds(0.06);
        for (size_t i = 1; i < chain.size(); ++i) {
            runner.touchMove(0, board->cellPosition(chain[i]));
            runner.advanceSeconds(0.06);
        }
    }
};

} // namespace bench
