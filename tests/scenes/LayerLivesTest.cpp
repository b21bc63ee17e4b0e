#include "scenes/LayerLives.h"

#include "support/GameHarness.h"

#include "foundation/ItemManager.h"
#include "foundation/PlatformServices.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(LayerLives::updateRegeneration(), 1700);
    for (auto [given, stored] : {std::pair{-1, 0}, std::pair{7, 5}, std::pair{2, 2}}) {
        LayerLives::setLives(given);
        EXPECT_EQ(h.storedInt("livesNum", -9), stored) << given;
    }
}

TEST(LayerLivesTest, RegenerationCreditsWholePeriodsAndRestartsAtNow) {
    struct Case {
        int lives, elapsed, percent;
        int livesAfter, result;
        bool periodRestarts;
    };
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
        GameHarness h;
        ItemManager::addItemCount(GameItem::PercentLifeRegeneration, c.percent);
        h.store().setInt("livesNum", c.lives);
        const int start = nowSeconds();
        h.store().setInt("lose_lives_time", start);
        h.advanceClock(c.elapsed);
        EXPECT_EQ(LayerLives::updateRegeneration(), c.result) << c.elapsed;
        EXPECT_EQ(LayerLives::getLives(), c.livesAfter) << c.elapsed;
        const int expectedStart = c.periodRestarts ? nowSeconds() : (c.livesAfter == 5 ? 0 : start);
        EXPECT_EQ(h.storedInt("lose_lives_time"), expectedStart) << c.elapsed;
    }
    GameHarness h;
    h.store().setInt("livesNum", 2);
    h.store().setInt("lose_lives_time", nowSeconds() - 1800);
    EXPECT_EQ(LayerLives::updateRegeneration(), -1);
    h.advanceClock(1);
    EXPECT_EQ(LayerLives::updateRegeneration(), 1799);
}

TEST(LayerLivesTest, AHugeSpeedUpNeverMakesThePeriodZero) {
    GameHarness h;
    ItemManager::addItemCount(GameItem::PercentLifeRegeneration, 2000000000);
    EXPECT_EQ(LayerLives::regenerationPeriod(), 1);
    LayerLives::setLives(4);
    h.advanceClock(3);
    EXPECT_EQ(LayerLives::updateRegeneration(), -1);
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
    EXPECT_EQ(LayerLives::getUnlimitedLeftTime(), 2400);
    h.advanceClock(2400);
    EXPECT_FALSE(LayerLives::isUnlimited());
    LayerLives::addUnlimitedTime(1800);
    EXPECT_EQ(LayerLives::getUnlimitedLeftTime(), 1800);
}
