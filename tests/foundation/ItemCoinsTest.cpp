/*
 * Checks the coin balance, the flight that pays coins out in portions, and the counter that
 * displays the balance. A flight first records its whole amount as pending in the store, then
 * moves it to the balance as coins land, so balance plus pending stays constant. Whatever ends a
 * flight early, be it a removed parent, a new scene or a dead process, the rest must be paid
 * exactly once. Changes to the balance are observed through the notice that goes out with each
 * credit.
 */
#include "foundation/ItemCoins.h"

#include "support/GameHarness.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/NotificationCenter.h"
#include "engine/Widgets.h"
#include "foundation/ItemManager.h"
#include "foundation/PlatformServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <numeric>
#include <vector>

namespace {

// Each "gold_count_change" as the change of the balance it announced.
class CoinCredits {
public:
    // Starts from the balance at construction, so a test that writes a starting balance straight
    // to the store must do so first, or the first difference would include it.
    CoinCredits() : last_(ItemCoins::getCoins()) {
        engine::NotificationCenter::getInstance().addObserver(this, "gold_count_change", [this] {
            const int coins = ItemCoins::getCoins();
            deltas.push_back(coins - last_);
            last_ = coins;
        });
    }
    ~CoinCredits() { engine::NotificationCenter::getInstance().removeAllObservers(this); }
    // The observer is registered under this object's address and its lambda holds that pointer. A
    // copy would not be registered, yet its destructor would act on its own address.
    CoinCredits(const CoinCredits&) = delete;
    CoinCredits& operator=(const CoinCredits&) = delete;

    int total() const { return std::accumulate(deltas.begin(), deltas.end(), 0); }
    std::vector<int> deltas;

private:
    int last_;
};

int count(const std::vector<std::string>& list, const std::string& item) {
    return static_cast<int>(std::count(list.begin(), list.end(), item));
}

constexpr engine::Vec2 kFrom{360, 300};
constexpr engine::Vec2 kTo{600, 1200};

} // namespace

// Both ends are clamped: 5000 less 10000 gives 0, and INT_MAX - 5 plus 100 stays at INT_MAX.
// Adding INT_MIN to that would give -1 and so ends at 0. The direct store write in between posts
// no notice, which leaves three.
TEST(ItemCoinsTest, BalanceStartsAt5000NeverGoesBelowZeroAndSaturates) {
    GameHarness h;
    EXPECT_EQ(ItemCoins::getCoins(), 5000);
    CoinCredits credits;
    ItemCoins::addCoins(-10000);
    // The fallback of -1 tells a stored 0 from a value that was never written.
    EXPECT_EQ(h.storedInt("goldCount", -1), 0);
    h.store().setInt("goldCount", INT_MAX - 5);
    ItemCoins::addCoins(100);
    EXPECT_EQ(ItemCoins::getCoins(), INT_MAX);
    ItemCoins::addCoins(INT_MIN);
    EXPECT_EQ(ItemCoins::getCoins(), 0);
    EXPECT_EQ(credits.deltas.size(), 3u);
}

// Twelve coins each carry the amount divided by 12, and a thirteenth credit carries the remainder:
// 100 gives 12 times 8, then 4. The last credit is posted even when it is 0, as with 12. Integer
// division rounds towards zero, so -100 gives -8 and -4, and 5 arrives wholly in the last credit.
TEST(ItemCoinsTest, FlyCreditsThirteenTimesToTheExactTotalAsTheCoinsArrive) {
    struct Case {
        int amount;
        int share;
        int remainder;
    };
    const Case cases[] = {{100, 8, 4}, {5, 0, 5}, {12, 1, 0}, {-100, -8, -4}, {0, 0, 0}};
    for (const Case& c : cases) {
        GameHarness h;
        h.store().setInt("goldCount", 1000);
        CoinCredits credits;
        ItemCoins::flyCoins(h.runningScene(), kFrom, kTo, c.amount);
        EXPECT_EQ(h.storedInt(ItemCoins::kPendingKey), c.amount) << c.amount;
        EXPECT_TRUE(credits.deltas.empty()) << "nothing lands before the flight " << c.amount;
        h.stepSeconds(3.0);
        std::vector<int> expected(12, c.share);
        expected.push_back(c.remainder);
        EXPECT_EQ(credits.deltas, expected) << c.amount;
        EXPECT_EQ(ItemCoins::getCoins(), 1000 + c.amount) << c.amount;
        EXPECT_EQ(h.storedInt(ItemCoins::kPendingKey), 0) << c.amount;
        EXPECT_EQ(h.runningScene()->getChildrenCount(), 0u) << "coins and timer are gone";
        const auto sounds = h.soundsPlayed();
        EXPECT_EQ(count(sounds, "wonderful/qx_out_get.ogg"), 1);
        EXPECT_EQ(count(sounds, "wonderful/qx_eff_waikiki.ogg"), 1);
    }
}

