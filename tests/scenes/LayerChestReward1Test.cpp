/*
 * Drives the chest reward popups and the coin boost popup on the harness's stepped clock,
 * comparing coins and item counts with those read before a reward was given. A test adds a popup
 * to the running scene, hands it rewards or a flight target, and then steps time past the moments
 * where something should change. The steps add up within a test, so altering one shifts every
 * later checkpoint. Credits come either from the flights or from early removal, and the long final
 * steps look for a second payment.
 */
#include "scenes/LayerChestReward1.h"

#include "engine/Node.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "scenes/LayerCoinBoostInfo.h"
#include "support/GameHarness.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

// Matches by substring, so callers can leave out the folder and extension. It tells that a sound
// has played at some time since the harness began, not when or how often.
bool played(const GameHarness& h, const std::string& name) {
    const auto sounds = h.soundsPlayed();
    return std::any_of(sounds.begin(), sounds.end(),
                       [&](const std::string& s) { return s.find(name) != std::string::npos; });
}

// The returned shared pointer keeps the popup alive after the scene drops it, which is what lets
// the tests ask for getParent() on a popup that has removed itself.
template <class T> std::shared_ptr<T> addPopup(GameHarness& h) {
    auto popup = T::create();
    h.runningScene()->addChild(popup);
    return popup;
}

// The course: icons at 2.35 s, flights at 4.35 s, gone at 4.6833 s, credited 1 s after the flights
// start; no touch is needed.
TEST(LayerChestTwoRewardsTest, ShowsFliesAndCreditsTwoRewardsOnItsOwn) {
    GameHarness h;
    const int coins = ItemCoins::getCoins();
    const int hints = ItemManager::getItemCount(GameItem::Hint);
    auto popup = addPopup<LayerChestTwoRewards>(h);
    popup->addRewardItem(GameItem::Coins, 3000);
    popup->addRewardItem(GameItem::Hint, 2);
    ASSERT_NE(popup->getRewardSlot(0), nullptr);
    ASSERT_NE(popup->getRewardSlot(1), nullptr);

    // The checks bracket the 2.35 s reveal: the slots are still empty at 2.3 s and filled at 2.4
    // s.
    h.stepSeconds(2.3);
    EXPECT_TRUE(popup->getRewardSlot(0)->getChildren().empty());
    h.stepSeconds(0.1);
    EXPECT_FALSE(popup->getRewardSlot(0)->getChildren().empty());
    EXPECT_FALSE(popup->getRewardSlot(1)->getChildren().empty());
    EXPECT_TRUE(played(h, LayerChestRewardBase::kShowSound));

    h.stepSeconds(2.0); // 4.4 s: flying
    EXPECT_TRUE(played(h, LayerChestRewardBase::kFlySound));
    EXPECT_NE(popup->getParent(), nullptr);
    // The credit is due at 4.35 + 1 = 5.35 s, so at 4.75 s the popup is gone while both counts are
    // still the old ones. The payment therefore must not depend on the popup staying in the scene.
    h.stepSeconds(0.35); // 4.75 s: removed, the icons still in the air
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(ItemCoins::getCoins(), coins);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Hint), hints);

    h.stepSeconds(0.7); // 5.45 s: landed
    EXPECT_EQ(ItemCoins::getCoins(), coins + 3000);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Hint), hints + 2);
    // Waiting on after the landing would expose a credit that is made twice.
    h.stepSeconds(3.0);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 3000);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Hint), hints + 2);
}

// A popup whose scene goes away before its flights pays its shown rewards at once, and only once.
TEST(LayerChestTwoRewardsTest, RemovedBeforeItsFlightStillPaysOnce) {
    GameHarness h;
    const int coins = ItemCoins::getCoins();
    const int shuffles = ItemManager::getItemCount(GameItem::Shuffle);
    auto popup = addPopup<LayerChestTwoRewards>(h);
    popup->addRewardItem(GameItem::Coins, 5000);
    popup->addRewardItem(GameItem::Shuffle, 1);
    // At 3.0 s the icons are shown (2.35 s) but have not taken off (4.35 s), so only the removal
    // can pay here.
    h.stepSeconds(3.0);
    popup->removeFromParent();
    EXPECT_EQ(ItemCoins::getCoins(), coins + 5000);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Shuffle), shuffles + 1);
    h.stepSeconds(5.0);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 5000);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Shuffle), shuffles + 1);
}

