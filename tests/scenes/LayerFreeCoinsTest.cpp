/*
 * Exercises the free-coins offer from its arithmetic up to its nodes: the hourly refill, the
 * reward draw, the popup, the reward payout and the lobby icon. The pure functions get a chosen
 * time and scripted draws, so their results can be worked out by hand. The other tests run in a
 * GameHarness, whose clock and store stand behind the static LayerFreeCoins calls. The nodes pick
 * up changes of the stored count and clock start on a tick, so tests write the keys, step time and
 * then look. RewardedVideoWatcher::videoReady is a static shared by the tests, and those that
 * raise it lower it again at the end.
 */
#include "scenes/LayerFreeCoins.h"

#include "engine/LayoutLoader.h"
#include "engine/Widgets.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/JavaBridge.h"
#include "foundation/LayerMessagePopup.h"
#include "foundation/PlatformServices.h"
#include "support/GameHarness.h"

#include <algorithm>
#include <cstddef>
#include <gtest/gtest.h>
#include <vector>

namespace {

constexpr int kHour = 3600;

TEST(FreeCoinsRefillTest, GivesAWatchBackForEveryFullHour) {
    // Any instant well above 4 * 3600 = 14400 works here, as it keeps the starts in the past
    // positive and apart from 0, the stopped clock.
    constexpr int now = 1000000;
    struct Case {
        // Both sides are a count of watches left and the second at which the refill clock started,
        // with 0 for a stopped clock.
        FreeCoinsWatches stored;
        FreeCoinsWatches expected;
    };
    // The start moves on by whole hours and keeps the remainder. With 2 watches and a start 5400 s
    // ago, one full hour gives 3 and the start becomes now - 1800. With 3 watches and 7200 s gone,
    // the sum of 5 is capped at 4 and the clock stops.
    const Case cases[] = {
        {{4, 0}, {4, 0}},                                 // fresh install: clock stopped
        {{0, 0}, {0, now}},                               // none left: the clock starts
        {{0, -50}, {0, now}},                             // a broken start counts as stopped
        {{2, 0}, {2, 0}},                                 // spent while some are left
        {{1, now + 100}, {1, 0}},                         // a start in the future is reset
        {{0, now + 100}, {0, now}},                       // ... and restarts with none left
        {{0, now - (kHour - 1)}, {0, now - (kHour - 1)}}, // 3599 s: none back yet
        {{0, now - kHour}, {1, now}},                     // 3600 s: one back
        {{0, now - 4 * kHour}, {4, 0}},                   // all back, clock stopped
        {{2, now - kHour * 3 / 2}, {3, now - kHour / 2}}, // the part of an hour still counts
        {{3, now - 2 * kHour}, {4, 0}},
        {{9, 5}, {4, 5}}, // a broken count is kept within 0..4
    };
    for (const Case& c : cases) {
        const FreeCoinsWatches got = refillFreeCoinsWatches(c.stored, now);
        // The stored pair is printed because the table rows have no names to tell a failing case
        // by.
        EXPECT_EQ(got.watches, c.expected.watches) << c.stored.watches << " " << c.stored.start;
        EXPECT_EQ(got.start, c.expected.start) << c.stored.watches << " " << c.stored.start;
    }
}

// Spending, the clock's start and the hourly refill through the stored keys as the clock steps.
TEST(FreeCoinsRefillTest, RefillsAcrossClockSteps) {
    GameHarness h;
    EXPECT_EQ(LayerFreeCoins::getWatches(), 4);
    // Three of the four go, which leaves one, so the clock has no reason to run yet.
    for (int i = 0; i < 3; ++i) {
        LayerFreeCoins::changeWatches(-1);
    }
    // The fallback of -1 tells a key that was not written from a stored 0.
    EXPECT_EQ(h.storedInt(LayerFreeCoins::kStartKey, -1), -1);
    // This spends the last watch, and reaching none is what starts the clock.
    LayerFreeCoins::changeWatches(-1);
    const int started = nowSeconds();
    EXPECT_EQ(h.storedInt(LayerFreeCoins::kStartKey), started);

    // 3599 s and then 1 s more pin the boundary: the watch comes back at exactly 3600 s, not
    // before.
    h.advanceClock(kHour - 1);
    LayerFreeCoins::refillWatches();
    EXPECT_EQ(LayerFreeCoins::getWatches(), 0);
    h.advanceClock(1);
    LayerFreeCoins::refillWatches();
    EXPECT_EQ(LayerFreeCoins::getWatches(), 1);
    EXPECT_EQ(h.storedInt(LayerFreeCoins::kStartKey), started + kHour);

    // Spending the last one 50 minutes into the next hour restarts the clock then.
    h.advanceClock(50 * 60);
    // The clock was running from started + 3600, so without the restart the next watch would come
    // back after 600 s instead of a full hour.
    LayerFreeCoins::changeWatches(-1);
    EXPECT_EQ(h.storedInt(LayerFreeCoins::kStartKey), nowSeconds());
    // Four full hours from that restart bring back all four, and a full count stops the clock.
    h.advanceClock(4 * kHour);
    LayerFreeCoins::refillWatches();
    EXPECT_EQ(LayerFreeCoins::getWatches(), 4);
    EXPECT_EQ(h.storedInt(LayerFreeCoins::kStartKey), 0);
    // Adding to a full count is capped: 4 + 3 stays 4.
    LayerFreeCoins::changeWatches(+3);
    EXPECT_EQ(LayerFreeCoins::getWatches(), 4);
}

// Stands in for the random source and hands out the listed draws in order.
struct Script {
    std::vector<int> draws;
    std::size_t next = 0;
    // `at` throws once the list is used up, so a roll that takes more draws than scripted fails
    // the test instead of reading past the end.
    int operator()() { return draws.at(next++); }
};

// The first three draws set the coin amounts in steps of 50 from 1000, and 5 pays 1050 just as 1
// does. The fourth decides on a booster and its kind, and the time picks the slot it replaces: 4
// mod 3 = 1, 6 mod 3 = 0, 128 mod 3 = 2.
TEST(FreeCoinsRewardsTest, DrawsCoinsAndSometimesABooster) {
    struct Case {
        std::vector<int> draws;
        int now;
        // Kinds are the numeric values of GameItem, here 14 for coins, so renumbering that enum
        // breaks these rows.
        std::vector<int> kinds;
        std::vector<int> counts;
    };
    const Case cases[] = {
        {{0, 1, 2, 80}, 7, {14, 14, 14}, {1000, 1050, 1100}}, // 80: coins only
        {{0, 1, 2, 78}, 4, {14, 3, 14}, {1000, 1, 1100}},     // 78 mod 3 = 0: lightning
        {{5, 5, 5, 79}, 6, {4, 14, 14}, {1, 1050, 1050}},     // 79 mod 3 = 1: hint tiles
        {{0, 0, 0, 77}, 127, {14, 2, 14}, {1000, 2, 1000}},   // hint, twice at :27
        {{0, 0, 0, 77}, 128, {14, 14, 2}, {1000, 1000, 1}},
    };
    for (const Case& c : cases) {
        Script script{c.draws};
        // std::ref passes the script itself, so its position advances in one place even if the
        // roll takes its source by value.
        const FreeCoinsRewards got = rollFreeCoinsRewards(std::ref(script), c.now);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(static_cast<int>(got.items[i]), c.kinds[i]) << "slot " << i;
            EXPECT_EQ(got.counts[i], c.counts[i]) << "slot " << i;
        }
    }
}

