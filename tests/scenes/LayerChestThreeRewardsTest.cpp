/*
 * Checks the three-item chest popup: when its items appear and fly, where each one flies to, and
 * that each is credited exactly once. Items are recorded as pending credits before they are shown,
 * and they are paid either by the flights or as soon as the popup leaves the scene. The tests step
 * one shared clock, so each checkpoint depends on the steps before it.
 */
#include "scenes/LayerChestThreeRewards.h"

#include "support/GameHarness.h"

#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The tall-screen setting is put back to 0 after each test because one of them switches it on. The
// harness is a member, so it already exists when SetUp loads the texts.
class LayerChestThreeRewardsTest : public ::testing::Test {
protected:
    void SetUp() override { loadLocalization(); }
    void TearDown() override { setTallScreen(0); }

    // Only the scene is left holding the popup after the return. The raw pointer is good while the
    // popup stays there, and the weak one shows whether it was destroyed.
    LayerChestThreeRewards* open() {
        auto popup = LayerChestThreeRewards::create();
        h.runningScene()->addChild(popup);
        weak = popup;
        return popup.get();
    }

    // Compares the whole path, so the result is an exact number of plays.
    long played(const std::string& sound) const {
        const auto sounds = h.soundsPlayed();
        return std::count(sounds.begin(), sounds.end(), "wonderful/" + sound + ".ogg");
    }

    GameHarness h;
    std::weak_ptr<LayerChestThreeRewards> weak;
};

TEST_F(LayerChestThreeRewardsTest, ThreeItemsShowThenFlyAndAreCreditedOnceAFourthChangesNothing) {
    const int coins = ItemCoins::getCoins();
    const int shuffles = ItemManager::getItemCount(GameItem::Shuffle);
    LayerChestThreeRewards* popup = open();
    popup->addRewardItem(GameItem::Coins, 6000, LayerChestThreeRewards::kDefaultTarget);
    popup->addRewardItem(GameItem::Shuffle, 2, LayerChestThreeRewards::kDefaultTarget);
    popup->addRewardItem(GameItem::UnlimitedLightning, 30, LayerChestThreeRewards::kDefaultTarget);
    popup->addRewardItem(GameItem::Rocket, 5, LayerChestThreeRewards::kDefaultTarget);
    EXPECT_EQ(popup->getRewardCount(), 3);
    const int rockets = ItemManager::getItemCount(GameItem::Rocket);

    h.stepSeconds(2.3);
    EXPECT_EQ(popup->getSlot(0)->getChildrenCount(), 0u) << "not revealed before 2.35 s";
    EXPECT_EQ(played("qx_sol_africa"), 3);
    h.stepSeconds(0.1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(popup->getSlot(i)->getChildrenCount(), 1u) << i;
    }
    EXPECT_EQ(played("qx_sou_washroom"), 1);
    EXPECT_EQ(played("qx_fir_offer"), 0);
    EXPECT_EQ(ItemCoins::getCoins(), coins);

    // The clock now stands at 4.5 s, with one flight sound for each of the three items; 0.3 s
    // later the popup has been destroyed and its raw pointer must not be used.
    h.stepSeconds(2.1);
    EXPECT_EQ(played("qx_fir_offer"), 3);
    h.stepSeconds(0.3);
    EXPECT_EQ(weak.lock(), nullptr) << "gone about 4.68 s after creation";
    h.stepSeconds(3);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 6000);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Shuffle), shuffles + 2);
    EXPECT_TRUE(ItemManager::isUnlimitedActive(GameItem::UnlimitedLightning));
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Rocket), rockets);
    EXPECT_TRUE(h.missingResources().empty());
}

TEST_F(LayerChestThreeRewardsTest, OwnTargetsAndTheDefaultOneOnBothScreens) {
    // A known end point makes the default destination predictable for the checks below.
    ItemCoins::endPos = {500.0f, 1200.0f};
    LayerChestThreeRewards* popup = open();
    popup->addRewardItem(GameItem::Coins, 100, LayerChestThreeRewards::kDefaultTarget);
    popup->addRewardItem(GameItem::JourneyDice, 2, {40.0f, 90.0f});
    // Only x is -1000 here, yet the given y of 70 is dropped too and the whole default point is
    // used.
    popup->addRewardItem(GameItem::Shuffle, 1, {-1000.0f, 70.0f});
    EXPECT_EQ(popup->destinationOf(0), (engine::Vec2{500.0f, 1200.0f}));
    EXPECT_EQ(popup->destinationOf(1), (engine::Vec2{40.0f, 90.0f}));
    EXPECT_EQ(popup->destinationOf(2), (engine::Vec2{500.0f, 1200.0f}))
        << "either coordinate at -1000 means the default";
    EXPECT_EQ(popup->getRoot()->getPositionY(), 0.0f);
    popup->removeFromParent();

    setTallScreen(1);
    LayerChestThreeRewards* tall = open();
    tall->addRewardItem(GameItem::Coins, 100, LayerChestThreeRewards::kDefaultTarget);
    EXPECT_EQ(tall->getRoot()->getPositionY(), 80.0f);
    // The counter recorded its end point where the tall screen put it: nothing more is added.
    EXPECT_EQ(tall->destinationOf(0), (engine::Vec2{500.0f, 1200.0f}));
}

TEST_F(LayerChestThreeRewardsTest, ACutShortPopupPaysItsItemsAtOnceAndOnlyOnce) {
    const int coins = ItemCoins::getCoins();
    LayerChestThreeRewards* popup = open();
    popup->addRewardItem(GameItem::Coins, 5000, LayerChestThreeRewards::kDefaultTarget);
    popup->addRewardItem(GameItem::Rocket, 2, LayerChestThreeRewards::kDefaultTarget);
    // Read after the items were added, so the rise of 2 further down has to come from the removal.
    const int rockets = ItemManager::getItemCount(GameItem::Rocket);
    // Killed before the reveal: the items wait as pending credits for the launch.
    h.reopenStore();
    EXPECT_EQ(h.storedInt(ItemCoins::kPendingKey), 5000);
    // One second is before the 2.35 s reveal, so even items that were never shown are paid.
    h.stepSeconds(1);
    popup->removeFromParent();
    EXPECT_EQ(ItemCoins::getCoins(), coins + 5000);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Rocket), rockets + 2);
    // Pays whatever is still pending; unchanged totals mean the removal also cleared the pending
    // entries.
    ItemManager::creditPending();
    EXPECT_EQ(ItemCoins::getCoins(), coins + 5000);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Rocket), rockets + 2);
}

} // namespace
