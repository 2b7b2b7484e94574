// Every fuzz entry hands each input to its reader: a cache in front of the
// reader (by path or by name) would let the first input stand for the whole
// run. Each entry runs on a shipped file, an empty input and the file again,
// and the reader's own counter must move every time.

#include "tools/fuzz/FuzzTargets.h"

#include "engine/platform/Plist.h"
#include "engine/render/BitmapFont.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Reach {
    const char* target;
    const char* contentFile;
    // The reader's count of inputs it has read; null where the entry calls
    // the reader itself with the bytes, with no cache between.
    unsigned long (*reads)();
};

const Reach kReaches[] = {
    {"level-file", "LevelOfGuanKaList.plist", grove::plistParses},
    {"plist", "Mode1_Level.plist", grove::plistParses},
    {"sheet", "OrchardGlowPNG.plist", grove::plistParses},
    {"font", "BatEnergy_Font_Num.fnt", grove::BitmapFont::parses},
    {"particles", "Juice1.plist", grove::plistParses},
    {"armature", "Export/BeeBlast.ExportJson", nullptr},
    {"positions", "Mode1_Level.plist", grove::plistParses},
    {"script", "", nullptr},
};

std::vector<uint8_t> bytesOf(const std::string& contentFile) {
    if (!*contentFile.c_str()) return {'w', 'a', 'i', 't', ' ', '1', '\n'};
    std::ifstream in(fs::path(ORCHARD_BUILD_DIR) / "content" / contentFile, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(FuzzReach, EveryEntryHandsEachInputToItsReader) {
    for (const FuzzTarget& target : fuzzTargets()) {
        SCOPED_TRACE(target.name);
        const Reach* reach = nullptr;
        for (const Reach& r : kReaches)
            if (std::string(r.target) == target.name) reach = &r;
        ASSERT_NE(reach, nullptr) << "a new fuzz target needs its row here";
        const std::vector<uint8_t> real = bytesOf(reach->contentFile);
        ASSERT_FALSE(real.empty());
        const std::vector<uint8_t> empty;
        int round = 0;
        for (const std::vector<uint8_t>* input : {&real, &empty, &real}) {
            SCOPED_TRACE("input " + std::to_string(round++));
            const unsigned long before = reach->reads ? reach->reads() : 0;
            EXPECT_EQ(target.run(input->data(), input->size()), 0);
            if (reach->reads) {
                EXPECT_GT(reach->reads(), before) << "the reader was not reached";
            }
        }
    }
}

} // namespace
