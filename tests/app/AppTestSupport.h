#pragma once
// The whole game in the headless harness for the shell, menu and map suites:
// the shared runner (tests/support/GameRunner.h) with the real delegate, the
// game's harness hooks and a silent audio engine the test can inspect.

#include "app/AppDelegate.h"
#include "app/HarnessGlue.h"
#include "engine/audio/null/NullAudioEngine.h"
#include "engine/harness/HeadlessRunner.h"
#include "engine/platform/ServiceBridge.h"
#include "tests/support/GameRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace apptest {

// Logo time plus its fade.
inline constexpr double kLogoToMenuSec = 1.8 + 0.3;
// The menu's entrance: the play button has grown to full size.
inline constexpr double kMenuEntranceSec = 0.7;

using Service = testsupport::Service;

// The whole game: the shared runner with the real delegate and every harness
// hook.
class GameHarness : public testsupport::GameRunner {
  public:
    explicit GameHarness(const std::string& dataDir = {}) : GameHarness(optionsFor(dataDir)) {}
    explicit GameHarness(const grove::HarnessOptions& options) : GameRunner(options) {
        audio.setCheckFiles(false);
        grove::AudioEngine::setInstance(&audio);
        // Only the record of calls is dropped: the runner may have registered services.
        grove::ServiceBridge::takeCalls();
        orchard::installHarnessHooks(runner_.hooks());
    }
    ~GameHarness() { grove::AudioEngine::setInstance(nullptr); }

    bool launch() { return runner_.launch(app_); }
    // Launches and waits until the main menu has settled.
    void launchToMenu() {
        ASSERT_TRUE(launch());
        runner_.advanceSeconds(kLogoToMenuSec + kMenuEntranceSec);
        ASSERT_EQ(scene(), "EntryGameLayer");
    }
    nlohmann::json record() { return runner_.dump()["record"]; }
    // Effects played since the last look (this harness's own silent engine).
    std::vector<std::string> effects() { return audio.takePlayedEffects(); }

    grove::NullAudioEngine audio;

  private:
    static grove::HarnessOptions optionsFor(const std::string& dataDir) {
        grove::HarnessOptions o;
        o.dataDir = dataDir;
        return o;
    }

    AppDelegate app_;
};

} // namespace apptest
