// The merge store as a player meets it: the coin chest bought, flown and paid once however the
// store closes, the offer's clock on screen, the paid packs' messages, the chest tips, and the
// completion popup of a delivered pack.

#include "merge/LayerMergeStore.h"
#include "merge/ItemBlueChest.h"
#include "merge/ItemMergeChestTip.h"
#include "merge/LayerMergeStoreComplete.h"
#include "merge/SceneMerge.h"

#include "engine/Director.h"
#include "engine/NotificationCenter.h"
#include "engine/Widgets.h"
#include "foundation/FlyCredit.h"
#include "foundation/ItemCoins.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/LayerCoinStore.h"
#include "scenes/SceneBase.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Opens the store on a merge root layer and taps its buttons, then compares the purse, the chest
// count, the stored pending count and the messages sent. Buying the coin chest is split in time:
// the coins go at the tap, the chest is stored as pending, and it is credited on landing or when
// the store closes. Tests therefore step the clock between their checks. Those that need a new
// harness for each case stand outside this fixture.
class MergeStoreTest : public ::testing::Test {
protected:
    GameHarness harness;
    // Must stay below the harness: members are built in order, and the root layer is created in
    // the environment the harness sets up.
    std::shared_ptr<SceneMerge> root = SceneMerge::create();
    bool coinStoreAsked = false;

    MergeStoreTest() {
        harness.runningScene()->addChild(root);
        // The fixture is the key for this observer, which its destructor uses to take it off
        // again.
        engine::NotificationCenter::getInstance().addObserver(this, "show_coins_store",
                                                              [this] { coinStoreAsked = true; });
    }
    ~MergeStoreTest() override {
        // The lambda captures this fixture, so a notice posted after its end would write to a dead
        // object.
        engine::NotificationCenter::getInstance().removeAllObservers(this);
    }

    // Adds the difference, so the purse ends at exactly this amount whatever it held before.
    void setCoins(int coins) { ItemCoins::addCoins(coins - ItemCoins::getCoins()); }
    LayerMergeStore* open() { return LayerMergeStore::open(root.get()); }
    bool storeOpen() const { return root->getChildByName(LayerMergeStore::kNodeName) != nullptr; }
    // Reads the stored number and not a value in memory, because the record has to be there even
    // if the flight never ends.
    int pendingChests() const { return harness.storedInt(ItemBlueChest::kPendingChestsKey); }
};

// With exactly 4000 the purse ends at 0 and the two starting chests become three. With 3999, one
// coin short, nothing is taken or credited and the coin store is asked for instead.
TEST(MergeStoreChest, TheCoinChestCostsFourThousand) {
    const struct {
        int coins;
        int coinsAfter;
        int chestsAfter;
        bool coinStore;
    } cases[] = {{4000, 0, 3, false}, {3999, 3999, 2, true}};
    for (const auto& c : cases) {
        // A new harness for each case brings back the two starting chests; with a shared one the
        // first purchase would change the second case's counts.
        GameHarness fresh;
        ItemCoins::addCoins(c.coins - ItemCoins::getCoins());
        auto scene = SceneMerge::create();
        fresh.runningScene()->addChild(scene);
        bool asked = false;
        // The address of the local flag serves as the observer's key.
        engine::NotificationCenter::getInstance().addObserver(&asked, "show_coins_store",
                                                              [&asked] { asked = true; });
        LayerMergeStore* store = LayerMergeStore::open(scene.get());
        ASSERT_NE(store, nullptr);
        fresh.tap(store->chestButton);
        EXPECT_EQ(ItemCoins::getCoins(), c.coinsAfter) << c.coins << ": taken at the tap";
        EXPECT_EQ(ItemBlueChest::chestCount(0), 2) << c.coins << ": the chest has not landed";
        // Longer than the flight, so the chest has landed by now if one was bought.
        fresh.stepSeconds(1.5);
        EXPECT_EQ(ItemBlueChest::chestCount(0), c.chestsAfter) << c.coins;
        EXPECT_EQ(asked, c.coinStore) << c.coins;
        EXPECT_EQ(fresh.storedInt(ItemBlueChest::kPendingChestsKey), 0) << c.coins;
        EXPECT_EQ(store->chestCountText->getString(), "x" + std::to_string(c.chestsAfter));
        // The flag goes out of scope with this round of the loop, so its observer has to be
        // removed first.
        engine::NotificationCenter::getInstance().removeAllObservers(&asked);
    }
}

