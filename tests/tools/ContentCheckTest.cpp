// The content check: a small folder with one fault of each kind is reported
// file by file with the place each loader named, and nothing else is.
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
    EXPECT_EQ(checked, 5);
    const struct {
        const char* file;
        const char* what;
    } expected[] = {
        {"gone.png", "missing"},
        {"bad.fnt", "bad.fnt:3: \"height=four\" is not an integer"},
        {"cut.plist", "cut.plist: textureImageData compressed data is cut short"},
        {"Export/Half0.png", "missing"},
        {"Export/Half.ExportJson", "Half0.plist:9: expected <key>"},
        {"Export/Half.ExportJson", "armature Half has no animation 5"},
    };
    for (const auto& e : expected) {
        bool found = false;
        for (const auto& p : problems)
            found = found || (p.file == e.file && p.what.find(e.what) != std::string::npos);
        EXPECT_TRUE(found) << e.file << ": " << e.what << "\n" << all;
    }
    for (const auto& p : problems) {
        EXPECT_NE(p.file, "good.png") << all; // the good picture is not reported
        EXPECT_FALSE(p.note) << all;
    }
    EXPECT_EQ(errors, static_cast<int>(problems.size()));
    // The broken sheet is loaded twice (the triple and the file's own list),
    // reported once.
    size_t sheetLines = 0;
    for (const auto& p : problems)
        sheetLines += p.what.find("Half0.plist:9") != std::string::npos;
    EXPECT_EQ(sheetLines, 1u) << all;
}

} // namespace
