/*
 * Checks the journey's paid packs and the boosts they extend, extra coins for products 40 to 42
 * and super dice for 43 to 45. A purchase is imitated by setting the product's stored counter to
 * 1; a repeated pass in the running scene picks it up, pays goods, dice and boost time, and opens
 * a completion popup that leads to a dice popup. deliverOnce drives this path in the home and
 * level scenes. The other tests cover the board's boost widgets, what a tap on one opens, and the
 * messages sent by the two shops.
 */
#include "events/dice/journey/AsiaJourneyExtraCoins.h"
#include "events/dice/journey/AsiaJourneySuperDice.h"
#include "events/dice/journey/LayerAsiaJourneyShopCompleteDice.h"
#include "events/dice/journey/LayerAsiaJourneyShopExtraCoins.h"
#include "events/dice/journey/LayerAsiaJourneyShopSuperDice.h"
#include "foundation/ItemManager.h"
#include "foundation/LevelDataManager.h"
#include "scenes/LayerCoinStore.h"
#include "scenes/SceneGame.h"

#include "JourneyTestSupport.h"

#include <map>

using namespace journey_test;

namespace {

// What one purchase must deliver. The dice are the pack's own, without the 5 more that deliverOnce
// expects for the follow-up popup.
struct PackCase {
    int product;
    std::map<GameItem, int> goods;
    int dice;
};

// Kept in product order from 40 without gaps, since ABoostNeverGrowsOutOfItsWindow finds a pack at
// index product - 40.
const std::vector<PackCase> kPackCases{
    {40, {{GameItem::Hint, 5}, {GameItem::Rocket, 3}}, 5},
    {41, {{GameItem::Shuffle, 4}, {GameItem::Lightning, 4}}, 9},
    {42, {{GameItem::Shuffle, 5}, {GameItem::Rocket, 5}, {GameItem::BucketTiles, 5}}, 15},
    {43, {{GameItem::HintTiles, 2}, {GameItem::Rocket, 2}}, 6},
    {44, {{GameItem::Shuffle, 3}, {GameItem::Lightning, 3}}, 12},
    {45, {{GameItem::Shuffle, 5}, {GameItem::Rocket, 4}, {GameItem::Lightning, 4}}, 20},
};

// Dice are left out because deliverOnce checks them through getDice(). The other kinds get an
// entry even at a count of 0, so before.at() finds each kind it is asked for.
std::map<GameItem, int> counts() {
    std::map<GameItem, int> all;
    for (int k = 0; k < kGameItemCount; ++k) {
        if (k != static_cast<int>(GameItem::JourneyDice)) {
            all[GameItem(k)] = ItemManager::getItemCount(GameItem(k));
        }
    }
    return all;
}

// An absolute second, or 0 when no boost was stored; the caller subtracts its own now to get the
// time left.
int boostEnd(int product) {
    return LayerAsiaJourney::configs[product < 43 ? kJourneyExtraCoinsEnd : kJourneySuperDiceEnd];
}

const char* completeName(int product) {
    return product < 43 ? "LayerAsiaJourneyShopExtraCoinsComplete"
                        : "LayerAsiaJourneyShopSuperDiceComplete";
}

// Delivers one purchase of product in the running scene and checks the pack, the follow-up's
// dice and the boost, paid once, through the popups' own buttons.
void deliverOnce(GameHarness& h, const PackCase& c, int boostLeftBefore, int expectedLeft) {
    std::vector<int> configs = journeyState(1, 0);
    const int now = nowSeconds();
    const auto boost = c.product < 43 ? kJourneyExtraCoinsEnd : kJourneySuperDiceEnd;
    configs[boost] = boostLeftBefore > 0 ? now + boostLeftBefore : 0;
    storeJourney(configs);
    const std::map<GameItem, int> before = counts();
    // A counter of 1 stands for a pack bought but not yet delivered. The 1.1 s lets a pass run,
    // which must set the counter back to 0, or a later pass would deliver the pack again.
    setStoredInt(LayerCoinStore::counterKey(c.product), 1);
    h.stepSeconds(1.1);
    EXPECT_EQ(h.storedInt(LayerCoinStore::counterKey(c.product)), 0);
    engine::Node* scene = h.runningScene();
    engine::Node* popup = scene->getChildByName(completeName(c.product));
    ASSERT_TRUE(popup);
    // Reads the state back from storage, so the checks below cover what was saved and not only
    // what is in memory.
    LayerAsiaJourney::loadConfigs();
    // One die at the start, the pack's dice and the follow-up's 5, so 1 + 5 + 5 = 11 for product
    // 40. The 5 are already counted before the dice popup has been shown.
    EXPECT_EQ(LayerAsiaJourney::getDice(), 1 + c.dice + 5);
    // The pass ran within the last second.
    EXPECT_NEAR(boostEnd(c.product) - now, expectedLeft, 1);
    std::map<GameItem, int> after = counts();
    // Goes through the counted kinds and not just the pack's goods, so a kind that the pack does
    // not name must stay unchanged.
    for (auto& [kind, count] : after) {
        const auto good = c.goods.find(kind);
        EXPECT_EQ(count - before.at(kind), good == c.goods.end() ? 0 : good->second)
            << "kind " << static_cast<int>(kind);
    }
    // The dice popup is reached by confirming the first one, so the two taps must keep this order.
    ASSERT_TRUE(h.tap(named(popup, "btn_ok")));
    h.stepSeconds(0.5);
    EXPECT_FALSE(scene->getChildByName(completeName(c.product)));
    engine::Node* dice = scene->getChildByName(LayerAsiaJourneyShopCompleteDice::kNodeName);
    ASSERT_TRUE(dice);
    ASSERT_TRUE(h.tap(named(dice, "btn_ok")));
    // More than twice the 1.1 s that sufficed for the first delivery, so a repeated one would show
    // in the checks below.
    h.stepSeconds(2.5);
    EXPECT_FALSE(scene->getChildByName(LayerAsiaJourneyShopCompleteDice::kNodeName));
    // The follow-up only showed the dice; nothing more comes on later passes.
    EXPECT_EQ(LayerAsiaJourney::getDice(), 1 + c.dice + 5);
    EXPECT_EQ(counts(), after);
}

} // namespace

