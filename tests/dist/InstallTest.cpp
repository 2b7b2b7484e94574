// Installing the built game into a prefix, as a packager would: the files a
// desktop needs are there and valid, and the installed game finds its content
// from wherever it is started, even after the prefix has moved.

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;

constexpr const char* kAppId = "io.github.orchardglow.OrchardGlow";

struct ShellRun {
    int status = -1;
    std::string out, err;
};

ShellRun shell(const TempFolder& dir, const std::string& command) {
    std::string cmd = "(" + command + ") >'" + dir.file("out.txt") + "' 2>'" + dir.file("err.txt") +
                      "' </dev/null";
    int raw = std::system(cmd.c_str());
    ShellRun run;
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = dir.read("out.txt");
    run.err = dir.read("err.txt");
    return run;
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class InstallTest : public ::testing::Test {
  protected:
    void SetUp() override {
        prefix_ = dir_.path / "prefix";
        ShellRun install = shell(dir_, "cmake --install '" ORCHARD_BUILD_DIR "' --prefix '" +
                                           prefix_.string() + "'");
        ASSERT_EQ(install.status, 0) << install.err;
    }
    // Runs the installed game headless from a folder of its own, with a
    // script that waits for the main menu, dumps and takes a shot.
    ShellRun playFrom(const fs::path& prefix) {
        fs::create_directories(dir_.path / "elsewhere");
        std::string script = dir_.write("demo.script", "wait 3\ndump\nshot menu.png\nquit\n");
        return shell(dir_, "cd '" + (dir_.path / "elsewhere").string() + "' && '" +
                               (prefix / "bin/orchard").string() + "' --data data --script '" +
                               script + "'");
    }
    TempFolder dir_;
    fs::path prefix_;
};

TEST_F(InstallTest, InstallsTheGameAndWhatADesktopNeeds) {
    const fs::path share = prefix_ / "share";
    EXPECT_TRUE(fs::is_regular_file(prefix_ / "bin/orchard"));
    EXPECT_TRUE(fs::is_regular_file(share / "orchard-glow/LevelOfGuanKaList.plist"));
    EXPECT_TRUE(fs::is_regular_file(share / "orchard-glow/Export/anim10.png"));
    EXPECT_FALSE(fs::exists(share / "orchard-glow/.generated.stamp"));
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        std::string dim = std::to_string(size) + "x" + std::to_string(size);
        fs::path icon = share / "icons/hicolor" / dim / "apps" / (std::string(kAppId) + ".png");
        EXPECT_TRUE(fs::is_regular_file(icon)) << icon;
        // A PNG of the size its folder names (width and height in the header).
        std::string png = readAll(icon);
        ASSERT_GE(png.size(), 24u) << icon;
        auto be32 = [&](size_t at) {
            return (static_cast<unsigned char>(png[at]) << 24) |
                   (static_cast<unsigned char>(png[at + 1]) << 16) |
                   (static_cast<unsigned char>(png[at + 2]) << 8) |
                   static_cast<unsigned char>(png[at + 3]);
        };
        EXPECT_EQ(be32(16), size) << icon;
        EXPECT_EQ(be32(20), size) << icon;
    }
    const fs::path svg = share / "icons/hicolor/scalable/apps" / (std::string(kAppId) + ".svg");
    EXPECT_NE(readAll(svg).find("<svg"), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(share / "man/man6/orchard.6.gz"));
    EXPECT_TRUE(fs::is_regular_file(share / "doc/orchard-glow/copyright"));
    EXPECT_TRUE(fs::is_regular_file(share / "doc/orchard-glow/changelog.gz"));

    const fs::path desktop = share / "applications" / (std::string(kAppId) + ".desktop");
    ShellRun entry = shell(dir_, "desktop-file-validate '" + desktop.string() + "'");
    EXPECT_EQ(entry.status, 0) << entry.out << entry.err;
    EXPECT_NE(readAll(desktop).find("Categories=Game;LogicGame;"), std::string::npos);
    const fs::path metainfo = share / "metainfo" / (std::string(kAppId) + ".metainfo.xml");
    ShellRun meta =
        shell(dir_, "appstreamcli validate --no-net --pedantic '" + metainfo.string() + "'");
    EXPECT_EQ(meta.status, 0) << meta.out << meta.err;
}

TEST_F(InstallTest, TheInstalledGameFindsItsContentFromAnyFolderAndAfterAMove) {
    // No path of the build tree is compiled into the game.
    std::string binary = readAll(prefix_ / "bin/orchard");
    EXPECT_EQ(binary.find(ORCHARD_BUILD_DIR "/content"), std::string::npos);

    ShellRun run = playFrom(prefix_);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("\"scene\":\"EntryGameLayer\""), std::string::npos) << run.out;
    EXPECT_TRUE(fs::is_regular_file(dir_.path / "elsewhere/menu.png"));
    // Quiet: no notes, and no missing-content warnings.
    EXPECT_EQ(run.err, "");

    fs::rename(prefix_, dir_.path / "moved");
    fs::remove(dir_.path / "elsewhere/menu.png");
    ShellRun moved = playFrom(dir_.path / "moved");
    ASSERT_EQ(moved.status, 0) << moved.err;
    EXPECT_TRUE(fs::is_regular_file(dir_.path / "elsewhere/menu.png"));
    EXPECT_EQ(moved.err, "");
}

// The man page keeps up with the game: every option --help names is described
// there, so a new option cannot ship undocumented.
TEST_F(InstallTest, TheManPageDescribesEveryOption) {
    const std::string game = (prefix_ / "bin/orchard").string();
    const std::string manPage = (prefix_ / "share/man/man6/orchard.6.gz").string();
    ShellRun help = shell(dir_, "'" + game + "' --help");
    ASSERT_EQ(help.status, 0) << help.err;
    ShellRun man = shell(dir_, "gzip -dc '" + manPage + "'");
    ASSERT_EQ(man.status, 0) << man.err;
    const size_t from = man.out.find(".SH OPTIONS");
    ASSERT_NE(from, std::string::npos);
    const std::string described = man.out.substr(from, man.out.find(".SH", from + 1) - from);
    std::set<std::string> options;
    const std::regex option("--[a-z][a-z-]*");
    for (std::sregex_iterator it(help.out.begin(), help.out.end(), option), end; it != end; ++it)
        options.insert(it->str());
    EXPECT_GE(options.size(), 10u) << help.out;
    for (const std::string& name : options) {
        // roff writes each hyphen of an option as \-.
        std::string roff;
        for (char c : name) {
            if (c == '-') roff += '\\';
            roff += c;
        }
        EXPECT_NE(described.find(roff), std::string::npos) << name << " is not in orchard(6)";
    }
}

} // namespace
