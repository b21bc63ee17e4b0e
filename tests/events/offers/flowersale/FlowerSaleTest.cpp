/*
 * Checks the flower sale from its stored config string up to a whole purchase. The state tests
 * write the config or the end time directly and read it back through static LayerFlowerSale calls,
 * while the screen tests run a home scene and tap the sale popup, its picker and the complete
 * popup. Choices, buy counts and the end time are stored or static, so the tests put them in a
 * known state before they open anything. Animations and deliveries move with the harness clock,
 * which is why taps are followed by stepSeconds() before the next look-up.
 */
#include "events/offers/flowersale/LayerFlowerSale.h"

#include "engine/Director.h"
#include "engine/NotificationCenter.h"
#include "engine/Widgets.h"
#include "events/offers/flowersale/FlowerSaleIcon.h"
#include "events/offers/flowersale/LayerFlowerSaleComplete.h"
#include "events/offers/flowersale/LayerFlowerSaleSelect.h"
#include "foundation/ActivityManager.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/JavaBridge.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "scenes/LayerCoinStore.h"
#include "scenes/LayerDailyReward.h"
#include "scenes/SceneHome.h"
#include "support/EventTestSetUp.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Sets up a run with leftSeconds to go; a negative value gives a run that has already ended. The
// static endTime is cleared because it outlives a single test, and reset() puts back a config
// without choices or buys.
void runSale(int leftSeconds = LayerFlowerSale::kRunLength) {
    LayerFlowerSale::endTime = -1;
    storeEndTime("flower_sale_endtime", nowSeconds() + leftSeconds);
    LayerFlowerSale::reset();
}

// --- stored state ----------------------------------------------------------------------------

TEST(FlowerSaleStateTest, ConfigsOfFewerThanTwoPiecesReadAsZeros) {
    GameHarness h;
    LayerFlowerSale::reset();
    // Thirteen pieces joined by '*': nine choices, three per bundle in bundle order, where -1
    // means not chosen. The buy counts start at piece 9, counted from 0.
    EXPECT_EQ(h.storedString(LayerFlowerSale::kConfigKey), "-1*-1*-1*-1*-1*-1*-1*-1*-1*0*0*0*0");
    EXPECT_FALSE(LayerFlowerSale::isChosen(0, 0));
    // A lone "5" is not taken as the first choice. Such a config reads as 0 everywhere, unlike a
    // reset one, whose choices read -1.
    for (const char* stored : {"", "5"}) {
        SCOPED_TRACE(stored);
        h.store().setString(LayerFlowerSale::kConfigKey, stored);
        for (int r = 0; r < kFlowerBundles; ++r) {
            for (int s = 0; s < kFlowerPicks; ++s) {
                EXPECT_EQ(LayerFlowerSale::getSlotChoice(r, s), 0);
            }
            EXPECT_EQ(LayerFlowerSale::getBoughtCount(r), 0);
            EXPECT_TRUE(LayerFlowerSale::isBundleComplete(r)) << "every pick shows option 0";
        }
    }
    // Out-of-range choices: clamped, and a place without an option is no choice.
    h.store().setString(LayerFlowerSale::kConfigKey, "9*-7*3*3*0*0*3*1*2*5*-2*0*0");
    // The stored 9 is cut to 3 and -7 is raised to -1. Clamping alone does not make a choice
    // valid: the first picks of bundles 0 and 1 have no option 3, so isChosen() is false for both.
    EXPECT_EQ(LayerFlowerSale::getSlotChoice(0, 0), 3);
    EXPECT_EQ(LayerFlowerSale::getSlotChoice(0, 1), -1);
    EXPECT_FALSE(LayerFlowerSale::isChosen(0, 0));
    EXPECT_FALSE(LayerFlowerSale::isChosen(1, 0));
    // Pieces 6 to 8 are 3, 1 and 2, which are existing options of bundle 2's three picks.
    EXPECT_TRUE(LayerFlowerSale::isBundleComplete(2));
    // Buy counts are held between 0 and 2: the stored 5 reads as 2 and -2 as 0.
    EXPECT_EQ(LayerFlowerSale::getBoughtCount(0), 2);
    EXPECT_EQ(LayerFlowerSale::getBoughtCount(1), 0);
}

