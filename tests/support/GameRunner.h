#pragma once
// The suites' one harness wrapper: a headless runner with the calls every
// game suite makes on it (the dump, the screen's name, taps, sounds, service
// calls, buttons found by name). The app, board and map fixtures extend it
// with their own launch and hooks.

#include "engine/harness/HeadlessRunner.h"
#include "engine/platform/ServiceBridge.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace testsupport {

// One call into the platform services.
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

class GameRunner {
  public:
    // A first start takes its language from the locale: the suites run as if
    // none were set (English), whatever the shell running them has.
    explicit GameRunner(grove::HarnessOptions options = {}) : runner_(std::move(options)) {
        for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            unsetenv(variable);
    }

    grove::HeadlessRunner& runner() { return runner_; }
    nlohmann::json dump() { return runner_.dump(); }
    // The screen on view ("" when none).
    std::string scene() {
        const nlohmann::json s = runner_.dump()["scene"];
        return s.is_string() ? s.get<std::string>() : std::string();
    }
    void tap(float x, float y) { ASSERT_EQ(runner_.tap({x, y}), ""); }
    // Sound effects played since the previous dump, as the dump lists them.
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        const nlohmann::json d = runner_.dump();
        for (const auto& s : d["sounds"])
            out.push_back(s.get<std::string>());
        return out;
    }
    // Service calls made since the previous look, oldest first.
    std::vector<Service> services() {
        std::vector<Service> out;
        for (const auto& call : grove::ServiceBridge::takeCalls())
            out.push_back({call.method, call.args});
        return out;
    }
    // The first button of the dump's "buttons" with that picture name.
    std::optional<nlohmann::json> button(const std::string& name) {
        const nlohmann::json d = runner_.dump();
        for (const auto& b : d["buttons"])
            if (b["name"] == name) return b;
        return std::nullopt;
    }
    // Taps the centre of that button; fails the test when none is listed.
    void tapButton(const std::string& name) {
        const auto b = button(name);
        ASSERT_TRUE(b) << "no button " << name << " in " << runner_.dump()["buttons"].dump();
        tap((*b)["x"].get<float>(), (*b)["y"].get<float>());
    }

  protected:
    grove::HeadlessRunner runner_;
};

} // namespace testsupport
