// The content look at launch: a missing or empty main sheet, font or level
// file, or the map positions file, gives one log line and one on-screen notice naming it over the
// logo, which waits for the player before the menu; intact content shows nothing.

#include "app/ContentErrorNotice.h"
#include "engine/core/Log.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/Label.h"
#include "engine/ui/DialogLayer.h"
#include "tests/app/AppTestSupport.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;
using apptest::GameHarness;

// The built content, one link per entry, so a case can break one file.
struct ContentCopy {
    testsupport::TempFolder folder;
    ContentCopy() {
        for (const auto& entry :
             fs::directory_iterator(std::string(ORCHARD_BUILD_DIR) + "/content"))
            fs::create_symlink(entry.path(), folder.path / entry.path().filename());
    }
    void remove(const std::string& name) { fs::remove(folder.path / name); }
    void write(const std::string& name, const std::string& text) {
        remove(name);
        folder.write(name, text);
    }
};

struct Case {
    const char* name;
    std::function<void(ContentCopy&, testsupport::TempFolder& levels)> breakIt;
    // What the notice and the log name; empty: nothing is wrong.
    std::string named;
    // A --levels file in the levels folder, when the case plays one.
    std::string levelsFile;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class LaunchContent : public ::testing::TestWithParam<Case> {
  protected:
    // Fonts are cached by name for the process: none of this case's may
    // stay for the next suite, nor an earlier suite's hide this case's.
    void SetUp() override { grove::BitmapFont::clearCache(); }
    void TearDown() override {
        grove::setWarningObserver({});
        grove::BitmapFont::clearCache();
    }
};

TEST_P(LaunchContent, BrokenFilesAreNamedOnceOnScreenAndInTheLog) {
    const Case& c = GetParam();
    ContentCopy content;
    testsupport::TempFolder levels;
    c.breakIt(content, levels);
    grove::HarnessOptions options;
    options.contentDir = content.folder.path.string();
    if (!c.levelsFile.empty()) options.levelsFile = levels.file(c.levelsFile);
    std::vector<std::string> warnings;
    grove::setWarningObserver([&](const std::string& w) { warnings.push_back(w); });

    GameHarness game(options);
    ASSERT_TRUE(game.launch());
    game.runner().advanceFrames(1);
    const auto logLines = std::count_if(warnings.begin(), warnings.end(),
                                        [](const auto& w) { return w.rfind("content: ", 0) == 0; });
    if (c.named.empty()) {
        EXPECT_EQ(game.dump()["dialogs"], nlohmann::json::array());
        EXPECT_EQ(logLines, 0);
        game.runner().advanceSeconds(apptest::kLogoToMenuSec);
        EXPECT_EQ(game.scene(), "EntryGameLayer");
        return;
    }

    EXPECT_EQ(game.dump()["dialogs"], nlohmann::json::array({"ContentErrorNotice"}));
    EXPECT_EQ(logLines, 1);
    const auto line = std::find_if(warnings.begin(), warnings.end(),
                                   [](const auto& w) { return w.rfind("content: ", 0) == 0; });
    ASSERT_NE(line, warnings.end());
    EXPECT_NE(line->find(c.named), std::string::npos) << *line;
    auto* notice = dynamic_cast<ContentErrorNotice*>(grove::DialogLayer::topDialog());
    ASSERT_NE(notice, nullptr);
    EXPECT_NE(notice->getText().find(c.named), std::string::npos) << notice->getText();
    // A --levels file is the player's own to mend; the content is reinstalled.
    const bool own = !c.levelsFile.empty();
    EXPECT_NE(notice->getText().find(own ? "check the level file" : "reinstall"), std::string::npos)
        << notice->getText();
    EXPECT_NE(line->find(own ? "the level file cannot be played" : "as installed"),
              std::string::npos)
        << *line;
    // The text is drawn, in another font when its own is the broken one.
    bool drawn = false;
    for (const auto& child : notice->getChildren())
        if (auto* label = dynamic_cast<grove::Label*>(child.get()))
            drawn = label->getGlyphCount() > 0;
    EXPECT_TRUE(drawn);

    // The logo waits for the player, then hands over as usual.
    game.runner().advanceSeconds(2 * apptest::kLogoToMenuSec);
    EXPECT_EQ(game.scene(), "LoadLogoLayer");
    game.tap(240, 400);
    game.runner().advanceSeconds(0.5);
    EXPECT_EQ(game.dump()["dialogs"], nlohmann::json::array());
    EXPECT_EQ(game.scene(), "EntryGameLayer");
}

const std::string kNoLevels = "<plist><dict><key>LevelDataList</key><array/></dict></plist>";

INSTANTIATE_TEST_SUITE_P(
    Cases, LaunchContent,
    ::testing::Values(
        Case{"Intact", [](ContentCopy&, auto&) {}, "", ""},
        Case{"SheetMissing", [](ContentCopy& c, auto&) { c.remove("OrchardGlowPNG.plist"); },
             "OrchardGlowPNG.plist (missing)", ""},
        Case{"SheetEmpty", [](ContentCopy& c, auto&) { c.write("OrchardGlowPNG.plist", ""); },
             "OrchardGlowPNG.plist (empty)", ""},
        Case{"SheetWithoutFrames",
             [](ContentCopy& c, auto&) {
                 c.write("OrchardGlowPNG.plist", "<plist><dict/></plist>");
             },
             "OrchardGlowPNG.plist (holds no sprite frames)", ""},
        Case{"SheetPictureMissing", [](ContentCopy& c, auto&) { c.remove("OrchardGlowPNG.png"); },
             "OrchardGlowPNG.png (missing)", ""},
        Case{"FontEmpty", [](ContentCopy& c, auto&) { c.write("Game_Font_Moves.fnt", ""); },
             "Game_Font_Moves.fnt (empty)", ""},
        Case{"NoticeFontMissing",
             [](ContentCopy& c, auto&) { c.remove("Select_Font_StarTotal.fnt"); },
             "Select_Font_StarTotal.fnt (missing)", ""},
        Case{"ShippedLevelFileMissing",
             [](ContentCopy& c, auto&) { c.remove("LevelOfGuanKaList.plist"); },
             "LevelOfGuanKaList.plist (missing)", ""},
        Case{"LevelsFileEmpty", [](ContentCopy&, auto& l) { l.write("levels.plist", ""); },
             "levels.plist (empty)", "levels.plist"},
        Case{"LevelsFileWithoutLevels",
             [](ContentCopy&, auto& l) { l.write("levels.plist", kNoLevels); },
             "levels.plist (holds no levels)", "levels.plist"},
        Case{"MapPositionsMissing", [](ContentCopy& c, auto&) { c.remove("Mode1_Level.plist"); },
             "Mode1_Level.plist (missing)", ""},
        Case{"MapPositionsCutShort",
             [](ContentCopy& c, auto&) {
                 // The first 300 bytes, as a copy that stopped early leaves it.
                 std::ifstream in(std::string(ORCHARD_BUILD_DIR) + "/content/Mode1_Level.plist");
                 std::string head(300, '\0');
                 in.read(head.data(), 300);
                 c.write("Mode1_Level.plist", head);
             },
             "Mode1_Level.plist (cannot be read as a map positions file)", ""},
        Case{"MapPositionsWithoutCentres",
             [](ContentCopy& c, auto&) {
                 c.write("Mode1_Level.plist", "<plist><dict><key>PositionList</key>"
                                              "<array><string></string></array></dict></plist>");
             },
             "Mode1_Level.plist (holds no level positions)", ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
