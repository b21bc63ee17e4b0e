/*
 * Checks the popup that hands a bundle of rewards to the player: how its icons are laid out, when
 * the amounts reach the coin and item counts, and that they are paid once. The tests go through
 * open(), which puts the popup on the harness's running scene, adds the rewards and only then
 * calls show(). They step the harness's time to stop just before or after the icons land, and
 * mostly compare balances with values read before the popup opened.
 */
#include "events/progression/rewardclaim/LayerRewardClaim.h"

#include "engine/KeyValueStore.h"
#include "foundation/GameStatics.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "support/GameHarness.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

class LayerRewardClaimTest : public ::testing::Test {
protected:
    // The scene keeps the popup alive, not the returned raw pointer, so use it only while the
    // popup is still a child of the scene. An empty bundle takes the popup off during show(), and
    // the test for it ignores the result.
    LayerRewardClaim* open(const std::vector<std::pair<GameItem, int>>& rewards) {
        auto popup = LayerRewardClaim::create();
        harness.runningScene()->addChild(popup);
        for (const auto& [kind, amount] : rewards) {
            popup->addRewardItem(kind, amount);
        }
        popup->show();
        return popup.get();
    }
    int popupsOn() const {
        int n = 0;
        for (const auto& child : harness.runningScene()->getChildren()) {
            n += dynamic_cast<LayerRewardClaim*>(child.get()) ? 1 : 0;
        }
        return n;
    }

    GameHarness harness;
};

// Icons stand 120 apart around x = 0, so four start at -1.5 x 120 = -180. With seven or eight, six
// fill the upper row and the rest are centred on their own below.
TEST_F(LayerRewardClaimTest, IconsStandInOneCentredRowUpToSixAndTwoRowsAbove) {
    const struct {
        int n;
        std::vector<engine::Vec2> expected;
    } cases[] = {
        {1, {{0, -65}}},
        {2, {{-60, -65}, {60, -65}}},
        {4, {{-180, -65}, {-60, -65}, {60, -65}, {180, -65}}},
        {5, {{-240, -65}, {-120, -65}, {0, -65}, {120, -65}, {240, -65}}},
        {7, {{-300, -30}, {-180, -30}, {-60, -30}, {60, -30}, {180, -30}, {300, -30}, {0, -100}}},
        {8,
         {{-300, -30},
          {-180, -30},
          {-60, -30},
          {60, -30},
          {180, -30},
          {300, -30},
          {-60, -100},
          {60, -100}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        std::vector<std::pair<GameItem, int>> rewards;
        for (int kind = 0; kind < c.n; ++kind) {
            rewards.emplace_back(GameItem(kind), 1);
        }
        LayerRewardClaim* popup = open(rewards);
        ASSERT_EQ(popup->getListedIcons().size(), c.expected.size());
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(popup->getListedIcons()[i]->getPosition(), c.expected[i]) << i;
            EXPECT_EQ(popup->getListedIcons()[i]->getName(), "item");
        }
        popup->removeFromParent();
    }
}

TEST_F(LayerRewardClaimTest, AmountsOfOneKindAddUpAndAreCreditedOnceAtTheLastArrival) {
    const int coins = ItemCoins::getCoins();
    const int shuffles = ItemManager::getItemCount(GameItem::Shuffle);
    const int rockets = ItemManager::getItemCount(GameItem::Rocket);
    LayerRewardClaim* popup = open({{GameItem::Coins, 1000},
                                    {GameItem::Shuffle, 2},
                                    {GameItem::Coins, 500},
                                    {GameItem::Rocket, 1}});
    EXPECT_EQ(popup->getListedIcons().size(), 3u) << "one coin icon";
    EXPECT_EQ(popup->getCount(GameItem::Coins), 1500);
    // Three icons: the last lands 1.0 + 0.1 x 2 + 1.0 s after show.
    harness.stepSeconds(2.15);
    // At 2.15 s the last icon is still 0.05 s short of landing; the next 0.1 s step crosses that
    // point.
    EXPECT_EQ(ItemCoins::getCoins(), coins);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Shuffle), shuffles);
    harness.stepSeconds(0.1);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 1500);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Shuffle), shuffles + 2);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Rocket), rockets + 1);
    harness.stepSeconds(2.0);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 1500) << "once";
    EXPECT_EQ(popupsOn(), 0) << "it closes by itself";
}

TEST_F(LayerRewardClaimTest, APopupRemovedBeforeTheArrivalPaysAtOnce) {
    const int coins = ItemCoins::getCoins();
    LayerRewardClaim* popup = open({{GameItem::Coins, 700}});
    // A lone icon would land at 2.0 s, so at 0.5 s the removal itself has to pay. The later 3 s
    // run past the landing to catch a second payment.
    harness.stepSeconds(0.5);
    popup->removeFromParent();
    EXPECT_EQ(ItemCoins::getCoins(), coins + 700);
    harness.stepSeconds(3.0);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 700);
}

TEST_F(LayerRewardClaimTest, TheBundleIsHeldFromShowAndAKilledProcessIsPaidAtLaunch) {
    const int coins = ItemCoins::getCoins();
    // No time is stepped between show() and ready(), so the 900 must be held by the time show()
    // returns.
    const bool killed = harness.playUntilKilled([&](const std::function<void()>& ready) {
        open({{GameItem::Coins, 900}});
        ready();
    });
    ASSERT_TRUE(killed);
    resetGameStatics();
    ItemManager::creditPending();
    EXPECT_EQ(ItemCoins::getCoins(), coins + 900);
}

TEST_F(LayerRewardClaimTest, AllPercentsAddToEachPercentKindAndUnknownKindsAreIgnored) {
    // Kinds 44 and -1 get no icon, and the one left credits four separate kinds.
    LayerRewardClaim* popup =
        open({{GameItem::AllPercents, 5}, {GameItem(44), 3}, {GameItem(-1), 2}});
    EXPECT_EQ(popup->getListedIcons().size(), 1u);
    harness.stepSeconds(2.2);
    for (const GameItem kind :
         {GameItem::PercentLevelWinCoins, GameItem::PercentLifeRegeneration,
          GameItem::PercentLevelChestDiscount, GameItem::PercentStarChestDiscount}) {
        EXPECT_EQ(ItemManager::getItemCount(kind), 5);
    }
}

TEST_F(LayerRewardClaimTest, AnEmptyBundleGoesAtOnce) {
    open({});
    EXPECT_EQ(popupsOn(), 0);
}

} // namespace
