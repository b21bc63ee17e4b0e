/*
 * Tests the traffic between the game and the Java part: messages, value queries and events going
 * out, video callbacks coming in. The callbacks set static flags of RewardedVideoWatcher, and a
 * watcher in the scene turns the watched flag into a notice on its one-second tick. Callbacks may
 * arrive on another thread and more than once between ticks, yet a tick posts at most one notice.
 * The fixture resets the flags, installs the callbacks after the harness exists, and counts the
 * notices.
 */
#include "foundation/JavaBridge.h"

#include "engine/Director.h"
#include "engine/NotificationCenter.h"
#include "foundation/LevelDataManager.h"
#include "platform/NativeCallbacks.h"
#include "support/GameHarness.h"

#include <atomic>
#include <gtest/gtest.h>
#include <optional>
#include <thread>
#include <vector>

namespace {

class JavaBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        RewardedVideoWatcher::pendingRequest = VideoRequestType::Unused;
        RewardedVideoWatcher::videoWatched = false;
        RewardedVideoWatcher::videoReady = false;
        installNativeCallbacks();
        engine::NotificationCenter::getInstance().addObserver(
            this, RewardedVideoWatcher::kWatchedNotice, [this] { ++notices; });
    }
    void TearDown() override { platform::clearNativeCallbackHandlers(); }

    // The local shared pointer ends here, so the returned raw pointer relies on the scene keeping
    // the watcher.
    RewardedVideoWatcher* addWatcher() {
        auto watcher = RewardedVideoWatcher::create();
        harness.runningScene()->addChild(watcher);
        return watcher.get();
    }

    GameHarness harness;
    int notices = 0;
};

TEST_F(JavaBridgeTest, MessagesAreDroppedOnlyForInterstitialsOfNewOrAdFreePlayers) {
    struct Case {
        int code;
        std::optional<int> storedLevel; // none: "game_stage" unset
        std::optional<int> noAd;        // none: "no_ad" unset
        bool sent;
    };
    // Code 3 needs a level of at least 20 and a no_ad other than exactly 100, so 99 and 101 still
    // send. An unset level counts as too low. The other codes are sent even at a low level with
    // no_ad at 100.
    const Case cases[] = {
        {3, std::nullopt, std::nullopt, false},
        {3, 19, std::nullopt, false},
        {3, 20, std::nullopt, true},
        {3, 20, 100, false},
        {3, 20, 99, true},
        {3, 20, 101, true},
        {3, 1760, 100, false},
        {3, 5000, 0, true}, // clamped to 1760
        {3, 0, 0, false},   // clamped to 1
        {8, 1, 100, true},
        {8, std::nullopt, std::nullopt, true},
        {30, 1, 100, true},
        {51, 1, 100, true},
        {96, 19, 100, true},
        {201, 1, 100, true}, // the board itself sends it only from level 20 up
    };
    for (const Case& c : cases) {
        harness.java().clearRecord();
        // The rows share one harness, so the record and both keys are cleared first; otherwise a
        // row with an unset level would read the previous row's.
        harness.store().remove("game_stage");
        harness.store().remove("no_ad");
        if (c.storedLevel) {
            LevelDataManager::setLevel(*c.storedLevel);
        }
        if (c.noAd) {
            harness.store().setInt("no_ad", *c.noAd);
        }
        sendPlatformMessage(c.code);
        const std::vector<int> expected = c.sent ? std::vector<int>{c.code} : std::vector<int>{};
        EXPECT_EQ(harness.messages(), expected)
            << "code " << c.code << " level " << c.storedLevel.value_or(-1) << " no_ad "
            << c.noAd.value_or(-1);
    }
}

TEST_F(JavaBridgeTest, ValueQueriesAndEventsReachTheJavaPart) {
    harness.java().setValue(kValueScreenKind, 1);
    harness.java().setValue(kValueLanguage, 7);
    harness.java().clearValue(2);
    EXPECT_EQ(getPlatformValue(kValueScreenKind), 1);
    EXPECT_EQ(getPlatformValue(kValueLanguage), 7);
    EXPECT_EQ(getPlatformValue(2), -1); // a method the Java part lacks

    logAnalyticsEvent("a_game_install", "lang@3#screen1");
    logAnalyticsEvent("a_test_bubble", "");
    EXPECT_EQ(harness.events(), (std::vector<platform::DesktopJavaPart::Event>{
                                    {"a_game_install", "lang@3#screen1"}, {"a_test_bubble", ""}}));
}

TEST_F(JavaBridgeTest, RequestVideoRecordsItsReasonAndAlwaysAsks) {
    // Level 1 and no_ad 100 are the two conditions that stop code 3. They are set here to show
    // that a video request goes out all the same, and that a second request replaces the first
    // one's reason.
    harness.store().setInt("no_ad", 100);
    LevelDataManager::setLevel(1);
    RewardedVideoWatcher::requestVideo(VideoRequestType::QuitOfferVariant);
    EXPECT_EQ(RewardedVideoWatcher::pendingRequest, VideoRequestType::QuitOfferVariant);
    RewardedVideoWatcher::requestVideo(VideoRequestType::CoinsVideo);
    EXPECT_EQ(RewardedVideoWatcher::pendingRequest, VideoRequestType::CoinsVideo);
    EXPECT_EQ(harness.messages(), (std::vector<int>{kMessageRewardedVideo, kMessageRewardedVideo}));
}

