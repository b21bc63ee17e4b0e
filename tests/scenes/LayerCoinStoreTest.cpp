/*
 * Opens the coin store on the harness scene and checks its rows, its buttons and the counting of
 * purchases. Tapping a buy button only sends a platform message; a counter rises only when the
 * Java part reports a product as bought, and neither the taps nor the messages add coins. Widgets
 * are found by their path below the store's root, so renaming a node in the layout breaks these
 * tests.
 */
#include "scenes/LayerCoinStore.h"

#include "engine/Director.h"
#include "engine/Widgets.h"
#include "foundation/ItemCoins.h"
#include "foundation/JavaBridge.h"
#include "foundation/PlatformServices.h"
#include "platform/NativeCallbacks.h"
#include "support/GameHarness.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Handlers installed by the purchase test would otherwise stay in place for later tests, so they
// are cleared after each one.
class LayerCoinStoreTest : public ::testing::Test {
protected:
    void TearDown() override { platform::clearNativeCallbackHandlers(); }

    // Steps past the opening first, so that a test starts with a store that is ready for taps.
    LayerCoinStore* openStore() {
        LayerCoinStore* store = LayerCoinStore::open(h.runningScene());
        h.stepSeconds(0.6); // the opening frames
        return store;
    }

    // Packs are numbered from 1, as in the node names: pack 2 is found at pack_2.
    static engine::Node* packRow(LayerCoinStore* store, int pack) {
        return store->getRoot()->findPath("panel/content/pack_list/pack_" + std::to_string(pack));
    }

    static engine::Text* text(engine::Node* node) { return dynamic_cast<engine::Text*>(node); }

    // Sends one phase at a time, so a test can look at the button between the press and its end.
    // The middle is computed in the node's own space and has to be converted, because touches are
    // dispatched in world coordinates.
    void touch(engine::Node* node, engine::TouchPhase phase) {
        const engine::Size size = node->getContentSize();
        engine::Director::getInstance().dispatchTouch(
            phase, 99, node->convertToWorldSpace({size.width / 2, size.height / 2}));
    }

    GameHarness h;
};

TEST_F(LayerCoinStoreTest, ShowsEveryPackWithItsPriceAndCoins) {
    LayerCoinStore* store = openStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getName(), getEncString(LayerCoinStore::kNodeNameEntry));
    EXPECT_EQ(store->getLocalZOrder(), LayerCoinStore::kZOrder);
    EXPECT_EQ(text(store->getRoot()->findPath("panel/content/btn_coin_store/Text"))->getString(),
              "5,000");
    struct Row {
        int pack;
        const char* price;
        const char* coins;
    };
    const Row rows[] = {{1, "$1.99", "15,000"},   {2, "$5.99", "50,000"},
                        {3, "$9.99", "100,000"},  {4, "$19.99", "220,000"},
                        {5, "$49.99", "600,000"}, {6, "$99.99", "1,500,000"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pack);
        engine::Node* node = packRow(store, row.pack);
        ASSERT_NE(node, nullptr);
        // The button's tag carries the pack number, so it has to agree with the row it sits in.
        engine::Node* buy = node->getChildByName("btn_buy");
        EXPECT_EQ(buy->getTag(), row.pack);
        EXPECT_EQ(text(buy->getChildByName("Text"))->getString(), row.price);
        EXPECT_EQ(text(node->findPath("pack_coins/count_text"))->getString(), row.coins);
        EXPECT_FALSE(node->getChildByName("best_badge")->isVisible());
    }
    EXPECT_TRUE(h.missingResources().empty());
}

TEST_F(LayerCoinStoreTest, ABuyButtonSendsItsPurchaseMessageEveryTimeAndCountsNothing) {
    LayerCoinStore* store = openStore();
    for (int pack = 1; pack <= LayerCoinStore::kPackCount; ++pack) {
        h.tap(packRow(store, pack)->getChildByName("btn_buy"));
    }
    // Pack 4 is pressed a second time and 54 appears again at the end of the list: a sent purchase
    // does not block the button.
    h.tap(packRow(store, 4)->getChildByName("btn_buy"));
    EXPECT_EQ(h.messages(), (std::vector<int>{51, 52, 53, 54, 55, 56, 54}));
    // Only what the Java part reports is counted.
    for (int pack = 1; pack <= LayerCoinStore::kPackCount; ++pack) {
        EXPECT_FALSE(LayerCoinStore::hasUndeliveredPurchase(pack));
    }
    EXPECT_EQ(ItemCoins::getCoins(), ItemCoins::kDefaultCoins);
}

