#pragma once
// The whole game in the harness with the desktop services answering, as in
// `orchard --headless`: the meta dialogs' suites script videos with
// runner().setService("video-ready", ...) and read the calls back. The
// bridge is cleared again with the harness.

#include "engine/platform/ServiceBridge.h"
#include "services/DesktopServices.h"
#include "tests/app/AppTestSupport.h"

#include <string>

namespace metatest {

class ServicesHarness : public apptest::GameHarness {
  public:
    ServicesHarness() {
        orchard::DesktopServices& services = orchard::DesktopServices::instance();
        services.setPresenter(nullptr);
        services.install("");
        runner_.hooks().serviceAnswer = [](const std::string& name, const std::string& value) {
            std::string error;
            return orchard::applyScriptedService(name, value, &error) ? std::string() : error;
        };
    }
    ~ServicesHarness() { grove::ServiceBridge::clear(); }

    // Sets a scripted answer; fails the test when the script would reject it.
    void service(const std::string& name, const std::string& value) {
        ASSERT_EQ(runner_.setService(name, value), "");
    }
};

} // namespace metatest
