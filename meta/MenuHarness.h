#pragma once
// The desktop edition's menu dialogs in the harness: while one is open, the
// dump gains a key named after it with its state (the top-most of each class):
//   "BestScoresLayer": {"page": 0, "pages": 1,
//                       "rows": [{"level": 1, "stars": 3, "score": 1250}, ...]}
//   "ScreenshotNoticeLayer": {"saved": true, "path": "/home/me/Pictures/orchard-glow-....png"}
// (path "" when the screenshot could not be saved).

#include "engine/harness/HarnessHooks.h"

namespace orchard {

void installMenuDialogHooks(grove::HarnessHooks& hooks);

} // namespace orchard
