#pragma once
// The shop and offer suites' harness: the whole game (apptest::GameHarness)
// with the desktop services installed and scripted as a harness script
// would (`service purchase-result 0/1/pending`, `video-ready`,
// `video-result`, `missing`), opened on the level map; the desktop edition
// unless a test asks for the phone's store.

#include "engine/platform/ServiceBridge.h"
#include "record/GlobalData.h"
#include "services/DesktopServices.h"
#include "tests/app/AppTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace shoptest {

inline const std::string kClick = "Music/buttonSub.mp3";
// The map's entrance, and a dialog's drop-in.
inline constexpr double kMapOpenSec = 1.0;
inline constexpr double kDialogInSec = 0.6;

class ShopGame : public apptest::GameHarness {
  public:
    explicit ShopGame(const std::string& dataDir = {}) : GameHarness(dataDir) {
        orchard::DesktopServices::instance().install("");
        runner_.hooks().serviceAnswer = [](const std::string& name, const std::string& value) {
            std::string error;
            return orchard::applyScriptedService(name, value, &error) ? std::string() : error;
        };
    }
    ~ShopGame() {
        orchard::DesktopServices::instance().setShowAds(false);
        grove::ServiceBridge::clear();
    }

    // The phone edition's store (--show-ads): packs and the offer are bought
    // through the scripted store. The default is the desktop edition.
    void phoneEdition() { orchard::DesktopServices::instance().setShowAds(true); }
    void service(const std::string& name, const std::string& value) {
        ASSERT_EQ(runner_.setService(name, value), "");
    }
    // Launches with the stored values (one level open unless given: no daily
    // wheel) and opens the map.
    void openMap(std::vector<std::pair<std::string, int>> stored = {}) {
        stored.insert(stored.begin(), {"Mode1_Level", 1});
        for (const auto& [key, value] : stored)
            ASSERT_EQ(runner_.storeInteger(key, value), "");
        launchToMenu();
        ASSERT_EQ(runner_.gotoScreen("map"), "");
        runner_.advanceSeconds(kMapOpenSec);
        ASSERT_EQ(scene(), "LevelChooseLayer");
    }
    // Taps a map or dialog button by picture and lets a dialog drop in.
    void press(const std::string& picture, double thenSec = kDialogInSec) {
        tapButton(picture);
        runner_.advanceSeconds(thenSec);
    }
    nlohmann::json dialogs() { return runner_.dump()["dialogs"]; }
    int coins() { return runner_.dump()["record"]["coins"].get<int>(); }
    int stored(const std::string& key) {
        const nlohmann::json v = runner_.dump()["store"][key];
        return v.is_number() ? v.get<int>() : -1;
    }
    // How often method was called since the last look at the services (a
    // dump looks too).
    long calls(const std::string& method) {
        const auto all = services();
        return std::count_if(all.begin(), all.end(),
                             [&](const testsupport::Service& s) { return s.method == method; });
    }
    // Advances frame by frame until done() holds or maxSec pass; true if it held.
    template <class Pred> bool runUntil(Pred done, double maxSec) {
        const int frames = static_cast<int>(maxSec * 60);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            runner_.advanceFrames(1);
        }
        return done();
    }
};

} // namespace shoptest
