/*
 * Drives ServiceBridge as callers do: handlers are registered under a class, method name and
 * signature, then reached through static calls carrying int arguments. Each test starts from a
 * cleared bridge, because the registry and the call record are static and shared. The tests read
 * that record back to see what was called, with which arguments, and whether a handler was found.
 * Failed lookups must run no handler and answer false or 0.
 */
#include "engine/platform/ServiceBridge.h"

#include <gtest/gtest.h>

using grove::ServiceBridge;

namespace {

const std::string kClass = "org/example/Sdk";

class ServiceBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override { ServiceBridge::clear(); }
    void TearDown() override { ServiceBridge::clear(); }
};

TEST_F(ServiceBridgeTest, CallsReachTheMethodRegisteredUnderClassNameAndSignature) {
    std::vector<int> seen;
    ServiceBridge::registerVoidMethod(kClass, "Show", "(IIII)V",
                                      [&](const ServiceBridge::Args& a) { seen = a; });
    ServiceBridge::registerIntMethod(kClass, "Status", "()I",
                                     [](const ServiceBridge::Args&) { return 7; });

    EXPECT_TRUE(ServiceBridge::callStaticVoid(kClass, "Show", "(IIII)V", 470, 360, 240, 290));
    EXPECT_EQ(seen, (std::vector<int>{470, 360, 240, 290}));
    EXPECT_EQ(ServiceBridge::callStaticInt(kClass, "Status", "()I"), 7);

    auto calls = ServiceBridge::takeCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "Show");
    EXPECT_EQ(calls[0].args, seen);
    EXPECT_TRUE(calls[0].found);
    EXPECT_EQ(calls[1].result, 7);
    // Taking the calls empties the record, so a second take finds nothing.
    EXPECT_TRUE(ServiceBridge::takeCalls().empty());
}

TEST_F(ServiceBridgeTest, FailedLookupSkipsTheCallAndAnswersZero) {
    int voidCalls = 0;
    ServiceBridge::registerVoidMethod(kClass, "Play", "()V",
                                      [&](const ServiceBridge::Args&) { ++voidCalls; });
    ServiceBridge::registerIntMethod(kClass, "Status", "()I",
                                     [](const ServiceBridge::Args&) { return 1; });
    struct Case {
        const char* what;
        std::string cls, method, sig;
        ServiceBridge::Args args;
    } voidCases[] = {
        {"unregistered name", kClass, "Nope", "()V", {}},
        {"other class", "org/other/Sdk", "Play", "()V", {}},
        {"other signature", kClass, "Play", "(I)V", {1}},
        {"arguments do not fit the signature", kClass, "Play", "()V", {1}},
    };
    for (const Case& c : voidCases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(ServiceBridge::callStaticVoidMethod(c.cls, c.method, c.sig, c.args));
        // The same misses through the int path answer 0, which a handler could also return; the
        // record is what tells the two apart.
        EXPECT_EQ(ServiceBridge::callStaticIntMethod(c.cls, c.method, c.sig, c.args), 0);
    }
    // The return type is part of the lookup.
    EXPECT_FALSE(ServiceBridge::callStaticVoid(kClass, "Status", "()I"));
    EXPECT_EQ(ServiceBridge::callStaticInt(kClass, "Play", "()V"), 0);
    EXPECT_EQ(voidCalls, 0);

    // Marking a name missing hides a method that is registered. The registration itself stays, so
    // clearing the mark below makes the same handlers answer again.
    ServiceBridge::setMissing("Status", true);
    ServiceBridge::setMissing("Play", true);
    EXPECT_EQ(ServiceBridge::callStaticInt(kClass, "Status", "()I"), 0);
    EXPECT_FALSE(ServiceBridge::callStaticVoid(kClass, "Play", "()V"));
    EXPECT_EQ(voidCalls, 0);
    // Skipped calls are still on record, marked as such.
    nlohmann::json calls = ServiceBridge::takeCallsJson();
    // Calling back() on an empty array is undefined, so the test stops here if nothing was
    // recorded.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(
        calls.back(),
        (nlohmann::json{{"method", "Play"}, {"args", nlohmann::json::array()}, {"skipped", true}}));

    ServiceBridge::setMissing("Status", false);
    ServiceBridge::setMissing("Play", false);
    EXPECT_EQ(ServiceBridge::callStaticInt(kClass, "Status", "()I"), 1);
    EXPECT_TRUE(ServiceBridge::callStaticVoid(kClass, "Play", "()V"));
    EXPECT_EQ(voidCalls, 1);
}

TEST_F(ServiceBridgeTest, SignatureArgumentCounts) {
    EXPECT_EQ(ServiceBridge::argumentCount("()V"), 0);
    EXPECT_EQ(ServiceBridge::argumentCount("(III)V"), 3);
    EXPECT_EQ(ServiceBridge::argumentCount("(II)I"), 2);
    EXPECT_EQ(ServiceBridge::argumentCount("(Ljava/lang/String;)V"), -1);
    EXPECT_EQ(ServiceBridge::argumentCount("()Z"), -1);
    EXPECT_EQ(ServiceBridge::argumentCount("I)V"), -1);
    EXPECT_EQ(ServiceBridge::argumentCount("()VV"), -1);
}

} // namespace
