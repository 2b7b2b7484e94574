#pragma once
// The engine suites' name for the shared temporary-folder helper.

#include "tests/support/TempFolder.h"

namespace harnesstest {

using TempDir = testsupport::TempFolder;

} // namespace harnesstest
