// The level tool's check that every tip of a level file has its tutorial
// pictures (plain and for languages 1 to 9) in a content folder.

#include "tools/levels/TipPictureCheck.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A level with the given tip keys, each holding value.
grove::PlistValue levelWith(const std::vector<const char*>& tipKeys, const char* value = "0,1") {
    auto board = grove::PlistValue::dict();
    board.set("Moves", grove::PlistValue::string("20"));
    board.set("LineData", grove::PlistValue::string("0,39,690,1,0"));
    board.set("Scores", grove::PlistValue::string("100,200,300"));
    board.set("NumOfTarget", grove::PlistValue::string("5000"));
    for (const char* key : tipKeys)
        board.set(key, grove::PlistValue::string(value));
    auto entry = grove::PlistValue::array();
    entry.push(board);
    return entry;
}

grove::PlistValue fileOf(const std::vector<grove::PlistValue>& levels) {
    auto list = grove::PlistValue::array();
    for (const auto& level : levels)
        list.push(level);
    auto root = grove::PlistValue::dict();
    root.set("LevelDataList", list);
    return root;
}

struct Folder {
    fs::path path;
    Folder() {
        std::string tmpl = (fs::temp_directory_path() / "orchard-tips-XXXXXX").string();
        if (char* made = mkdtemp(tmpl.data())) path = made;
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    void add(const std::string& name) { std::ofstream(path / name) << "png"; }
};

TEST(TipPictureCheck, NamesEveryMissingPictureWithItsLevelAndTip) {
    Folder content;
    // Level 2 has two tips; level 1 none; level 3 one.
    const auto root = fileOf({levelWith({}), levelWith({"Tips", "Tips2"}), levelWith({"Tips"})});
    for (int tip : {1, 2})
        for (const auto& name : TipPictureCheck::picturesFor(1, tip))
            content.add(name);
    for (const auto& name : TipPictureCheck::picturesFor(2, 1))
        if (name != "L4_Tutorial_Black_3_1.png") content.add(name);

    const auto problems = TipPictureCheck::check(root, "levels.plist", content.path.string());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].level, 3);
    EXPECT_NE(problems[0].message.find("tip 1: picture L4_Tutorial_Black_3_1.png missing"),
              std::string::npos)
        << problems[0].message;

    // A tip key counts whatever it holds, as on the board: empty lists (text
    // tips) need their pictures too; level 1 here, with none in the folder.
    EXPECT_EQ(TipPictureCheck::check(fileOf({levelWith({"Tips", "Tips2"}, "")}), "f",
                                     content.path.string())
                  .size(),
              20u);
}

TEST(TipPictureCheck, PicturesForCoverTheLanguages) {
    const auto names = TipPictureCheck::picturesFor(9, 2);
    ASSERT_EQ(names.size(), 10u);
    EXPECT_EQ(names.front(), "Tutorial_Black_10_2.png");
    EXPECT_EQ(names[1], "L1_Tutorial_Black_10_2.png");
    EXPECT_EQ(names.back(), "L9_Tutorial_Black_10_2.png");
}

TEST(TipPictureCheck, MissingContentFolderIsAProblem) {
    const auto problems =
        TipPictureCheck::check(fileOf({levelWith({"Tips"})}), "f", "/no/such/content/folder");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].level, 0);
}

TEST(TipPictureCheck, ShippedLevelsHaveEveryPictureInTheBuiltContent) {
    auto load =
        grove::loadPlistFile(std::string(ORCHARD_SOURCE_DIR) + "/content/LevelOfGuanKaList.plist");
    ASSERT_TRUE(load.ok) << load.error;
    for (const auto& p : TipPictureCheck::check(load.root, "LevelOfGuanKaList.plist",
                                                std::string(ORCHARD_BUILD_DIR) + "/content"))
        ADD_FAILURE() << LevelChecker::format(p);
}

} // namespace
