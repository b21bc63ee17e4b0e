/*
 * Follows a dice pack from the shop's buy button to the claimed popup. A tap sends a message
 * numbered 50 plus the product, the Java part completes the purchase, and the scene's next pass
 * credits the contents and opens a popup. Claiming credits nothing more: it posts the notices that
 * the board listens for and closes the popup. The tests therefore need a running SceneBase and
 * have to step time between buying and checking.
 */
#include "events/dice/dreamdash/LayerDreamDashShop.h"

#include "engine/Director.h"
#include "engine/NotificationCenter.h"
#include "engine/Widgets.h"
#include "events/dice/dreamdash/LayerDreamDash.h"
#include "events/dice/dreamdash/LayerDreamDashShopComplete.h"
#include "foundation/ItemManager.h"
#include "foundation/JavaBridge.h"
#include "foundation/PlatformServices.h"
#include "scenes/LayerCoinStore.h"
#include "scenes/SceneBase.h"
#include "support/EventTestSetUp.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A scene with the scene base's once-a-second delivery, and the app's billing completing every
// purchase the game asks for.
engine::Scene* runStoreScene(GameHarness& h) {
    // Both must be in place before a purchase is asked for, or its completion would have nowhere
    // to arrive. The Director keeps the scene, so the returned pointer lasts as long as the scene
    // runs.
    installNativeCallbacks();
    completePurchasesWhenAsked(h);
    auto scene = SceneBase::createScene();
    engine::Director::getInstance().runWithScene(scene);
    h.stepSeconds(0.1);
    return scene.get();
}

// Keeps the order of the scene's children, which the test with two packs relies on. The pointers
// are good only until the popups close, so the list is fetched anew after a claim.
std::vector<LayerDreamDashShopComplete*> packPopups(engine::Node* scene) {
    std::vector<LayerDreamDashShopComplete*> popups;
    for (const auto& child : scene->getChildren()) {
        if (auto* popup = dynamic_cast<LayerDreamDashShopComplete*>(child.get())) {
            popups.push_back(popup);
        }
    }
    return popups;
}

engine::Node* panelOf(PopupBase* popup) {
    return popup->getRoot()->getChildByName("panel");
}

engine::Node* claimButton(LayerDreamDashShopComplete* popup) {
    return panelOf(popup)->getChildByName("btn_claim");
}

// The slot must have a child named "Text" that is an engine::Text.
std::string slotText(LayerDreamDashShopComplete* popup, int slot) {
    return dynamic_cast<engine::Text*>(popup->getSlot(slot)->getChildByName("Text"))->getString();
}

// The address of the counter identifies the observer and the callback writes through the
// reference, so the caller must remove the observer before the counter goes out of scope. The
// returned value is the count at registration; later notices show up in the variable itself.
int countNotices(const char* name, int& counter) {
    engine::NotificationCenter::getInstance().addObserver(&counter, name,
                                                          [&counter] { ++counter; });
    return counter;
}

// Returns a shared pointer so that a test can still ask the shop for its parent after it has left
// the scene.
std::shared_ptr<LayerDreamDashShop> openShop(engine::Node* scene, GameHarness& h) {
    auto shop = LayerDreamDashShop::create();
    scene->addChild(shop, 2);
    h.stepSeconds(0.1);
    return shop;
}

