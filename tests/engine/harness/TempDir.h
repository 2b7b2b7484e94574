#pragma once
// The engine suites' name for the shared temporary-folder helper.

#include "tests/support/TempFolder.h"

namespace harness_test {

using TempDir = testsupport::TempFolder;

} // namespace harness_test