TEST_F(JavaBridgeTest, WatcherTurnsWatchedVideosIntoOneNoticePerTick) {
    struct Case {
        const char* name;
        int watchers;
        int callbacksBeforeFirstTick;
        int callbacksBeforeSecondTick;
        int noticesAfterFirstTick;
        int noticesAfterSecondTick;
    };
    // The flag is a single bool, so three callbacks between ticks give one notice. With two
    // watchers, the first to tick clears it and the other finds nothing. With none, it stays set.
    const Case cases[] = {
        {"nothing watched", 1, 0, 0, 0, 0},
        {"one video", 1, 1, 0, 1, 1},
        {"two callbacks between ticks", 1, 2, 0, 1, 1},
        {"one video per tick", 1, 1, 1, 1, 2},
        {"a video after the first tick", 1, 0, 3, 0, 1},
        {"two watchers share one flag", 2, 1, 0, 1, 1},
        {"no watcher keeps the flag", 0, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Watchers of the previous row would go on ticking, so they are removed. New ones start
        // their second from here, which is why 0.5 s brings no notice and 1.0 s can bring the
        // first.
        harness.runningScene()->removeAllChildren(true);
        RewardedVideoWatcher::videoWatched = false;
        notices = 0;
        for (int i = 0; i < c.watchers; ++i) {
            addWatcher();
        }
        for (int i = 0; i < c.callbacksBeforeFirstTick; ++i) {
            harness.java().finishVideo();
        }
        harness.stepSeconds(0.5);
        EXPECT_EQ(notices, 0) << "no tick before a second";
        harness.stepSeconds(0.5);
        EXPECT_EQ(notices, c.noticesAfterFirstTick);
        for (int i = 0; i < c.callbacksBeforeSecondTick; ++i) {
            harness.java().finishVideo();
        }
        harness.stepSeconds(1.0);
        EXPECT_EQ(notices, c.noticesAfterSecondTick);
        // Still set only in the row without a watcher, where nothing took the flag.
        EXPECT_EQ(RewardedVideoWatcher::videoWatched.load(),
                  c.watchers == 0 && c.callbacksBeforeFirstTick > 0);
    }
}

TEST_F(JavaBridgeTest, RemovedWatcherTicksNoMore) {
    RewardedVideoWatcher* watcher = addWatcher();
    watcher->removeFromParent();
    harness.java().finishVideo();
    harness.stepSeconds(2.0);
    EXPECT_EQ(notices, 0);
    EXPECT_TRUE(RewardedVideoWatcher::videoWatched.load()) << "left for the next scene's watcher";

    addWatcher();
    harness.stepSeconds(1.0);
    EXPECT_EQ(notices, 1);
}

TEST_F(JavaBridgeTest, VideoFlowEndsInOneNoticeWithTheRequestsReason) {
    addWatcher();
    platform::DesktopJavaPart::Policy policy;
    policy.autoFinishVideos = true;
    harness.java().setPolicy(policy);
    RewardedVideoWatcher::requestVideo(VideoRequestType::FreeCoins);
    harness.stepSeconds(1.0);
    EXPECT_EQ(notices, 1);
    // The reason outlasts the notice, so a receiver can still read which request the video
    // answers.
    EXPECT_EQ(RewardedVideoWatcher::pendingRequest, VideoRequestType::FreeCoins);
}

TEST_F(JavaBridgeTest, VideoStatusSetsReadinessOnlyForStatusOne) {
    struct Case {
        int status;
        bool ready;
    };
    for (const Case& c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        // Starts from the opposite value, so that a callback which changes nothing fails the
        // check.
        RewardedVideoWatcher::videoReady = !c.ready;
        platform::nativeVideoStatus(c.status);
        EXPECT_EQ(RewardedVideoWatcher::videoReady.load(), c.ready) << c.status;
    }
}

// The ThreadSanitizer run takes the suites named ...Threads.
class JavaBridgeThreads : public JavaBridgeTest {};

TEST_F(JavaBridgeThreads, CallbacksFromAnotherThreadAreNeitherLostNorMultiplied) {
    addWatcher();
    constexpr int kTicks = 30;
    std::atomic<bool> stop{false};
    std::thread java([&] {
        for (int i = 0; !stop; ++i) {
            platform::nativeVideoWatched();
            platform::nativeVideoStatus(i % 2);
        }
        // These two calls come after stop is seen, so a last watched callback and a last status of
        // 1 are certain, whatever value the loop ended on.
        platform::nativeVideoWatched();
        platform::nativeVideoStatus(1);
    });
    harness.stepSeconds(kTicks);
    stop = true;
    // Joined before the extra second: from here the thread no longer sets the flag, so that tick
    // takes the last callback and leaves the flag clear. The 30 ticks before and this one give the
    // upper bound of 31.
    java.join();
    harness.stepSeconds(1.0);
    // At most one notice per tick, and the last callback is never left unposted.
    EXPECT_GE(notices, 1);
    EXPECT_LE(notices, kTicks + 1);
    EXPECT_FALSE(RewardedVideoWatcher::videoWatched.load());
    EXPECT_TRUE(RewardedVideoWatcher::videoReady.load()) << "the last status was 1";
}

} // namespace
