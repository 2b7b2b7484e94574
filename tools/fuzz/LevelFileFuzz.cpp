// The level file: every level the reader finds, then the first level it
// accepts laid on the board and played for a moment, as the game would.

#include "tools/fuzz/FuzzSupport.h"
#include "tools/fuzz/FuzzTargets.h"

#include "app/AppDelegate.h"
#include "app/HarnessGlue.h"
#include "board/LevelFile.h"
#include "engine/harness/HeadlessRunner.h"
#include "engine/platform/Plist.h"
#include "engine/platform/PlistCache.h"
#include "record/GlobalData.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace {

// Readers of a long file stop here: more levels find nothing new per byte.
constexpr int kMaxLevelsRead = 64;

} // namespace

int fuzzOneLevelFile(const uint8_t* data, size_t size) {
    fuzzsupport::InputScope scope;
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    const grove::PlistLoad load = grove::parsePlist(xml, "fuzz-levels.plist");
    if (!load.ok) return 0;
    const int count = LevelFile::levelCount(load.root);
    int playable = -1;
    for (int i = 0; i < std::min(count, kMaxLevelsRead); ++i) {
        const LevelRead read = LevelFile::readLevel(load.root, i, "fuzz-levels.plist");
        if (!read.ok && read.error.empty()) std::abort(); // a refusal always says why
        if (read.ok && playable < 0) playable = i;
    }
    // Indices the reader must refuse, not read past.
    for (int i : {-1, count, count + 1})
        if (LevelFile::readLevel(load.root, i, "fuzz-levels.plist").ok) std::abort();
    if (playable < 0) return 0;

    // The board reads the file through the cache kept by path, and every
    // input has the same one.
    grove::PlistCache::clear();
    grove::HarnessOptions options;
    options.seed = 1;
    options.levelsFile = fuzzsupport::writeInput("fuzz-levels.plist", data, size);
    options.contentDir = fuzzsupport::contentFolder();
    grove::HeadlessRunner runner(options);
    GlobalData::instance()->loadPlayerData();
    AppDelegate::registerScreens();
    orchard::installHarnessHooks(runner.hooks());
    if (!runner.gotoScreen("level", playable).empty()) return 0;
    // Set-up, the target intro and the first settling of the board.
    runner.advanceSeconds(0.7);
    (void)runner.dump();
    return 0;
}
