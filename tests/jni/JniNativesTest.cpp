/*
 * Exercises both directions between Java test classes and the native platform layer inside a real
 * JVM. Static Java methods fire the native entry points, which pass each call to the handlers
 * installed at that moment; the fixture's handlers turn calls into text, so a test can compare
 * whole sequences. Handlers outlast a single test, so they are cleared before the objects they
 * capture go away. The last two tests look up the exported symbols of the built library and run
 * both directions at once from two threads.
 */
#include "TestJvm.h"

#include "platform/NativeCallbacks.h"
#include "platform/jni/JniBridge.h"

#include <atomic>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <mutex>

namespace {

constexpr const char* kBridge = "org/example/game/PlatformBridge";
constexpr const char* kActivity = "org/example/game/GameActivity";

using Record = std::vector<std::string>;

// Records every callback as text; safe from any thread.
class CallbackRecord {
public:
    // The lambdas capture this, so the record must live as long as they are installed; the
    // fixture's TearDown clears them before the member is destroyed.
    platform::NativeCallbackHandlers handlers() {
        return {
            [this] { add("watched"); },
            [this](int status) { add("status " + std::to_string(status)); },
            [this](int product) { add("bought " + std::to_string(product)); },
            [this] { add("offerwall"); },
            [this] { add("big ad"); },
        };
    }
    // Moving the vector out leaves it empty, so each call returns just what was added since the
    // one before.
    Record take() {
        std::lock_guard lock(mutex_);
        return std::move(entries_);
    }

private:
    void add(std::string entry) {
        std::lock_guard lock(mutex_);
        entries_.push_back(std::move(entry));
    }
    std::mutex mutex_;
    Record entries_;
};

class JniNativesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(platform::registerNatives(testjvm::env(), kActivity));
        platform::setNativeCallbackHandlers(record.handlers());
    }
    void TearDown() override {
        platform::clearNativeCallbackHandlers();
        EXPECT_FALSE(testjvm::env()->ExceptionCheck());
    }
    CallbackRecord record;
};

TEST_F(JniNativesTest, JavaCallsReachTheCallbackEntryPoints) {
    testjvm::callStaticVoid(kActivity, "fireEach", "(II)V", 1, 7);
    testjvm::callStaticVoid(kActivity, "fireEach", "(II)V", 2, -3);
    EXPECT_EQ(record.take(), (Record{"watched", "status 1", "bought 7", "offerwall", "big ad",
                                     "watched", "status 2", "bought -3", "offerwall", "big ad"}));
}

TEST_F(JniNativesTest, CallbacksWithoutHandlersDoNothing) {
    platform::clearNativeCallbackHandlers();
    testjvm::callStaticVoid(kActivity, "fireEach", "(II)V", 1, 7);
    EXPECT_TRUE(record.take().empty());
}

TEST_F(JniNativesTest, RegisteringAMissingClassOrMethodFailsCleanly) {
    // A failed JNI lookup leaves a Java exception pending, and few JNI calls are allowed in that
    // state, so a false result must come with the exception cleared.
    for (const char* path :
         {"org/example/game/NoSuchActivity", "org/example/game/PartialActivity"}) {
        EXPECT_FALSE(platform::registerNatives(testjvm::env(), path)) << path;
        EXPECT_FALSE(testjvm::env()->ExceptionCheck()) << path;
    }
    EXPECT_FALSE(platform::registerNatives(nullptr, kActivity));
}

