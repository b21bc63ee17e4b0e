/*
 * Covers the daily reward from its calendar arithmetic to the paid claim. The stored day and index
 * of the last claim decide today's place in a seven-day cycle, and the popup shows that day's cell
 * and flower. Watering the flower stores the claim and its rewards as pending, then grows the
 * flower, flies the icons, credits them and tells the arrival queue to go on. If the popup is
 * removed before the flights, the removal pays instead, and in both cases nothing may be left for
 * a later credit.
 */
#include "scenes/LayerDailyReward.h"

#include "support/GameHarness.h"

#include "engine/Media.h"
#include "engine/NotificationCenter.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>

namespace {

// The function works from its three arguments alone, so it runs without a harness. The day after a
// claim moves the index on by one, modulo seven; the same day keeps it; any other distance gives 0
// and asks for a reset.
TEST(LayerDailyRewardTest, TheCycleIndexFollowsTheLastClaim) {
    struct Case {
        int today, lastDay, lastIndex;
        int index;
        bool reset;
    };
    // Day 101 after a claim on day 100 at index 3 gives 4, and index 6 wraps to 0 without a reset.
    // A stored index outside 0 to 6 also gives 0, but reset stays false because the days
    // themselves follow on.
    const Case cases[] = {
        {0, -1, -1, 0, true},    // never claimed
        {101, 100, 3, 4, false}, // the next day
        {1, 0, 6, 0, false},     // the cycle wraps
        {100, 100, 3, 3, false}, // claimed today
        {102, 100, 3, 0, true},  // a missed day
        {99, 100, 3, 0, true},   // the clock went back
        {0, 364, 2, 0, true},    // a new year restarts the cycle
        {101, 100, 9, 0, false}, // a broken stored index counts as never claimed
        {101, 100, -7, 0, false}, {100, 100, 42, 0, false},
    };
    for (const Case& c : cases) {
        const LayerDailyReward::DayIndex day =
            LayerDailyReward::dayIndexFor(c.today, c.lastDay, c.lastIndex);
        EXPECT_EQ(day.index, c.index) << c.today << " " << c.lastDay << " " << c.lastIndex;
        EXPECT_EQ(day.reset, c.reset) << c.today << " " << c.lastDay << " " << c.lastIndex;
    }
}

// Claims on consecutive calendar days, through the game clock.
TEST(LayerDailyRewardTest, DaysAcrossMonthEndsMissedDaysAndClockSteps) {
    struct Step {
        int year, month, day;
        int expectedIndex;
    };
    // Each row builds on the claim stored by the row before, so rows cannot be reordered or
    // dropped alone. 1 February continues January's run with index 2, while 28 February comes
    // after a gap and starts at 0. In 2028 the leap day counts as an ordinary day: 28 and 29
    // February and 1 March give 0, 1 and 2.
    const Step claims[] = {
        {2027, 1, 30, 0}, {2027, 1, 31, 1}, {2027, 2, 1, 2},  {2027, 2, 28, 0}, // missed days
        {2027, 3, 1, 1},  {2027, 3, 2, 2},  {2027, 3, 3, 3},  {2027, 3, 4, 4},
        {2027, 3, 5, 5},  {2027, 3, 6, 6},  {2027, 3, 7, 0},  {2027, 12, 31, 0},
        {2028, 1, 1, 0},  {2028, 2, 28, 0}, {2028, 2, 29, 1}, {2028, 3, 1, 2},
    };
    GameHarness h;
    for (const Step& s : claims) {
        // One minute before midnight leaves room for the 30 seconds added below without reaching
        // the next date.
        h.setDateTime(s.year, s.month, s.day, 23, 59, 0);
        EXPECT_EQ(LayerDailyReward::getDayIndex(), s.expectedIndex)
            << s.year << "-" << s.month << "-" << s.day;
        LayerDailyReward::saveClaim();
        // The fallback of -9 is no valid index or day, so a key that was never written cannot pass
        // for an expected value.
        EXPECT_EQ(h.storedInt("daily_time_index", -9), s.expectedIndex);
        EXPECT_EQ(h.storedInt("daily_time_day", -9), currentDayOfYear());
        // Later the same day: still today's index, nothing to claim.
        h.advanceClock(30);
        EXPECT_EQ(LayerDailyReward::getDayIndex(), s.expectedIndex);
    }
    // A missed day rewrites the stored index as it is read.
    h.setDateTime(2028, 3, 3);
    // The last claim was on 1 March at index 2, so 2 March was missed. Asking for the index is not
    // a pure read: it stores the 0 although nothing has been claimed.
    EXPECT_EQ(LayerDailyReward::getDayIndex(), 0);
    EXPECT_EQ(h.storedInt("daily_time_index", -9), 0);
    // A clock set back a day starts again as well.
    h.setDateTime(2028, 3, 5);
    LayerDailyReward::saveClaim();
    // Going back 86400 seconds makes today 4 March, one day before the stored claim, and a
    // negative distance is treated like a missed day.
    h.advanceClock(-86400);
    EXPECT_EQ(LayerDailyReward::getDayIndex(), 0);
}

TEST(LayerDailyRewardTest, AutoShowOnceARunWhileTodayIsUnclaimedFromLevelFive) {
    struct Case {
        int level;
        bool shown, claimedToday, show;
    };
    const Case cases[] = {{4, false, false, false},
                          {5, false, false, true},
                          {40, true, false, false},
                          {40, false, true, false}};
    for (const Case& c : cases) {
        // A new harness for each row keeps one row's claim out of the next. hasShow is static and
        // not part of the harness, so it is set explicitly every time.
        GameHarness h;
        LevelDataManager::setLevel(c.level);
        LayerDailyReward::hasShow = c.shown;
        if (c.claimedToday) {
            LayerDailyReward::saveClaim();
        }
        EXPECT_EQ(LayerDailyReward::shouldAutoShow(), c.show) << c.level;
    }
    GameHarness h;
    loadLocalization();
    LevelDataManager::setLevel(10);
    LayerDailyReward::hasShow = false;
    // Level 10 and an unclaimed day would allow the popup, so the false below can only come from
    // hasShow, which building the popup has set.
    h.runningScene()->addChild(LayerDailyReward::create());
    EXPECT_FALSE(LayerDailyReward::shouldAutoShow()) << "built once in this run";
}

// Counts the notifications that move the arrival queue on, so a test can tell that a closing popup
// sends exactly one. The observer captures the fixture and the centre is a singleton, so it must
// be removed before the fixture goes away.
class DailyRewardFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        loadLocalization();
        LevelDataManager::setLevel(10);
        LayerDailyReward::hasShow = false;
        engine::NotificationCenter::getInstance().addObserver(this, "check_show_layer",
                                                              [this] { ++queueSteps; });
    }
    void TearDown() override { engine::NotificationCenter::getInstance().removeAllObservers(this); }

    // Yesterday's claim had the index before the given one.
    LayerDailyReward* openOnIndex(int index) {
        // Index 0 needs no stored claim, because a store without one already starts the cycle. For
        // index 6 this stores yesterday with index 5, and the popup works out 6 by itself.
        if (index > 0) {
            h.store().setInt("daily_time_day", currentDayOfYear() - 1);
            h.store().setInt("daily_time_index", index - 1);
        }
        auto popup = LayerDailyReward::create();
        h.runningScene()->addChild(popup);
        weak = popup;
        return popup.get();
    }

    // Adds up both kinds, so a test can check how many extra items were paid without knowing which
    // kinds the popup picked.
    int boosters() const {
        return ItemManager::getItemCount(GameItem::Lightning) +
               ItemManager::getItemCount(GameItem::HintTiles);
    }

    GameHarness h;
    std::weak_ptr<LayerDailyReward> weak;
    int queueSteps = 0;
};

