#include "app/HarnessGlue.h"

namespace orchard {

void installHarnessHooks(grove::HarnessHooks&) {}

} // namespace orchard
