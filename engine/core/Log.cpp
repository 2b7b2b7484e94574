#include "engine/core/Log.h"

#include <cstdio>
#include <set>

namespace grove {

namespace {
bool quiet = false;
std::function<void(const std::string&)>& observer() {
    static std::function<void(const std::string&)> f;
    return f;
}
std::set<std::string>& seenKeys() {
    static std::set<std::string> keys;
    return keys;
}
} // namespace

void logInfo(const std::string& message) {
    if (!quiet) std::fprintf(stderr, "orchard: %s\n", message.c_str());
}

void logWarning(const std::string& message) {
    std::fprintf(stderr, "orchard: warning: %s\n", message.c_str());
    if (observer()) observer()(message);
}

void logOnce(const std::string& key, const std::string& message) {
    if (seenKeys().insert(key).second) logWarning(message);
}

void setLogQuiet(bool q) {
    quiet = q;
}

void setWarningObserver(std::function<void(const std::string&)> f) {
    observer() = std::move(f);
}

} // namespace grove