// The caller's shared pointer keeps the popup alive after it leaves the scene, which lets a test
// still ask for its parent.
std::shared_ptr<LayerFreeCoins> openPopup(GameHarness& h) {
    auto popup = LayerFreeCoins::create();
    h.runningScene()->addChild(popup, 0, "LayerFreeCoins");
    return popup;
}

TEST(LayerFreeCoinsTest, ShowsWatchesUsedAndTheCountdown) {
    GameHarness h;
    RewardedVideoWatcher::videoReady = true;
    auto popup = openPopup(h);
    ASSERT_NE(popup->getUsedText(), nullptr);
    EXPECT_EQ(popup->getUsedText()->getString(), "0/4");
    EXPECT_TRUE(popup->getWatchButton()->isVisible());
    EXPECT_TRUE(popup->getRerollButton()->isEnabled());
    EXPECT_FALSE(popup->getCountdownGroup()->isVisible());
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(popup->getRewardSlot(i)->getChildren().empty());
    }

    // Written straight to the store, so the popup can learn of it only through its own tick. One
    // left of four reads as 3 used.
    setStoredInt(LayerFreeCoins::kWatchesKey, 1);
    h.stepSeconds(1.0);
    EXPECT_EQ(popup->getUsedText()->getString(), "3/4");
    // Marks count from 0, so three used watches light marks 0 to 2.
    EXPECT_TRUE(popup->getUsedMark(2)->isVisible());
    EXPECT_FALSE(popup->getUsedMark(3)->isVisible());

    // Spending the last watch swaps the watch button for the countdown and rules out a reroll.
    LayerFreeCoins::changeWatches(-1);
    h.stepSeconds(1.0);
    EXPECT_FALSE(popup->getWatchButton()->isVisible());
    EXPECT_TRUE(popup->getCountdownGroup()->isVisible());
    EXPECT_FALSE(popup->getRerollButton()->isEnabled());
    // Refreshing right before the comparison makes the text and secondsToNextWatch speak of the
    // same second.
    popup->refreshView();
    // The 5 s of slack cover the time stepped since the clock started.
    EXPECT_GT(LayerFreeCoins::secondsToNextWatch(), kHour - 5);
    EXPECT_EQ(popup->getCountdownText()->getString(),
              formatHms(LayerFreeCoins::secondsToNextWatch()));
    RewardedVideoWatcher::videoReady = false;
}

