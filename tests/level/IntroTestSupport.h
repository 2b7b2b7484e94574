#pragma once
// The intro dialogs over a board in the harness, with the desktop services
// answering (the gift video is ready unless a test says otherwise).

#include "engine/platform/ServiceBridge.h"
#include "services/DesktopServices.h"
#include "tests/board/BoardTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace introtest {

class IntroTest : public ::testing::Test {
  protected:
    void SetUp() override {
        grove::ServiceBridge::clear();
        orchard::DesktopServices::instance().install("");
    }
    // Later suites in the same process expect no services.
    void TearDown() override { grove::ServiceBridge::clear(); }
};

inline std::vector<std::string> dialogsOf(const nlohmann::json& dump) {
    return dump["dialogs"].get<std::vector<std::string>>();
}

inline std::vector<std::string> buttonsOf(const nlohmann::json& dump) {
    std::vector<std::string> names;
    for (const auto& b : dump["buttons"])
        names.push_back(b["name"]);
    return names;
}

inline bool has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Calls of a service method since the previous look.
inline int callsOf(const nlohmann::json& dump, const std::string& method) {
    int n = 0;
    for (const auto& call : dump["services"])
        n += call["method"] == method ? 1 : 0;
    return n;
}

// A small board with fruits of kinds 1 to 4.
inline boardtest::Level introLevel(const std::string& targets) {
    boardtest::Level level;
    level.rows = {"1 2 3 4 1 2 3 4", "2 3 4 1 2 3 4 1"};
    level.targets = targets;
    return level;
}

} // namespace introtest
