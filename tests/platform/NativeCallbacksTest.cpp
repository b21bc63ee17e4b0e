/*
 * Checks the way from the native entry points to the installed handlers. Each entry point must
 * reach its own handler and do nothing if there is none, and the set of handlers may be replaced
 * at any time, even by a running handler or while other threads call. The handlers are shared by
 * the whole process, so each test clears them at its end.
 */
#include "platform/NativeCallbacks.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using Record = std::vector<std::string>;

class NativeCallbacksTest : public ::testing::Test {
protected:
    void TearDown() override { platform::clearNativeCallbackHandlers(); }

    // Filled by position, so the order must match the fields: watched, status, bought, offerwall,
    // big ad. The lambdas write into the fixture's record.
    platform::NativeCallbackHandlers recordingHandlers() {
        return {
            [this] { record.push_back("watched"); },
            [this](int status) { record.push_back("status " + std::to_string(status)); },
            [this](int product) { record.push_back("bought " + std::to_string(product)); },
            [this] { record.push_back("offerwall"); },
            [this] { record.push_back("big ad"); },
        };
    }
    Record record;
};

TEST_F(NativeCallbacksTest, EachEntryPointReachesItsOwnHandler) {
    struct Case {
        std::function<void()> fire;
        const char* expected;
    };
    const Case cases[] = {
        {[] { platform::nativeVideoWatched(); }, "watched"},
        {[] { platform::nativeVideoStatus(1); }, "status 1"},
        {[] { platform::nativeVideoStatus(2); }, "status 2"},
        {[] { platform::nativeItemBought(46); }, "bought 46"},
        {[] { platform::nativeItemBought(-5); }, "bought -5"},
        {[] { platform::nativeOfferwallStatus(); }, "offerwall"},
        {[] { platform::nativeShowBigAd(); }, "big ad"},
    };
    platform::setNativeCallbackHandlers(recordingHandlers());
    for (const Case& c : cases) {
        record.clear();
        c.fire();
        EXPECT_EQ(record, Record{c.expected});
    }
}

TEST_F(NativeCallbacksTest, MissingHandlersDoNothing) {
    const auto fireAll = [] {
        platform::nativeVideoWatched();
        platform::nativeVideoStatus(1);
        platform::nativeItemBought(3);
        platform::nativeOfferwallStatus();
        platform::nativeShowBigAd();
    };
    // First round: no handlers are installed at all, so the calls must simply return.
    fireAll();

    platform::NativeCallbackHandlers onlyPurchases;
    onlyPurchases.itemBought = [this](int product) {
        record.push_back("bought " + std::to_string(product));
    };
    platform::setNativeCallbackHandlers(onlyPurchases);
    // Only the purchase handler is set, so of five calls one leaves a line.
    fireAll();
    EXPECT_EQ(record, Record{"bought 3"});

    platform::clearNativeCallbackHandlers();
    fireAll();
    EXPECT_EQ(record, Record{"bought 3"});
}

TEST_F(NativeCallbacksTest, AHandlerMayReplaceTheHandlersWhileItRuns) {
    platform::NativeCallbackHandlers handlers;
    const std::string captured(64, 'x'); // a capture that dies with the replaced handler
    handlers.videoWatched = [this, captured] {
        // This drops the handler that is running, and captured is read only afterwards. It works
        // only if the entry point keeps its own copy of the handler for the length of the call.
        platform::setNativeCallbackHandlers(recordingHandlers());
        record.push_back(captured.substr(0, 1));
    };
    platform::setNativeCallbackHandlers(handlers);

    platform::nativeVideoWatched();
    // The first call still ran the old handler, which wrote "x"; this one meets the new set and
    // writes "watched".
    platform::nativeVideoWatched();
    EXPECT_EQ(record, (Record{"x", "watched"}));
}

// Callbacks come from the Java part's threads while the engine thread installs handlers.
TEST(NativeCallbacksThreads, CallbacksFromOtherThreadsAreNeverLost) {
    constexpr int kThreads = 4;
    constexpr int kCallsPerThread = 2000;
    std::atomic<int> bought{0};
    std::atomic<int> watched{0};
    // Each set made here counts into the same two totals, so it makes no difference which set a
    // call meets.
    const auto makeHandlers = [&] {
        platform::NativeCallbackHandlers handlers;
        handlers.itemBought = [&](int) { bought.fetch_add(1); };
        handlers.videoWatched = [&] { watched.fetch_add(1); };
        return handlers;
    };
    platform::setNativeCallbackHandlers(makeHandlers());

    std::vector<std::thread> callers;
    for (int t = 0; t < kThreads; ++t) {
        callers.emplace_back([] {
            for (int i = 0; i < kCallsPerThread; ++i) {
                platform::nativeItemBought(i);
                platform::nativeVideoWatched();
            }
        });
    }
    // Replaces the handlers 500 times while the four threads call. A call that found a
    // half-replaced or empty set would be missing from the totals of 4 * 2000 = 8000.
    for (int i = 0; i < 500; ++i) {
        platform::setNativeCallbackHandlers(makeHandlers());
    }
    // The callers must be finished before the handlers are cleared, or their last calls would find
    // none and go uncounted.
    for (auto& caller : callers) {
        caller.join();
    }
    platform::clearNativeCallbackHandlers();

    EXPECT_EQ(bought.load(), kThreads * kCallsPerThread);
    EXPECT_EQ(watched.load(), kThreads * kCallsPerThread);
}

} // namespace
