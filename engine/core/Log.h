#pragma once
// Logging to standard error. Engine and game code report bad content and
// missing devices here; nothing is thrown across the frame loop.
//
// Warnings of one shape (the same text once numbers and quoted names are set
// aside, e.g. "font F:12: \"x\" is not an integer" and the same at line 13)
// are printed kRepeatedWarningPrints times; later ones are only counted, and
// flushRepeatedWarnings() (also run at exit and when a headless runner ends)
// prints "… repeated K more times" for each such shape. A broken file with
// millions of bad lines thus costs a few lines of log, not gigabytes.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace grove {

inline constexpr int kRepeatedWarningPrints = 20;

void logInfo(const std::string& message);
void logWarning(const std::string& message);
// Logs message only the first time key is seen in this process (missing files,
// unknown frames: reported once, not every frame).
void logOnce(const std::string& key, const std::string& message);
// Tests and the harness can silence the info level.
void setLogQuiet(bool quiet);
// Also hands every warning (after logOnce's filter, before the repeat count)
// to observer, e.g. a content check that reports them per file; an empty
// function stops it.
void setWarningObserver(std::function<void(const std::string&)> observer);
// Warnings are still counted and observed but not printed while off (fuzzers,
// whose inputs warn on nearly every run).
void setWarningsPrinted(bool printed);
// Prints the count of every warning shape held back since the last flush and
// starts counting afresh.
void flushRepeatedWarnings();
// The shape repeats are counted under: runs of digits become "#", quoted
// text ("..." or '...') becomes "\"\"".
std::string warningShape(std::string_view message);
// text for an error message: at most maxBytes bytes (cut at a character
// boundary), followed by "…" when cut, so a runaway argument stays readable.
std::string shortenedForMessage(std::string_view text, size_t maxBytes = 60);

} // namespace grove
