/*
 * Checks that a quest reward is paid exactly once, however its popup ends. Rewards are added to
 * the popup first and then shown, and a claim flies them to the player and closes it. Adding a
 * reward also records it as pending, so creditPending can pay it after a process that ended early,
 * and must find nothing once the popup has paid. The slot test stands apart and checks only where
 * rewards are drawn.
 */
#include "scenes/LayerQuestReward.h"

#include "support/GameHarness.h"

#include "engine/Node.h"
#include "engine/NotificationCenter.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/ItemQuest.h"
#include "foundation/PlatformServices.h"

#include <gtest/gtest.h>

namespace {

// Returns the popup in the scene but not yet shown, so that a test can add rewards first. The
// scene keeps it alive, and the pointer ends with its removal.
LayerQuestReward* openPopup(GameHarness& h) {
    auto popup = LayerQuestReward::create();
    h.runningScene()->addChild(popup, 1, "LayerQuestReward");
    return popup.get();
}

engine::Node* claimButton(LayerQuestReward* popup) {
    return popup->getRoot()->findPath("panel/button");
}

} // namespace

TEST(LayerQuestRewardTest, SlotsStandInOneCentredRow) {
    struct Case {
        bool tall;
        int n;
        int i;
        float x;
        float y;
    };
    // The row is centred on x = 360, with slots 200 apart for two rewards and 150 apart from three
    // up. For four, the first stands at 360 - 1.5 * 150 = 135. The tall screen changes only y.
    const Case cases[] = {{false, 1, 0, 360, 610}, {false, 2, 0, 260, 610}, {false, 2, 1, 460, 610},
                          {false, 3, 0, 210, 610}, {false, 3, 2, 510, 610}, {false, 4, 0, 135, 610},
                          {false, 4, 1, 285, 610}, {false, 4, 2, 435, 610}, {false, 4, 3, 585, 610},
                          {true, 5, 4, 660, 690},  {true, 1, 0, 360, 690}};
    for (const Case& c : cases) {
        setTallScreen(c.tall ? 1 : 0);
        const engine::Vec2 p = LayerQuestReward::getRewardSlotPosition(c.n, c.i);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.n << " " << c.i;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.n << " " << c.i;
    }
    setTallScreen(0);
}

TEST(LayerQuestRewardTest, ClaimFliesCoinsAsOneSumAndItemsEachOnceAndCloses) {
    GameHarness h;
    setStoredInt("goldCount", 100);
    setStoredInt("booster_count2", 0);
    // Set to true so that the false found after the claim shows that the popup cleared it.
    ItemQuest::willReward = true;
    int checks = 0;
    engine::NotificationCenter::getInstance().addObserver(&checks, "check_show_layer",
                                                          [&] { ++checks; });
    auto* popup = openPopup(h);
    EXPECT_FALSE(popup->isVisible());
    popup->addReward(GameItem::Coins, 500, {100, 100});
    popup->addReward(GameItem::Coins, 1000, {100, 100});
    popup->addReward(GameItem::Hint, 2, {100, 100});
    popup->show();
    EXPECT_TRUE(popup->isVisible());
    h.stepSeconds(1.1);
    EXPECT_EQ(ItemCoins::getCoins(), 100) << "nothing is paid before the claim";
    engine::Node* button = claimButton(popup);
    ASSERT_NE(button, nullptr);
    h.tap(button);
    // A second tap must not claim again: 100 + 500 + 1000 gives 1600, while a double payment would
    // give 3100.
    h.tap(button);
    h.stepSeconds(3.0);
    EXPECT_EQ(ItemCoins::getCoins(), 1600);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Hint), 2);
    EXPECT_EQ(h.runningScene()->getChildByName("LayerQuestReward"), nullptr);
    EXPECT_FALSE(ItemQuest::willReward);
    EXPECT_EQ(checks, 1);
    // Pays whatever is still recorded as pending. Unchanged totals show that the claim cleared its
    // own records.
    ItemManager::creditPending();
    EXPECT_EQ(ItemCoins::getCoins(), 1600);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Hint), 2);
    engine::NotificationCenter::getInstance().removeAllObservers(&checks);
}

TEST(LayerQuestRewardTest, APopupGoneBeforeItsClaimPaysItsRewardsOnce) {
    GameHarness h;
    setStoredInt("goldCount", 100);
    setStoredInt("booster_count0", 0);
    auto* popup = openPopup(h);
    popup->addReward(GameItem::Coins, 4000, {0, 0});
    popup->addReward(GameItem::Shuffle, 1, {0, 0});
    // Leaving the scene unclaimed pays at once, with no flight and no step of time: 100 + 4000.
    // The popup pointer is not used after this.
    popup->removeFromParent();
    EXPECT_EQ(ItemCoins::getCoins(), 4100);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Shuffle), 1);
    ItemManager::creditPending();
    EXPECT_EQ(ItemCoins::getCoins(), 4100);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Shuffle), 1);
}

TEST(LayerQuestRewardTest, AProcessEndedBeforeTheClaimLeavesTheRewardToTheLaunch) {
    GameHarness h;
    setStoredInt("goldCount", 100);
    {
        auto popup = LayerQuestReward::create();
        popup->addReward(GameItem::Coins, 2000, {0, 0});
        // Dropped without cleanup, as a killed process drops it.
    }
    // Destroying the popup alone must pay nothing. The 2000 coins wait in the pending record, and
    // creditPending then brings the total to 2100.
    EXPECT_EQ(ItemCoins::getCoins(), 100);
    ItemManager::creditPending();
    EXPECT_EQ(ItemCoins::getCoins(), 2100);
}
