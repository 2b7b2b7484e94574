/*
 * Dispatches calls through one process-wide registry that holds the registered bodies, the method
 * names forced to fail and the record of calls. Both call functions take the same path: check the
 * signature against the arguments, consult the forced failures, look up the exact class, method
 * and signature, then run the body or skip it. Registration must come before the call, since
 * nothing is queued for a method that appears later.
 */
#include "engine/platform/ServiceBridge.h"

#include "engine/core/Log.h"

namespace grove {

namespace {

struct Registry {
    // A registration fills one half of the pair, first for void and second for int, and leaves the
    // other null. The signature is part of the key, so "(I)V" and "(I)I" of one method can
    // coexist.
    std::map<std::tuple<std::string, std::string, std::string>,
             std::pair<ServiceBridge::VoidMethod, ServiceBridge::IntMethod>>
        methods;
    // Holds bare method names, which need not be registered; a mark also covers registrations made
    // after it.
    std::set<std::string> missing;
    std::vector<ServiceBridge::Call> calls;
};

Registry& registry() {
    static Registry r;
    return r;
}

// Guards against a recording that nobody takes growing without end.
constexpr size_t kMaxRecordedCalls = 100000;

void record(ServiceBridge::Call call) {
    auto& calls = registry().calls;
    // At 100000 entries the oldest 50000 go at once, so the cost of shifting the rest is paid once
    // per 50000 calls instead of on each one.
    if (calls.size() >= kMaxRecordedCalls)
        calls.erase(calls.begin(), calls.begin() + kMaxRecordedCalls / 2);
    calls.push_back(std::move(call));
}

char returnTypeOf(const std::string& signature) {
    return signature.empty() ? '\0' : signature.back();
}

} // namespace

int ServiceBridge::argumentCount(const std::string& signature) {
    if (signature.size() < 3 || signature.front() != '(') return -1;
    size_t close = signature.find(')');
    // Exactly one character may follow the first closing bracket. For "(II)V" the bracket is at 3
    // and the size is 5, so the check passes and the count is 3 - 1 = 2; "()I" gives 0.
    if (close == std::string::npos || close + 2 != signature.size()) return -1;
    char ret = signature.back();
    if (ret != 'V' && ret != 'I') return -1;
    for (size_t i = 1; i < close; ++i)
        if (signature[i] != 'I') return -1;
    return static_cast<int>(close - 1);
}

void ServiceBridge::registerVoidMethod(const std::string& className, const std::string& method,
                                       const std::string& signature, VoidMethod body) {
    if (argumentCount(signature) < 0 || returnTypeOf(signature) != 'V') {
        logWarning("service bridge: " + method + " cannot be registered as void with \"" +
                   signature + "\"");
        return;
    }
    registry().methods[{className, method, signature}] = {std::move(body), nullptr};
}

void ServiceBridge::registerIntMethod(const std::string& className, const std::string& method,
                                      const std::string& signature, IntMethod body) {
    if (argumentCount(signature) < 0 || returnTypeOf(signature) != 'I') {
        logWarning("service bridge: " + method + " cannot be registered as int with \"" +
                   signature + "\"");
        return;
    }
    registry().methods[{className, method, signature}] = {nullptr, std::move(body)};
}

void ServiceBridge::clear() {
    Registry& r = registry();
    r.methods.clear();
    r.missing.clear();
    r.calls.clear();
}

bool ServiceBridge::callStaticVoidMethod(const std::string& className, const std::string& method,
                                         const std::string& signature, const Args& args) {
    Registry& r = registry();
    Call call{className, method, signature, args, false, 0};
    VoidMethod body;
    // A malformed signature counts as -1, which no argument list matches, so it is turned away
    // here too.
    if (argumentCount(signature) != static_cast<int>(args.size()) ||
        returnTypeOf(signature) != 'V') {
        logOnce("service-bridge-sig:" + method + signature,
                "service bridge: " + method + " with " + std::to_string(args.size()) +
                    " arguments does not fit \"" + signature + "\"; skipped");
    } else if (!r.missing.count(method)) {
        auto it = r.methods.find({className, method, signature});
        // The body is copied out of the table, so it can replace its own registration or clear the
        // registry while it runs.
        if (it != r.methods.end() && it->second.first) body = it->second.first;
    }
    call.found = static_cast<bool>(body);
    // Recorded before running so that calls the method makes itself come after it.
    record(call);
    if (!body) {
        logOnce("service-bridge-missing:" + className + "." + method + signature,
                "service bridge: no method " + className + "." + method + signature +
                    "; call skipped");
        return false;
    }
    body(args);
    return true;
}

int ServiceBridge::callStaticIntMethod(const std::string& className, const std::string& method,
                                       const std::string& signature, const Args& args) {
    Registry& r = registry();
    IntMethod body;
    if (argumentCount(signature) != static_cast<int>(args.size()) ||
        returnTypeOf(signature) != 'I') {
        logOnce("service-bridge-sig:" + method + signature,
                "service bridge: " + method + " with " + std::to_string(args.size()) +
                    " arguments does not fit \"" + signature + "\"; skipped");
    } else if (!r.missing.count(method)) {
        auto it = r.methods.find({className, method, signature});
        if (it != r.methods.end() && it->second.second) body = it->second.second;
    }
    if (!body) {
        logOnce("service-bridge-missing:" + className + "." + method + signature,
                "service bridge: no method " + className + "." + method + signature +
                    "; answering 0");
        record(Call{className, method, signature, args, false, 0});
        return 0;
    }
    int result = body(args);
    // Recorded after the body because the entry carries its result; calls the body makes itself
    // therefore come before this one, the reverse of the void case.
    record(Call{className, method, signature, args, true, result});
    return result;
}

void ServiceBridge::setMissing(const std::string& method, bool missing) {
    if (missing)
        registry().missing.insert(method);
    else
        registry().missing.erase(method);
}

void ServiceBridge::clearMissing() {
    registry().missing.clear();
}

bool ServiceBridge::isMissing(const std::string& method) {
    return registry().missing.count(method) > 0;
}

// Missing marks are ignored here. The table is ordered by class first, so a search by method name
// alone has to scan it.
bool ServiceBridge::isRegistered(const std::string& method) {
    for (const auto& [key, entry] : registry().methods)
        if (std::get<1>(key) == method) return true;
    return false;
}

std::vector<ServiceBridge::Call> ServiceBridge::takeCalls() {
    std::vector<Call> taken;
    // Swapping hands over the entries without copying and leaves the record empty for the next
    // take.
    taken.swap(registry().calls);
    return taken;
}

nlohmann::json ServiceBridge::takeCallsJson() {
    nlohmann::json list = nlohmann::json::array();
    for (const Call& call : takeCalls()) {
        // Class, signature and int result are left out of the JSON.
        nlohmann::json entry = {{"method", call.method}, {"args", call.args}};
        if (!call.found) entry["skipped"] = true;
        list.push_back(std::move(entry));
    }
    return list;
}

// This is the live record: a later call may move or drop its elements, so don't keep references to
// them.
const std::vector<ServiceBridge::Call>& ServiceBridge::recordedCalls() {
    return registry().calls;
}

} // namespace grove
