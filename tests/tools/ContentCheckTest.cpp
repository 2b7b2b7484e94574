// The content check: a small folder with one fault of each kind is reported
// file by file with the place each loader named, as an error when the game
// cannot use the file and as a warning when it can, and nothing else is.
#include "tools/content-check/ContentCheck.h"

#include "engine/platform/Content.h"
#include "engine/render/ArmatureDataManager.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

namespace {

const std::string kDir = std::string(ORCHARD_TEST_FIXTURES) + "/content-check";

TEST(ContentCheck, ReportsEachFaultWithItsFileAndPlace) {
    const std::string savedRoot = grove::Content::getRoot();
    auto names = orchard_content::loadCatalogue(kDir + "/catalogue.txt", "/nonexistent");
    std::vector<ContentCheck::Problem> problems;
    int checked = 0, errors = 0;
    {
        ContentCheck check(kDir);
        testing::internal::CaptureStderr();
        check.check(names);
        testing::internal::GetCapturedStderr();
        problems = check.problems();
        checked = check.checkedCount();
        errors = check.errorCount();
    }
    grove::Content::setRoot(savedRoot);
    grove::ArmatureDataManager::getInstance()->removeAll();
    grove::SpriteFrameCache::getInstance()->removeSpriteFrames();
    grove::TextureCache::getInstance()->removeAllTextures();
    grove::BitmapFont::clearCache();

    std::string all;
    for (const auto& p : problems)
        all += ContentCheck::format(p) + "\n";
    EXPECT_EQ(checked, 9);
    // Errors: the game cannot use the file. Warnings: it can.
    const struct {
        const char* file;
        const char* what;
        bool warning;
    } expected[] = {
        {"gone.png", "missing", false},
        {"bad.fnt", "bad.fnt:3: \"height=four\" is not an integer", true}, // '1' still draws
        {"cut.plist", "cut.plist: textureImageData compressed data is cut short", false},
        {"declared3.plist", "declares format 3 but frame \"square.png\" has the keys of format 2",
         true},
        {"pvr.plist", "Unsupported image format", false},
        {"pvr.plist", "its picture cannot be loaded", false},
        {"Export/Half0.png", "missing", false},
        {"Export/Half.ExportJson", "Half0.plist:9: expected <key>", false},
        {"Export/Half.ExportJson", "armature Half has no animation 5", false},
    };
    for (const auto& e : expected) {
        bool found = false;
        for (const auto& p : problems)
            found = found || (p.file == e.file && p.what.find(e.what) != std::string::npos &&
                              p.warning == e.warning);
        EXPECT_TRUE(found) << e.file << ": " << e.what << (e.warning ? " (warning)" : " (error)")
                           << "\n"
                           << all;
    }
    for (const auto& p : problems) {
        // Clean files: the good picture, a face of several words left unquoted,
        // an additive red effect (over a background it can brighten).
        for (const char* clean : {"good.png", "press.fnt", "glow.plist"})
            EXPECT_NE(p.file, clean) << all;
    }
    // Only what the game can use is a warning alone.
    for (const auto& p : problems) {
        if (p.file == "bad.fnt" || p.file == "declared3.plist") {
            EXPECT_TRUE(p.warning) << all;
        }
    }
    EXPECT_GT(errors, 0);
    // The broken sheet is loaded twice (the triple and the file's own list),
    // reported once.
    size_t sheetLines = 0;
    for (const auto& p : problems)
        sheetLines += p.what.find("Half0.plist:9") != std::string::npos;
    EXPECT_EQ(sheetLines, 1u) << all;
}

} // namespace