TEST_F(MergeStoreTest, TheChestInFlightIsStoredWithTheSpendAndLandsOnce) {
    // Enough for two chests, so the second tap fails because the button is disabled and not for
    // want of coins: 9000 - 4000 = 5000 remains.
    setCoins(9000);
    LayerMergeStore* store = open();
    harness.tap(store->chestButton);
    EXPECT_EQ(pendingChests(), 1) << "the chest in the air is stored with the spend";
    EXPECT_FALSE(store->chestButton->isEnabled()) << "one chest at a time";
    harness.tap(store->chestButton);
    EXPECT_EQ(ItemCoins::getCoins(), 5000) << "a second tap during the flight buys nothing";
    // The landing falls between 1.0 and 1.4 seconds; the chest count must not move before it.
    harness.stepSeconds(1.0);
    EXPECT_EQ(ItemBlueChest::chestCount(0), 2);
    harness.stepSeconds(0.4);
    EXPECT_EQ(ItemBlueChest::chestCount(0), 3);
    EXPECT_TRUE(store->chestButton->isEnabled());
    // The landed chest must no longer be among the pending payments. Paying them all by hand and
    // waiting two more seconds would otherwise give a fourth chest.
    FlyCredit::payAllPending();
    harness.stepSeconds(2.0);
    EXPECT_EQ(ItemBlueChest::chestCount(0), 3);
    EXPECT_EQ(pendingChests(), 0);
}

TEST_F(MergeStoreTest, ClosingTheStoreDuringTheFlightStillPaysTheChestOnce) {
    setCoins(4000);
    LayerMergeStore* store = open();
    harness.tap(store->chestButton);
    // Early enough for the chest to be still in the air when the store is closed.
    harness.stepSeconds(0.3);
    harness.tap(store->closeButton);
    // Only about 0.8 seconds have passed since the purchase, less than a flight takes with the
    // store open, so it is the closing that pays the chest. The later payAllPending() must then
    // add nothing.
    harness.stepSeconds(0.5);
    EXPECT_FALSE(storeOpen());
    EXPECT_EQ(ItemBlueChest::chestCount(0), 3);
    EXPECT_EQ(pendingChests(), 0);
    FlyCredit::payAllPending();
    harness.stepSeconds(2.0);
    EXPECT_EQ(ItemBlueChest::chestCount(0), 3);
    EXPECT_EQ(ItemCoins::getCoins(), 0);
}

// The end of the offer is stored as a moment and not as a duration: now plus 86400 seconds, one
// day.
TEST_F(MergeStoreTest, TheFirstOpeningStartsADayOfOffer) {
    const int now = nowSeconds();
    LayerMergeStore* store = open();
    EXPECT_EQ(harness.storedInt(LayerMergeStore::kOfferKey), now + 86400);
    EXPECT_TRUE(store->offerButton->isVisible());
    EXPECT_TRUE(store->offerOnNode->isVisible());
    EXPECT_FALSE(store->offerOffNode->isVisible());
    EXPECT_EQ(store->countdownText->getString(), formatCountdown(86400));
    // Five seconds pass without frames and one with them, so the text must follow the clock and
    // not count its own ticks: 86400 - 6 = 86394 seconds are left.
    harness.advanceClock(5.0);
    harness.stepSeconds(1.0);
    EXPECT_EQ(store->countdownText->getString(), formatCountdown(86400 - 5 - 1));
}

// An ended offer stays off for a day, and the edge is exact: 86399 seconds after the end it is
// still off, at 86400 a new day of offer starts. An end more than a day ahead, such as now +
// 86401, is cut back to one day, while now + 60 is a normal running offer and stays untouched.
TEST_F(MergeStoreTest, AnOfferThatEndedShowsTheOffSideForADay) {
    const int now = nowSeconds();
    const struct {
        int end;
        bool on;
        int storedAfter;
    } cases[] = {{now, false, now},
                 {now - 86399, false, now - 86399},
                 {now - 86400, true, now + 86400},
                 {now + 86401, true, now + 86400},
                 {now + 60, true, now + 60}};
    for (const auto& c : cases) {
        harness.store().setInt(LayerMergeStore::kOfferKey, c.end);
        LayerMergeStore* store = open();
        EXPECT_EQ(store->offerButton->isVisible(), c.on) << c.end - now;
        EXPECT_EQ(store->offerOffNode->isVisible(), !c.on) << c.end - now;
        EXPECT_EQ(harness.storedInt(LayerMergeStore::kOfferKey), c.storedAfter) << c.end - now;
        // The offer's state is checked on a newly opened store for each stored end, so the old one
        // is removed first.
        store->removeFromParent();
    }
}

