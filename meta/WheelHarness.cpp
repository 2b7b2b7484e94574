#include "meta/WheelHarness.h"

#include "common/WatchVideoDoubleLayer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "meta/LuckyWheelLayer.h"

namespace orchard {

namespace {

// The top-most open dialog of class T in the running scene, or null.
template <class T> T* topOpen() {
    grove::Director* director = grove::Director::getInstance();
    grove::Scene* scene = director ? director->getRunningScene() : nullptr;
    auto dialogs = grove::DialogLayer::openDialogs(scene);
    // Walks the list from its end, where the top-most dialog is. Dialogs of other classes are
    // passed over, so a wheel lying under an open doubling is still found.
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it)
        if (auto* found = dynamic_cast<T*>(*it)) return found;
    return nullptr;
}

} // namespace

nlohmann::json wheelDump(const LuckyWheelLayer& wheel) {
    // nlohmann::json turns a list made up of pairs that start with a string into an object, so
    // every entry needs its key first.
    return {{"freeSpin", wheel.isFreeSpin()},        {"spinCount", wheel.getSpinCount()},
            {"sector", wheel.getLandedSector()},     {"spinning", wheel.isSpinning()},
            {"rotation", wheel.getCircleRotation()}, {"coins", wheel.getShownCoins()},
            {"coinsFlying", wheel.coinsFlying()},    {"chest", wheel.isChestEnabled()},
            {"toolPanel", wheel.hasToolPanel()}};
}

nlohmann::json doublingDump(const WatchVideoDoubleLayer& doubling) {
    return {{"windowType", doubling.getWindowType()},
            {"doubleType", doubling.getDoubleType()},
            {"doubleCoin", doubling.getDoubleCoin()},
            {"video", doubling.isVideoEnabled()},
            {"waitingForVideo", doubling.isWaitingForVideo()}};
}

void installWheelHooks(grove::HarnessHooks& hooks) {
    hooks.dumpWriters.push_back([](nlohmann::json& dump) {
        const LuckyWheelLayer* wheel = topOpen<LuckyWheelLayer>();
        // Written even when no wheel is open, so the key is always present. The explicit
        // json(nullptr) gives both branches the same type.
        dump["LuckyWheelLayer"] = wheel ? wheelDump(*wheel) : nlohmann::json(nullptr);
        const WatchVideoDoubleLayer* doubling = topOpen<WatchVideoDoubleLayer>();
        dump["WatchVideoDoubleLayer"] =
            doubling ? doublingDump(*doubling) : nlohmann::json(nullptr);
    });
}

} // namespace orchard
