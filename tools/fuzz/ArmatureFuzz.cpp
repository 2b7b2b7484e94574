// Skeletal-animation descriptions (our own format and the editor's export):
// registered as the logo screen registers them, then every armature made and
// each of its first animations played for a while and drawn.

#include "tools/fuzz/FuzzSupport.h"
#include "tools/fuzz/FuzzTargets.h"

#include "engine/render/Armature.h"
#include "engine/render/ArmatureAnimation.h"
#include "engine/render/ArmatureDataManager.h"
#include "engine/render/SpriteFrameCache.h"

#include <nlohmann/json.hpp>

#include <set>
#include <string>

namespace {

// The names a description gives its armatures, in either format.
std::set<std::string> armatureNames(const std::string& text) {
    std::set<std::string> names;
    const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (!root.is_object()) return names;
    for (const char* list : {"armatures", "armature_data"}) {
        auto it = root.find(list);
        if (it == root.end() || !it->is_array()) continue;
        for (const auto& a : *it)
            if (a.is_object() && a.contains("name") && a["name"].is_string())
                names.insert(a["name"].get<std::string>());
    }
    return names;
}

} // namespace

int fuzzOneArmature(const uint8_t* data, size_t size) {
    fuzzsupport::InputScope scope;
    fuzzsupport::Canvas canvas;
    grove::ArmatureDataManager* manager = grove::ArmatureDataManager::getInstance();
    manager->removeAll();
    const std::string text(reinterpret_cast<const char*>(data), size);
    manager->addArmatureDataFromJson(text, "Export/fuzz.ExportJson");
    for (const std::string& name : armatureNames(text)) {
        if (!manager->getArmatureData(name)) continue;
        auto armature = grove::Armature::create(name);
        armature->onEnter();
        for (int index = -1; index < 3; ++index) {
            armature->getAnimation()->playWithIndex(index);
            for (int step = 0; step < 20; ++step)
                armature->update(0.05f);
            canvas.draw(*armature);
        }
        armature->onExit();
    }
    manager->removeAll();
    grove::SpriteFrameCache::getInstance()->removeSpriteFrames();
    return 0;
}
