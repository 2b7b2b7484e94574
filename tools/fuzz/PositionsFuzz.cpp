// The level map's position file: the map opened with it, as a player who has
// opened every level would see it, and every page built in turn.

#include "tools/fuzz/FuzzSupport.h"
#include "tools/fuzz/FuzzTargets.h"

#include "app/AppDelegate.h"
#include "app/HarnessGlue.h"
#include "engine/harness/HeadlessRunner.h"
#include "engine/platform/PlistCache.h"
#include "engine/ui/PageView.h"
#include "meta/LevelChooseLayer.h"
#include "record/GlobalData.h"

int fuzzOnePositions(const uint8_t* data, size_t size) {
    fuzzsupport::InputScope scope;
    grove::HarnessOptions options;
    options.seed = 1;
    options.contentDir = fuzzsupport::contentFolder();
    grove::HeadlessRunner runner(options);
    // Every level open, so every page the file lays out gets its buttons.
    runner.storeInteger("Mode1_Level", 400);
    GlobalData::instance()->loadPlayerData();
    AppDelegate::registerScreens();
    orchard::installHarnessHooks(runner.hooks());
    // Parsed files are kept by path, and every input has the same one.
    grove::PlistCache::clear();
    LevelChooseLayer::setPositionFilePath(
        fuzzsupport::writeInput("fuzz-positions.plist", data, size));
    if (runner.gotoScreen("map").empty()) {
        runner.advanceSeconds(0.8);
        if (LevelChooseLayer* map = LevelChooseLayer::running()) {
            for (int page = 0; page < LevelChooseLayer::kPageCount; ++page) {
                map->getPageView()->scrollToPage(page);
                runner.advanceSeconds(0.2);
            }
        }
        (void)runner.dump();
    }
    LevelChooseLayer::setPositionFilePath("");
    return 0;
}