TEST(LayerDreamDashShopTest, ThePacksShowTheirContentsAndPricesAndBuyThroughTheStore) {
    GameHarness h(noScene());
    engine::Node* scene = runStoreScene(h);
    auto shop = openShop(scene, h);
    engine::Node* panel = panelOf(shop.get());
    const struct {
        std::vector<std::string> labels;
        std::string price;
    } packs[] = {
        {{"X6", "X5", "X9"}, "$ 3.99"},
        {{"X12", "X9", "X9"}, "$ 7.99"},
        {{"X20", "X15", "X11", "X11"}, "$ 11.99"},
    };
    for (int i = 0; i < 3; ++i) {
        // The nodes are numbered from 1 and the table from 0, hence the + 1 here and in the label
        // names.
        engine::Node* bubble = panel->getChildByName("bubble_" + std::to_string(i + 1));
        for (std::size_t j = 0; j < packs[i].labels.size(); ++j) {
            EXPECT_EQ(bubble->getChildByName<engine::BitmapText>("label_" + std::to_string(j + 1))
                          ->getString(),
                      packs[i].labels[j]);
        }
        auto* buy = bubble->getChildByName("btn_buy");
        EXPECT_EQ(dynamic_cast<engine::Text*>(buy->getChildByName("Text"))->getString(),
                  packs[i].price);
        EXPECT_FALSE(bubble->getChildByName("collect_tool_" + std::to_string(i + 1))->isVisible());
    }

    // Buying sends the pack's message and leaves the shop open; only the delivery credits.
    const int dice = LayerDreamDash::getDiceCount();
    ASSERT_TRUE(h.tap(panel->getChildByName("bubble_3")->getChildByName("btn_buy")));
    // The third pack is product 22, so its message is 50 + 22 = 72. Comparing the whole list also
    // shows that one tap sends one message.
    EXPECT_EQ(h.messages(), std::vector<int>{72});
    EXPECT_EQ(LayerDreamDash::getDiceCount(), dice);
    // The delivery runs once a second, so a full second is enough for one pass.
    h.stepSeconds(1.0);
    EXPECT_EQ(shop->getParent(), scene);
    ASSERT_EQ(packPopups(scene).size(), 1u);
    EXPECT_EQ(LayerDreamDash::getDiceCount(), dice + 20);

    // The pack popup stands over the shop and takes the touches until it is claimed.
    ASSERT_TRUE(h.tap(panel->getChildByName("btn_close")));
    h.stepSeconds(0.5);
    EXPECT_EQ(shop->getParent(), scene);
    ASSERT_TRUE(h.tap(claimButton(packPopups(scene)[0])));
    h.stepSeconds(0.5);
    ASSERT_TRUE(h.tap(panel->getChildByName("btn_close")));
    h.stepSeconds(0.5);
    EXPECT_EQ(shop->getParent(), nullptr);
}

