/*
 * Checks the wonder deals, a chain of offers in which just the first one can be taken. The rule
 * and state tests work on the deal table and the stored config: the first open deal, the time last
 * shown and the deal whose purchase was started. The screen tests open the chain from the home
 * icon and take deals by tapping. Free deals are paid at the tap; paid ones go through the Java
 * bridge and show a popup whose close moves the chain on. Balances and the first deal are compared
 * throughout, since a deal must pay and step once.
 */
#include "events/offers/wonderdeals/LayerWonderDeals.h"

#include "engine/Director.h"
#include "engine/KeyValueStore.h"
#include "engine/Media.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/offers/wonderdeals/LayerWonderDealsComplete.h"
#include "events/offers/wonderdeals/WonderDealsIcon.h"
#include "events/offers/wonderdeals/WonderDealsItem.h"
#include "foundation/ActivityManager.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/JavaBridge.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "scenes/LayerCoinStore.h"
#include "scenes/LayerDailyReward.h"
#include "scenes/SceneGame.h"
#include "scenes/SceneHome.h"
#include "support/EventTestSetUp.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// --- rules -----------------------------------------------------------------------------------

TEST(WonderDealsRulesTest, DealsPastTheTableCycleOverRows12To32) {
    struct Case {
        int deal;
        int row;
    };
    const Case cases[] = {{0, 0}, {4, 4}, {32, 32}, {33, 12}, {53, 32}, {54, 12}, {-1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(wonderDealRow(c.deal), c.row) << c.deal;
    }
    // Prices are in cents: 299 is shown as $2.99 on the button.
    EXPECT_EQ(wonderDealPrice(4), 299);
    EXPECT_EQ(wonderDealPrice(33), 299) << "deal 33 is row 12";
    // An index outside the table, above or below, reads as 0 instead of reaching past the row.
    EXPECT_EQ(LayerWonderDeals::getDealValue(7, 10), 0);
    EXPECT_EQ(LayerWonderDeals::getDealValue(7, -1), 0);
    const std::vector<Item> deal33 = wonderDealRewards(33);
    ASSERT_EQ(deal33.size(), 4u);
    EXPECT_EQ(deal33[0].kind, GameItem::HintTiles);
    EXPECT_EQ(deal33[2].kind, GameItem::Shuffle);
    EXPECT_EQ(deal33[2].count, 1);
    // The first deals of a run: rows 0 to 6, the first paid one deal 4.
    for (int deal = 0; deal < 4; ++deal) {
        EXPECT_EQ(wonderDealPrice(deal), 0) << deal;
    }
}

// Puts a run with the given seconds left in place. The cached end is dropped first so that the
// stored one counts, and a negative value gives a run that is already over.
void runDeals(int leftSeconds = LayerWonderDeals::kRunLength) {
    LayerWonderDeals::endTime = -1;
    storeEndTime("wonder_deals_endtime", nowSeconds() + leftSeconds);
    LayerWonderDeals::reset();
}

TEST(WonderDealsStateTest, OpensByItselfAfter1200SecondsAboveLevel31WhileRunning) {
    struct Case {
        int sinceShown;
        int level;
        bool running;
        bool shows;
    };
    // Both limits are exclusive: exactly 1200 seconds since the last show is too early and level
    // 31 is too low. The last case meets both limits but has no run.
    const Case cases[] = {{1200, 32, true, false},
                          {1201, 32, true, true},
                          {1201, 31, true, false},
                          {5000, 40, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sinceShown) + " s, level " + std::to_string(c.level));
        GameHarness h;
        runDeals(c.running ? 1000 : -10);
        LevelDataManager::setLevel(c.level);
        // The second value is the time of the last show, placed as far back as the case asks.
        saveConfigs(LayerWonderDeals::kConfigKey, {0, nowSeconds() - c.sinceShown, 0});
        EXPECT_EQ(LayerWonderDeals::shouldAutoShow(), c.shows);
    }
}

