#include "meta/MapHarness.h"

#include "meta/LevelChooseLayer.h"
#include "services/SceneFlow.h"

namespace orchard {

nlohmann::json mapDump(const LevelChooseLayer& map) {
    nlohmann::json buttons = nlohmann::json::array();
    for (const LevelChooseLayer::LevelSlot& slot : map.builtLevels())
        buttons.push_back({{"index", slot.index},
                           {"unlocked", slot.unlocked},
                           {"stars", slot.stars},
                           {"light", slot.light},
                           {"x", slot.x},
                           {"y", slot.y}});
    // Filled from page 0 upwards, so an entry's position in the array is its page number.
    std::vector<int> pageLevels;
    for (int page = 0; page < LevelChooseLayer::kPageCount; ++page)
        pageLevels.push_back(map.getPageLevelNum(page));
    return {{"page", map.getCurrentPage()},
            {"startPage", map.getStartPage()},
            {"highPage", map.getHighPage()},
            {"group", map.getCurrentGroup()},
            {"lastPage", map.getLastPage()},
            {"pageLevels", pageLevels},
            {"guide", map.guideLevel()},
            {"leftArrow", map.isLeftArrowShown()},
            {"rightArrow", map.isRightArrowShown()},
            {"dots", map.dotCount()},
            {"dotPage", map.highlightedDotPage()},
            {"coins", map.getShownCoins()},
            {"bonusX", map.getBonusButtonX()},
            {"superDeal", map.isSuperDealShown()},
            {"toolPanel", map.hasToolPanel()},
            {"coinsFlying", map.coinPiecesFlying()},
            {"buttons", buttons}};
}

void installMapHooks(grove::HarnessHooks& hooks) {
    // The number passed with the target is ignored, and the target reports success without waiting
    // for the map to appear.
    hooks.addGotoTarget("map", [](int) {
        SceneFlow::goToLevelMap(0);
        return true;
    });
    // The "map" key is written in both cases, so a reader can test it for null.
    hooks.dumpWriters.push_back([](nlohmann::json& dump) {
        LevelChooseLayer* map = LevelChooseLayer::running();
        dump["map"] = map ? mapDump(*map) : nlohmann::json(nullptr);
    });
}

} // namespace orchard
