/*
 * Covers the offer to watch a video for coins and the popup that pays out afterwards. The offer
 * test calls shouldOffer repeatedly and reads the stored check counter; the other two add a popup
 * to the running scene, tap its buttons and step time until it has closed. QueueWatch counts the
 * "check_show_layer" posts, which must come once per closed popup however often a button is
 * tapped.
 */
#include "scenes/LayerWatchVideoCoins.h"

#include "engine/NotificationCenter.h"
#include "foundation/ItemCoins.h"
#include "foundation/JavaBridge.h"
#include "foundation/PlatformServices.h"
#include "support/GameHarness.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace {

int countOf(const std::vector<int>& values, int value) {
    return static_cast<int>(std::count(values.begin(), values.end(), value));
}

// Counts "check_show_layer" while it lives.
struct QueueWatch {
    int posts = 0;
    // The callback captures this and the destructor unregisters by the same address, so a watch
    // has to stay where it was built and must not be copied.
    QueueWatch() {
        engine::NotificationCenter::getInstance().addObserver(this, "check_show_layer",
                                                              [this] { ++posts; });
    }
    ~QueueWatch() { engine::NotificationCenter::getInstance().removeAllObservers(this); }
};

TEST(LayerWatchVideoCoinsTest, OffersOnEveryThirteenthCheckFromLevel60) {
    GameHarness h;
    setStoredInt("game_stage", 59);
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(LayerWatchVideoCoins::shouldOffer());
    }
    // Below level 60 the checks are not even counted: the default -1 comes back because the key
    // was never written.
    EXPECT_EQ(h.storedInt(LayerWatchVideoCoins::kAskedKey, -1), -1);

    setStoredInt("game_stage", 60);
    std::vector<int> offered;
    for (int check = 1; check <= 40; ++check) {
        if (LayerWatchVideoCoins::shouldOffer()) {
            offered.push_back(check);
        }
    }
    // 40 checks give three offers, at 13, 26 and 39. Check 40 offers nothing but is still counted,
    // hence the stored 40 below.
    EXPECT_EQ(offered, (std::vector<int>{13, 26, 39}));
    EXPECT_EQ(h.storedInt(LayerWatchVideoCoins::kAskedKey), 40);
}

// The watch button asks for a video each time, ready or not, and the offer stays; its close button
// resumes the arrival queue once.
TEST(LayerWatchVideoCoinsTest, WatchAsksForTheVideoAndCloseResumesTheQueue) {
    GameHarness h;
    // Declared after the harness, so it is destroyed first and unregisters while the harness still
    // exists.
    QueueWatch queue;
    RewardedVideoWatcher::videoReady = false;
    auto offer = LayerWatchVideoCoins::create();
    h.runningScene()->addChild(offer);
    h.stepSeconds(0.5); // opened
    engine::Node* watch = h.findDeep("btn_watch");
    ASSERT_NE(watch, nullptr);
    h.tap(watch);
    h.tap(watch);
    EXPECT_EQ(countOf(h.messages(), kMessageRewardedVideo), 2);
    EXPECT_EQ(RewardedVideoWatcher::pendingRequest, VideoRequestType::CoinsVideo);
    h.stepSeconds(6.0);
    EXPECT_NE(offer->getParent(), nullptr);

    engine::Node* close = h.findDeep("btn_close");
    h.tap(close);
    h.tap(close);
    h.stepSeconds(0.2);
    // At 0.2 seconds the popup is still closing; the queue resumes only with its removal, which
    // happens before 0.4 seconds. Two taps on the close button still give one post.
    EXPECT_EQ(queue.posts, 0);
    h.stepSeconds(0.2);
    EXPECT_EQ(offer->getParent(), nullptr);
    EXPECT_EQ(queue.posts, 1);
    h.stepSeconds(1.0);
    EXPECT_EQ(queue.posts, 1);
}

// Either button pays the 6000 coins once, as they land, and resumes the queue; a popup that goes
// away unclosed pays them at once.
TEST(LayerWatchVideoX2CompleteTest, PaysSixThousandCoinsOnce) {
    for (const char* name : {"btn_ok", "btn_close", ""}) {
        GameHarness h;
        QueueWatch queue;
        const int coins = ItemCoins::getCoins();
        auto popup = LayerWatchVideoX2Complete::create();
        h.runningScene()->addChild(popup, 1, "LayerWatchVideoX2Complete");
        h.stepSeconds(0.5);
        if (*name == '\0') {
            popup->removeFromParent();
            EXPECT_EQ(ItemCoins::getCoins(), coins + 6000);
            continue;
        }
        engine::Node* button = h.findDeep(name);
        ASSERT_NE(button, nullptr) << name;
        h.tap(button);
        // A second tap while the popup closes, on the other button in the "btn_close" round, must
        // not pay again.
        h.tap(h.findDeep("btn_ok"));
        // The tap alone credits nothing yet; the 6000 coins show up during the three seconds
        // stepped below.
        EXPECT_EQ(ItemCoins::getCoins(), coins);
        h.stepSeconds(3.0);
        EXPECT_EQ(popup->getParent(), nullptr);
        EXPECT_EQ(ItemCoins::getCoins(), coins + 6000) << name;
        EXPECT_EQ(queue.posts, 1) << name;
    }
}

} // namespace
