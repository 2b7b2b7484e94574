#pragma once
// ServiceBridge: calls into the app's platform services (ads, videos,
// purchases, leaderboard, analytics) the way a Java bridge is called: a
// static method looked up by class path, method name and type signature,
// then called. On the desktop the "methods" are C++ functions registered
// under those three names. A lookup can fail (nothing registered, the
// signature differs, or the method was marked missing): the call is then
// skipped and an int query answers 0, so callers must treat 0 as "no".
// Arguments and results are ints, the only type the services use; the
// signature is checked against the argument count. Every call, skipped or
// not, is recorded until takeCalls(). Main thread only.

#include <nlohmann/json.hpp>

#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace grove {

class ServiceBridge {
  public:
    using Args = std::vector<int>;
    using VoidMethod = std::function<void(const Args& args)>;
    using IntMethod = std::function<int(const Args& args)>;

    struct Call {
        std::string className;
        std::string method;
        std::string signature;
        Args args;
        bool found = false; // false: the lookup failed and the call was skipped
        int result = 0;     // int methods only
    };

    // Registers (or replaces) the implementation of a static method. The
    // signature must be a JNI-style one of ints: "(I)V", "()I", "(IIII)V".
    static void registerVoidMethod(const std::string& className, const std::string& method,
                                   const std::string& signature, VoidMethod body);
    static void registerIntMethod(const std::string& className, const std::string& method,
                                  const std::string& signature, IntMethod body);
    // Forgets every registration, missing mark and recorded call.
    static void clear();

    // Looks the method up and calls it. Returns false when the lookup failed
    // and the call was skipped.
    static bool callStaticVoidMethod(const std::string& className, const std::string& method,
                                     const std::string& signature, const Args& args = {});
    // Looks the method up and returns its answer; 0 when the lookup failed.
    static int callStaticIntMethod(const std::string& className, const std::string& method,
                                   const std::string& signature, const Args& args = {});
    // Variadic spellings of the two calls: callStaticVoid(cls, "GoogleUploadLB", "(II)V", 12, 0).
    template <class... A>
    static bool callStaticVoid(const std::string& className, const std::string& method,
                               const std::string& signature, A... args) {
        return callStaticVoidMethod(className, method, signature, Args{static_cast<int>(args)...});
    }
    template <class... A>
    static int callStaticInt(const std::string& className, const std::string& method,
                             const std::string& signature, A... args) {
        return callStaticIntMethod(className, method, signature, Args{static_cast<int>(args)...});
    }

    // Marks a method name (any class and signature) as failing lookup, or
    // makes it work again.
    static void setMissing(const std::string& method, bool missing);
    // Every method works again.
    static void clearMissing();
    static bool isMissing(const std::string& method);
    // True when a method of that name is registered (whatever its class).
    static bool isRegistered(const std::string& method);

    // The calls made since the previous take, oldest first; clears the record.
    static std::vector<Call> takeCalls();
    // The same as the dump's "services" list: [{"method": name, "args": [...]}],
    // with "skipped": true on calls whose lookup failed. Clears the record.
    static nlohmann::json takeCallsJson();
    // The same without clearing.
    static const std::vector<Call>& recordedCalls();

    // Number of int arguments a signature takes, or -1 when it is not a
    // signature of ints returning V or I.
    static int argumentCount(const std::string& signature);
};

} // namespace grove
