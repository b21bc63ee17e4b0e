/*
 * Checks the rules for lives on a clock the harness can move, then the popup that displays them.
 * The state is in the store: "livesNum" holds the count, kept within 0 to 5, and "lose_lives_time"
 * the start of the running period, with 0 for none. A loss from a full set starts a period,
 * updateRegeneration credits a life for each whole period, and unlimited time runs beside both
 * with its own end. Tests set the state, move the clock and call updateRegeneration, which returns
 * the seconds left or -1 when there is no countdown to show. The popup shows the same state,
 * refreshed as time is stepped.
 */
#include "scenes/LayerLives.h"

#include "support/GameHarness.h"

#include "board/LevelPopupTestSupport.h"
#include "engine/Widgets.h"
#include "foundation/ItemManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

TEST(LayerLivesTest, CountsClampAndTheFirstLossStartsThePeriod) {
    GameHarness h;
    EXPECT_EQ(LayerLives::getLives(), 5);
    EXPECT_EQ(LayerLives::updateRegeneration(), -1);
    const int t0 = nowSeconds();
    LayerLives::setLives(4);
    EXPECT_EQ(h.storedInt("lose_lives_time"), t0);
    h.advanceClock(100);
    LayerLives::setLives(3);
    EXPECT_EQ(h.storedInt("lose_lives_time"), t0) << "a later loss keeps the period";
    // 1800 seconds less the 100 that have passed since t0. The second loss did not start the count
    // again.
    EXPECT_EQ(LayerLives::updateRegeneration(), 1700);
    for (auto [given, stored] : {std::pair{-1, 0}, std::pair{7, 5}, std::pair{2, 2}}) {
        LayerLives::setLives(given);
        EXPECT_EQ(h.storedInt("livesNum", -9), stored) << given;
    }
    // A stored count out of range reads clamped; a loss from it is a loss from a full set.
    for (auto [stored, read] : {std::pair{9, 5}, std::pair{-4, 0}, std::pair{INT_MAX, 5}}) {
        h.store().setInt("livesNum", stored);
        EXPECT_EQ(LayerLives::getLives(), read) << stored;
    }
    // The stored 9 reads as 5, so the call writes 4. Clearing the start time first makes sure that
    // the value found below was set by this loss.
    h.store().setInt("livesNum", 9);
    h.store().setInt("lose_lives_time", 0);
    LayerLives::setLives(LayerLives::getLives() - 1);
    EXPECT_EQ(h.storedInt("livesNum"), 4);
    EXPECT_EQ(h.storedInt("lose_lives_time"), nowSeconds());
}

TEST(LayerLivesTest, RegenerationCreditsWholePeriodsAndRestartsAtNow) {
    struct Case {
        int lives, elapsed, percent;
        int livesAfter, result;
        bool periodRestarts;
    };
    // The period is 1800 * 100 / (100 + percent), so 20 % gives 1500 and not 1800 less a fifth,
    // which would be 1440. In the first case 3700 seconds hold two whole periods, enough to go
    // from 3 to 5.
    const Case cases[] = {
        {3, 3700, 0, 5, -1, false}, // two lives, full: the period stops
        {2, 1800, 0, 3, -1, true},  // exactly one period
        {2, 1799, 0, 2, 1, false},  // one second short
        {1, 1500, 20, 2, -1, true}, // 20 % faster: 1500 s
        {1, 1440, 25, 2, -1, true}, // 25 %: 1440 s
        {1, 1200, 50, 2, -1, true}, // 50 %: 1200 s
        {0, -10, 0, 0, -1, false},  // clock set back: nothing
    };
    for (const Case& c : cases) {
        // A new harness for each case, so that neither the moved clock nor the speed-up added by
        // one case reaches the next.
        GameHarness h;
        ItemManager::addItemCount(GameItem::PercentLifeRegeneration, c.percent);
        h.store().setInt("livesNum", c.lives);
        const int start = nowSeconds();
        h.store().setInt("lose_lives_time", start);
        h.advanceClock(c.elapsed);
        EXPECT_EQ(LayerLives::updateRegeneration(), c.result) << c.elapsed;
        EXPECT_EQ(LayerLives::getLives(), c.livesAfter) << c.elapsed;
        // Three outcomes: a credit that leaves lives missing starts the next period now, a full
        // set stores 0, and a call that credits nothing leaves the old start alone.
        const int expectedStart = c.periodRestarts ? nowSeconds() : (c.livesAfter == 5 ? 0 : start);
        EXPECT_EQ(h.storedInt("lose_lives_time"), expectedStart) << c.elapsed;
    }
    GameHarness h;
    h.store().setInt("livesNum", 2);
    h.store().setInt("lose_lives_time", nowSeconds() - 1800);
    // The call that credits a life returns -1 even though lives are still missing. The new
    // countdown is seen from the next call on, here 1799 after one second.
    EXPECT_EQ(LayerLives::updateRegeneration(), -1);
    h.advanceClock(1);
    EXPECT_EQ(LayerLives::updateRegeneration(), 1799);
}