TEST_F(DailyRewardFlowTest, TheLastDayGrowsTheFlowerPaysThreeRewardsOnceAndGoesOn) {
    // The index counts from 0 but the cells and animations from 1, so index 6 goes with cell 7 and
    // plant7. Yesterday's cell 6 has its tick, while today's is highlighted and still without one.
    LayerDailyReward* popup = openOnIndex(6);
    EXPECT_EQ(popup->getFlower()->getCurrentAnimation(), "plant7");
    EXPECT_FALSE(popup->getCloseButton()->isVisible());
    EXPECT_TRUE(popup->getWaterButton()->isVisible());
    EXPECT_TRUE(popup->getCell(7)->getChildByName("cell_today_back")->isVisible());
    EXPECT_TRUE(popup->getCell(6)->getChildByName("tick")->isVisible());
    EXPECT_FALSE(popup->getCell(7)->getChildByName("tick")->isVisible());
    const int coins = ItemCoins::getCoins();
    const int boostersBefore = boosters();

    h.tap(popup->getWaterButton());
    // This press must not start a second claim; the totals at the end allow for one payment only.
    h.tap(popup->getWaterButton()); // a second press while it rains
    EXPECT_NE(h.findDeep("saRain"), nullptr);
    h.stepSeconds(2.25);
    EXPECT_EQ(h.findDeep("saRain"), nullptr);
    EXPECT_EQ(popup->getFlower()->getCurrentAnimation(), "plant7_8");
    // The claim is already stored while the flower is still growing, long before any icon lands,
    // so a run that ends here cannot claim the same day again.
    EXPECT_EQ(h.storedInt("daily_time_index"), 6);
    EXPECT_EQ(h.storedInt("daily_time_day"), currentDayOfYear());
    h.stepSeconds(LayerDailyReward::growTime);
    EXPECT_EQ(popup->getFlower()->getCurrentAnimation(), "plant8");
    EXPECT_TRUE(popup->getFlower()->isCurrentLooping());

    // The icons have jumped to their three slots, one after another.
    ASSERT_EQ(popup->getRewardIcons().size(), 3u);
    // Gives the last of the staggered jumps time to finish, so the positions read next are final
    // ones.
    h.stepSeconds(1.1);
    std::vector<float> xs;
    for (engine::Node* icon : popup->getRewardIcons()) {
        xs.push_back(icon->getPositionX());
    }
    EXPECT_EQ(xs, (std::vector<float>{210.0f, 360.0f, 510.0f}));

    h.stepSeconds(8);
    EXPECT_EQ(weak.lock(), nullptr);
    EXPECT_EQ(queueSteps, 1);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 5000);
    EXPECT_EQ(boosters(), boostersBefore + 2);
    // Once the rewards have landed the pending amount has to be 0, or the next pending credit
    // would pay the coins again.
    EXPECT_EQ(h.storedInt(ItemCoins::kPendingKey), 0);
    EXPECT_TRUE(h.missingResources().empty());
    const auto played = h.soundsPlayed();
    EXPECT_EQ(std::count(played.begin(), played.end(), "wonderful/qx_fir_offer.ogg"), 5);
}

