/*
 * Runs JniJavaPart against bridge classes in a real JVM and checks what reaches Java and what
 * comes back. The bridge notes the calls it receives, and takeRecord() hands over that list and
 * empties it, so a test makes its calls first and then compares the record. A second, partial
 * bridge and a class name that does not exist cover the failure paths, where queries give -1 and
 * no Java exception may stay pending.
 */
#include "TestJvm.h"

#include "platform/jni/JniBridge.h"

#include <gtest/gtest.h>
#include <thread>

namespace {

constexpr const char* kBridge = "org/example/game/PlatformBridge";
constexpr const char* kPartialBridge = "org/example/game/PartialBridge";

using Record = std::vector<std::string>;

Record takeRecord(const char* bridge = kBridge) {
    return testjvm::callAsciiStrings(bridge, "takeRecord");
}

class JniJavaPartTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The records live in the Java classes and outlast a test, so both are emptied first.
        takeRecord();
        takeRecord(kPartialBridge);
    }
    // Most JNI functions must not be called while an exception is pending, so one left behind
    // would upset the next test.
    void TearDown() override { EXPECT_FALSE(testjvm::env()->ExceptionCheck()); }
};

TEST_F(JniJavaPartTest, MessagesQueriesAndEventsReachTheBridge) {
    platform::JniJavaPart part(testjvm::vm(), kBridge);
    ASSERT_TRUE(part.hasBridgeClass());

    part.sendMessage(3);
    part.sendMessage(8);
    part.sendMessage(51);
    // The test bridge answers a query with its number times 100 plus 7, so a mixed-up argument
    // would show.
    EXPECT_EQ(part.getValue(1), 107);
    EXPECT_EQ(part.getValue(3), 307);
    part.logEvent("a_game_install", "lang@3#screen1");
    part.logEvent("a_test_bubble", "");

    EXPECT_EQ(takeRecord(),
              (Record{"message 3", "message 8", "message 51", "value 1", "value 3",
                      "event a_game_install=lang@3#screen1", "event a_test_bubble="}));
}

TEST_F(JniJavaPartTest, EventTextsArriveAsTheirCharacters) {
    struct Case {
        const char* utf8;
        std::u16string expected;
    };
    const Case cases[] = {
        {"caf\xC3\xA9", u"caf\u00E9"},
        {"\xE4\xB8\xAD", u"\u4E2D"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"}, // beyond the BMP: a surrogate pair in Java
        {"a\xFF"
         "b",
         u"a\uFFFDb"},
        {"\xE2\x82"
         "A",
         u"\uFFFDA"},                  // truncated sequence
        {"\xED\xA0\x80", u"\uFFFD"},   // an encoded surrogate
        {"\xC0\xAF", u"\uFFFD\uFFFD"}, // overlong
        {"\xF0\x9F\x98", u"\uFFFD"},   // cut off at the end
    };
    platform::JniJavaPart part(testjvm::vm(), kBridge);
    for (const Case& c : cases) {
        part.logEvent("e", c.utf8);
        const auto record = testjvm::callStrings(kBridge, "takeRecord");
        ASSERT_EQ(record.size(), 1u) << c.utf8;
        EXPECT_TRUE(record[0] == u"event e=" + c.expected) << c.utf8;
    }
}

TEST_F(JniJavaPartTest, EventStringsAreReleasedAfterTheCall) {
    platform::JniJavaPart part(testjvm::vm(), kBridge);
    part.logEvent("a_game_start", "start_times@001#lang@3");
    EXPECT_TRUE(testjvm::callStaticBool(kBridge, "lastEventReleased"));
}

TEST_F(JniJavaPartTest, MissingBridgeClassReadsAsMissing) {
    platform::JniJavaPart part(testjvm::vm(), "org/example/game/NoSuchBridge");
    EXPECT_FALSE(part.hasBridgeClass());
    // A failed class lookup raises a Java exception, which the constructor must have cleared by
    // now.
    EXPECT_FALSE(testjvm::env()->ExceptionCheck());
    EXPECT_EQ(part.getValue(1), -1);
    part.sendMessage(3);
    part.logEvent("a", "b");
}

TEST_F(JniJavaPartTest, MissingMethodsReadAsMissingWhileTheOthersWork) {
    platform::JniJavaPart part(testjvm::vm(), kPartialBridge);
    ASSERT_TRUE(part.hasBridgeClass());
    EXPECT_FALSE(testjvm::env()->ExceptionCheck());

    EXPECT_EQ(part.getValue(1), -1);
    part.logEvent("a", "b");
    part.sendMessage(5);

    // Just the one method this bridge has leaves an entry; the query and the event had no effect.
    EXPECT_EQ(takeRecord(kPartialBridge), (Record{"message 5"}));
}

TEST_F(JniJavaPartTest, JavaExceptionsAreClearedAndReadAsMissing) {
    platform::JniJavaPart part(testjvm::vm(), kBridge);
    // The number 99 and the event name "throw" make the bridge throw. Those calls leave no record,
    // and the part must keep working afterwards.
    EXPECT_EQ(part.getValue(99), -1);
    EXPECT_FALSE(testjvm::env()->ExceptionCheck());
    part.sendMessage(99);
    EXPECT_FALSE(testjvm::env()->ExceptionCheck());
    part.logEvent("throw", "x");
    EXPECT_FALSE(testjvm::env()->ExceptionCheck());

    part.sendMessage(4);
    EXPECT_EQ(part.getValue(2), 207);
    EXPECT_EQ(takeRecord(), (Record{"message 4", "value 2"}));
}

TEST_F(JniJavaPartTest, AnUnattachedThreadIsAttachedForItsCalls) {
    platform::JniJavaPart part(testjvm::vm(), kBridge);
    int answer = 0;
    bool detachedBefore = false;
    std::thread caller([&] {
        void* env = nullptr;
        // A JNIEnv belongs to one thread, so the part, built on the main thread, cannot reuse that
        // one here. This confirms that the thread starts out unattached.
        detachedBefore = testjvm::vm()->GetEnv(&env, JNI_VERSION_1_6) == JNI_EDETACHED;
        part.sendMessage(12);
        answer = part.getValue(2);
        part.logEvent("from", "thread");
    });
    // The join must come before the checks: it makes the thread's writes to answer and
    // detachedBefore visible here.
    caller.join();

    EXPECT_TRUE(detachedBefore);
    EXPECT_EQ(answer, 207);
    EXPECT_EQ(takeRecord(), (Record{"message 12", "value 2", "event from=thread"}));
}

} // namespace
