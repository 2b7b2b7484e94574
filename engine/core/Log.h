#pragma once
// Logging to standard error. Engine and game code report bad content and
// missing devices here; nothing is thrown across the frame loop.

#include <string>

namespace grove {

void logInfo(const std::string& message);
void logWarning(const std::string& message);
// Logs message only the first time key is seen in this process (missing files,
// unknown frames: reported once, not every frame).
void logOnce(const std::string& key, const std::string& message);
// Tests and the harness can silence the info level.
void setLogQuiet(bool quiet);

} // namespace grove