// Rewards beyond what a member shows are stored but never paid; a popup given none runs its
// course and pays nothing.
TEST(LayerChestRewardBaseTest, PaysOnlyTheRewardsItShows) {
    struct Case {
        bool one;
        int given;
        int paidHints;
    };
    // With four hints given to the two-reward popup, the count stops at 3 and only 2 are paid;
    // with two given to the one-reward popup, both are counted and 1 is paid.
    const Case cases[] = {{true, 0, 0}, {true, 2, 1}, {false, 3, 2}, {false, 4, 2}};
    for (const Case& c : cases) {
        GameHarness h;
        const int hints = ItemManager::getItemCount(GameItem::Hint);
        std::shared_ptr<LayerChestRewardBase> popup;
        if (c.one) {
            popup = addPopup<LayerChestReward1>(h);
        } else {
            popup = addPopup<LayerChestTwoRewards>(h);
        }
        for (int i = 0; i < c.given; ++i) {
            popup->addRewardItem(GameItem::Hint, 1);
        }
        EXPECT_EQ(popup->getRewardCount(), std::min(c.given, 3));
        h.stepSeconds(6.0);
        EXPECT_EQ(popup->getParent(), nullptr);
        EXPECT_EQ(ItemManager::getItemCount(GameItem::Hint), hints + c.paidHints)
            << (c.one ? "one reward, " : "two rewards, ") << c.given << " given";
    }
}

// The one-reward popup flies to the target its caller set, else to a point chosen by the kind.
TEST(LayerChestReward1Test, ChoosesItsFlightTargetByKind) {
    struct Case {
        GameItem kind;
        engine::Vec2 set;
        engine::Vec2 expected;
    };
    const Case cases[] = {
        {GameItem::Coins, LayerChestReward1::kNoTarget, {50.0f, 1230.0f}},
        {GameItem::DreamDashDice, LayerChestReward1::kNoTarget, {600.0f, 170.0f}},
        {GameItem::DreamDashCoinPrize, LayerChestReward1::kNoTarget, {552.0f, 1212.59f}},
        {GameItem::MergeChest, {300.0f, 200.0f}, {300.0f, 200.0f}},
    };
    for (const Case& c : cases) {
        GameHarness h;
        auto popup = addPopup<LayerChestReward1>(h);
        EXPECT_EQ(popup->flyTarget.x, -1.0f);
        // The target is set after the popup joins the scene but well before the flight at 4.35 s.
        // The popup writes its chosen point back into flyTarget, so the field can be read at 4.4
        // s; a target set by the caller, as in the last case, stays as it was.
        popup->flyTarget = c.set;
        popup->addRewardItem(c.kind, 10);
        h.stepSeconds(4.4);
        EXPECT_FLOAT_EQ(popup->flyTarget.x, c.expected.x);
        EXPECT_FLOAT_EQ(popup->flyTarget.y, c.expected.y);
    }
}

// Kind 22 flies but the inventory adds nothing for it; coins land on the balance.
TEST(LayerChestReward1Test, CreditsThroughTheInventoryOnArrival) {
    GameHarness h;
    const int coins = ItemCoins::getCoins();
    auto prize = addPopup<LayerChestReward1>(h);
    prize->addRewardItem(GameItem::DreamDashCoinPrize, 2000);
    // Both popups run side by side in one scene. The balance must grow by 1500 and not by 3500,
    // which shows that the prize's 2000 never reaches the coins.
    auto gold = addPopup<LayerChestReward1>(h);
    gold->addRewardItem(GameItem::Coins, 1500);
    ASSERT_NE(gold->getRewardSlot(0), nullptr);
    h.stepSeconds(6.0);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 1500);
}

// A new harness for each button keeps the sounds and the scene of the first pass out of the
// second.
TEST(LayerCoinBoostInfoTest, EitherButtonClosesIt) {
    for (const char* name : {"btn_close", "btn_ok"}) {
        GameHarness h;
        auto popup = addPopup<LayerCoinBoostInfo>(h);
        EXPECT_TRUE(played(h, "qx_sup_printer"));
        h.stepSeconds(0.5); // opened
        engine::Node* button = h.findDeep(name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(h.tap(button));
        EXPECT_TRUE(played(h, "qx_win_traverse"));
        // The popup is still attached 0.2 s after the tap and gone by 0.4 s, so closing takes time
        // and is not a removal on the spot.
        h.stepSeconds(0.2);
        EXPECT_NE(popup->getParent(), nullptr);
        h.stepSeconds(0.2);
        EXPECT_EQ(popup->getParent(), nullptr) << name;
    }
}

} // namespace