// Even products start with 600 s left and odd ones with none, so both boosts are tried running and
// not running.
TEST(LayerAsiaJourneyShopTest, EachPackIsDeliveredOnceInTheHomeScene) {
    for (const PackCase& c : kPackCases) {
        SCOPED_TRACE(c.product);
        JourneyHome j(1, 0);
        // 600 s left gives 2400; a boost over gives 1800.
        deliverOnce(j.h, c, c.product % 2 == 0 ? 600 : 0, c.product % 2 == 0 ? 2400 : 1800);
        j.expectNoMissingResources();
    }
}

// The same delivery must work while a level runs and no journey board is open. The boosts start
// from 0 here, so they end at 1800 s.
TEST(LayerAsiaJourneyShopTest, EachPackIsDeliveredOnceInTheLevelScene) {
    for (const PackCase& c : kPackCases) {
        SCOPED_TRACE(c.product);
        GameHarness h{noScene()};
        LevelDataManager::setLevel(40);
        engine::Director::getInstance().runWithScene(SceneGame::createScene());
        h.stepSeconds(0.5);
        deliverOnce(h, c, 0, 1800);
    }
}

// A pack adds 1800 s up to a cap. 35000 + 1800 would be 36800, which stops at 36000 for extra
// coins and at 35999 for super dice; 34000 + 1800 = 35800 stays below the cap and is kept whole.
TEST(LayerAsiaJourneyShopTest, ABoostNeverGrowsOutOfItsWindow) {
    // Boosts already near their cap stop at it, so the paid boost keeps running.
    const struct {
        int product;
        int left;
        int expected;
    } cases[] = {{40, 35000, 36000}, {43, 35000, 35999}, {44, 34000, 35800}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product);
        JourneyHome j(1, 0);
        deliverOnce(j.h, kPackCases[static_cast<std::size_t>(c.product - 40)], c.left, c.expected);
        // A stored end far ahead is not enough: the widget test below shows that super dice with
        // 36000 s left do not count as running, so the getter must also report time left.
        EXPECT_GT(c.product < 43 ? LayerAsiaJourney::getExtraCoinsSecondsLeft()
                                 : LayerAsiaJourney::getSuperDiceSecondsLeft(),
                  0);
    }
}