// A tap on a pack only sends its message, in the order tapped. The chest count stays at 0 because
// the credit belongs to the delivery, which these taps do not bring about.
TEST_F(MergeStoreTest, PackButtonsSendTheirProducts) {
    LayerMergeStore* store = open();
    harness.tap(store->packButtons[0]);
    harness.tap(store->packButtons[1]);
    harness.tap(store->offerButton);
    EXPECT_EQ(harness.messages(), (std::vector<int>{73, 74, 75}));
    EXPECT_EQ(ItemBlueChest::chestCount(1), 0) << "the delivery credits packs, not the store";
}

TEST_F(MergeStoreTest, ATipButtonShowsItsTextInOneReusedBubble) {
    LayerMergeStore* store = open();
    const std::string name = getEncString(3101);
    for (int n = 0; n < 3; ++n) {
        // The bubble is attached to the button's parent, so that is where it has to be counted.
        engine::Node* holder = store->tipButtons[n]->getParent();
        harness.tap(store->tipButtons[n]);
        // The second tap must reuse the bubble of the first. Counting children by name catches a
        // second one, which a lookup by name would miss.
        harness.tap(store->tipButtons[n]);
        const auto& children = holder->getChildren();
        EXPECT_EQ(
            std::ranges::count_if(children, [&](const auto& c) { return c->getName() == name; }),
            1);
        auto* tip = dynamic_cast<ItemMergeChestTip*>(holder->getChildByName(name));
        ASSERT_NE(tip, nullptr);
        // The three buttons use consecutive texts: 417, 418 and 419.
        EXPECT_EQ(tip->shownText(), getStringById(417 + n));
        EXPECT_EQ(tip->getPosition(), (engine::Vec2{0, 175}));
    }
}

// Product 23 shows the first kind of chest, 24 and 25 both show the second with the same coins.
// Exactly one of the two chest pictures may be visible.
TEST(MergeStoreComplete, ADeliveredPackShowsItsChestAndCoins) {
    const struct {
        int product;
        int type;
        const char* coins;
    } cases[] = {{23, 1, "20,000"}, {24, 2, "50,000"}, {25, 2, "50,000"}};
    for (const auto& c : cases) {
        GameHarness::Options options;
        // The harness must not put up its empty scene, because the popup is expected on the
        // SceneBase that the test runs itself.
        options.runEmptyScene = false;
        GameHarness harness(options);
        std::shared_ptr<SceneBase> scene = SceneBase::createScene();
        engine::Director::getInstance().runWithScene(scene);
        // Lets the new scene run for a frame before the purchase is reported to it.
        harness.stepFrames(1);
        LayerCoinStore::countPurchase(c.product, true);
        harness.stepSeconds(1.0);
        engine::Node* popup = scene->getChildByName("LayerMergeStoreComplete");
        ASSERT_NE(popup, nullptr) << c.product;
        // The type is static and set by the delivery; the visible picture is checked separately
        // below.
        EXPECT_EQ(LayerMergeStoreComplete::type, c.type);
        engine::Node* content =
            childByEntry(childByEntry(dynamic_cast<PopupBase*>(popup)->getRoot(), 1), 437);
        EXPECT_EQ(childByEntry(content, 3200)->isVisible(), c.type == 1) << c.product;
        EXPECT_EQ(childByEntry(content, 3201)->isVisible(), c.type == 2) << c.product;
        EXPECT_EQ(dynamic_cast<engine::Text*>(childByEntry(content, 965))->getString(), c.coins);
        EXPECT_EQ(textChild(childByEntry(content, 300))->getString(), getStringById(444));
        EXPECT_EQ(textChild(childByEntry(content, 440))->getString(), getStringById(445));
        harness.tap(childByEntry(content, 440));
        // Time for the popup to close after the tap, so that the node is really gone and not
        // merely on its way out.
        harness.stepSeconds(0.4);
        EXPECT_EQ(scene->getChildByName("LayerMergeStoreComplete"), nullptr) << c.product;
    }
}

} // namespace
