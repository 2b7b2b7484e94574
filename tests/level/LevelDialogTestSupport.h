#pragma once
// The board with its level dialogs in the headless harness: a BoardHarness
// whose runner also answers the script's `service` lines through the desktop
// services, and whose dump carries the level dialogs' sections. Buttons are
// pressed the way a script would: found by picture name in dump "buttons"
// and tapped at their centre.

#include "engine/platform/ServiceBridge.h"
#include "level/LevelHarness.h"
#include "services/DesktopServices.h"
#include "tests/board/BoardFixture.h"
#include "tests/board/BoardTestSupport.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace leveltest {

using boardtest::Level;

class LevelHarness : public boardtest::BoardHarness {
  public:
    explicit LevelHarness(const std::vector<Level>& levels, long seed = 7,
                          const std::vector<std::pair<std::string, int>>& store = {})
        : BoardHarness(levels, seed, store) {
        orchard::DesktopServices::instance().setPresenter(nullptr);
        orchard::DesktopServices::instance().install("");
        runner().hooks().serviceAnswer = [](const std::string& name, const std::string& value) {
            std::string error;
            return orchard::applyScriptedService(name, value, &error) ? std::string() : error;
        };
        orchard::installLevelHooks(runner().hooks());
    }
    ~LevelHarness() { grove::ServiceBridge::clear(); }

    // The dump; the service calls it reports are kept for calls().
    nlohmann::json dump() {
        nlohmann::json d = BoardHarness::dump();
        for (const auto& call : d["services"]) {
            std::string text = call["method"].get<std::string>() + "(";
            for (size_t i = 0; i < call["args"].size(); ++i)
                text += (i ? "," : "") + std::to_string(call["args"][i].get<int>());
            calls_.push_back(text + ")");
        }
        return d;
    }
    void service(const std::string& name, const std::string& value) {
        ASSERT_EQ(runner().setService(name, value), "");
    }
    std::vector<std::string> dialogs() {
        std::vector<std::string> out;
        const nlohmann::json open = dump()["dialogs"];
        for (const auto& d : open)
            out.push_back(d.get<std::string>());
        return out;
    }
    // The picture names of the buttons a tap would reach now, top first.
    std::vector<std::string> buttons() {
        std::vector<std::string> out;
        const nlohmann::json reachable = dump()["buttons"];
        for (const auto& b : reachable)
            out.push_back(b["name"].get<std::string>());
        return out;
    }
    bool hasButton(const std::string& name) {
        for (const std::string& b : buttons())
            if (b == name) return true;
        return false;
    }
    // Taps the first reachable button of that picture; false when none.
    bool press(const std::string& name) {
        const nlohmann::json reachable = dump()["buttons"];
        for (const auto& b : reachable) {
            if (b["name"] != name) continue;
            const grove::Vec2 at{b["x"].get<float>(), b["y"].get<float>()};
            if (runner().tap(at) != "") return false;
            runner().advanceFrames(1);
            return true;
        }
        return false;
    }
    int stored(const std::string& key) {
        const nlohmann::json store = dump()["store"];
        return store.contains(key) ? store[key].get<int>() : -1;
    }
    // Service calls since the previous look, as "Method(a,b)".
    std::vector<std::string> calls() {
        dump();
        return std::exchange(calls_, {});
    }
    bool called(const std::string& call) {
        const std::vector<std::string> all = calls();
        return std::find(all.begin(), all.end(), call) != all.end();
    }

    // A failure decided by the end check: the level is over with this fail
    // type, and the board's continue step runs.
    void fail(int failType) {
        PlayingGameScene* b = board();
        b->model().setGameOver(true);
        BoardFixture::setBoosterBarEnabled(*b, false);
        GlobalData::instance()->setFailType(failType);
        BoardFixture::offerContinue(*b, 0);
        runner().advanceSeconds(0.5);
    }
    // A win handed over with stars.
    void win(int stars, int score = 1234) {
        PlayingGameScene* b = board();
        b->model().setGameOver(true);
        b->model().setLevelWon(true);
        b->model().setScore(score);
        GlobalData::instance()->setPlayChance(3);
        GlobalData::instance()->setStarOfLevel(stars);
        BoardFixture::openResultScreen(*b, 0);
        runner().advanceFrames(1);
    }

  private:
    std::vector<std::string> calls_;
};

// A small board of mixed fruits that nothing on it resolves by itself.
inline Level plainLevel() {
    Level level;
    level.rows = {"1 2 3 1 2 3", "3 1 2 3 1 2"};
    level.moves = 20;
    return level;
}

} // namespace leveltest
