// The localised pictures of the built content: each language of the table
// draws its own words, codes outside it draw English, and the catalogues in
// content/po hold every string the generator draws.

#include "record/LanguageTable.h"
#include "tests/support/TempFolder.h"
#include "tools/gen/PoCatalogue.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using orchard_content::PoCatalogue;

// The pictures come from the build and the catalogues from the source tree, so a stale build shows
// up as a mismatch between them.
const std::string kContent = ORCHARD_BUILD_DIR "/content";
const std::string kPoDir = ORCHARD_SOURCE_DIR "/content/po";

// Pictures with words, one or more of each kind (tips, buttons, titles, boards, labels on
// panels, notices); the tutorial picture is one of level 1.
const char* const kWordPictures[] = {
    "OG_Fail_Tip1.png",         "OG_Fail_Tip7.png",     "OG_Win_Google.png",
    "OG_Win_Google2.png",       "ReOrderFruitsTxt.png", "Tutorial_Black_1_1.png",
    "OG_Win_NextBtn_1.png",     "OG_Win_NotBadTxt.png", "Game_TargetPanel.png",
    "OG_Game_Board.png",        "SceneTitle0.png",      "Tutorial_Txt.png",
    "LuckyWheel_Circle.png",    "outofmove.png",        "LevelRefusedTxt.png",
    "Booster_Desc_Reorder.png", "Pause_Label_Calm.png", "Pause_Label_Sounds.png"};

// Pixels of a PNG, with its size; empty when it cannot be read.
std::string pixels(const std::string& path) {
    // Cairo returns a surface object even when the file cannot be read and reports the failure
    // through its status, so the surface is destroyed on both paths.
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    std::string out;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(s);
        const int h = cairo_image_surface_get_height(s);
        const int stride = cairo_image_surface_get_stride(s);
        // The size goes in front as text, for example "372x80:", followed by the raw rows. One
        // string comparison then covers size and pixels, and the part before the first colon can
        // be compared alone.
        out = std::to_string(cairo_image_surface_get_width(s)) + "x" + std::to_string(h) + ":";
        out.append(reinterpret_cast<const char*>(cairo_image_surface_get_data(s)),
                   static_cast<size_t>(stride) * h);
    }
    cairo_surface_destroy(s);
    return out;
}

PoCatalogue load(const std::string& path) {
    PoCatalogue c;
    std::string error;
    // EXPECT and not ASSERT, because the function returns a value; after a failed load the test
    // goes on with whatever the catalogue holds.
    EXPECT_TRUE(c.load(path, &error)) << error;
    return c;
}

TEST(LocalisedPictures, EachLanguageDrawsItsOwnWordsOtherCodesDrawEnglish) {
    for (const char* base : kWordPictures) {
        const std::string english = pixels(kContent + "/" + base);
        ASSERT_FALSE(english.empty()) << base;
        for (const languages::Language& l : languages::kTable) {
            const std::string name = "L" + std::to_string(l.code) + "_" + base;
            const std::string localised = pixels(kContent + "/" + name);
            ASSERT_FALSE(localised.empty()) << name;
            EXPECT_EQ(localised.substr(0, localised.find(':')),
                      english.substr(0, english.find(':')))
                << name << ": same size as the English picture";
            EXPECT_NE(localised, english) << name << " shows the English words";
        }
        // Codes outside the table show English: a copy of it, or no picture of their own.
        for (int code : {7, 9}) {
            const std::string other = pixels(kContent + "/L" + std::to_string(code) + "_" + base);
            EXPECT_TRUE(other.empty() || other == english) << "L" << code << "_" << base;
        }
    }
}

TEST(LocalisedPictures, CatalogueTemplateListsWhatTheGeneratorDrawsAndEveryLanguageHasIt) {
    // The template in the build tree is the generator's own list of strings. Equality works both
    // ways: a new string missing from the committed template fails, and so does an old one that is
    // no longer drawn.
    const PoCatalogue drawn = load(ORCHARD_BUILD_DIR "/tools/gen/orchard.pot");
    const PoCatalogue committed = load(kPoDir + "/orchard.pot");
    EXPECT_EQ(committed.msgids(), drawn.msgids())
        << "content/po/orchard.pot is stale: cmake --build build --target orchard_pot";
    // Two empty templates would be equal and would leave nothing to look up in the languages, so a
    // minimum is required.
    EXPECT_GE(drawn.msgids().size(), 10u);
    for (const languages::Language& l : languages::kTable) {
        const PoCatalogue po = load(kPoDir + "/" + l.catalogue + ".po");
        for (const std::string& id : drawn.msgids())
            EXPECT_NE(po.find(id), nullptr) << l.catalogue << ".po lacks \"" << id << "\"";
    }
}