// With no boost running the minute picks the widget, while a running boost keeps its own widget
// visible. In the third row 36000 s count as running for extra coins but not for super dice, so
// extra coins show even at 10:05.
TEST(LayerAsiaJourneyShopTest, TheWidgetsTakeTurnsAndShowTheirBoost) {
    const struct {
        const char* name;
        int minute;
        int extraLeft;
        int superLeft;
        bool extraShown;
        bool superShown;
        bool extraRunning;
        bool superRunning;
    } cases[] = {
        {"10:04, no boost", 4, 0, 0, true, false, false, false},
        {"10:05, no boost", 5, 0, 0, false, true, false, false},
        {"36000 s left on both", 5, 36000, 36000, true, false, true, false},
        {"super dice running", 4, 0, 100, false, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness probe{noScene()};
        // Set before the calls of nowSeconds() below, so the boost ends and the widgets' turns are
        // measured on the same clock.
        probe.setDateTime(2027, 3, 10, 10, c.minute, 0);
        std::vector<int> configs = journeyState(1, 0);
        configs[kJourneyExtraCoinsEnd] = c.extraLeft ? nowSeconds() + c.extraLeft : 0;
        configs[kJourneySuperDiceEnd] = c.superLeft ? nowSeconds() + c.superLeft : 0;
        LayerDailyReward::hasShow = true;
        SceneHome::fromType = kEnterFromStart;
        auto home = SceneHome::createScene();
        engine::Director::getInstance().runWithScene(home);
        storeJourney(configs);
        SceneHome::requestLayer(kLayerAsiaJourney);
        engine::Node* board = home->getChildByName("LayerAsiaJourney");
        ASSERT_TRUE(board);
        probe.stepSeconds(0.1);
        auto* extra =
            dynamic_cast<AsiaJourneyBoost*>(board->getChildByName("AsiaJourneyExtraCoins"));
        auto* super =
            dynamic_cast<AsiaJourneyBoost*>(board->getChildByName("AsiaJourneySuperDice"));
        ASSERT_TRUE(extra && super);
        EXPECT_EQ(extra->getNode()->isVisible(), c.extraShown);
        EXPECT_EQ(super->getNode()->isVisible(), c.superShown);
        EXPECT_EQ(named(extra->getNode(), "boost_running")->isVisible(), c.extraRunning);
        // The super dice widget is checked by its offer part, which must show exactly when its
        // boost is not running.
        EXPECT_EQ(named(super->getNode(), "boost_offer")->isVisible(), !c.superRunning);
        if (c.extraRunning) {
            // Only 0.1 s has been stepped since the board opened, so the full time is still
            // expected.
            EXPECT_EQ(textOf(extra->getNode(), "boost_countdown"), formatHms(c.extraLeft));
        }
    }
}

// Tip and shop exclude each other: with dice left the tap grows the tip to scale 1 and opens no
// shop; without dice the tip stays at 0 and the shop opens.
TEST(LayerAsiaJourneyShopTest, ARunningBoostShowsItsTipWhileDiceRemainElseItsShop) {
    for (const int dice : {2, 0}) {
        SCOPED_TRACE(dice);
        // The running boost also keeps this widget the visible one, whatever minute the clock
        // stands at.
        JourneyHome j(dice, 0,
                      [](std::vector<int>& c) { c[kJourneyExtraCoinsEnd] = nowSeconds() + 600; });
        auto* extra =
            dynamic_cast<AsiaJourneyBoost*>(j.board->getChildByName("AsiaJourneyExtraCoins"));
        ASSERT_TRUE(extra);
        ASSERT_TRUE(j.h.tap(named(extra->getNode(), "boost_button")));
        j.h.stepSeconds(0.3);
        EXPECT_FLOAT_EQ(extra->getTip()->getScale(), dice > 0 ? 1.0f : 0.0f);
        EXPECT_EQ(static_cast<bool>(j.child(LayerAsiaJourneyShopExtraCoins::kNodeName)), dice == 0);
    }
}

// The three packs send their own messages in pack order, and buying does not close the shop;
// btn_close does.
TEST(LayerAsiaJourneyShopTest, ShopsSendTheirPacksMessagesAndStayOpen) {
    const struct {
        bool extraCoins;
        std::vector<int> messages;
    } cases[] = {{true, {90, 91, 92}}, {false, {93, 94, 95}}};
    for (const auto& c : cases) {
        JourneyHome j(1, 0);
        if (c.extraCoins) {
            LayerAsiaJourneyShopExtraCoins::open(j.home.get());
        } else {
            LayerAsiaJourneyShopSuperDice::open(j.home.get());
        }
        const std::string name = c.extraCoins ? LayerAsiaJourneyShopExtraCoins::kNodeName
                                              : LayerAsiaJourneyShopSuperDice::kNodeName;
        engine::Node* shop = j.child(name);
        ASSERT_TRUE(shop);
        j.h.stepSeconds(0.5);
        for (int pack = 1; pack <= 3; ++pack) {
            // The pack is looked up first because a search for btn_buy from the shop itself would
            // return the same first button each time.
            ASSERT_TRUE(j.h.tap(named(named(shop, "pack_" + std::to_string(pack)), "btn_buy")));
        }
        std::vector<int> sent;
        for (int m : j.h.messages()) {
            // Other messages may be recorded too, so only the packs' range is kept. A wrong order
            // or a repeated message still fails the comparison.
            if (m >= 90 && m <= 95) {
                sent.push_back(m);
            }
        }
        EXPECT_EQ(sent, c.messages);
        EXPECT_TRUE(j.child(name));
        ASSERT_TRUE(j.h.tap(named(shop, "btn_close")));
        j.h.stepSeconds(0.5);
        EXPECT_FALSE(j.child(name));
        j.expectNoMissingResources();
    }
}