TEST_F(LayerCoinStoreTest, APressDraggedOffAndCancelledSendsNothing) {
    LayerCoinStore* store = openStore();
    engine::Node* buy = packRow(store, 2)->getChildByName("btn_buy");
    // A held button shrinks to 0.9. The cancel has to restore both scale and colour, and must not
    // count as a click.
    touch(buy, engine::TouchPhase::Began);
    EXPECT_FLOAT_EQ(buy->getScale(), 0.9f);
    touch(buy, engine::TouchPhase::Cancelled);
    EXPECT_FLOAT_EQ(buy->getScale(), 1.0f);
    EXPECT_EQ(buy->getColor(), engine::Color3B::white());
    EXPECT_TRUE(h.messages().empty());
}

TEST_F(LayerCoinStoreTest, CloseRemovesTheStoreAThirdOfASecondLater) {
    LayerCoinStore* store = openStore();
    // A weak pointer lets the test see the store destroyed without keeping it alive itself.
    std::weak_ptr<engine::Node> alive = store->shared_from_this();
    h.tap(store->getRoot()->findPath("panel/content/btn_close"));
    EXPECT_EQ(h.soundsPlayed().back(), "wonderful/qx_win_traverse.ogg");
    // The store is marked as closing at once but stays in memory until the closing time has run
    // out.
    EXPECT_TRUE(store->isClosing());
    h.stepSeconds(0.4);
    EXPECT_EQ(alive.lock(), nullptr);
    EXPECT_TRUE(h.messages().empty());
}

TEST_F(LayerCoinStoreTest, TheCoinTotalIsDrawnAtCreationOnly) {
    LayerCoinStore* store = openStore();
    // The balance is now 6,234, but the label keeps the 5,000 it was given when the store was
    // built.
    ItemCoins::addCoins(1234);
    h.stepSeconds(1.0);
    EXPECT_EQ(text(store->getRoot()->findPath("panel/content/btn_coin_store/Text"))->getString(),
              "5,000");
}

TEST_F(LayerCoinStoreTest, OnATallScreenTheLayoutSits160PointsUp) {
    // The setting is changed before each opening, and the second store opens while the first is
    // still in the scene. Ending on 0 matters because TearDown does not reset it.
    setTallScreen(1);
    LayerCoinStore* tall = openStore();
    EXPECT_FLOAT_EQ(tall->getRoot()->getPositionY(), 160.0f);
    setTallScreen(0);
    LayerCoinStore* normal = openStore();
    EXPECT_FLOAT_EQ(normal->getRoot()->getPositionY(), 0.0f);
}

TEST_F(LayerCoinStoreTest, TheItemBoughtCallbackCountsStoreProductsOnly) {
    installNativeCallbacks();
    struct Case {
        int product;
        bool counted;
    };
    // The edges are 1 and 46, with 0 and 47 just outside. Products such as 7 and 11 are counted
    // although the store shows only six packs.
    const Case cases[] = {{1, true},        {7, true},       {11, true},  {46, true},
                          {0, false},       {-1, false},     {47, false}, {100, false},
                          {INT_MIN, false}, {INT_MAX, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        h.java().completePurchase(c.product);
        const std::string key = LayerCoinStore::counterKey(c.product);
        // Checking for the key itself separates a counter that was never written from one stored
        // as 0, so a rejected product must leave nothing in the store.
        EXPECT_EQ(h.store().has(key), c.counted);
        EXPECT_EQ(h.storedInt(key), c.counted ? 1 : 0);
    }
    // Reports of one product add up; the desktop Java part's billing completes a sent purchase.
    h.java().completePurchase(46);
    // Product 46 has 1 from the table and 1 from the direct report. With this policy the message
    // below is answered by a report of its own, which makes 3.
    platform::DesktopJavaPart::Policy policy;
    policy.autoCompletePurchases = true;
    h.java().setPolicy(policy);
    sendPlatformMessage(kMessagePurchaseBase + 46);
    EXPECT_EQ(h.storedInt(LayerCoinStore::counterKey(46)), 3);
}

} // namespace
