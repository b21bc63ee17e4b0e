/*
 * Tests how ItemManager draws reward icons and how it pays out rewards that fly across the screen.
 * The icon tests build nodes through the create calls, look up their named children and compare
 * texts, visibility, frames and the harness's list of missing resources. The fly tests follow an
 * amount from take-off, when it is stored as pending, until it is credited by landing, by the
 * removal of its parent or by creditPending. The rule they guard is that an amount is paid once,
 * whichever of these comes first.
 */
#include "foundation/ItemManager.h"

#include "support/GameHarness.h"

#include "engine/Actions.h"
#include "engine/Node.h"
#include "engine/NotificationCenter.h"
#include "engine/Widgets.h"
#include "foundation/ItemCoins.h"
#include "foundation/PlatformServices.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An icon with a layout carries a plain and a bitmap text side by side, and visibility decides
// which one shows, so the tests need a lookup for both.
engine::Text* plainText(engine::Node* icon) {
    return icon->getChildByName<engine::Text>("Text");
}

engine::BitmapText* bitmapText(engine::Node* icon) {
    return icon->getChildByName<engine::BitmapText>(getEncString(3));
}

// Flights of the same kind share this key, so its value is the sum of their unpaid amounts.
std::string pendingKey(GameItem kind) {
    return ItemManager::kPendingKeyPrefix + std::to_string(static_cast<int>(kind));
}

constexpr engine::Vec2 kFrom{360, 640};
constexpr engine::Vec2 kTo{100, 1200};

} // namespace

TEST(ItemIconsTest, EveryKindWithAnIconHasItsLayoutAndText) {
    struct Case {
        int kind;
        int amount;
        std::string text; ///< "" when both texts are hidden
    };
    const Case cases[] = {
        {0, 5, "X5"},
        {6, 2, "X2"},
        {7, 30, "30min"},
        {10, 1, "1min"},
        {14, 1500000, "1,500,000"},
        {14, 999, "999"},
        {15, 1, "X1"},
        {16, 60, "60min"},
        {17, 3, "X3"},
        {18, 15, "15min"},
        {19, 4, "X4"},
        {20, 4, "X4"},
        {21, 4, "X4"},
        {22, 12345, "+12,3k"},
        {23, 1, "X1"},
        {24, 1, "X1"},
        {25, 2500, "2,500"},
        {26, 2500, "2,500"},
        {27, 1, ""},
        {28, 1, "X1"},
        {29, 1, "X1"},
        {32, 1, "X1"},
        {33, 10, "10%"},
        {37, 5, "5%"},
        {38, 2, "X2"},
        {39, 3, "X3"},
        {41, 1, ""},
        {42, 1, "X1"},
    };
    for (const Case& c : cases) {
        GameHarness h;
        // The flag only switches visibility: both texts must hold the same string either way.
        for (bool bitmapFont : {false, true}) {
            auto icon = ItemManager::createItemIcon(GameItem(c.kind), c.amount, 0, bitmapFont);
            ASSERT_TRUE(icon) << c.kind;
            engine::Text* plain = plainText(icon.get());
            engine::BitmapText* bitmap = bitmapText(icon.get());
            ASSERT_TRUE(plain && bitmap) << c.kind;
            if (c.text.empty()) {
                EXPECT_FALSE(plain->isVisible() || bitmap->isVisible()) << c.kind;
                // Skips to the next flag only, so the resource check after the inner loop still
                // runs for kinds whose texts are hidden.
                continue;
            }
            EXPECT_EQ(plain->getString(), c.text) << c.kind;
            EXPECT_EQ(bitmap->getString(), c.text) << c.kind;
            EXPECT_EQ(plain->isVisible(), !bitmapFont) << c.kind;
            EXPECT_EQ(bitmap->isVisible(), bitmapFont) << c.kind;
        }
        EXPECT_TRUE(h.missingResources().empty()) << c.kind;
    }
}

// There are two kinds of "no icon": the listed numbers return null, while -1 returns a real node
// without children. Being negative is not the rule, since -2 gives null.
TEST(ItemIconsTest, KindsWithoutIconsAndTheEmptyIcon) {
    GameHarness h;
    for (int kind : {11, 12, 13, 43, 44, -2}) {
        EXPECT_FALSE(ItemManager::createItemIcon(GameItem(kind), 5, 0, false)) << kind;
    }
    auto empty = ItemManager::createItemIcon(GameItem(-1), 0, 0, false);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->getChildrenCount(), 0u);
}

