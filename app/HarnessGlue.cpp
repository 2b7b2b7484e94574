#include "app/HarnessGlue.h"

#include "app/AppDelegate.h"
#include "board/BoardHarness.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "level/LevelHarness.h"
#include "meta/EntryGameLayer.h"
#include "meta/MapHarness.h"
#include "meta/MenuHarness.h"
#include "meta/ShopHarness.h"
#include "meta/WheelHarness.h"
#include "record/GlobalData.h"
#include "services/MusicPlayManager.h"
#include "services/SceneFlow.h"
#include "services/VolumeIndicator.h"

#include <type_traits>
#include <vector>

namespace orchard {

namespace {

// Null when there is no director, no running scene or no named child. The scene owns the node
// returned, so use it at once and don't keep it past a scene change.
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
        nlohmann::json record = nlohmann::json::object();
        // The generic lambda is compiled once for each field type in the record. LevelData takes
        // its own branch and is written as an array of ints; a new field type must either convert
        // to JSON by itself or get a branch here.
        GlobalData::forEachField(
            GlobalData::instance()->record(), [&record](const char* name, const auto& value) {
                if constexpr (std::is_same_v<std::decay_t<decltype(value)>, LevelData>) {
                    const auto values = value.toArray();
                    record[name] = std::vector<int>(values.begin(), values.end());
                } else {
                    record[name] = value;
                }
            });
        dump["record"] = std::move(record);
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
        // A cast of null is null, so having no screen and showing another screen both end in an
        // explicit null: the "menu" key is present either way.
        auto* menu = dynamic_cast<EntryGameLayer*>(screenLayer());
        if (!menu) {
            dump["menu"] = nullptr;
            return;
        }
        // The two closed flags report whether the tagged node is on the menu now, not what the
        // record's switches say, so a dump can reveal a menu out of step with the record.
        dump["menu"] = {{"playPressed", menu->isPlayPressed()},
                        {"language", menu->getLanguage()},
                        {"musicClosedShown", menu->getChildByTag(EntryGameLayer::tag(
                                                 EntryGameLayer::Tag::MusicClosed)) != nullptr},
                        {"soundClosedShown", menu->getChildByTag(EntryGameLayer::tag(
                                                 EntryGameLayer::Tag::SoundClosed)) != nullptr}};
    });
}

void installHarnessHooks(grove::HarnessHooks& hooks) {
    AppDelegate::registerScreens();
    installSceneNames(hooks);
    installRecordDump(hooks);
    installMenuScreens(hooks);
    installBoardHooks(hooks);
    installMapHooks(hooks);
    installLevelHooks(hooks);
    installWheelHooks(hooks);
    installShopHooks(hooks);
    installMenuDialogHooks(hooks);
    installVolumeKeys(hooks);
}

void installVolumeKeys(grove::HarnessHooks& hooks, VolumeIndicator* indicator) {
    hooks.keyDown = [indicator](const std::string& key) {
        MusicPlayManager* music = MusicPlayManager::instance();
        if (!music->handleVolumeKey(key)) return false;
        if (indicator) indicator->show(music->getMusicVolume(), music->getEffectsVolume());
        return true;
    };
}

} // namespace orchard
