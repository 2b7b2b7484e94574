#pragma once
// The whole game in the headless harness for the shell and menu suites: the
// real delegate, the game's harness hooks, a silent audio engine the test
// can inspect, and the service calls made since the last look.

#include "app/AppDelegate.h"
#include "app/HarnessGlue.h"
#include "engine/audio/null/NullAudioEngine.h"
#include "engine/harness/HeadlessRunner.h"
#include "engine/platform/ServiceBridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace apptest {

// Logo time plus its fade.
inline constexpr double kLogoToMenuSec = 1.8 + 0.3;
// The menu's entrance: the play button has grown to full size.
inline constexpr double kMenuEntranceSec = 0.7;

struct Service {
    std::string method;
    std::vector<int> args;
    bool operator==(const Service&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Service& s) {
    os << s.method << "(";
    for (size_t i = 0; i < s.args.size(); ++i)
        os << (i ? "," : "") << s.args[i];
    return os << ")";
}

class GameHarness {
  public:
    explicit GameHarness(const std::string& dataDir = {}) : runner_(optionsFor(dataDir)) {
        audio.setCheckFiles(false);
        grove::AudioEngine::setInstance(&audio);
        // Only the record of calls is dropped: the runner may have registered services.
        grove::ServiceBridge::takeCalls();
        orchard::installHarnessHooks(runner_.hooks());
    }
    ~GameHarness() { grove::AudioEngine::setInstance(nullptr); }

    grove::HeadlessRunner& runner() { return runner_; }
    bool launch() { return runner_.launch(app_); }
    // Launches and waits until the main menu has settled.
    void launchToMenu() {
        ASSERT_TRUE(launch());
        runner_.advanceSeconds(kLogoToMenuSec + kMenuEntranceSec);
        ASSERT_EQ(scene(), "EntryGameLayer");
    }
    std::string scene() {
        auto s = runner_.dump()["scene"];
        return s.is_string() ? s.get<std::string>() : std::string();
    }
    nlohmann::json record() { return runner_.dump()["record"]; }
    void tap(float x, float y) { ASSERT_EQ(runner_.tap({x, y}), ""); }
    // Service calls made since the previous look, oldest first.
    std::vector<Service> services() {
        std::vector<Service> out;
        for (const auto& call : grove::ServiceBridge::takeCalls())
            out.push_back({call.method, call.args});
        return out;
    }
    std::vector<std::string> effects() { return audio.takePlayedEffects(); }

    grove::NullAudioEngine audio;

  private:
    static grove::HarnessOptions optionsFor(const std::string& dataDir) {
        grove::HarnessOptions o;
        o.dataDir = dataDir;
        return o;
    }

    grove::HeadlessRunner runner_;
    AppDelegate app_;
};

} // namespace apptest