TEST_F(DailyRewardFlowTest, RewardsPerDayAndTheirSlots) {
    struct Case {
        int index;
        int coins;
        std::vector<float> slots;
    };
    const Case cases[] = {{0, 2000, {360.0f}},
                          {2, 3000, {360.0f}},
                          {3, 3500, {260.0f, 460.0f}},
                          {5, 4500, {260.0f, 460.0f}},
                          {6, 5000, {210.0f, 360.0f, 510.0f}}};
    for (const Case& c : cases) {
        EXPECT_EQ(LayerDailyReward::kRewards[static_cast<std::size_t>(c.index)].coins, c.coins);
        // Coins always take one slot and each extra item takes another: index 6 has two extras, so
        // 1 + 2 = 3 slots, 150 apart around 360. Two slots sit 100 to either side of the same
        // centre.
        const int shown =
            1 + LayerDailyReward::kRewards[static_cast<std::size_t>(c.index)].extraItems;
        EXPECT_EQ(LayerDailyReward::rewardSlotsX(shown), c.slots) << c.index;
    }
    // Two rewards on day four of the cycle, credited once the popup has closed.
    LayerDailyReward* popup = openOnIndex(3);
    const int coins = ItemCoins::getCoins();
    const int boostersBefore = boosters();
    h.tap(popup->getWaterButton());
    // Covers the rain, the growth and the jumps, so the second icon already rests at 460.
    h.stepSeconds(4.9);
    ASSERT_EQ(popup->getRewardIcons().size(), 2u);
    EXPECT_EQ(popup->getRewardIcons()[1]->getPositionX(), 460.0f);
    h.stepSeconds(6);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 3500);
    EXPECT_EQ(boosters(), boostersBefore + 1);
    EXPECT_EQ(queueSteps, 1);
}

TEST_F(DailyRewardFlowTest, AClaimIsPaidOnceWhenThePopupOrTheProcessGoesFirst) {
    const int coins = ItemCoins::getCoins();
    LayerDailyReward* popup = openOnIndex(6);
    h.tap(popup->getWaterButton());
    // Just past the 2.25 s of rain: the claim has been stored, but no reward has flown yet.
    h.stepSeconds(2.3);
    const GameItem k2 = popup->getExtraKind(0);
    // Killed now: the claim and all three rewards are stored together.
    h.reopenStore();
    EXPECT_EQ(h.storedInt("daily_time_day"), currentDayOfYear());
    EXPECT_EQ(h.storedInt(ItemCoins::kPendingKey), 5000);
    const std::string k2Key = ItemManager::kPendingKeyPrefix + std::to_string(static_cast<int>(k2));
    // At least 1 rather than exactly 1, since two extras of the same kind would share this key and
    // store 2.
    EXPECT_GE(h.storedInt(k2Key), 1);

    // Scene replaced before the flies: paid at once, and the launch then pays nothing more.
    const int boostersBefore = boosters();
    popup->removeFromParent();
    EXPECT_EQ(ItemCoins::getCoins(), coins + 5000);
    EXPECT_EQ(boosters(), boostersBefore + 2);
    // Does what a launch does with pending rewards. The removal must have cleared the entries seen
    // above, or this would pay another 5000 coins and two items.
    ItemManager::creditPending();
    EXPECT_EQ(ItemCoins::getCoins(), coins + 5000);
    EXPECT_EQ(boosters(), boostersBefore + 2);
    EXPECT_FALSE(LayerDailyReward::shouldAutoShow());
}

} // namespace