TEST_F(JniNativesTest, LoadStepBindsTheConfiguredClasses) {
    const platform::JniClassPaths saved = platform::jniClassPaths();
    platform::setJniClassPaths({kBridge, kActivity});
    ASSERT_TRUE(platform::registerNatives(testjvm::env(), kActivity));

    EXPECT_EQ(platform::onJniLoad(testjvm::vm()), JNI_VERSION_1_6);
    EXPECT_EQ(platform::jniJavaVm(), testjvm::vm());
    const auto part = platform::currentJavaPart();
    ASSERT_NE(dynamic_cast<platform::JniJavaPart*>(part.get()), nullptr);
    // Drained and dropped, so the comparison after sendMessage sees message 30 alone.
    testjvm::callAsciiStrings(kBridge, "takeRecord");
    part->sendMessage(30);
    EXPECT_EQ(testjvm::callAsciiStrings(kBridge, "takeRecord"), (Record{"message 30"}));
    testjvm::callStaticVoid(kActivity, "fireEach", "(II)V", 0, 1);
    EXPECT_EQ(record.take(), (Record{"watched", "status 0", "bought 1", "offerwall", "big ad"}));

    platform::setCurrentJavaPart(nullptr);
    platform::setJniClassPaths(saved);
}

TEST(GameJniLibrary, ExportsTheLoadHookAndTheCallbacks) {
#define MAHJONG_STRINGIFY2(x) #x
// The # operator does not expand its operand, so the symbol macro passes through this second level
// first; used directly, MAHJONG_STRINGIFY2 would yield the macro's name instead of its value.
#define MAHJONG_STRINGIFY(x) MAHJONG_STRINGIFY2(x)
    const std::string prefix = "Java_" MAHJONG_STRINGIFY(MAHJONG_JNI_ACTIVITY_SYMBOL) "_";
    // RTLD_NOW resolves the library's undefined symbols here, so a missing one fails the load with
    // a dlerror text instead of surfacing at a later call.
    void* library = dlopen(GAME_JNI_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    EXPECT_NE(dlsym(library, "JNI_OnLoad"), nullptr);
    for (const char* method : {"jniVideoWatched", "jniVideoStatus", "jniItemBought",
                               "jniOfferwallStatus", "jniShowBigAd"}) {
        EXPECT_NE(dlsym(library, (prefix + method).c_str()), nullptr) << prefix + method;
    }
    dlclose(library);
}

// Not a "Threads" suite: a JVM cannot run under ThreadSanitizer.
TEST(JniCrossThread, CallbacksFromAJavaThreadWhileTheEngineThreadCallsJava) {
    constexpr int kCount = 2000;
    std::atomic<int> bought{0};
    std::atomic<long long> productSum{0};
    std::atomic<int> watched{0};
    std::atomic<int> statuses{0};
    ASSERT_TRUE(platform::registerNatives(testjvm::env(), kActivity));
    platform::setNativeCallbackHandlers({
        [&] { watched.fetch_add(1); },
        [&](int) { statuses.fetch_add(1); },
        [&](int product) {
            bought.fetch_add(1);
            productSum.fetch_add(product);
        },
        {},
        {},
    });
    platform::JniJavaPart part(testjvm::vm(), kBridge);
    testjvm::callAsciiStrings(kBridge, "takeRecord");

    // The helper passes two ints, but the signature names one, so the second is not read.
    testjvm::callStaticVoid(kActivity, "startFiring", "(I)V", kCount);
    int answers = 0;
    for (int i = 0; i < kCount; ++i) {
        part.sendMessage(1000 + i); // clear of the bridge's throwing code
        answers += part.getValue(1) == 107 ? 1 : 0;
    }
    // Joined before the handlers are cleared: a callback still under way would otherwise go
    // uncounted, and the handlers refer to locals of this test.
    EXPECT_TRUE(testjvm::callStaticBool(kActivity, "joinFiring"));
    platform::clearNativeCallbackHandlers();

    EXPECT_EQ(answers, kCount);
    // Each round makes two recorded calls, sendMessage and getValue, so 2000 rounds leave 4000
    // records.
    EXPECT_EQ(testjvm::callAsciiStrings(kBridge, "takeRecord").size(), 2u * kCount);
    EXPECT_EQ(bought.load(), kCount);
    // The products are 1 to 2000, each once: 2000 * 2001 / 2 = 2001000. The sum would expose a
    // wrong value that the plain count misses.
    EXPECT_EQ(productSum.load(), 1LL * kCount * (kCount + 1) / 2);
    EXPECT_EQ(watched.load(), kCount);
    EXPECT_EQ(statuses.load(), kCount);
}

} // namespace
