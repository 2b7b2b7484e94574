// Where a screenshot goes: the XDG pictures folder (from the environment or
// the user-dirs file), else ~/Pictures, else the data folder; and a name
// that never replaces an earlier screenshot.

#include "services/ScreenshotFolder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

using orchard::ScreenshotFolder;
namespace fs = std::filesystem;

TEST(ScreenshotFolderTest, TheFirstFolderThatExistsIsChosen) {
    testsupport::TempFolder home;
    fs::create_directories(home.path / ".config");
    fs::create_directories(home.path / "Bilder");
    fs::create_directories(home.path / "Pictures");
    fs::create_directories(home.path / "env-pictures");
    const std::string data = home.file("data");
    struct Case {
        const char* what;
        std::map<std::string, std::string> env;
        const char* userDirs; // nullptr: no user-dirs file
        std::string expected;
    };
    const std::string h = home.path.string();
    const Case cases[] = {
        {"the environment's folder",
         {{"XDG_PICTURES_DIR", h + "/env-pictures"}, {"HOME", h}},
         "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         h + "/env-pictures"},
        {"the user-dirs file's",
         {{"HOME", h}},
         "# comment\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         h + "/Bilder"},
        {"a named folder that is missing falls back to ~/Pictures",
         {{"HOME", h}, {"XDG_PICTURES_DIR", h + "/gone"}},
         "XDG_PICTURES_DIR=\"$HOME/gone\"\n",
         h + "/Pictures"},
        {"no home at all: the data folder", {}, nullptr, data},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(home.path / ".config/user-dirs.dirs");
        if (c.userDirs) home.write(".config/user-dirs.dirs", c.userDirs);
        auto env = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(ScreenshotFolder::choose(data, env), c.expected);
    }
    // Headless runs never look into the player's folders unless told to.
    auto homeOnly = [&](const char* name) -> const char* {
        return std::string(name) == "HOME" ? h.c_str() : nullptr;
    };
    EXPECT_EQ(ScreenshotFolder::choose(data, homeOnly, /*headless=*/true), data);
    auto told = [&](const char* name) -> const char* {
        static const std::string env = h + "/env-pictures";
        return std::string(name) == "XDG_PICTURES_DIR" ? env.c_str() : nullptr;
    };
    EXPECT_EQ(ScreenshotFolder::choose(data, told, /*headless=*/true), h + "/env-pictures");
}

TEST(ScreenshotFolderTest, AFreshNameNeverReplacesAnEarlierScreenshot) {
    testsupport::TempFolder folder;
    const std::time_t now = 1800000000;
    const std::string first = ScreenshotFolder::freshPath(folder.path.string(), now);
    EXPECT_EQ(fs::path(first).parent_path(), folder.path);
    EXPECT_EQ(fs::path(first).extension(), ".png");
    EXPECT_EQ(fs::path(first).filename().string().rfind("orchard-glow-", 0), 0u);
    folder.write(fs::path(first).filename(), "x");
    const std::string second = ScreenshotFolder::freshPath(folder.path.string(), now);
    EXPECT_NE(second, first);
    EXPECT_EQ(fs::path(second).stem().string(), fs::path(first).stem().string() + "-2");
}

TEST(ScreenshotFolderTest, UserDirsLinesAreReadAsTheFileWritesThem) {
    EXPECT_EQ(ScreenshotFolder::picturesFromUserDirs("XDG_PICTURES_DIR=\"$HOME/Fotos\"\n", "/h"),
              "/h/Fotos");
    EXPECT_EQ(ScreenshotFolder::picturesFromUserDirs("XDG_PICTURES_DIR=\"/srv/pics\"", "/h"),
              "/srv/pics");
    EXPECT_EQ(ScreenshotFolder::picturesFromUserDirs("XDG_MUSIC_DIR=\"$HOME/Music\"\n", "/h"), "");
}

} // namespace