// Slot 0 is the bundle's fixed coins and slot s + 1 is the option chosen for pick s. For bundle 2
// the choices 3, 0, 0 give 66000 coins, 28 BucketTiles, 50 Hint and another 24000 coins.
TEST(FlowerSaleStateTest, BundleSlotsAreItsCoinsAndItsChosenOptions) {
    GameHarness h;
    runSale();
    struct Case {
        int bundle;
        std::vector<int> choices;
        std::vector<Item> slots; ///< slot 0 first
    };
    const Case cases[] = {
        {2,
         {3, 0, 0},
         {{GameItem::Coins, 66000},
          {GameItem::BucketTiles, 28},
          {GameItem::Hint, 50},
          {GameItem::Coins, 24000}}},
        {0, {0, 2}, {{GameItem::Coins, 30000}, {GameItem::Rocket, 8}, {GameItem::BucketTiles, 8}}},
        {1,
         {2, -1},
         {{GameItem::Coins, 42000}, {GameItem::RocketTiles, 25}, {GameItem::Shuffle, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bundle);
        for (std::size_t s = 0; s < c.choices.size(); ++s) {
            LayerFlowerSale::setSlotChoice(c.bundle, static_cast<int>(s), c.choices[s]);
        }
        for (std::size_t slot = 0; slot < c.slots.size(); ++slot) {
            const Item reward = LayerFlowerSale::getSlotReward(c.bundle, static_cast<int>(slot));
            EXPECT_EQ(reward.count, c.slots[slot].count) << slot;
            // An unchosen pick gives a reward of count 0, as in bundle 1's second pick. Its kind
            // is then left out of the comparison.
            if (c.slots[slot].count > 0) {
                EXPECT_EQ(reward.kind, c.slots[slot].kind) << slot;
            }
        }
    }
}

// The expectations fit left / 3600 + shown == 23 in integer division. With 22 * 3600 + 5 seconds
// left and one show counted, 22 + 1 = 23 opens the popup. With 21 hours left and one show the sum
// is 22, so an hour that passed without a show is not made up later. At exactly 86400 seconds the
// sum is 24 and the popup stays closed.
TEST(FlowerSaleStateTest, OpensByItselfOnceInEachWholeHourOfTheRun) {
    struct Case {
        int left; ///< seconds left, -1: not running
        int shown;
        bool shows;
    };
    const Case cases[] = {
        {23 * 3600 + 100, 0, true},
        {21 * 3600 + 100, 1, false},
        {86400, 0, false},
        {22 * 3600 + 5, 1, true},
        {3599, 23, true},
        {-1, 23, true},
        {-1, 24, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + " s left, shown " + std::to_string(c.shown));
        GameHarness h;
        runSale(c.left);
        for (int i = 0; i < c.shown; ++i) {
            LayerFlowerSale::countShown();
        }
        EXPECT_EQ(LayerFlowerSale::shouldAutoShow(), c.shows);
    }
}

// --- the popup, the picker and the complete popup --------------------------------------------

class FlowerSaleScreenTest : public ::testing::Test {
protected:
    // The run and the entry flags are set before createScene(), so the home scene finds them when
    // it is built. The last second lets the arrival settle before a test starts tapping.
    void SetUp() override {
        installNativeCallbacks();
        LayerDailyReward::hasShow = true;
        runSale();
        SceneHome::fromType = kEnterFromStart;
        home = SceneHome::createScene();
        engine::Director::getInstance().runWithScene(home);
        h.stepSeconds(1.0);
    }
    // Takes the scene's own request path and looks the popup up without a step in between, so it
    // relies on the popup being added during requestLayer(). The result is null if nothing opened.
    LayerFlowerSale* openSale() {
        SceneHome::requestLayer(kLayerFlowerSale);
        return home->getChildByName<LayerFlowerSale>(getEncString(LayerFlowerSale::kNameEntry));
    }
    // Null while no picker is open, which the tests use to check both its opening and its closing.
    LayerFlowerSaleSelect* picker() const {
        return home->getChildByName<LayerFlowerSaleSelect>("LayerFlowerSaleSelect");
    }
    // The ASSERT_ macros return from the function they stand in, so this helper has to be void,
    // and a failure here ends the helper but not the calling test.
    void chooseIn(LayerFlowerSaleSelect* select, int option) {
        ASSERT_NE(select, nullptr);
        // The panel grows in over its opening frames.
        h.stepSeconds(0.5);
        ASSERT_TRUE(h.tap(select->getOptionPlace(option)->getChildByName("btn")));
        h.stepSeconds(1.0);
    }
    // Gives 1 when the option has an icon node and 0 when the place or its icon is absent. The
    // item shown is not looked at.
    static int optionIconKind(LayerFlowerSaleSelect* select, int option) {
        engine::Node* place = select->getOptionPlace(option);
        return place && place->getChildByName("content") ? 1 : 0;
    }

    // Declared before home and so destroyed after it: the fixture lets go of the scene while the
    // harness still exists.
    GameHarness h{noScene()};
    std::shared_ptr<SceneHome> home;
};

// The prompt comes between 0.4 and 0.6 seconds after the sale opens. It can be dismissed without a
// choice, in which case the pick stays at -1 and its own button opens the picker again.
TEST_F(FlowerSaleScreenTest, AFreshRunPromptsTheFirstPickAndATapBesideClosesThePicker) {
    LayerFlowerSale* sale = openSale();
    ASSERT_NE(sale, nullptr);
    h.stepSeconds(0.4);
    EXPECT_EQ(picker(), nullptr);
    h.stepSeconds(0.2);
    LayerFlowerSaleSelect* select = picker();
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(LayerFlowerSaleSelect::index, 0);
    EXPECT_EQ(LayerFlowerSaleSelect::subIndex, 0);
    EXPECT_EQ(select->getShownPanel()->getName(), "panel_3");
    for (int option = 0; option < 3; ++option) {
        EXPECT_EQ(optionIconKind(select, option), 1) << option;
    }
    // A pick with three options uses panel_3, which has no fourth place.
    EXPECT_EQ(select->getOptionPlace(3), nullptr);
    // Beside the panel: nothing stored.
    h.tapAt({30.0f, 30.0f});
    h.stepSeconds(1.0);
    EXPECT_EQ(picker(), nullptr);
    EXPECT_EQ(LayerFlowerSale::getSlotChoice(0, 0), -1);
    // A choice: stored, and the pick shows its icon a third of a second later.
    ASSERT_TRUE(h.tap(sale->getPickHolder(0, 0)->getChildByName("btn")));
    select = picker();
    ASSERT_NE(select, nullptr);
    h.stepSeconds(0.5);
    ASSERT_TRUE(h.tap(select->getOptionPlace(2)->getChildByName("btn")));
    EXPECT_EQ(LayerFlowerSale::getSlotChoice(0, 0), 2);
    EXPECT_EQ(sale->getPickHolder(0, 0)->getChildByName("content"), nullptr);
    h.stepSeconds(0.4);
    EXPECT_NE(sale->getPickHolder(0, 0)->getChildByName("content"), nullptr);
    // About 0.9 seconds after the tap the picker has closed by itself.
    h.stepSeconds(0.5);
    EXPECT_EQ(picker(), nullptr);
    // Opened again with a choice made: no prompt.
    ASSERT_TRUE(h.tap(sale->getRoot()->getChildByName("panel")->getChildByName("btn_close")));
    h.stepSeconds(1.0);
    // Bundle 0's second pick is still unchosen here, so a single stored choice is enough to stop
    // the prompt.
    sale = openSale();
    h.stepSeconds(1.0);
    EXPECT_EQ(picker(), nullptr);
    EXPECT_TRUE(h.missingResources().empty());
}

// A buy with a gap in the picks sends no purchase message and opens the picker on the missing pick
// instead. Once that pick is chosen, the same button sends message 85.
TEST_F(FlowerSaleScreenTest, ABuyWithAPickUnchosenOpensThatPicksPicker) {
    // This choice also holds back the opening prompt, which would otherwise have a picker open
    // before the buy is tapped.
    LayerFlowerSale::setSlotChoice(1, 0, 1);
    LayerFlowerSale* sale = openSale();
    ASSERT_NE(sale, nullptr);
    h.stepSeconds(1.0);
    ASSERT_EQ(picker(), nullptr);
    ASSERT_TRUE(h.tap(sale->getBuyButton(1)));
    EXPECT_TRUE(h.messages().empty());
    ASSERT_NE(picker(), nullptr);
    EXPECT_EQ(LayerFlowerSaleSelect::index, 1);
    EXPECT_EQ(LayerFlowerSaleSelect::subIndex, 1);
    chooseIn(picker(), 0);
    ASSERT_TRUE(h.tap(sale->getBuyButton(1)));
    EXPECT_EQ(h.messages(), std::vector<int>{85});
}

TEST_F(FlowerSaleScreenTest, TheThirdBundlesPickerShowsFourOptions) {
    // Bundle 0 gets a choice just to keep the opening prompt away; the picker under test belongs
    // to bundle 2.
    LayerFlowerSale::setSlotChoice(0, 0, 0);
    LayerFlowerSale* sale = openSale();
    ASSERT_NE(sale, nullptr);
    h.stepSeconds(1.0);
    ASSERT_TRUE(h.tap(sale->getPickHolder(2, 2)->getChildByName("btn")));
    LayerFlowerSaleSelect* select = picker();
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->getShownPanel()->getName(), "panel_4");
    for (int option = 0; option < 4; ++option) {
        EXPECT_EQ(optionIconKind(select, option), 1) << option;
    }
    EXPECT_EQ(LayerFlowerSale::getOption(2, 2, 0).count, 24000);
    EXPECT_EQ(LayerFlowerSale::getOption(2, 2, 3).kind, GameItem::LivesRefill);
}

// The three picks are chosen beforehand, since a buy with a gap would open the picker. The limit
// counts per bundle: after two buys of bundle 2 its button is off, while bundle 0 can still be
// bought.
TEST_F(FlowerSaleScreenTest, BundlesAreBoughtTwiceAtMostThenTheBuyIsDisabled) {
    completePurchasesWhenAsked(h);
    LayerFlowerSale::setSlotChoice(2, 0, 3);
    LayerFlowerSale::setSlotChoice(2, 1, 0);
    LayerFlowerSale::setSlotChoice(2, 2, 0);
    LayerFlowerSale* sale = openSale();
    ASSERT_NE(sale, nullptr);
    h.stepSeconds(1.0);
    // Read once before the loop, so the expected totals grow with buy: after the second one they
    // are 2 * 90000 coins and 2 * 28 BucketTiles.
    const int coins = ItemCoins::getCoins();
    const int bucket = ItemManager::getItemCount(GameItem::BucketTiles);
    for (int buy = 1; buy <= 2; ++buy) {
        SCOPED_TRACE(buy);
        ASSERT_TRUE(h.tap(sale->getBuyButton(2)));
        h.stepSeconds(1.5);
        auto* complete = home->getChildByName<LayerFlowerSaleComplete>("LayerFlowerSaleComplete");
        ASSERT_NE(complete, nullptr);
        engine::Node* panel = complete->getRoot()->getChildByName("panel");
        // Three picks are laid out in Node_2 to Node_4. A bundle with two picks uses Node_0 and
        // Node_1, as the play-through below checks.
        EXPECT_EQ(panel->getChildByName("Node_0")->getChildrenCount(), 0u);
        for (const char* place : {"Node_2", "Node_3", "Node_4"}) {
            EXPECT_EQ(panel->getChildByName(place)->getChildrenCount(), 1u) << place;
        }
        // The label holds the fixed coins alone. The 24000 coins of the third pick have a place of
        // their own, and 66000 + 24000 make the 90000 credited per buy.
        EXPECT_EQ(panel->getChildByName<engine::BitmapText>("coins")->getString(),
                  CsvTextTable::formatThousands(66000));
        ASSERT_TRUE(h.tap(panel->getChildByName("btn_ok")));
        h.stepSeconds(1.0);
        EXPECT_EQ(home->getChildByName("LayerFlowerSaleComplete"), nullptr);
        EXPECT_EQ(ItemCoins::getCoins(), coins + buy * 90000);
        EXPECT_EQ(ItemManager::getItemCount(GameItem::BucketTiles), bucket + buy * 28);
    }
    auto* buy = dynamic_cast<engine::Widget*>(sale->getBuyButton(2));
    EXPECT_FALSE(buy->isEnabled());
    auto* counter = sale->getRoot()
                        ->getChildByName("panel")
                        ->getChildByName("bundle_2")
                        ->getChildByName<engine::Text>("bought");
    EXPECT_EQ(counter->getString(), "2/2");
    EXPECT_TRUE(dynamic_cast<engine::Widget*>(sale->getBuyButton(0))->isEnabled());
    EXPECT_TRUE(h.missingResources().empty());
}

// A run as a player meets it: the scheduler starts the sale, the icon opens it, the first pick
// is prompted, the picks are chosen, the bundle is bought through the Java part and delivered.
TEST(FlowerSalePlayThroughTest, PicksAreChosenAndABundleIsBoughtAndDelivered) {
    GameHarness h(noScene());
    installNativeCallbacks();
    completePurchasesWhenAsked(h);
    // The scheduler has to start the sale here, so an end time left in the static by an earlier
    // test must not remain.
    LayerFlowerSale::endTime = -1;
    LevelDataManager::setLevel(31);
    // At this second the scheduler's rotation reaches the sale while a place is free.
    const int kStartSecond = 8;
    h.setDateTime(2026, 3, 2, 10, 0, kStartSecond);
    // The clock is set before init(), because the start depends on the second at which init()
    // runs.
    ActivityManager::init();
    ASSERT_TRUE(ActivityManager::isRunning(kActivityFlowerSale));
    settleHomeArrivals();
    SceneHome::fromType = kEnterFromStart;
    auto home = SceneHome::createScene();
    engine::Director::getInstance().runWithScene(home);
    h.stepSeconds(1.0);
    auto* icon = home->getChildByName<FlowerSaleIcon>("FlowerSaleIcon");
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(icon->getIconNode()->isVisible());
    ASSERT_TRUE(h.tap(icon->getIconNode()));
    auto* sale = home->getChildByName<LayerFlowerSale>(getEncString(LayerFlowerSale::kNameEntry));
    ASSERT_NE(sale, nullptr);
    h.stepSeconds(1.0);
    // Works on whichever picker is open, so the step before it must have opened one. A failed
    // ASSERT_ leaves the lambda, not the test.
    auto pick = [&](int option) {
        auto* select = home->getChildByName<LayerFlowerSaleSelect>("LayerFlowerSaleSelect");
        ASSERT_NE(select, nullptr);
        h.stepSeconds(0.5);
        ASSERT_TRUE(h.tap(select->getOptionPlace(option)->getChildByName("btn")));
        h.stepSeconds(1.0);
    };
    pick(1); // prompted: bundle 0, pick 0
    ASSERT_TRUE(h.tap(sale->getBuyButton(0)));
    pick(2); // the buy asks for pick 1 first
    // Read after the picks and before the buy that pays. The chosen options are 5 Shuffle and 8
    // BucketTiles, on top of the bundle's 30000 coins.
    const int coins = ItemCoins::getCoins();
    const int shuffles = ItemManager::getItemCount(GameItem::Shuffle);
    const int bucket = ItemManager::getItemCount(GameItem::BucketTiles);
    ASSERT_TRUE(h.tap(sale->getBuyButton(0)));
    ASSERT_FALSE(h.messages().empty());
    EXPECT_EQ(h.messages().back(), 84);
    h.stepSeconds(1.5);
    // The rewards are credited while the complete popup is still open, before its OK button is
    // tapped.
    EXPECT_EQ(ItemCoins::getCoins(), coins + 30000);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Shuffle), shuffles + 5);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::BucketTiles), bucket + 8);
    EXPECT_EQ(h.storedInt(LayerCoinStore::counterKey(34)), 0);
    auto* complete = home->getChildByName<LayerFlowerSaleComplete>("LayerFlowerSaleComplete");
    ASSERT_NE(complete, nullptr);
    engine::Node* panel = complete->getRoot()->getChildByName("panel");
    EXPECT_EQ(panel->getChildByName("Node_0")->getChildrenCount(), 1u);
    EXPECT_EQ(panel->getChildByName("Node_1")->getChildrenCount(), 1u);
    ASSERT_TRUE(h.tap(panel->getChildByName("btn_ok")));
    h.stepSeconds(1.0);
    int resumed = 0;
    // The callback refers to the local counter, so it is removed again before that counter goes
    // out of scope.
    engine::NotificationCenter::getInstance().addObserver(&resumed, "check_show_layer",
                                                          [&resumed] { ++resumed; });
    ASSERT_TRUE(h.tap(sale->getRoot()->getChildByName("panel")->getChildByName("btn_close")));
    h.stepSeconds(1.0);
    engine::NotificationCenter::getInstance().removeObserver(&resumed, "check_show_layer");
    EXPECT_EQ(resumed, 1);
    EXPECT_EQ(home->getChildByName(getEncString(LayerFlowerSale::kNameEntry)), nullptr);
    // Neither the OK button nor closing the sale pays the bundle again.
    EXPECT_EQ(ItemCoins::getCoins(), coins + 30000);
    EXPECT_TRUE(h.missingResources().empty());
}

} // namespace