// The deal to pay comes from the started purchase, the third config value, and not from the first
// open deal. That is why a second unit still pays deal 4 after the chain has moved to 5, and why
// it leaves the chain there.
TEST(WonderDealsStateTest, APaidDealIsCreditedFromItsStartedPurchaseAndStepsTheChainOnce) {
    GameHarness h;
    runDeals();
    saveConfigs(LayerWonderDeals::kConfigKey, {4, 0, 4});
    const int coins = ItemCoins::getCoins();
    const int lightning = ItemManager::getItemCount(GameItem::Lightning);
    // Crediting also returns the list of rewards, four for deal 4.
    EXPECT_EQ(LayerWonderDeals::creditPaidDeal().size(), 4u);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 10000);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Lightning), lightning + 2);
    EXPECT_EQ(LayerWonderDeals::getFirstDeal(), 5);
    // A second unit of the same deal pays again and skips no deal.
    LayerWonderDeals::creditPaidDeal();
    EXPECT_EQ(LayerWonderDeals::getFirstDeal(), 5);
    // A stored deal below 0 pays nothing.
    saveConfigs(LayerWonderDeals::kConfigKey, {-3, 0, -1});
    EXPECT_TRUE(LayerWonderDeals::creditPaidDeal().empty());
    EXPECT_EQ(LayerWonderDeals::getFirstDeal(), 0);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 20000);
}

// --- the screen ------------------------------------------------------------------------------

class WonderDealsScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        installNativeCallbacks();
        // This and the run have to be set before the home scene is created, so the scene starts
        // with the daily reward counted as shown and the deals active.
        LayerDailyReward::hasShow = true;
        runDeals();
        SceneHome::fromType = kEnterFromStart;
        home = SceneHome::createScene();
        engine::Director::getInstance().runWithScene(home);
        h.stepSeconds(1.0);
    }
    engine::Node* iconNode() const {
        auto* icon = home->getChildByName<WonderDealsIcon>("WonderDealsIcon");
        return icon ? icon->getIconNode() : nullptr;
    }
    // Looked up anew on each call, since closing the screen removes it and a pointer from before
    // no longer holds.
    LayerWonderDeals* screen() const {
        return home->getChildByName<LayerWonderDeals>(getEncString(LayerWonderDeals::kNameEntry));
    }
    LayerWonderDeals* openScreen() {
        EXPECT_TRUE(h.tap(iconNode()));
        h.stepSeconds(1.0);
        return screen();
    }
    // True means that the tap reached the button, not that a deal was taken; items further down
    // the chain accept the tap and do nothing.
    bool tapItem(LayerWonderDeals* deals, std::size_t i) {
        return h.tap(deals->getItems().at(i)->getBuyButton());
    }
    engine::Node* closeButton(LayerWonderDeals* deals) {
        return deals->getRoot()->getChildByName("panel")->getChildByName("btn_close");
    }

    // Declared before home so that it is destroyed after it: members go in reverse order, and the
    // scene is released while the harness still exists.
    GameHarness h{noScene()};
    std::shared_ptr<SceneHome> home;
};

TEST_F(WonderDealsScreenTest, TheIconShowsTheCountdownAndTheLightAndOpensTheChain) {
    engine::Node* node = iconNode();
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->isVisible());
    engine::Node* layout = node->getChildren().front().get();
    auto* light = dynamic_cast<engine::SkeletonNode*>(
        layout->getChildByName("light_node")->getChildByName("light"));
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->getCurrentAnimation(), "animation");
    EXPECT_TRUE(light->isCurrentLooping());
    LayerWonderDeals* deals = openScreen();
    ASSERT_NE(deals, nullptr);
    ASSERT_EQ(deals->getItems().size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(deals->getItems()[i]->dealIndex, static_cast<int>(i));
        EXPECT_EQ(deals->getItems()[i]->isFirst, i == 0);
    }
    // Items are told apart by the frame their timeline rests on: 150 for the first, which can be
    // taken, and 1 for a later one.
    EXPECT_EQ(deals->getItems()[0]->getTimeline()->getCurrentFrame(), 150);
    EXPECT_EQ(deals->getItems()[6]->getTimeline()->getCurrentFrame(), 1);
    // Deal 4's price on its button.
    auto* price = textChild(deals->getItems()[4]->getBuyButton());
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(price->getString(), "$2.99");
    // A second tap on the icon opens no second screen.
    ASSERT_TRUE(h.tap(iconNode()));
    h.stepSeconds(0.5);
    // Counted by type over all children, because a lookup by name would return one screen even if
    // there were two.
    int screens = 0;
    for (const auto& child : home->getChildren()) {
        screens += dynamic_cast<LayerWonderDeals*>(child.get()) ? 1 : 0;
    }
    EXPECT_EQ(screens, 1);
    EXPECT_TRUE(h.missingResources().empty());
}