// With a video ready the watch button asks for one; without, it explains and nothing is spent.
TEST(LayerFreeCoinsTest, WatchButtonAsksForTheVideoOnlyWhenOneIsReady) {
    for (bool ready : {false, true}) {
        GameHarness h;
        RewardedVideoWatcher::videoReady = ready;
        RewardedVideoWatcher::pendingRequest = VideoRequestType::Unused;
        auto popup = openPopup(h);
        h.stepSeconds(0.5); // opened
        h.tap(popup->getWatchButton());
        const auto messages = h.messages();
        // The button does not play the video itself; it posts a message for the platform side, and
        // this counts how often.
        EXPECT_EQ(std::count(messages.begin(), messages.end(), kMessageRewardedVideo),
                  ready ? 1 : 0);
        bool explained = false;
        for (const auto& child : h.runningScene()->getChildren()) {
            explained = explained || dynamic_cast<LayerMessagePopup*>(child.get()) != nullptr;
        }
        EXPECT_EQ(explained, !ready);
        // The pending request records which feature asked, so that the finished video can be
        // credited to it.
        EXPECT_EQ(RewardedVideoWatcher::pendingRequest,
                  ready ? VideoRequestType::FreeCoins : VideoRequestType::Unused);
        // Asking costs nothing in either round. The watch is spent when the reward popup appears.
        EXPECT_EQ(LayerFreeCoins::getWatches(), 4);
    }
    RewardedVideoWatcher::videoReady = false;
}

TEST(LayerFreeCoinsTest, RerollDrawsAgainAndRestsHalfASecond) {
    GameHarness h;
    RewardedVideoWatcher::videoReady = true;
    auto popup = openPopup(h);
    // Tapping at 0.9 s puts the once-a-second tick at 1.0 s inside the rest, which lasts until 1.4
    // s. The checks at 1.2 s and 1.5 s then show that the tick does not end the rest early and
    // that the rest does end.
    h.stepSeconds(0.9);
    h.tap(popup->getRerollButton());
    EXPECT_FALSE(popup->getRerollButton()->isEnabled());
    h.stepSeconds(0.3); // a tick falls here and leaves it resting
    EXPECT_FALSE(popup->getRerollButton()->isEnabled());
    h.stepSeconds(0.3);
    EXPECT_TRUE(popup->getRerollButton()->isEnabled());
    h.tap(h.findDeep("btn_close"));
    // Closing takes a moment, so the popup leaves its parent after this step and not on the tap.
    h.stepSeconds(0.4);
    EXPECT_EQ(popup->getParent(), nullptr);
    RewardedVideoWatcher::videoReady = false;
}

// Adds up the slots of one kind, since the same kind can fill several: 1000 + 1150 = 2150 coins in
// the test below.
int sumOf(GameItem kind) {
    int sum = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        sum += LayerFreeCoins::items[i] == kind ? LayerFreeCoins::counts[i] : 0;
    }
    return sum;
}

