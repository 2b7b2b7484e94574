#pragma once
// Boards in the headless harness for the board suites. A test describes its
// level as rows of tokens (one per column), builds a level file from it, and
// plays it through the harness's --levels option with a fixed seed.
//
// Tokens: a number is the level file's kind code of the cell ("1".."6"
// fruits, "9" a locked fruit of kind 3, "-5" a stone block, "0" an empty
// cell, "15" the red monster); "x" is a hole. A token may carry a floor
// after a slash: "2/1" a kind-2 fruit on ice, "1/2" on a portal.
//
// BoardHarness extends the suites' shared runner (tests/support/GameRunner.h:
// runner, dump, sounds, tap, services, buttons by name).

#include "app/AppDelegate.h"
#include "board/BoardHarness.h"
#include "board/PlayingGameScene.h"
#include "engine/core/Director.h"
#include "engine/harness/HeadlessRunner.h"
#include "engine/platform/Plist.h"
#include "level/ShowLevelTime.h"
#include "record/GlobalData.h"
#include "tests/support/GameRunner.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace boardtest {

// The shared temporary-folder helper, under the name the board suites use.
using TempFolder = testsupport::TempFolder;

// Position the level file gives a cell of a full 8 x 9 board; the set-up
// lowers such a board by 38 points.
inline int fileX(int cell) {
    return 58 * (cell % 8) + 39;
}
inline int fileY(int cell) {
    return 652 - 58 * (cell / 8) + 38;
}

struct Level {
    // Rows from the top; fewer than 9 rows or 8 tokens leave holes.
    std::vector<std::string> rows;
    int moves = 20;
    std::optional<int> bomb;
    std::optional<int> fruitLock;
    std::string scores = "100,200,300";
    std::string targets = "5000";
    std::optional<std::string> energy = std::string("6,15");
    std::optional<std::string> tips;
    std::optional<std::string> tips2;

    std::string lineData() const {
        std::ostringstream out;
        bool first = true;
        for (size_t r = 0; r < rows.size(); ++r) {
            std::istringstream in(rows[r]);
            std::string token;
            for (int c = 0; c < 8 && in >> token; ++c) {
                if (token == "x") continue;
                const int cell = static_cast<int>(r) * 8 + c;
                int kind = std::atoi(token.c_str());
                int floor = 0;
                if (auto slash = token.find('/'); slash != std::string::npos)
                    floor = std::atoi(token.c_str() + slash + 1);
                out << (first ? "" : ",") << cell << "," << fileX(cell) << "," << fileY(cell) << ","
                    << kind << "," << floor;
                first = false;
            }
        }
        return out.str();
    }

    grove::PlistValue board() const {
        auto dict = grove::PlistValue::dict();
        dict.set("Moves", grove::PlistValue::string(std::to_string(moves)));
        if (bomb) dict.set("Bomb", grove::PlistValue::string(std::to_string(*bomb)));
        if (fruitLock) dict.set("FruitLock", grove::PlistValue::string(std::to_string(*fruitLock)));
        dict.set("LineData", grove::PlistValue::string(lineData()));
        dict.set("Scores", grove::PlistValue::string(scores));
        dict.set("NumOfTarget", grove::PlistValue::string(targets));
        if (energy) dict.set("NumOfEnergy", grove::PlistValue::string(*energy));
        if (tips) dict.set("Tips", grove::PlistValue::string(*tips));
        if (tips2) dict.set("Tips2", grove::PlistValue::string(*tips2));
        return dict;
    }
};

// A full board of one kind.
inline std::vector<std::string> fullBoard(const std::string& token) {
    std::string row;
    for (int c = 0; c < 8; ++c)
        row += (c ? " " : "") + token;
    return std::vector<std::string>(9, row);
}

// Writes levels (index i = levels[i]) as a level file.
inline std::string writeLevelFile(const std::filesystem::path& folder,
                                  const std::vector<Level>& levels) {
    auto list = grove::PlistValue::array();
    for (const Level& level : levels) {
        auto entry = grove::PlistValue::array();
        entry.push(level.board());
        list.push(entry);
    }
    auto root = grove::PlistValue::dict();
    root.set("LevelDataList", list);
    const std::string path = (folder / "levels.plist").string();
    std::string error;
    EXPECT_TRUE(grove::savePlistFile(path, root, &error)) << error;
    return path;
}

inline grove::HarnessOptions optionsFor(const std::string& levelsFile, long seed) {
    grove::HarnessOptions options;
    options.headless = true;
    options.seed = seed;
    options.levelsFile = levelsFile;
    return options;
}

// Time from the set-up to the start of play: the target intro opens after
// 0.6 s, its flights start 1.7 s later and take 0.7 s, and it leaves 1.0 s
// after the first arrival.
inline constexpr double kStartSec = 0.6 + 1.7 + 0.7 + 1.0;

// The level file a board harness plays, in a folder of its own; a base of
// BoardHarness so that the file exists before the runner is made.
struct BoardLevelFile {
    explicit BoardLevelFile(const std::vector<Level>& levels)
        : file_(writeLevelFile(folder_.path, levels)) {}
    TempFolder folder_;
    std::string file_;
};

// The shared runner playing the suite's levels, with the board's hooks only.
class BoardHarness : private BoardLevelFile, public testsupport::GameRunner {
  public:
    // store: settings written before the player record is loaded.
    explicit BoardHarness(const std::vector<Level>& levels, long seed = 7,
                          const std::vector<std::pair<std::string, int>>& store = {})
        : BoardLevelFile(levels), GameRunner(optionsFor(file_, seed)) {
        for (const auto& [key, value] : store)
            EXPECT_EQ(runner_.storeInteger(key, value), "");
        GlobalData::instance()->loadPlayerData();
        // The result screen and the dialogs leave the board through the
        // scene flow, which knows the screens only once they are registered.
        AppDelegate::registerScreens();
        orchard::installBoardHooks(runner_.hooks());
    }

    // Opens level index and runs until play has started (plus settle time).
    void open(int level = 0, double afterStartSec = 0.1) {
        ASSERT_EQ(runner_.gotoScreen("level", level), "");
        runner_.advanceFrames(1);
        ASSERT_NE(board(), nullptr);
        runner_.advanceSeconds(kStartSec + afterStartSec);
    }
    PlayingGameScene* board() { return PlayingGameScene::running(); }

    grove::Vec2 centre(int cell) {
        return {static_cast<float>(board()->model().cell(cell).x),
                static_cast<float>(board()->model().cell(cell).y)};
    }
    // Finger down on the first cell and through the others, 0.06 s each; the
    // finger stays down.
    void drawPath(const std::vector<int>& cells) {
        ASSERT_FALSE(cells.empty());
        ASSERT_EQ(runner_.touchDown(0, centre(cells[0])), "");
        runner_.advanceSeconds(0.06);
        for (size_t i = 1; i < cells.size(); ++i) {
            ASSERT_EQ(runner_.touchMove(0, centre(cells[i])), "");
            runner_.advanceSeconds(0.06);
        }
    }
    void lift() {
        ASSERT_EQ(runner_.touchUp(0), "");
        runner_.advanceFrames(1);
    }
    std::vector<int> chain() {
        std::vector<int> out;
        for (int i = 0; i < PlayingGameScene::kCellCount && board()->model().chainAt(i) >= 0; ++i)
            out.push_back(board()->model().chainAt(i));
        return out;
    }
};

} // namespace boardtest
