/*
 * Writes info and warning lines to standard error and keeps repeated warnings from flooding it.
 * logWarning is the funnel: logOnce filters by key and then calls it, the observer hears the
 * message, and only after that is it counted under its warningShape and either printed or held
 * back. The counts stay in one map until flushRepeatedWarnings prints and clears them. Nothing
 * here locks, so calls from several threads must not overlap.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

namespace grove {

namespace {
bool quiet = false;
bool warningsPrinted = true;
// Built on first use, so a warning logged during another file's static initialisation still finds
// it ready.
std::function<void(const std::string&)>& observer() {
    static std::function<void(const std::string&)> f;
    return f;
}
std::set<std::string>& seenKeys() {
    static std::set<std::string> keys;
    return keys;
}

struct Repeats {
    long long printed = 0;
    long long heldBack = 0;
    std::string lastHeldBack;
};
std::map<std::string, Repeats>& repeats() {
    static std::map<std::string, Repeats> byShape;
    return byShape;
}
} // namespace

void logInfo(const std::string& message) {
    if (!quiet) std::fprintf(stderr, "orchard: %s\n", message.c_str());
}

void logWarning(const std::string& message) {
    if (observer()) observer()(message);
    if (!warningsPrinted) return;
    Repeats& r = repeats()[warningShape(message)];
    // The 20th warning of a shape still prints; the 21st is the first held back.
    if (r.printed < kRepeatedWarningPrints) {
        ++r.printed;
        std::fprintf(stderr, "orchard: warning: %s\n", message.c_str());
        return;
    }
    // Registered on the first held-back warning, after repeats() exists, so it
    // runs before that map is destroyed.
    static const bool flushAtExit = std::atexit(flushRepeatedWarnings) == 0;
    (void)flushAtExit;
    ++r.heldBack;
    r.lastHeldBack = message;
}

void logOnce(const std::string& key, const std::string& message) {
    // Keys are never cleared, so a later call with a known key is dropped even if its message
    // differs.
    if (seenKeys().insert(key).second) logWarning(message);
}

void setLogQuiet(bool q) {
    quiet = q;
}

void setWarningObserver(std::function<void(const std::string&)> f) {
    observer() = std::move(f);
}

void setWarningsPrinted(bool printed) {
    warningsPrinted = printed;
}

void flushRepeatedWarnings() {
    for (const auto& [shape, r] : repeats())
        if (r.heldBack > 0)
            std::fprintf(stderr, "orchard: warning: … repeated %lld more times (the last: %s)\n",
                         r.heldBack, r.lastHeldBack.c_str());
    repeats().clear();
}

std::string warningShape(std::string_view message) {
    std::string shape;
    shape.reserve(message.size());
    for (size_t i = 0; i < message.size();) {
        const char c = message[i];
        if (c >= '0' && c <= '9') {
            shape += '#';
            while (i < message.size() && message[i] >= '0' && message[i] <= '9')
                ++i;
        } else if (c == '"' || c == '\'') {
            // An apostrophe counts as an opening quote too; with no partner further on, the rest
            // is copied unchanged, digits included.
            const size_t close = message.find(c, i + 1);
            if (close == std::string_view::npos) {
                shape.append(message.substr(i));
                break;
            }
            shape += "\"\"";
            i = close + 1;
        } else {
            shape += c;
            ++i;
        }
    }
    return shape;
}

std::string shortenedForMessage(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return std::string(text);
    // text[cut] is the first byte left out. If it continues a character, that whole character
    // goes: "aé" cut at 2 bytes gives "a…".
    size_t cut = maxBytes;
    // Back off UTF-8 continuation bytes so no character is split.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut)) + "…";
}

} // namespace grove