// A watched video spends one watch and pays the three shown rewards once, 1 s after they start
// flying at 1.5 s; with no watch left it pays without spending.
TEST(LayerFreeCoinsRewardTest, PaysTheShownRewardsOnce) {
    for (int watches : {4, 0}) {
        GameHarness h;
        // The reward popup pays what these statics hold, so they are set before it is created.
        LayerFreeCoins::items = {GameItem::Coins, GameItem::Lightning, GameItem::Coins};
        LayerFreeCoins::counts = {1000, 1, 1150};
        setStoredInt(LayerFreeCoins::kWatchesKey, watches);
        // A count of 0 goes with a running clock. The few seconds stepped below are far from an
        // hour, so no refill disturbs the counts.
        setStoredInt(LayerFreeCoins::kStartKey, watches == 0 ? nowSeconds() : 0);
        const int start = h.storedInt(LayerFreeCoins::kStartKey);
        const int coins = ItemCoins::getCoins();
        const int bolts = ItemManager::getItemCount(GameItem::Lightning);
        auto popup = LayerFreeCoinsReward::create();
        h.runningScene()->addChild(popup, 1, "LayerFreeCoinsReward");
        // The watch is already spent once the popup is in the scene, before any reward is paid,
        // and the count does not drop below 0.
        EXPECT_EQ(LayerFreeCoins::getWatches(), std::max(0, watches - 1));
        if (watches == 0) {
            EXPECT_EQ(h.storedInt(LayerFreeCoins::kStartKey), start);
        }
        // At 2.4 s the popup is gone but the rewards are still in flight, so the payout does not
        // depend on it staying in the scene. The step to 2.6 s crosses the payout at 2.5 s.
        h.stepSeconds(2.4);
        EXPECT_EQ(popup->getParent(), nullptr);
        EXPECT_EQ(ItemCoins::getCoins(), coins);
        h.stepSeconds(0.2);
        EXPECT_EQ(ItemCoins::getCoins(), coins + sumOf(GameItem::Coins));
        EXPECT_EQ(ItemManager::getItemCount(GameItem::Lightning), bolts + 1);
        // Time enough for a second payout to show up, if there were one.
        h.stepSeconds(3.0);
        EXPECT_EQ(ItemCoins::getCoins(), coins + 2150);
    }
}

TEST(LayerFreeCoinsRewardTest, RemovedEarlyStillPaysOnce) {
    GameHarness h;
    LayerFreeCoins::items = {GameItem::Coins, GameItem::Coins, GameItem::Hint};
    LayerFreeCoins::counts = {1050, 1100, 2};
    const int coins = ItemCoins::getCoins();
    const int hints = ItemManager::getItemCount(GameItem::Hint);
    auto popup = LayerFreeCoinsReward::create();
    h.runningScene()->addChild(popup, 1, "LayerFreeCoinsReward");
    h.stepSeconds(0.5);
    // Removal at 0.5 s comes before the flight begins at 1.5 s, so the rewards are paid at once.
    // The later 3 s pass the usual payout time without paying again.
    popup->removeFromParent();
    EXPECT_EQ(ItemCoins::getCoins(), coins + 2150);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Hint), hints + 2);
    h.stepSeconds(3.0);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 2150);
}

// The icon: grey and idle below level 31; above, the watches left and the countdown with none.
TEST(NodeFreeCoinsIconTest, ShowsWatchesAndIsIdleBelowLevel31) {
    // 30 and 31 are the two sides of the unlock level.
    for (int level : {30, 31}) {
        GameHarness h;
        setStoredInt("game_stage", level);
        RewardedVideoWatcher::videoReady = true;
        std::shared_ptr<engine::Node> layout = engine::loadLayout("lead/hud/free_coins_icon.csb");
        ASSERT_NE(layout, nullptr);
        h.runningScene()->addChild(layout);
        auto icon = NodeFreeCoinsIcon::create();
        // The icon takes its button and texts from the loaded layout, and binding also puts it
        // into the scene under its own name.
        icon->bindNode(layout.get(), h.runningScene());
        EXPECT_EQ(h.runningScene()->getChildByName("NodeFreeCoinsIcon"), icon.get());
        ASSERT_NE(icon->getButton(), nullptr);
        ASSERT_NE(icon->getCount(), nullptr);
        EXPECT_EQ(icon->getButton()->isEnabled(), level >= 31);
        EXPECT_EQ(icon->getMark()->isVisible(), level >= 31);
        EXPECT_EQ(icon->getCount()->getString(), "4");

        // Below the unlock level the button is disabled, so the tap opens no popup.
        h.tap(icon->getButton());
        EXPECT_EQ(h.runningScene()->getChildByName("LayerFreeCoins") != nullptr, level >= 31);

        setStoredInt(LayerFreeCoins::kWatchesKey, 0);
        setStoredInt(LayerFreeCoins::kStartKey, nowSeconds());
        // 600 s into the hour leave 3000 s, or 50:00, and the one-second step below takes the
        // countdown to 49:59. Hence the prefix \"49:\", which holds at both levels.
        h.advanceClock(600);
        h.stepSeconds(1.0);
        EXPECT_EQ(icon->getCount()->getString(), "0");
        icon->refreshView();
        EXPECT_EQ(icon->getLabel()->getString(), formatHms(LayerFreeCoins::secondsToNextWatch()));
        EXPECT_EQ(icon->getLabel()->getString().substr(0, 3), "49:");
        EXPECT_FALSE(icon->getMark()->isVisible());
        RewardedVideoWatcher::videoReady = false;
    }
}

} // namespace