TEST(LayerLivesTest, AHugeSpeedUpNeverMakesThePeriodZero) {
    GameHarness h;
    // By the usual formula the period would be 180000 / 2000000100, which an integer cuts to 0. It
    // is held at 1 second, as elapsed time cannot be counted in periods of zero length.
    ItemManager::addItemCount(GameItem::PercentLifeRegeneration, 2000000000);
    EXPECT_EQ(LayerLives::regenerationPeriod(), 1);
    LayerLives::setLives(4);
    h.advanceClock(3);
    EXPECT_EQ(LayerLives::updateRegeneration(), -1);
    // Three periods have passed but only one life was missing, so the credit stops at five.
    EXPECT_EQ(LayerLives::getLives(), 5);
}

TEST(LayerLivesTest, UnlimitedTimeExtendsFromItsEndOrFromNowAndFillsTheLives) {
    GameHarness h;
    EXPECT_FALSE(LayerLives::isUnlimited());
    EXPECT_EQ(LayerLives::getUnlimitedLeftTime(), 0);
    LayerLives::setLives(1);
    LayerLives::addUnlimitedTime(600);
    EXPECT_TRUE(LayerLives::isUnlimited());
    EXPECT_EQ(LayerLives::getLives(), 5);
    LayerLives::addUnlimitedTime(1800);
    // The second grant is added to the end of the first: 600 + 1800.
    EXPECT_EQ(LayerLives::getUnlimitedLeftTime(), 2400);
    // Lands exactly on the end, which already counts as over.
    h.advanceClock(2400);
    EXPECT_FALSE(LayerLives::isUnlimited());
    LayerLives::addUnlimitedTime(1800);
    EXPECT_EQ(LayerLives::getUnlimitedLeftTime(), 1800);
}

TEST(LayerLivesTest, RegenerationAndUnlimitedTimeSurviveRestartsAndClockSteps) {
    GameHarness h;
    LayerLives::setLives(3);
    const int t0 = nowSeconds();
    LayerLives::setLives(4); // a rise never starts a period
    EXPECT_EQ(h.storedInt("lose_lives_time"), 0);
    // Back at a full set, the step to 4 starts the period at t0, and the drop to 2 leaves it
    // running.
    LayerLives::setLives(5);
    LayerLives::setLives(4);
    LayerLives::setLives(2);
    EXPECT_EQ(h.storedInt("lose_lives_time"), t0);
    LayerLives::addUnlimitedTime(600);
    EXPECT_EQ(LayerLives::getLives(), 5);

    h.reopenStore();
    EXPECT_TRUE(LayerLives::isUnlimited());
    EXPECT_EQ(LayerLives::getUnlimitedLeftTime(), 600);
    // Unlimited lives leave the running period alone; with a full set it credits nothing.
    EXPECT_EQ(h.storedInt("lose_lives_time"), t0);
    h.advanceClock(-3600); // clock set back: no countdown, no credit, nothing written
    EXPECT_EQ(LayerLives::updateRegeneration(), -1);
    EXPECT_EQ(h.storedInt("lose_lives_time"), t0);
    // The end is stored as a point in time, t0 + 600. With the clock at t0 - 3600 that is 4200
    // seconds away, so setting the clock back lengthens what is left.
    EXPECT_EQ(LayerLives::getUnlimitedLeftTime(), 4200) << "the end stays where it was";
    // Brings the clock to t0 + 1800: past the end of the unlimited time and exactly one period
    // after the old start.
    h.advanceClock(3600 + 1800);
    EXPECT_FALSE(LayerLives::isUnlimited());
    // The first refresh credits the old period into the full set and clears it.
    EXPECT_EQ(LayerLives::updateRegeneration(), -1);
    EXPECT_EQ(LayerLives::getLives(), 5);
    EXPECT_EQ(h.storedInt("lose_lives_time"), 0);
    LayerLives::setLives(4);
    const int t1 = nowSeconds();
    EXPECT_EQ(h.storedInt("lose_lives_time"), t1);
    // The period runs on through a restart because its start is stored, so 1799 seconds later one
    // second is left.
    h.reopenStore();
    h.advanceClock(1799);
    EXPECT_EQ(LayerLives::updateRegeneration(), 1);
    h.advanceClock(1);
    EXPECT_EQ(LayerLives::updateRegeneration(), -1);
    EXPECT_EQ(LayerLives::getLives(), 5);
    EXPECT_EQ(h.storedInt("lose_lives_time"), 0);
}

