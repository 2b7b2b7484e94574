/*
 * Registers one dump writer that reports the state of three level dialogs. The writer searches the
 * running scene afresh at each dump, so no pointer to a dialog is kept between dumps. Each key is
 * written whether or not its dialog is open, which lets a reader tell a closed dialog from a
 * writer that was not installed.
 */
#include "level/LevelHarness.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "level/CompleteGameLayer.h"
#include "level/CompleteTimeShow.h"
#include "level/RelifeTimeLayer.h"
#include "level/WatchAdLayer.h"

using namespace grove;

namespace orchard {

namespace {

// The top-most open dialog of class T in the running scene, or null.
template <class T> T* openDialog() {
    // No director or no running scene counts as no open dialog, so the dump still gets its null
    // keys.
    Director* director = Director::getInstance();
    Scene* scene = director ? director->getRunningScene() : nullptr;
    if (!scene) return nullptr;
    auto dialogs = DialogLayer::openDialogs(scene);
    // Walked from the back, so that of two open dialogs of one type the last in the list wins.
    for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it)
        if (auto* found = dynamic_cast<T*>(*it)) return found;
    return nullptr;
}

nlohmann::json resultDump(const CompleteGameLayer& result) {
    // The panel may be missing; its three numbers then read 0 and the rest is still written.
    const CompleteTimeShow* panel = result.getPanel();
    return {{"win", result.isWin()},
            {"stars", result.getStars()},
            {"word", result.getResultWord()},
            {"videoState", result.getVideoState()},
            {"freeCoinOffer", result.hasFreeCoinOffer()},
            {"coinsLaunched", result.getCoinsLaunched()},
            {"coinsArrived", result.getCoinsArrived()},
            {"score", panel ? panel->getLevelScore() : 0},
            {"bestScore", panel ? panel->getBestScore() : 0},
            {"coins", panel ? panel->getCoinTotal() : 0}};
}

} // namespace

void installLevelHooks(HarnessHooks& hooks) {
    // The lambda captures nothing, so it stays valid for as long as the hooks keep it.
    hooks.dumpWriters.push_back([](nlohmann::json& dump) {
        auto* result = openDialog<CompleteGameLayer>();
        dump["CompleteGameLayer"] = result ? resultDump(*result) : nlohmann::json(nullptr);
        auto* video = openDialog<WatchAdLayer>();
        dump["WatchAdLayer"] = video ? nlohmann::json{{"failType", video->getFailType()},
                                                      {"watching", video->isWatching()}}
                                     : nlohmann::json(nullptr);
        auto* coins = openDialog<RelifeTimeLayer>();
        dump["RelifeTimeLayer"] = coins ? nlohmann::json{{"tier", coins->getTier()},
                                                         {"price", coins->getPrice()},
                                                         {"coins", coins->getShownCoins()},
                                                         {"paid", coins->isPaid()}}
                                        : nlohmann::json(nullptr);
    });
}

} // namespace orchard