TEST(ItemIconsTest, SpecialIcons) {
    GameHarness h;
    // Kind 40 shows "+25K" on the plain text only, whatever the flag.
    auto bank = ItemManager::createItemIcon(GameItem::JourneyCoinBank, 25000, 0, true);
    EXPECT_EQ(plainText(bank.get())->getString(), "+25K");
    EXPECT_TRUE(plainText(bank.get())->isVisible());
    EXPECT_FALSE(bitmapText(bank.get())->isVisible());

    for (auto [kind, first] : {std::pair{GameItem::DreamDashCoinCell, true},
                               std::pair{GameItem::DreamDashCoinCell2, false}}) {
        // Both children exist in either cell, and the kind decides which of the two is visible.
        auto cell = ItemManager::createItemIcon(kind, 100, 0, false);
        EXPECT_EQ(cell->getChildByName(getEncString(40))->isVisible(), first);
        EXPECT_EQ(cell->getChildByName(getEncString(41))->isVisible(), !first);
    }

    // The third argument is added to the y position of both texts, so the layout stays the same
    // whichever font is shown.
    auto offset = ItemManager::createItemIcon(GameItem::Hint, 1, 7, false);
    auto plain = ItemManager::createItemIcon(GameItem::Hint, 1, 0, false);
    EXPECT_FLOAT_EQ(plainText(offset.get())->getPositionY(),
                    plainText(plain.get())->getPositionY() + 7);
    EXPECT_FLOAT_EQ(bitmapText(offset.get())->getPositionY(),
                    bitmapText(plain.get())->getPositionY() + 7);

    // Builds a new icon on each call, so the frame reflects the config stored at that moment.
    auto die = [] {
        auto icon = ItemManager::createItemIcon(GameItem::JourneyDice, 1, 0, false);
        return icon->getChildByName<engine::Sprite>(getEncString(55))->getSpriteFrameName();
    };
    EXPECT_EQ(die(), "lead/items/item_39.png");
    std::vector<int> journey(32, 0);
    // Slot 6 holds an end time. Setting it 600 s ahead of the game clock makes the run active, and
    // the next die icon gets the other frame.
    journey[6] = nowSeconds() + 600; // the super dice run
    saveConfigs("asiajourney_config", journey);
    EXPECT_EQ(die(), "lead/palette/alias/flow_image.png");
    EXPECT_TRUE(h.missingResources().empty());
}

TEST(ItemIconsTest, GlowAndPlatformFramesHoldTheIcon) {
    GameHarness h;
    auto glow = ItemManager::createItemIconGlow(GameItem::Coins, 500, 0, true);
    engine::Node* content = glow->getChildByName(getEncString(1));
    ASSERT_TRUE(content);
    engine::Node* holder = content->getChildByName(getEncString(2));
    ASSERT_TRUE(holder);
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    engine::Node* icon = holder->getChildren()[0].get();
    EXPECT_FALSE(plainText(icon)->isVisible());
    EXPECT_TRUE(bitmapText(icon)->isVisible());
    engine::Node* rays = content->getChildByName(getEncString(5));
    ASSERT_TRUE(rays);
    // The glow has to be in the running scene for the steps to reach its rays. 2.5 s of a 10 s
    // turn is a quarter, 90 degrees.
    h.runningScene()->addChild(glow);
    h.stepSeconds(2.5);
    EXPECT_NEAR(rays->getRotation(), 90.0f, 0.5f) << "a turn every 10 s";

    auto record = ItemManager::createItemIconGlowRecord({GameItem::Hint, 3}, 0, false);
    engine::Node* recordIcon = record->findPath({getEncString(1), getEncString(2)});
    ASSERT_TRUE(recordIcon);
    EXPECT_EQ(plainText(recordIcon->getChildren()[0].get())->getString(), "X3");

    // Without text the icon still has to stand on the platform, only its label is hidden.
    for (bool showText : {true, false}) {
        auto platform = ItemManager::createItemIconPlatform(GameItem::Shuffle, 2, 0, showText);
        engine::Node* stand = platform->findPath({getEncString(1), getEncString(2)});
        ASSERT_TRUE(stand);
        ASSERT_EQ(stand->getChildrenCount(), 1u);
        EXPECT_EQ(plainText(stand->getChildren()[0].get())->isVisible(), showText);
    }
    EXPECT_TRUE(h.missingResources().empty());
}