TEST(LayerDreamDashShopCompleteTest, EachPackIsDeliveredOnceWithItsDiceGoodsAndSlots) {
    struct Case {
        int product;
        int pack;
        int dice;
        std::vector<std::pair<GameItem, int>> goods;
        std::vector<int> slotsShown;
        std::vector<std::string> texts;
        std::vector<engine::Vec2> places;
    };
    // The slots shown, their texts and their places run in parallel, with the slots in rising
    // order. Packs with three slots stand in one row 150 apart (-152, -2, 148); the pack with four
    // fills two columns and two rows.
    const Case cases[] = {
        {20,
         0,
         6,
         {{GameItem::Rocket, 5}, {GameItem::Hint, 9}},
         {0, 1, 2},
         {"X6", "X5", "X9"},
         {{-152.0f, 20.49f}, {-2.0f, 20.49f}, {148.0f, 20.49f}}},
        {21,
         1,
         12,
         {{GameItem::Lightning, 9}, {GameItem::Shuffle, 9}},
         {0, 3, 4},
         {"X12", "X9", "X9"},
         {{-152.0f, 20.49f}, {-2.0f, 20.49f}, {148.0f, 20.49f}}},
        {22,
         2,
         20,
         {{GameItem::BucketTiles, 15}, {GameItem::Rocket, 11}, {GameItem::Shuffle, 11}},
         {0, 1, 4, 5},
         {"X20", "X15", "X11", "X11"},
         {{-106.0f, 66.52f}, {-106.0f, -60.0f}, {100.77f, -60.0f}, {100.77f, 66.53f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        GameHarness h(noScene());
        engine::Node* scene = runStoreScene(h);
        // Starting from 2 rather than 0 shows that the dice are added: the first pack must give 2
        // + 6 = 8.
        setStoredInt("dice_count", 2);
        // A new store may already hold some goods, so the checks compare against these counts.
        std::vector<int> before;
        for (const auto& [kind, amount] : c.goods) {
            before.push_back(ItemManager::getItemCount(kind));
        }
        int diceNotices = 0;
        countNotices("add_dice_num", diceNotices);

        // Skips the shop and sends the message that its buy button would send, 70 for product 20.
        sendPlatformMessage(50 + c.product);
        // Three seconds allow several delivery passes, so a purchase delivered twice would show up
        // as a second popup.
        h.stepSeconds(3.0);
        const auto popups = packPopups(scene);
        ASSERT_EQ(popups.size(), 1u) << "delivered once";
        // The counter of purchases waiting for delivery is back at 0, so a later pass finds
        // nothing to hand out.
        EXPECT_EQ(h.storedInt(LayerCoinStore::counterKey(c.product)), 0);
        EXPECT_EQ(LayerDreamDash::getDiceCount(), 2 + c.dice);
        EXPECT_EQ(diceNotices, 0) << "the delivery stores the dice without the notice";
        for (std::size_t i = 0; i < c.goods.size(); ++i) {
            EXPECT_EQ(ItemManager::getItemCount(c.goods[i].first), before[i] + c.goods[i].second);
        }
        LayerDreamDashShopComplete* popup = popups[0];
        EXPECT_EQ(popup->shownPack, c.pack);
        std::size_t shown = 0;
        for (int slot = 0; slot < LayerDreamDashShopComplete::kSlotCount; ++slot) {
            // Here shown points at the next slot expected. For product 21 with slots 0, 3 and 4 it
            // moves on after slot 0 and then waits at 3, so slots 1 and 2 must be hidden. The size
            // is tested first because shown runs past the end after the last match.
            const bool expected = shown < c.slotsShown.size() && c.slotsShown[shown] == slot;
            EXPECT_EQ(popup->getSlot(slot)->isVisible(), expected) << slot;
            if (expected) {
                EXPECT_EQ(slotText(popup, slot), c.texts[shown]);
                EXPECT_EQ(popup->getSlot(slot)->getPosition(), c.places[shown]);
                ++shown;
            }
        }

        // The claim tells the board to redraw its dice and goes.
        ASSERT_TRUE(h.tap(claimButton(popup)));
        h.stepSeconds(0.5);
        EXPECT_EQ(diceNotices, 1);
        EXPECT_TRUE(packPopups(scene).empty());
        // The dice were credited on delivery, so the claim must leave the count as it was.
        EXPECT_EQ(LayerDreamDash::getDiceCount(), 2 + c.dice);
        // The counter lives for one turn of the loop, so the observer has to go with it.
        engine::NotificationCenter::getInstance().removeObserver(&diceNotices, "add_dice_num");
    }
}

TEST(LayerDreamDashShopCompleteTest, TwoPacksInOnePassEachGetTheirPopup) {
    GameHarness h(noScene());
    engine::Node* scene = runStoreScene(h);
    setStoredInt("dice_count", 0);
    // Both purchases complete before time moves, so the same pass finds them. They arrive as 22
    // then 20, yet the popups must come in product order.
    h.java().completePurchase(22);
    h.java().completePurchase(20);
    h.stepSeconds(1.0);
    const auto popups = packPopups(scene);
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[0]->shownPack, 0) << "products in their order";
    EXPECT_EQ(popups[1]->shownPack, 2);
    // Both packs add up: 6 + 20 = 26 from a start of 0.
    EXPECT_EQ(LayerDreamDash::getDiceCount(), 26);
}

TEST(LayerDreamDashShopCompleteTest, ThePurchaseGiftComesOnceADay) {
    GameHarness h(noScene());
    engine::Node* scene = runStoreScene(h);
    int gifts = 0;
    countNotices("dream_dash_first_gift", gifts);
    // Cleared first, so that the check at the end shows the gift itself setting it.
    LayerDreamDash::bFirstBuy = false;

    // Claims at 0 s, 86399 s (no gift) and 86400 s after the first gift.
    const struct {
        int at;
        int gifts;
    } claims[] = {{0, 1}, {86399, 1}, {86400, 2}};
    const int start = nowSeconds();
    for (const auto& claim : claims) {
        // The steps of earlier turns have already moved the clock, so only the rest of the way to
        // the wanted second is added.
        h.advanceClock(start + claim.at - nowSeconds());
        sendPlatformMessage(70);
        h.stepSeconds(1.0);
        auto popups = packPopups(scene);
        ASSERT_EQ(popups.size(), 1u);
        // A second tap on the closing popup takes nothing more.
        engine::Node* button = claimButton(popups[0]);
        const int before = gifts;
        ASSERT_TRUE(h.tap(button));
        // The result is not asserted, because the popup may no longer take a tap while it closes.
        h.tap(button);
        // The notice is sent when the popup has gone, not at the tap, so nothing has arrived yet.
        EXPECT_EQ(gifts, before) << "a third of a second after the claim";
        h.stepSeconds(0.5);
        // At 86399 the gift is refused and the stored time stays that of the first gift. Had the
        // refusal renewed it, the claim one second later would not earn the second gift.
        EXPECT_EQ(gifts, claim.gifts) << claim.at;
        EXPECT_TRUE(packPopups(scene).empty());
    }
    EXPECT_TRUE(LayerDreamDash::bFirstBuy);
    // The delivery came a second after each purchase, and the claim right after it.
    EXPECT_EQ(h.storedInt("intervalFirstBuyTime"), start + 86400 + 1);
    engine::NotificationCenter::getInstance().removeObserver(&gifts, "dream_dash_first_gift");
}

} // namespace
