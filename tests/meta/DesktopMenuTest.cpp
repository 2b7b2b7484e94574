// The desktop edition's main menu: every button on it does something a
// player sees (the crown a table of best scores, share a screenshot in the
// pictures folder with a notice saying where); the rating heart and the
// promotion icon, which have nothing to open on a desktop, are not shown.

#include "meta/BestScoresLayer.h"
#include "services/DesktopServices.h"
#include "tests/meta/ShopTestSupport.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

namespace {

namespace fs = std::filesystem;

class DesktopMenuTest : public ::testing::Test {
  protected:
    DesktopMenuTest() {
        setenv("XDG_PICTURES_DIR", pictures.path.c_str(), 1);
        orchard::DesktopServices::instance().setScreenCapture(
            [this](const std::string& path, std::function<void(const std::string&)> done) {
                captured = path;
                done(captureFails ? "no pixels" : game.runner().shot(path));
            });
    }
    ~DesktopMenuTest() override { unsetenv("XDG_PICTURES_DIR"); }

    void launch(std::vector<std::pair<std::string, int>> stored = {}) {
        for (const auto& [key, value] : stored)
            ASSERT_EQ(game.runner().storeInteger(key, value), "");
        game.launchToMenu();
    }
    std::set<std::string> buttonNames() {
        std::set<std::string> names;
        const nlohmann::json d = game.runner().dump();
        for (const auto& b : d["buttons"])
            names.insert(b["name"].get<std::string>());
        return names;
    }
    std::vector<fs::path> savedPictures() {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(pictures.path))
            files.push_back(entry.path());
        return files;
    }

    testsupport::TempFolder pictures;
    shoptest::ShopGame game;
    std::string captured;
    bool captureFails = false;
};

TEST_F(DesktopMenuTest, OnlyButtonsThatDoSomethingAreShown) {
    launch();
    EXPECT_EQ(buttonNames(),
              (std::set<std::string>{"OG_Main_PlayBtn_1.png", "OG_Main_MusicBtn_1.png",
                                     "OG_Main_SoundBtn_1.png", "OG_Main_CrownBtn_1.png", "fx.png",
                                     "Calm mode: off"}));
}

TEST_F(DesktopMenuTest, TheCrownOpensATableOfBestScoresAndStars) {
    std::vector<std::pair<std::string, int>> stored{{"Mode1_Level", 12}};
    for (int i = 0; i < 11; ++i) {
        stored.push_back({"Mode1_Level" + std::to_string(i) + "_Star", 1 + i % 3});
        stored.push_back({"Mode1_Level" + std::to_string(i) + "_Score", 1000 + 10 * i});
    }
    launch(stored);
    game.services();
    game.press("OG_Main_CrownBtn_1.png");
    EXPECT_EQ(game.calls("GoogleLB"), 1) << "still through the service bridge";
    auto d = game.runner().dump();
    ASSERT_EQ(d["dialogs"], nlohmann::json::array({"BestScoresLayer"}));
    // Opens on the page of the newest level: 11 (won) and 12 (not yet).
    EXPECT_EQ(d["BestScoresLayer"]["page"], 1);
    EXPECT_EQ(d["BestScoresLayer"]["rows"],
              nlohmann::json::parse(R"([{"level": 11, "stars": 2, "score": 1100},
                                        {"level": 12, "stars": 0, "score": 0}])"));
    EXPECT_FALSE(game.button("SceneTitle_RightBtn.png")) << "no page after the last";

    game.press("SceneTitle_LeftBtn.png", 0.1);
    d = game.runner().dump();
    EXPECT_EQ(d["BestScoresLayer"]["page"], 0);
    ASSERT_EQ(d["BestScoresLayer"]["rows"].size(), 10u);
    EXPECT_EQ(d["BestScoresLayer"]["rows"][0],
              nlohmann::json::parse(R"({"level": 1, "stars": 1, "score": 1000})"));
    EXPECT_FALSE(game.button("SceneTitle_LeftBtn.png"));

    game.press("OG_CloseBtn_1.png");
    EXPECT_EQ(game.dialogs(), nlohmann::json::array());
    EXPECT_EQ(game.scene(), "EntryGameLayer");
}

TEST_F(DesktopMenuTest, ShareSavesAScreenshotInThePicturesFolderAndSaysWhere) {
    launch();
    game.services();
    game.press("fx.png");
    EXPECT_EQ(game.calls("GoogleShare"), 1);
    auto d = game.runner().dump();
    ASSERT_EQ(d["dialogs"], nlohmann::json::array({"ScreenshotNoticeLayer"}));
    EXPECT_EQ(d["ScreenshotNoticeLayer"]["saved"], true);
    const fs::path path = d["ScreenshotNoticeLayer"]["path"].get<std::string>();
    EXPECT_EQ(path, fs::path(captured));
    EXPECT_EQ(path.parent_path(), pictures.path);
    ASSERT_EQ(savedPictures(), std::vector<fs::path>{path});
    EXPECT_EQ(pictures.read(path.filename()).substr(1, 3), "PNG");

    // A second one never replaces the first; the notice goes by itself.
    game.runner().advanceSeconds(7);
    EXPECT_EQ(game.dialogs(), nlohmann::json::array());
    game.press("fx.png");
    EXPECT_EQ(savedPictures().size(), 2u);
}

TEST_F(DesktopMenuTest, AScreenshotThatCannotBeSavedIsSaidSo) {
    captureFails = true;
    launch();
    game.press("fx.png");
    auto d = game.runner().dump();
    ASSERT_EQ(d["dialogs"], nlohmann::json::array({"ScreenshotNoticeLayer"}));
    EXPECT_EQ(d["ScreenshotNoticeLayer"]["saved"], false);
    EXPECT_TRUE(savedPictures().empty());
    game.runner().backKey();
    game.runner().advanceSeconds(0.5);
    EXPECT_EQ(game.dialogs(), nlohmann::json::array());
}

} // namespace