TEST(ItemCoinsTest, CoinsLandInOrderWhileTheCounterCountsUp) {
    GameHarness h;
    ItemCoins::flyCoins(h.runningScene(), kFrom, kTo, 1200);
    // The first coin waits at most 0.04 s, then flies 1.5 s; the last one waits 0.44 s or more.
    h.stepSeconds(1.55);
    // At 1.55 seconds the first coin has landed, by 1.54 at the latest, and the last cannot land
    // before 1.94. With 1200 coins each share is 100, so a partial sum has to be a multiple of
    // 100.
    const int early = ItemCoins::getCoins() - 5000;
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 1200);
    EXPECT_EQ(early % 100, 0);
    EXPECT_EQ(h.storedInt(ItemCoins::kPendingKey), 1200 - early);
    h.stepSeconds(1.0);
    EXPECT_EQ(ItemCoins::getCoins(), 6200);
}

TEST(ItemCoinsTest, AFlyCutShortPaysTheRestOnceWhenItsParentGoes) {
    GameHarness h;
    auto layer = engine::Layer::create();
    h.runningScene()->addChild(layer);
    CoinCredits credits;
    ItemCoins::flyCoins(layer.get(), kFrom, kTo, 100);
    h.stepSeconds(1.6);
    const std::size_t landed = credits.deltas.size();
    // Guards the test's own premise: some coins have landed and some are still flying when the
    // layer goes. With 3 landed, for example, 24 are paid and 76 are due.
    ASSERT_GT(landed, 0u);
    ASSERT_LT(landed, 12u);
    layer->removeFromParent();
    EXPECT_EQ(credits.deltas.size(), landed + 1) << "the rest in one credit";
    EXPECT_EQ(ItemCoins::getCoins(), 5100);
    EXPECT_EQ(h.storedInt(ItemCoins::kPendingKey), 0);
    h.stepSeconds(3.0);
    // The local pointer kept the layer alive after its removal, so the rest was paid by the
    // removal and not by destruction. Dropping the last handle now must not pay again.
    layer.reset();
    EXPECT_EQ(ItemCoins::getCoins(), 5100) << "nothing is paid twice";
    EXPECT_EQ(credits.deltas.size(), landed + 1);
}

TEST(ItemCoinsTest, AFlyCutShortByASceneChangePaysTheRest) {
    GameHarness h;
    ItemCoins::flyCoins(h.runningScene(), kFrom, kTo, 250);
    // Too early for any coin to land, since a flight takes 1.5 seconds; the whole 250 is paid
    // because the old scene goes. The second stepped afterwards outlasts the 0.6 second
    // transition.
    h.stepSeconds(0.5);
    engine::Director::getInstance().replaceScene(engine::Scene::create(), 0.6f);
    h.stepSeconds(1.0);
    EXPECT_EQ(ItemCoins::getCoins(), 5250);
    EXPECT_EQ(h.storedInt(ItemCoins::kPendingKey), 0);
}

