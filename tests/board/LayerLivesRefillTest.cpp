/*
 * Checks the popup that refills lives for one refill item or, without one, for coins. A test sets
 * items, coins and lives first, opens the popup on the harness scene and taps its controls, then
 * reads the balances and which popups are still on the scene. Opening, closing and the message
 * that follows a refill take time, so the clock is stepped before they are checked.
 */
#include "board/LayerLivesRefill.h"

#include "support/GameHarness.h"

#include "board/LevelPopupTestSupport.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/Localization.h"
#include "scenes/LayerLives.h"

#include <gtest/gtest.h>

namespace {

// The controls sit below a fixed inner node, so the tests give only the last part of the path.
engine::Node* control(LayerLivesRefill* popup, std::initializer_list<int> entries) {
    return entryPath(entryPath(popup->getRoot(), {1, 437}), entries);
}

void setCoins(int coins) {
    ItemCoins::addCoins(coins - ItemCoins::getCoins());
}

class LayerLivesRefillTest : public ::testing::Test {
protected:
    void SetUp() override { loadLocalization(); }

    LayerLivesRefill* open() { return LayerLivesRefill::open(h.runningScene()); }

    bool refillOpen() const {
        return h.runningScene()->getChildByName(LayerLivesRefill::kNodeName);
    }
    bool messageShown() const { return h.runningScene()->getChildByName("LayerMessagePopup"); }

    GameHarness h;
};

TEST(LayerLivesRefillPaymentTest, PaysWithARefillItemElseWithCoinsAndFillsToFive) {
    struct Case {
        int items, coins, lives;
        int itemsAfter, coinsAfter, livesAfter;
        bool paid;
    };
    const Case cases[] = {
        {1, 100, 0, 0, 100, 5, true},    // the item is spent, the coins untouched
        {2, 9000, 3, 1, 9000, 5, true},  // 3 lives become 5, not 8
        {0, 5000, 0, 0, 0, 5, true},     // exactly the price
        {0, 4999, 1, 0, 4999, 1, false}, // too few coins: the coin store opens, nothing is spent
    };
    // A new harness for each row, so that a popup left open by the unpaid row cannot be found by
    // another.
    for (const Case& c : cases) {
        GameHarness local;
        loadLocalization();
        ItemManager::addItemCount(GameItem::LivesRefill,
                                  c.items - ItemManager::getItemCount(GameItem::LivesRefill));
        setCoins(c.coins);
        LayerLives::setLives(c.lives);
        NoticeRecorder notices{"show_coins_store"};
        LayerLivesRefill* popup = LayerLivesRefill::open(local.runningScene());
        ASSERT_NE(popup, nullptr);
        local.stepSeconds(0.5);
        // Exactly one of the two is visible: the item when there is one to spend, else the price
        // in coins.
        EXPECT_EQ(control(popup, {1908})->isVisible(), c.items > 0) << c.coins;
        EXPECT_EQ(control(popup, {569})->isVisible(), c.items < 1) << c.coins;
        EXPECT_EQ(textOf(control(popup, {569, 69})), "5000");
        EXPECT_EQ(textOf(control(popup, {69})), std::to_string(c.lives));
        ASSERT_TRUE(local.tap(control(popup, {1916})));
        local.stepSeconds(0.5);
        EXPECT_EQ(ItemManager::getItemCount(GameItem::LivesRefill), c.itemsAfter) << c.coins;
        EXPECT_EQ(ItemCoins::getCoins(), c.coinsAfter) << c.coins;
        EXPECT_EQ(LayerLives::getLives(), c.livesAfter) << c.coins;
        EXPECT_EQ(notices.count("show_coins_store"), c.paid ? 0 : 1) << c.coins;
        EXPECT_EQ(local.runningScene()->getChildByName(LayerLivesRefill::kNodeName) != nullptr,
                  !c.paid)
            << "a refill closes the popup; too few coins leave it open";
        EXPECT_EQ(local.runningScene()->getChildByName("LayerMessagePopup") != nullptr, c.paid);
    }
}

TEST_F(LayerLivesRefillTest, ASecondTapWhileClosingPaysNothingMore) {
    // With no refill item the payment has to come from coins, and 20000 would cover four refills,
    // so every extra payment would show: 15000 means exactly one.
    ItemManager::addItemCount(GameItem::LivesRefill,
                              -ItemManager::getItemCount(GameItem::LivesRefill));
    setCoins(20000);
    LayerLives::setLives(0);
    LayerLivesRefill* popup = open();
    engine::Node* refill = control(popup, {1916});
    h.tap(refill);
    h.tap(refill);
    h.stepFrames(5);
    // By now the popup may be part way through closing, which is another chance for a tap to pay
    // again.
    h.tap(refill);
    h.stepSeconds(1.0);
    EXPECT_EQ(ItemCoins::getCoins(), 15000);
    EXPECT_EQ(LayerLives::getLives(), 5);
    EXPECT_FALSE(refillOpen());
    EXPECT_TRUE(messageShown());
}

TEST_F(LayerLivesRefillTest, ShowsTheNextLifeCountdownAndClosesWithoutPaying) {
    LayerLives::setLives(4);
    // A life takes 1800 s to come back. The clock moves after the lives are set, so 1800 - 100 =
    // 1700 s remain when the popup opens.
    h.advanceClock(100);
    LayerLivesRefill* popup = open();
    EXPECT_EQ(textOf(control(popup, {68})), formatHms(1700));
    h.stepSeconds(1.0);
    EXPECT_EQ(textOf(control(popup, {68})), formatHms(1699));
    const int coins = ItemCoins::getCoins();
    // Closes by the close button: the popup goes, but no message follows and neither coins nor
    // lives change.
    h.tap(control(popup, {213}));
    h.stepSeconds(0.5);
    EXPECT_FALSE(refillOpen());
    EXPECT_FALSE(messageShown());
    EXPECT_EQ(ItemCoins::getCoins(), coins);
    EXPECT_EQ(LayerLives::getLives(), 4);
    EXPECT_TRUE(h.missingResources().empty());
}

} // namespace