// Only the first place in the chain may be taken. Items 1 and 2 are free and must not pay; item 4
// is a paid deal and must not send a buy message either.
TEST_F(WonderDealsScreenTest, ALaterItemsTapDoesNothing) {
    LayerWonderDeals* deals = openScreen();
    ASSERT_NE(deals, nullptr);
    const int coins = ItemCoins::getCoins();
    const int bucket = ItemManager::getItemCount(GameItem::BucketTiles);
    for (std::size_t i : {1u, 2u, 4u}) {
        ASSERT_TRUE(tapItem(deals, i));
    }
    h.stepSeconds(5.0);
    EXPECT_EQ(ItemCoins::getCoins(), coins);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::BucketTiles), bucket);
    EXPECT_EQ(LayerWonderDeals::getFirstDeal(), 0);
    EXPECT_TRUE(h.messages().empty()) << "deal 4 is not bought from the fifth place";
}

// Payment and step happen at the tap and the flight and slide are just shown afterwards, so
// closing in the middle neither loses the deal nor leaves it to be taken twice.
TEST_F(WonderDealsScreenTest, AFreeDealIsPaidAndSteppedOnceWhenTheScreenClosesMidSlide) {
    LayerWonderDeals* deals = openScreen();
    ASSERT_NE(deals, nullptr);
    const int coins = ItemCoins::getCoins();
    const int bucket = ItemManager::getItemCount(GameItem::BucketTiles);
    ASSERT_TRUE(tapItem(deals, 0));
    // Paid and stepped at the tap, before anything has flown.
    EXPECT_EQ(ItemCoins::getCoins(), coins + 1000);
    EXPECT_EQ(LayerWonderDeals::getFirstDeal(), 1);
    // Lands in the middle of the slide, which the next line confirms before the screen is closed.
    h.stepSeconds(2.5);
    ASSERT_TRUE(deals->isSliding());
    ASSERT_TRUE(h.tap(closeButton(deals)));
    h.stepSeconds(1.0);
    EXPECT_EQ(screen(), nullptr);
    // Opened again: the chain starts at deal 1, whose tap pays deal 1 only.
    deals = openScreen();
    ASSERT_NE(deals, nullptr);
    EXPECT_EQ(deals->getItems()[0]->dealIndex, 1);
    ASSERT_TRUE(tapItem(deals, 0));
    // The second tap comes before any time has passed, so the item has to refuse it by itself. The
    // bucket count rising by just 1 shows that it did.
    ASSERT_TRUE(tapItem(deals, 0)) << "a second tap on the same deal";
    h.stepSeconds(5.0);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 1000);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::BucketTiles), bucket + 1);
    EXPECT_EQ(LayerWonderDeals::getFirstDeal(), 2);
    EXPECT_FALSE(deals->isSliding());
    EXPECT_EQ(deals->getItems()[0]->dealIndex, 2);
    // After the slide the items are back on their grid, the first one 150 units above the second.
    EXPECT_EQ(deals->getItems()[0]->getHolder()->getPosition(),
              deals->getItems()[1]->getHolder()->getPosition() + engine::Vec2(0.0f, 150.0f));
}

