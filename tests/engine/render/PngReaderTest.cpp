// Decoding straight into someone else's pixels gives the very pixels the
// texture loader gives, for every picture the game ships, and refuses what
// it cannot do exactly with a reason.
#include "engine/render/PngReader.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace grove {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PngReader, EveryShippedPictureDecodesToTheLoadersPixelsAtAnyPitch) {
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(ORCHARD_BUILD_DIR "/content")) {
        if (entry.path().extension() != ".png") continue;
        RefPtr<Texture> loaded = Texture::loadFile(entry.path().string());
        ASSERT_TRUE(loaded) << entry.path();
        const int w = loaded->getPixelsWide(), h = loaded->getPixelsHigh();
        // A device row may be longer than the picture's; what lies past it stays untouched.
        const int pitch = w * 4 + (checked % 2) * 12;
        std::vector<uint8_t> out(static_cast<size_t>(pitch) * h, 7);
        std::string error;
        ASSERT_TRUE(PngReader::decodeInto(readAll(entry.path()), w, h, out.data(), pitch, error))
            << entry.path() << ": " << error;
        const std::vector<uint8_t>& expected = loaded->getPixels();
        for (int y = 0; y < h; ++y) {
            const uint8_t* row = out.data() + static_cast<size_t>(y) * pitch;
            ASSERT_TRUE(
                std::equal(row, row + w * 4, expected.data() + static_cast<size_t>(y) * w * 4))
                << entry.path() << " row " << y;
            for (int x = w * 4; x < pitch; ++x)
                ASSERT_EQ(row[x], 7) << entry.path() << " row " << y;
        }
        ++checked;
    }
    EXPECT_GT(checked, 300);
}

TEST(PngReader, RefusesWhatItCannotDecodeExactlyAndSaysWhy) {
    const std::string good = readAll(ORCHARD_BUILD_DIR "/content/WindowIcon.png");
    ASSERT_FALSE(good.empty());
    std::vector<uint8_t> out(64 * 64 * 4);
    struct Case {
        const char* what;
        std::string bytes;
        int width, height;
        const char* error;
    };
    const Case cases[] = {
        {"not a PNG", "plain text, long enough", 64, 64, "not a PNG"},
        {"another size than measured", good, 32, 64, "its size is not the one measured"},
        {"cut short", good.substr(0, good.size() / 2), 64, 64, "ends early"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(
            PngReader::decodeInto(c.bytes, c.width, c.height, out.data(), c.width * 4, error))
            << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

} // namespace
} // namespace grove
