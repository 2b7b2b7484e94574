// The command line's --vsync: on or off, anything else named in the error.

#include "engine/harness/HarnessOptions.h"

#include <gtest/gtest.h>

#include <vector>

using grove::HarnessOptions;

namespace {

TEST(HarnessOptions, VsyncTakesOnOrOff) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
        bool vsync;
    };
    // Each row is a full argument list with the program name first, as main receives it. The first
    // row pins the default: vsync is on when the option is absent.
    const std::vector<Case> cases = {
        {{"orchard"}, true, true},
        {{"orchard", "--vsync", "off"}, true, false},
        {{"orchard", "--vsync=on"}, true, true},
        {{"orchard", "--vsync", "no"}, false, true},
        {{"orchard", "--vsync"}, false, true},
    };
    for (const Case& c : cases) {
        HarnessOptions o;
        std::string error;
        EXPECT_EQ(HarnessOptions::parse(static_cast<int>(c.args.size()), c.args.data(), o, error),
                  c.ok)
            << c.args.back();
        // The vsync column counts only for accepted rows; a rejected one is checked for its error
        // text alone.
        if (c.ok) {
            EXPECT_EQ(o.vsync, c.vsync) << c.args.back();
        } else {
            EXPECT_NE(error.find("--vsync"), std::string::npos) << error;
        }
    }
}

} // namespace