// The pending amount shrinks with each landing, so a process that dies at any point leaves exactly
// the unpaid rest in the store. If 24 of the 100 had landed, 76 would be waiting for the next
// launch.
TEST(ItemCoinsTest, WhatAKilledProcessLeftPendingIsPaidAtTheNextLaunchOnce) {
    GameHarness h;
    auto layer = engine::Layer::create();
    h.runningScene()->addChild(layer);
    ItemCoins::flyCoins(layer.get(), kFrom, kTo, 100);
    h.stepSeconds(1.6);
    const int landed = ItemCoins::getCoins() - 5000;
    ASSERT_GT(landed, 0);
    // Paying now must not touch the coins still in the air.
    ItemManager::creditPending();
    EXPECT_EQ(ItemCoins::getCoins(), 5000 + landed);

    // The process dies: no cleanup runs, only what the store holds survives.
    layer->removeFromParent(false);
    layer.reset();
    // Stands for the new launch: the removal without cleanup paid nothing, so the rest is found
    // under the pending key and the balance holds only what had landed.
    h.reopenStore();
    EXPECT_EQ(h.storedInt(ItemCoins::kPendingKey), 100 - landed);
    EXPECT_EQ(ItemCoins::getCoins(), 5000 + landed);

    ItemManager::creditPending();
    EXPECT_EQ(ItemCoins::getCoins(), 5100);
    EXPECT_EQ(h.storedInt(ItemCoins::kPendingKey), 0);
    // The first call cleared the pending amount, so paying again finds nothing to add.
    ItemManager::creditPending();
    EXPECT_EQ(ItemCoins::getCoins(), 5100);
}

// With no node to carry the flight the amount skips the pending stage, and nothing is left for a
// later launch to pay.
TEST(ItemCoinsTest, WithoutAParentTheAmountIsCreditedAtOnce) {
    GameHarness h;
    ItemCoins::flyCoins(nullptr, kFrom, kTo, 77);
    EXPECT_EQ(ItemCoins::getCoins(), 5077);
    EXPECT_EQ(h.storedInt(ItemCoins::kPendingKey), 0);
}

TEST(ItemCoinsTest, CounterShowsTheBalancePublishesItsPointAndOpensTheStoreOnRelease) {
    GameHarness h;
    std::shared_ptr<engine::Node> root = engine::loadLayout(getEncString(60));
    ASSERT_TRUE(root);
    root->setPosition(400, 1200);
    auto holder = engine::Node::create();
    h.runningScene()->addChild(root);
    h.runningScene()->addChild(holder);
    auto counter = ItemCoins::create();
    // Binding fills in the label and publishes the static end point that is checked below; the
    // holder, not the layout, is the node that the counter lives under.
    counter->bindNode(root.get(), holder.get());

    auto* button = root->getChildByName<engine::Button>(getEncString(61));
    ASSERT_TRUE(button);
    auto* text = button->getChildByName<engine::Text>("Text");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->getString(), "5,000");
    EXPECT_EQ(ItemCoins::endPos, engine::Vec2(316, 1200));

    ItemCoins::addCoins(1234567);
    EXPECT_EQ(text->getString(), "1,239,567");

    int stores = 0;
    engine::NotificationCenter::getInstance().addObserver(&stores, "show_coins_store",
                                                          [&stores] { ++stores; });
    auto& director = engine::Director::getInstance();
    // The point is given in the button's own coordinates and converted, so the touch hits wherever
    // the layout stands.
    const engine::Vec2 centre = button->convertToWorldSpace({110, 32});
    // Sends the two phases separately, because pressing alone must not open the store; only the
    // release does.
    director.dispatchTouch(engine::TouchPhase::Began, 1, centre);
    EXPECT_EQ(stores, 0);
    director.dispatchTouch(engine::TouchPhase::Ended, 1, centre);
    EXPECT_EQ(stores, 1);
    engine::NotificationCenter::getInstance().removeAllObservers(&stores);

    // A counter that is gone hears nothing more.
    holder->removeFromParent();
    // Drops the remaining handles so that the counter is really destroyed. The layout is still in
    // the scene, so the label can be read to show that it no longer follows the balance.
    counter.reset();
    holder.reset();
    ItemCoins::addCoins(1);
    EXPECT_EQ(text->getString(), "1,239,567");
    EXPECT_TRUE(h.missingResources().empty());
}
