#include "app/HarnessGlue.h"

#include "app/AppDelegate.h"
#include "app/SceneFlow.h"
#include "board/BoardHarness.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "meta/EntryGameLayer.h"
#include "meta/MapHarness.h"
#include "meta/ShopHarness.h"
#include "meta/WheelHarness.h"
#include "record/GlobalData.h"

namespace orchard {

namespace {

grove::Node* screenLayer() {
    auto* director = grove::Director::getInstance();
    grove::Scene* scene = director ? director->getRunningScene() : nullptr;
    if (!scene) return nullptr;
    for (const auto& child : scene->getChildren())
        if (!child->getName().empty()) return child.get();
    return nullptr;
}

} // namespace

void addGotoTarget(grove::HarnessHooks& hooks, const std::string& name,
                   std::function<bool(int)> fn) {
    hooks.addGotoTarget(name, std::move(fn));
}

void installRecordDump(grove::HarnessHooks& hooks) {
    hooks.dumpWriters.push_back([](nlohmann::json& dump) {
        const GlobalData::Record& r = GlobalData::instance()->record();
        const auto levelData = r.currentLevelData.toArray();
        dump["record"] = {
            {"mode", r.mode},
            {"unlockedLevels", r.unlockedLevels},
            {"chance", r.chance},
            {"musicOn", r.musicOn},
            {"soundOn", r.soundOn},
            {"signInFlag", r.signInFlag},
            {"relifeFlag", r.relifeFlag},
            {"limitMoves", r.limitMoves},
            {"totalStars", r.totalStars},
            {"currentLevel", r.currentLevel},
            {"currentLevelData", std::vector<int>(levelData.begin(), levelData.end())},
            {"levelStars", r.levelStars},
            {"levelScore", r.levelScore},
            {"failType", r.failType},
            {"giftType", r.giftType},
            {"userLanguage", r.userLanguage},
            {"pageLevelCounts",
             std::vector<int>(r.pageLevelCounts.begin(), r.pageLevelCounts.end())},
            {"rated", r.rated},
            {"toolNums", std::vector<int>(r.toolNums.begin(), r.toolNums.end())},
            {"buyType", r.buyType},
            {"coins", r.coins},
            {"windowType", r.windowType},
            {"recordMonth", r.recordMonth},
            {"recordDay", r.recordDay},
            {"relifeTime", r.relifeTime},
            {"giftPackShow", r.giftPackShow},
            {"wheelFree", r.wheelFree},
            {"wheelSpins", r.wheelSpins},
            {"doubleCoin", r.doubleCoin},
            {"doubleType", r.doubleType},
        };
    });
}

void installSceneNames(grove::HarnessHooks& hooks) {
    hooks.sceneName = []() -> std::string {
        grove::Node* screen = screenLayer();
        return screen ? screen->getName() : std::string();
    };
}

void installMenuScreens(grove::HarnessHooks& hooks) {
    addGotoTarget(hooks, "menu", [](int) {
        SceneFlow::goToMainMenu(0);
        return true;
    });
    hooks.dumpWriters.push_back([](nlohmann::json& dump) {
        auto* menu = dynamic_cast<EntryGameLayer*>(screenLayer());
        if (!menu) {
            dump["menu"] = nullptr;
            return;
        }
        dump["menu"] = {{"playPressed", menu->isPlayPressed()},
                        {"language", menu->getLanguage()},
                        {"musicClosedShown", menu->getChildByTag(8) != nullptr},
                        {"soundClosedShown", menu->getChildByTag(6) != nullptr}};
    });
}

void installHarnessHooks(grove::HarnessHooks& hooks) {
    AppDelegate::registerScreens();
    installSceneNames(hooks);
    installRecordDump(hooks);
    installMenuScreens(hooks);
    installBoardHooks(hooks);
    installMapHooks(hooks);
    installWheelHooks(hooks);
    installShopHooks(hooks);
}

} // namespace orchard