TEST(ItemFlyTest, AFlownItemIsCreditedOnceWhenItLands) {
    GameHarness h;
    int notices = 0;
    engine::NotificationCenter::getInstance().addObserver(&notices, "booster_count_change",
                                                          [&notices] { ++notices; });
    ItemManager::flyItemIcon(GameItem::Hint, h.runningScene(), kFrom, kTo, 4, 0.8f);
    ASSERT_EQ(h.runningScene()->getChildrenCount(), 1u);
    engine::Node* icon = h.runningScene()->getChildren()[0].get();
    EXPECT_FLOAT_EQ(icon->getScale(), 0.8f);
    EXPECT_EQ(h.storedInt(pendingKey(GameItem::Hint)), 4);
    // The flight lasts about 1 s. At 0.95 s the stock is still the default 3, and at 1.05 s it is
    // 3 + 4 = 7.
    h.stepSeconds(0.95);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Hint), 3);
    h.stepSeconds(0.1);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Hint), 7);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(h.storedInt(pendingKey(GameItem::Hint)), 0);
    EXPECT_EQ(h.runningScene()->getChildrenCount(), 0u);
    // Lets time run on after the landing to show that nothing credits the 4 again.
    h.stepSeconds(2.0);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Hint), 7);
    // The observer's identity and its counter are a local variable, so it must be unregistered
    // before the test returns, or a later notice would write to a dead variable.
    engine::NotificationCenter::getInstance().removeAllObservers(&notices);
}

// With no icon to animate, or no parent to hold one, nothing could land later, so the credit has
// to happen inside the call: 3 + 2 = 5.
TEST(ItemFlyTest, AKindWithoutAnIconIsCreditedAtOnce) {
    GameHarness h;
    ItemManager::flyItemIcon(GameItem::PricedBooster11, h.runningScene(), kFrom, kTo, 2, 1.0f);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::PricedBooster11), 5);
    EXPECT_EQ(h.runningScene()->getChildrenCount(), 0u);
    ItemManager::flyItemIcon(GameItem::Shuffle, nullptr, kFrom, kTo, 2, 1.0f);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Shuffle), 5);
}

TEST(ItemFlyTest, AFlyCutShortPaysAtOnceAndOnlyOnce) {
    GameHarness h;
    auto layer = engine::Layer::create();
    h.runningScene()->addChild(layer);
    ItemManager::flyItemIcon(GameItem::Coins, layer.get(), kFrom, kTo, 300, 1.0f);
    ItemManager::flyItemIcon(GameItem::UnlimitedLightning, layer.get(), kFrom, kTo, 10, 1.0f);
    h.stepSeconds(0.5);
    EXPECT_EQ(ItemCoins::getCoins(), 5000);
    // The test still holds a reference to the layer, so the payment comes from leaving the scene
    // and not from the layer's destruction.
    layer->removeFromParent();
    EXPECT_EQ(ItemCoins::getCoins(), 5300);
    EXPECT_EQ(ItemManager::getUnlimitedSecondsLeft(GameItem::Lightning), 600);
    // Three more chances to pay twice follow: time passing, the layer's destruction and
    // creditPending. The balance has to stay at 5000 + 300.
    h.stepSeconds(2.0);
    layer.reset();
    ItemManager::creditPending();
    EXPECT_EQ(ItemCoins::getCoins(), 5300);
    EXPECT_EQ(h.storedInt(pendingKey(GameItem::Coins)), 0);
}

TEST(ItemFlyTest, WhatAKilledProcessLeftPendingIsPaidAtTheNextLaunch) {
    GameHarness h;
    auto layer = engine::Layer::create();
    h.runningScene()->addChild(layer);
    ItemManager::flyItemIcon(GameItem::Rocket, layer.get(), kFrom, kTo, 2, 1.0f);
    ItemManager::flyItemIcon(GameItem::Rocket, h.runningScene(), kFrom, kTo, 1, 1.0f);
    h.stepSeconds(0.5);
    // Flights still alive in this process must be left out here, otherwise they would be paid now
    // and once more on landing.
    ItemManager::creditPending();
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Rocket), 3) << "both are still in the air";

    // Passing false drops the flight without paying it, unlike the plain removal in the test
    // above, which leaves its 2 in the store as a killed process would.
    layer->removeFromParent(false);
    layer.reset();
    h.reopenStore();
    EXPECT_EQ(h.storedInt(pendingKey(GameItem::Rocket)), 3);
    // 3 are stored as pending and 1 of them is still flying, so 2 are paid and the stock goes from
    // 3 to 5. The remaining 1 stays pending until its own landing clears it.
    ItemManager::creditPending();
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Rocket), 5) << "the dead fly's 2 only";
    EXPECT_EQ(h.storedInt(pendingKey(GameItem::Rocket)), 1);
    h.stepSeconds(1.0);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Rocket), 6);
    EXPECT_EQ(h.storedInt(pendingKey(GameItem::Rocket)), 0);
}
