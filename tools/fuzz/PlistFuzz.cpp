// Property lists: any bytes read without a crash, every conversion of every
// value, and a tree the reader gave back written and read again unchanged.

#include "tools/fuzz/FuzzSupport.h"
#include "tools/fuzz/FuzzTargets.h"

#include "engine/platform/Plist.h"

#include <cstdlib>
#include <string_view>

namespace {

using grove::PlistValue;

// Strings cut at a NUL when written, so a tree holding one cannot come back
// the same; that is the XML text's limit, not the reader's.
bool writable(const PlistValue& v) {
    if (v.isString() && v.asString().find('\0') != std::string::npos) return false;
    for (const PlistValue& e : v.asArray())
        if (!writable(e)) return false;
    for (const auto& [key, e] : v.asDict())
        if (key.find('\0') != std::string::npos || !writable(e)) return false;
    return true;
}

void touchEverything(const PlistValue& v, int depth) {
    (void)v.asString();
    (void)v.asInt();
    (void)v.asInt64();
    (void)v.asFloat();
    (void)v.asDouble();
    (void)v.asBool();
    if (depth > 64) return;
    for (const PlistValue& e : v.asArray())
        touchEverything(e, depth + 1);
    for (const auto& [key, e] : v.asDict())
        touchEverything(e, depth + 1);
}

} // namespace

int fuzzOnePlist(const uint8_t* data, size_t size) {
    fuzzsupport::InputScope scope;
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    const grove::PlistLoad load = grove::parsePlist(xml, "fuzz.plist");
    if (!load.ok) {
        if (load.error.rfind("fuzz.plist", 0) != 0) std::abort(); // errors name the file
        return 0;
    }
    touchEverything(load.root, 0);
    if (!writable(load.root)) return 0;
    const grove::PlistLoad again = grove::parsePlist(grove::writePlist(load.root), "again.plist");
    if (!again.ok || !(again.root == load.root)) std::abort();
    return 0;
}
