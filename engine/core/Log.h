#pragma once
// Logging to standard error. Engine and game code report bad content and
// missing devices here; nothing is thrown across the frame loop.

#include <functional>
#include <string>

namespace grove {

void logInfo(const std::string& message);
void logWarning(const std::string& message);
// Logs message only the first time key is seen in this process (missing files,
// unknown frames: reported once, not every frame).
void logOnce(const std::string& key, const std::string& message);
// Tests and the harness can silence the info level.
void setLogQuiet(bool quiet);
// Also hands every warning (after logOnce's filter) to observer, e.g. a content
// check that reports them per file; an empty function stops it.
void setWarningObserver(std::function<void(const std::string&)> observer);

} // namespace grove