TEST(LocalisedPictures, CataloguesPassMsgfmtCheck) {
    if (!fs::exists("/usr/bin/msgfmt")) GTEST_SKIP() << "no msgfmt (Debian package gettext)";
    for (const languages::Language& l : languages::kTable) {
        // The compiled result is thrown away, as only the check matters. Error output is merged
        // into the pipe so that it can appear in the failure message.
        const std::string cmd = "/usr/bin/msgfmt --check --output-file=/dev/null " + kPoDir + "/" +
                                l.catalogue + ".po 2>&1";
        FILE* pipe = popen(cmd.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::array<char, 512> buffer{};
        std::string out;
        // Reads to the end before pclose, so the child can write all its output; a line longer
        // than the buffer simply arrives in pieces.
        while (fgets(buffer.data(), buffer.size(), pipe) != nullptr)
            out += buffer.data();
        EXPECT_EQ(pclose(pipe), 0) << l.catalogue << ".po: " << out;
    }
}

// The build fails on a translation too long for its picture, naming picture,
// words and box; one bad string does not hide the others.
TEST(LocalisedPictures, GeneratorFailsOnWordsThatOverflowTheirBox) {
    testsupport::TempFolder folder;
    // Works on a copy, so the broken translations never touch the source tree.
    const fs::path authored = folder.path / "authored";
    fs::create_directories(authored / "po");
    // The iterator does not descend into subfolders, so only the files directly in content are
    // copied here and the catalogues follow separately.
    for (const auto& entry : fs::directory_iterator(ORCHARD_SOURCE_DIR "/content"))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), authored / entry.path().filename());
    for (const languages::Language& l : languages::kTable)
        fs::copy_file(kPoDir + "/" + l.catalogue + ".po",
                      authored / "po" / (std::string(l.catalogue) + ".po"));
    // A German caption far too long for its one line, and a tip too long for its card.
    std::ifstream in(authored / "po" / "de.po");
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    std::string po = text.str();
    // Changes the first match only. The ASSERT keeps an invalid position from reaching po.replace,
    // but it leaves just the lambda: the test is marked failed and continues.
    auto replace = [&po](const std::string& from, const std::string& to) {
        const size_t at = po.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        po.replace(at, from.size(), to);
    };
    // Only the translation is altered. The msgid stays the same, so the generator still finds the
    // entry and draws the long words.
    replace("msgstr \"Mischen!\"", "msgstr \"Früchte werden gemischt!\"");
    replace("msgstr \"Lange Ketten bringen mehr Punkte!\"",
            "msgstr \"Lange Ketten bringen viel mehr Punkte, also verbinde so viele Früchte "
            "wie möglich, bevor dir die Züge ausgehen!\"");
    // The stream closes at the end of the statement, so the whole catalogue is on disk before the
    // generator starts.
    std::ofstream(authored / "po" / "de.po", std::ios::binary) << po;

    // Leak detection is switched off for the child process, so that a leak report cannot change
    // the exit status tested below.
    const std::string cmd = std::string("ASAN_OPTIONS=detect_leaks=0 " ORCHARD_BUILD_DIR
                                        "/tools/gen/orchard_gen --out ") +
                            folder.file("out") +
                            " --ranges " ORCHARD_SOURCE_DIR
                            "/tools/gen/catalogue-ranges.txt --authored " +
                            authored.string() + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::array<char, 1024> buffer{};
    std::string out;
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr)
        out += buffer.data();
    const int status = pclose(pipe);
    // The exit code has meaning only after a normal exit, so that is tested first. Requiring
    // exactly 1 also rejects a crash and the shell's 127 for a program it cannot find.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << out;
    EXPECT_NE(out.find("L1_ReOrderFruitsTxt.png: \"Früchte werden gemischt!\" overflows its box "
                       "of 372 x 80 px"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("L1_OG_Fail_Tip1.png: \"Lange Ketten bringen viel mehr Punkte"),
              std::string::npos)
        << out;
    // Each of the two altered strings must cost one picture, and the total shows that the
    // generator went on after the first.
    EXPECT_NE(out.find("2 pictures failed"), std::string::npos) << out;
}

} // namespace
