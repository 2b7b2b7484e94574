// Every input a fuzzer once crashed on (tests/fuzz-crashers/<target>/, kept by
// scripts/fuzz) goes through its fuzz entry again: the fix must hold. The
// entries also take a shipped file of their kind, so a fuzzer never spends
// its time on an entry that refuses the very content it is seeded with.

#include "tools/fuzz/FuzzTargets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps each byte as stored. A file that can't be opened gives an empty vector and no
// error, so callers that need content must check for it.
std::vector<uint8_t> bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The tests here take a result of 0 to mean that the entry accepted the input.
int runOn(const FuzzTarget& target, const std::vector<uint8_t>& bytes) {
    return target.run(bytes.data(), bytes.size());
}

class FuzzCrashers : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzCrashers, EveryKeptCrasherRunsClean) {
    const fs::path folder = fs::path(ORCHARD_SOURCE_DIR) / "tests/fuzz-crashers" / GetParam().name;
    std::error_code ec;
    // With the error code, a folder that doesn't exist gives an empty range and no exception, so a
    // target without kept crashers passes.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file()) continue;
        // Adds the file's path to any failure reported in this pass, since the check itself shows
        // only the result code.
        SCOPED_TRACE(entry.path().string());
        EXPECT_EQ(runOn(GetParam(), bytesOf(entry.path())), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCrashers, ::testing::ValuesIn(fuzzTargets()),
                         [](const auto& info) {
                             // Hyphens are not allowed in GoogleTest names, so "level-file"
                             // becomes "levelfile".
                             std::string name = info.param.name;
                             std::erase(name, '-');
                             return name;
                         });

struct Seed {
    // Must equal the name of a fuzz target exactly, or the test fails.
    const char* target;
    // Relative to the content folder of the build tree, and it may include a subfolder.
    const char* contentFile;
};

class FuzzSeeds : public ::testing::TestWithParam<Seed> {};

TEST_P(FuzzSeeds, TheEntryTakesAShippedFile) {
    const fs::path file = fs::path(ORCHARD_BUILD_DIR) / "content" / GetParam().contentFile;
    const std::vector<uint8_t> bytes = bytesOf(file);
    // An unreadable file would otherwise reach the entry as empty input, and the test could pass
    // without trying any content.
    ASSERT_FALSE(bytes.empty()) << file;
    for (const FuzzTarget& target : fuzzTargets())
        if (std::string(target.name) == GetParam().target) {
            EXPECT_EQ(runOn(target, bytes), 0);
            // Returning on the first match means the failure below is reached only when no target
            // has the name.
            return;
        }
    FAIL() << "no fuzz target " << GetParam().target;
}

INSTANTIATE_TEST_SUITE_P(Table, FuzzSeeds,
                         ::testing::Values(Seed{"level-file", "LevelOfGuanKaList.plist"},
                                           Seed{"plist", "Mode1_Level.plist"},
                                           Seed{"sheet", "OrchardGlowPNG.plist"},
                                           Seed{"font", "BatEnergy_Font_Num.fnt"},
                                           Seed{"particles", "Juice1.plist"},
                                           Seed{"armature", "Export/BeeBlast.ExportJson"},
                                           Seed{"positions", "Mode1_Level.plist"}),
                         [](const auto& info) {
                             std::string name = info.param.target;
                             std::erase(name, '-');
                             return name;
                         });

} // namespace
