#include "engine/platform/Content.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using grove::Content;

namespace {

class ContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedRoot_ = Content::getRoot();
        dir_ = std::filesystem::temp_directory_path() /
               ("orchard-content-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "Music");
        std::ofstream(dir_ / "Music" / "a.mp3") << "RIFF";
        std::ofstream(dir_.parent_path() / "outside.txt") << "secret";
        Content::setRoot(dir_.string() + "/");
    }
    void TearDown() override {
        Content::setRoot(savedRoot_);
        std::filesystem::remove_all(dir_);
    }
    std::string savedRoot_;
    std::filesystem::path dir_;
};

TEST_F(ContentTest, ResolvesPlainNamesBelowTheRoot) {
    EXPECT_EQ(Content::getRoot(), dir_.string());
    EXPECT_EQ(Content::resolve("Music/a.mp3"), dir_.string() + "/Music/a.mp3");
    EXPECT_TRUE(Content::exists("Music/a.mp3"));
    EXPECT_FALSE(Content::exists("Music/missing.mp3"));
    EXPECT_FALSE(Content::exists("Music")); // a folder is not a content file
    EXPECT_EQ(Content::readFile("Music/a.mp3"), "RIFF");
    EXPECT_EQ(Content::readFile("Music/missing.mp3"), std::nullopt);
    // Dots inside a name are ordinary characters.
    EXPECT_TRUE(Content::resolve("Export/anim..10.png").has_value());
    EXPECT_TRUE(Content::resolve(".hidden/x").has_value());
}

TEST_F(ContentTest, RefusesNamesThatLeaveTheRoot) {
    const std::string_view refused[] = {
        "",
        "/etc/passwd",
        "../outside.txt",
        "Music/../../outside.txt",
        "Music/..",
        "..",
        "./Music/a.mp3",
        "Music//a.mp3",
        "Music/",
        "..\\outside.txt",
        "Music\\a.mp3",
        std::string_view("Music/a.mp3\0/../../x", 20),
    };
    for (std::string_view name : refused) {
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(Content::resolve(name), std::nullopt);
        EXPECT_FALSE(Content::exists(name));
        EXPECT_EQ(Content::readFile(name), std::nullopt);
    }
}

} // namespace

// The content is found from where the binary is, so a build tree, its tests
// and an installed copy all work without a compiled-in path.
TEST_F(ContentTest, DefaultRootIsFoundBesideTheBinary) {
    namespace fs = std::filesystem;
    const fs::path tree = dir_ / "tree";
    // Build tree: content beside the game, and one folder up from the tests.
    fs::create_directories(tree / "build" / "content");
    fs::create_directories(tree / "build" / "tests");
    EXPECT_EQ(Content::findRootFrom((tree / "build").string()), (tree / "build/content").string());
    EXPECT_EQ(Content::findRootFrom((tree / "build/tests").string()),
              (tree / "build/content").string());
    // Installed: bin/ or games/ next to share/orchard-glow.
    fs::create_directories(tree / "usr" / "share" / "orchard-glow");
    fs::create_directories(tree / "usr" / "bin");
    fs::create_directories(tree / "usr" / "games");
    EXPECT_EQ(Content::findRootFrom((tree / "usr/bin").string()),
              (tree / "usr/share/orchard-glow").string());
    EXPECT_EQ(Content::findRootFrom((tree / "usr/games").string()),
              (tree / "usr/share/orchard-glow").string());
    // Nothing there: the working folder's "content", as before.
    EXPECT_EQ(Content::findRootFrom((tree / "nowhere").string()), "content");
    // This test binary sits in the build tree, next to the generated content.
    EXPECT_TRUE(fs::is_directory(Content::defaultRoot()));
}