TEST_F(WonderDealsScreenTest, AFreeDealTakenBeforeARelaunchIsNotTakenAgain) {
    LayerWonderDeals* deals = openScreen();
    ASSERT_NE(deals, nullptr);
    const int coins = ItemCoins::getCoins();
    ASSERT_TRUE(tapItem(deals, 0));
    h.stepSeconds(0.5);
    // Reopened half a second after the tap, while the animation is still running, so both the
    // coins and the step must already be in the store.
    h.reopenStore();
    EXPECT_EQ(ItemCoins::getCoins(), coins + 1000);
    EXPECT_EQ(LayerWonderDeals::getFirstDeal(), 1);
}

// Product 46 from its buy to its popup's close, in the home scene and in a level.
TEST(WonderDealsPurchaseTest, AStartedPurchaseIsDeliveredOnceInTheHomeAndLevelScenes) {
    for (const bool inLevel : {false, true}) {
        // Each scene gets its own harness and config, so the second pass does not build on the
        // first.
        SCOPED_TRACE(inLevel ? "level scene" : "home scene");
        GameHarness h(noScene());
        installNativeCallbacks();
        LayerDailyReward::hasShow = true;
        runDeals();
        // Sets up a purchase of deal 4 that was started earlier, without going through the deals
        // screen.
        saveConfigs(LayerWonderDeals::kConfigKey, {4, 0, 4});
        SceneHome::fromType = kEnterFromStart;
        // The casts give both branches the common scene type that the conditional expression
        // needs.
        engine::Director::getInstance().runWithScene(
            inLevel ? std::static_pointer_cast<engine::Scene>(SceneGame::createScene())
                    : std::static_pointer_cast<engine::Scene>(SceneHome::createScene()));
        h.stepSeconds(0.5);
        const int coins = ItemCoins::getCoins();
        const int hintTiles = ItemManager::getItemCount(GameItem::HintTiles);
        // Two units: each pays deal 4, and the chain moves past it once.
        h.java().completePurchase(46);
        h.java().completePurchase(46);
        h.stepSeconds(2.1);
        EXPECT_EQ(ItemCoins::getCoins(), coins + 20000);
        // Each unit of deal 4 brings two hint tiles, so two units bring four, next to twice 10000
        // coins.
        EXPECT_EQ(ItemManager::getItemCount(GameItem::HintTiles), hintTiles + 4);
        EXPECT_EQ(h.storedInt(LayerCoinStore::counterKey(46)), 0);
        EXPECT_EQ(LayerWonderDeals::getFirstDeal(), 5);
        engine::Scene* scene = h.runningScene();
        const std::string name = getEncString(LayerWonderDeals::kNameEntry);
        // Each unit has its own popup. Closing the first and waiting must leave the second to be
        // found under the same name.
        for (int popup = 0; popup < 2; ++popup) {
            auto* complete =
                scene->getChildByName<LayerWonderDealsComplete>("LayerWonderDealsComplete");
            ASSERT_NE(complete, nullptr);
            EXPECT_EQ(complete->getCredited().size(), 4u);
            ASSERT_TRUE(
                h.tap(complete->getRoot()->getChildByName("panel")->getChildByName("btn_close")));
            h.stepSeconds(3.0);
        }
        auto* deals = scene->getChildByName<LayerWonderDeals>(name);
        if (inLevel) {
            EXPECT_EQ(deals, nullptr) << "the deals screen belongs to the home scene";
        } else {
            ASSERT_NE(deals, nullptr) << "the close opens the deals screen";
            EXPECT_EQ(deals->getItems()[0]->dealIndex, 5);
        }
        // Closing the popups pays nothing further and does not step the chain again; both happened
        // at delivery.
        EXPECT_EQ(ItemCoins::getCoins(), coins + 20000);
        EXPECT_EQ(LayerWonderDeals::getFirstDeal(), 5);
        EXPECT_TRUE(h.missingResources().empty());
    }
}

