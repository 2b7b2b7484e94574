// The include check over a small tree with one file per layer: each case
// plants one include and says whether the check must report it.

#include "tools/include-check/IncludeCheck.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Case {
    const char* name;
    const char* file; // the including file, relative to the root
    const char* line; // the planted line
    bool reported;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class IncludeCheck : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        for (const char* header :
             {"engine/core/Node.h", "record/LevelData.h", "services/Audio.h", "common/Panel.h",
              "level/Dialog.h", "board/Board.h", "meta/Map.h", "app/App.h", "tests/Helper.h"}) {
            fs::create_directories((tree.path / header).parent_path());
            tree.write(header, "#pragma once\n");
        }
        // A folder of links to one layer's headers, as the build makes them:
        // what is found through a link belongs where the link points.
        fs::create_directories(tree.path / "build/layers/record");
        fs::create_symlink(tree.path / "record/LevelData.h",
                           tree.path / "build/layers/record/LevelData.h");
    }
    testsupport::TempFolder tree;
};

TEST_P(IncludeCheck, ReportsExactlyTheIncludesThatDoNotRunDown) {
    const Case& c = GetParam();
    tree.write(c.file, std::string("#include <vector>\n") + c.line + "\n");
    const auto found = includecheck::check(tree.path, includecheck::gameLayers(),
                                           {tree.path, tree.path / "build/layers/record"});
    if (!c.reported) {
        EXPECT_TRUE(found.empty()) << includecheck::describe(found.front());
        return;
    }
    ASSERT_EQ(found.size(), 1u) << "nothing reported for " << c.line;
    EXPECT_EQ(found[0].file, c.file);
    EXPECT_EQ(found[0].line, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Plants, IncludeCheck,
    ::testing::Values(
        // Climbing, in every form it compiles in.
        Case{"ClimbByDotDot", "engine/core/Node.cpp", "#include \"../../record/LevelData.h\"",
             true},
        Case{"ClimbByRoot", "engine/core/Node.cpp", "#include \"record/LevelData.h\"", true},
        Case{"ClimbByAngles", "engine/core/Node.cpp", "#include <record/LevelData.h>", true},
        Case{"ClimbThroughLinkFolder", "engine/core/Node.cpp", "#include \"LevelData.h\"", true},
        Case{"ClimbWithSpaces", "level/Dialog.cpp", "  #  include   \"board/Board.h\"", true},
        Case{"SharedPieceIntoScreen", "common/Panel.cpp", "#include \"../meta/Map.h\"", true},
        // Side by side: the board and the map screens know nothing of each other.
        Case{"BoardToMap", "board/Board.cpp", "#include \"meta/Map.h\"", true},
        Case{"MapToBoard", "meta/Map.cpp", "#include \"../board/Board.h\"", true},
        // Out of the layers altogether, and SDL outside the engine.
        Case{"IntoTests", "services/Audio.cpp", "#include \"tests/Helper.h\"", true},
        Case{"SdlInLevel", "level/Dialog.cpp", "#include <SDL.h>", true},
        // Downward and within a folder: fine.
        Case{"SameFolder", "engine/core/Node.cpp", "#include \"Node.h\"", false},
        Case{"OwnLayerByRoot", "engine/core/Node.cpp", "#include \"engine/core/Node.h\"", false},
        Case{"BoardToLevel", "board/Board.cpp", "#include \"level/Dialog.h\"", false},
        Case{"MapToShared", "meta/Map.cpp", "#include \"../common/Panel.h\"", false},
        Case{"AppToBoard", "app/App.cpp", "#include <board/Board.h>", false},
        Case{"EngineSdl", "engine/core/Node.cpp", "#include <SDL.h>", false},
        Case{"CommentedOut", "level/Dialog.cpp", "// #include \"board/Board.h\"", false},
        Case{"NotInTree", "level/Dialog.cpp", "#include \"nlohmann/json.hpp\"", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
