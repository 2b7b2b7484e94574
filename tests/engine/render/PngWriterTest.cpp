// Shots: what is written reads back pixel for pixel (alpha and rows that
// differ from the row above included), and a failed write says where and
// leaves nothing behind.

#include "engine/render/PngWriter.h"
#include "engine/render/Texture.h"
#include "tests/engine/harness/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace grove;

namespace {

TEST(PngWriter, WritesWhatAnyReaderReadsBackExactly) {
    harnesstest::TempDir dir;
    Image image;
    image.width = 37; // odd sizes: no row is a neat multiple of anything
    image.height = 23;
    image.rgba.resize(37 * 23 * 4);
    for (size_t i = 0; i < image.rgba.size(); ++i)
        image.rgba[i] = static_cast<uint8_t>((i * 7919) >> 3); // rows unlike each other
    for (int level : {PngWriter::kFastLevel, 9}) {
        const std::string path = (dir.path / ("shot" + std::to_string(level) + ".png")).string();
        std::string error;
        ASSERT_TRUE(PngWriter::write(path, image, error, level)) << error;
        RefPtr<Texture> back = Texture::loadFile(path);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->getPixelsWide(), 37);
        EXPECT_EQ(back->getPixelsHigh(), 23);
        EXPECT_TRUE(back->getPixels() == image.rgba) << "level " << level;
    }
}

TEST(PngWriter, RefusesBadImagesAndUnwritablePathsWithoutLeavingAFile) {
    harnesstest::TempDir dir;
    Image image;
    image.width = 2;
    image.height = 2;
    image.rgba.assign(16, 200);
    std::string error;
    const std::string missing = (dir.path / "no-such-folder" / "shot.png").string();
    EXPECT_FALSE(PngWriter::write(missing, image, error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(missing + ".part"));

    Image wrong = image;
    wrong.rgba.resize(15);
    const std::string path = (dir.path / "shot.png").string();
    EXPECT_FALSE(PngWriter::write(path, wrong, error));
    EXPECT_NE(error.find("do not match"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