// A run as a player meets it: the scheduler starts the deals, the home icon opens them, the
// free deals are taken one after the other and the first paid one is bought through the Java
// part; the popup's close slides the chain on to the next free deal.
TEST(WonderDealsPlayThroughTest, TheChainIsWalkedFromTheFirstFreeDealToAPaidOne) {
    GameHarness h(noScene());
    installNativeCallbacks();
    completePurchasesWhenAsked(h);
    LayerWonderDeals::endTime = -1;
    // Level 31 is enough for the scheduler to start the deals but too low for the screen to open
    // by itself, so here the icon opens it.
    LevelDataManager::setLevel(31);
    // At this second the scheduler's rotation reaches the deals while a place is free.
    const int kStartSecond = 11;
    h.setDateTime(2026, 3, 2, 10, 0, kStartSecond);
    ActivityManager::init();
    ASSERT_TRUE(ActivityManager::isRunning(kActivityWonderDeals));
    settleHomeArrivals();
    EXPECT_GT(LayerWonderDeals::getLeftTime(), 0);
    SceneHome::fromType = kEnterFromStart;
    auto home = SceneHome::createScene();
    engine::Director::getInstance().runWithScene(home);
    h.stepSeconds(1.0);
    auto* icon = home->getChildByName<WonderDealsIcon>("WonderDealsIcon");
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(h.tap(icon->getIconNode()));
    h.stepSeconds(1.0);
    const std::string name = getEncString(LayerWonderDeals::kNameEntry);
    auto* deals = home->getChildByName<LayerWonderDeals>(name);
    ASSERT_NE(deals, nullptr);
    const int coins = ItemCoins::getCoins();
    const int bucket = ItemManager::getItemCount(GameItem::BucketTiles);
    const int hints = ItemManager::getItemCount(GameItem::Hint);
    // Takes the four free deals in order. The wait outlasts the slide, so the next deal has
    // reached the first place before it is tapped.
    for (int deal = 0; deal < 4; ++deal) {
        SCOPED_TRACE(deal);
        ASSERT_EQ(deals->getItems()[0]->dealIndex, deal);
        ASSERT_TRUE(h.tap(deals->getItems()[0]->getBuyButton()));
        h.stepSeconds(4.5);
        ASSERT_FALSE(deals->isSliding());
    }
    // The four free deals together: 2000 coins, one bucket and two hints.
    EXPECT_EQ(ItemCoins::getCoins(), coins + 2000);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::BucketTiles), bucket + 1);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Hint), hints + 2);
    ASSERT_EQ(deals->getItems()[0]->dealIndex, 4);
    ASSERT_TRUE(h.tap(deals->getItems()[0]->getBuyButton()));
    EXPECT_EQ(h.messages().back(), LayerWonderDeals::kBuyMessage);
    // The deal is noted as pending at the tap, before the purchase completes, so the delivery
    // knows which deal to pay.
    EXPECT_EQ(LayerWonderDeals::getPendingBuyIndex(), 4);
    h.stepSeconds(1.5);
    auto* complete = home->getChildByName<LayerWonderDealsComplete>("LayerWonderDealsComplete");
    ASSERT_NE(complete, nullptr);
    // The 2000 coins from the free deals plus 10000 from deal 4, credited before the popup is
    // closed.
    EXPECT_EQ(ItemCoins::getCoins(), coins + 12000);
    EXPECT_EQ(LayerWonderDeals::getFirstDeal(), 5);
    ASSERT_TRUE(h.tap(complete->getRoot()->getChildByName("panel")->getChildByName("btn_close")));
    // Early enough to see the slide that the popup's close started; the deals screen was open all
    // along and is not opened again.
    h.stepSeconds(0.5);
    EXPECT_TRUE(deals->isSliding()) << "the close slides the open chain";
    h.stepSeconds(3.0);
    EXPECT_EQ(deals->getItems()[0]->dealIndex, 5);
    EXPECT_EQ(home->getChildByName("LayerWonderDealsComplete"), nullptr);
    ASSERT_TRUE(h.tap(deals->getRoot()->getChildByName("panel")->getChildByName("btn_close")));
    h.stepSeconds(1.0);
    EXPECT_EQ(home->getChildByName(name), nullptr);
    EXPECT_TRUE(h.missingResources().empty());
}

} // namespace