namespace {

// Follows the layout's entry numbers down to one child of the lives panel.
engine::Node* livesPanelNode(LayerLives* popup, int entry) {
    return entryPath(popup->getRoot(), {1, 437, 1639, entry});
}

} // namespace

TEST(LayerLivesTest, ThePopupShowsTheCountTheCountdownOrUnlimitedLives) {
    GameHarness h;
    loadLocalization();
    // The state is stored before the popup is created, so its first drawing can already be checked
    // against it.
    h.store().setInt("livesNum", 3);
    h.store().setInt("lose_lives_time", nowSeconds() - 100);
    auto popup = LayerLives::create();
    ASSERT_NE(popup, nullptr);
    h.runningScene()->addChild(popup, 0, LayerLives::kNodeName);
    auto* lives = dynamic_cast<engine::Text*>(livesPanelNode(popup.get(), 69));
    engine::Node* countdown = livesPanelNode(popup.get(), 68);
    ASSERT_NE(lives, nullptr);
    ASSERT_NE(countdown, nullptr);
    EXPECT_EQ(lives->getString(), "3");
    EXPECT_EQ(textOf(countdown), formatCountdown(1700));
    EXPECT_TRUE(countdown->isVisible());
    EXPECT_TRUE(livesPanelNode(popup.get(), 1642)->isVisible());
    EXPECT_FALSE(livesPanelNode(popup.get(), 1643)->isVisible());
    EXPECT_FALSE(livesPanelNode(popup.get(), 67)->isVisible());
    h.stepSeconds(1.0);
    EXPECT_EQ(textOf(countdown), formatCountdown(1699)) << "redrawn every second";

    ItemManager::addItemCount(GameItem::PercentLifeRegeneration, 20);
    LayerLives::addUnlimitedTime(60);
    h.stepSeconds(1.0);
    // An 8 turned by 90 degrees serves as the infinity sign. The turn has to be undone when a real
    // count returns, which is checked further down.
    EXPECT_EQ(lives->getString(), "8");
    EXPECT_FLOAT_EQ(lives->getRotation(), 90.0f);
    EXPECT_FALSE(countdown->isVisible());
    EXPECT_FALSE(livesPanelNode(popup.get(), 1642)->isVisible());
    EXPECT_TRUE(livesPanelNode(popup.get(), 1643)->isVisible());
    EXPECT_FALSE(livesPanelNode(popup.get(), 67)->isVisible()) << "no badge while unlimited";

    // One second past the 60 granted. Moving the clock does not redraw the popup; the step after
    // it does.
    h.advanceClock(61);
    h.stepSeconds(1.0);
    // The count is 5 and not the 3 stored at the start, because the unlimited time filled the
    // lives. With a full set there is no countdown either.
    EXPECT_EQ(lives->getString(), "5");
    EXPECT_FLOAT_EQ(lives->getRotation(), 0.0f);
    EXPECT_FALSE(countdown->isVisible());
    EXPECT_TRUE(livesPanelNode(popup.get(), 1643)->isVisible());
    EXPECT_TRUE(livesPanelNode(popup.get(), 67)->isVisible()) << "the speed-up is owned";

    ASSERT_TRUE(h.tap(entryPath(popup->getRoot(), {1, 437, 440})));
    h.tap(entryPath(popup->getRoot(), {1, 437, 213}));
    h.stepSeconds(0.5);
    EXPECT_EQ(h.runningScene()->getChildByName(LayerLives::kNodeName), nullptr);
    const auto sounds = h.soundsPlayed();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "wonderful/qx_win_traverse.ogg"), 1);
    EXPECT_TRUE(h.missingResources().empty());
}
