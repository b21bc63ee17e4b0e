/*
 * Checks, by tapping widgets and stepping time, that builds, pick boxes, round prizes and
 * level-win stars are paid once, whatever interrupts them. A tap stores its rewards right away as
 * pending credits next to the changed board state; the popup's run or ItemManager::creditPending
 * later turns them into balances. The tests therefore read both places: straight after the tap,
 * then after the animations, a closed board or a relaunch. Balances are noted before the tap, and
 * rand() is seeded just before the action whose draws matter.
 */
#include "MonopolyFixture.h"

#include "board/LayerLevelWin.h"
#include "engine/Widgets.h"
#include "events/dice/monopoly/LayerMonopoly.h"
#include "events/dice/monopoly/LayerMonopolyBuildReward.h"
#include "events/dice/monopoly/LayerMonopolyLevelWin.h"
#include "events/dice/monopoly/LayerMonopolyPickBoxes.h"
#include "events/dice/monopoly/MonopolyRules.h"
#include "foundation/GameStatics.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/LayerMessagePopup.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

// The key ends in the kind's enum number, so renumbering GameItem would change which stored credit
// a kind reads.
std::string pendingKey(GameItem kind) {
    return ItemManager::kPendingKeyPrefix + std::to_string(static_cast<int>(kind));
}

// What a reward of the kind adds to: the count, or the seconds of unlimited use.
int holding(GameItem kind) {
    // Relies on the unlimited kinds standing next to each other in GameItem, from
    // UnlimitedLightning to UnlimitedBucketTiles.
    return kind >= GameItem::UnlimitedLightning && kind <= GameItem::UnlimitedBucketTiles
               ? ItemManager::getUnlimitedSecondsLeft(kind)
               : ItemManager::getItemCount(kind);
}

// Null when the board has no building left to price, as after the twelfth one.
engine::Node* buildButton(MonopolyBoardFixture& f) {
    engine::Node* board = f.board->getBuildBoard();
    return board ? board->getChildByName("btn_build") : nullptr;
}

// Searches direct children only and returns the first match, or null. The parent keeps ownership,
// so the pointer must be fetched again once the popup may have closed.
template <class T> T* childOf(engine::Node* parent) {
    for (const auto& child : parent->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child.get())) {
            return found;
        }
    }
    return nullptr;
}

// The rewards of the first building with a booster draw of kind 3 (a lightning).
struct FirstBuilding {
    // Both balances are read when the object is made, so it has to be created before the build is
    // tapped.
    int coins = ItemCoins::getCoins();
    int lightning = ItemManager::getItemCount(GameItem::Lightning);

    // Takes the dice count from before the build; 3 in gives an expected 4. The cash check holds
    // only if the stored cash equalled the price, as 3000 does for the first building.
    void expectPaidOnce(int dice) const {
        EXPECT_EQ(ItemCoins::getCoins(), coins + 2000);
        EXPECT_EQ(ItemManager::getItemCount(GameItem::Lightning), lightning + 1);
        EXPECT_EQ(LayerMonopoly::getDiceCount(), dice + 1);
        EXPECT_EQ(LayerMonopoly::getBuiltCount(), 1);
        EXPECT_EQ(LayerMonopoly::getCash(), 0);
        // A right balance is not enough: a pending credit left behind would be paid again by the
        // next creditPending.
        for (GameItem kind : {GameItem::Lightning, GameItem::MonopolyDice}) {
            EXPECT_EQ(getStoredInt(pendingKey(kind), 0), 0);
        }
        EXPECT_EQ(getStoredInt(ItemCoins::kPendingKey, 0), 0);
    }
};

// Fixes only the first draw after seeding, so no other rand() call may come between this and the
// build tap.
void seedBooster(int kind) {
    seedDraws(1, [kind](const std::vector<int>& d) { return d[0] % 6 == kind; });
}

TEST(MonopolyBuildTest, TheBuildIsPaidCountedAndRewardedAtTheTapAndThePopupFliesIt) {
    // Three dice, no tickets, no buildings, and 3000 cash, which is the price of the first
    // building, so the build leaves 0.
    MonopolyBoardFixture f([] { store(3, 0, 3000, 0); });
    const FirstBuilding before;
    seedBooster(3);
    ASSERT_TRUE(f.h.tap(buildButton(f)));
    // One batch at the tap: the cash, the building and its three rewards.
    EXPECT_EQ(LayerMonopoly::getCash(), 0);
    EXPECT_EQ(LayerMonopoly::getBuiltCount(), 1);
    EXPECT_EQ(getStoredInt(ItemCoins::kPendingKey, 0), 2000);
    EXPECT_EQ(getStoredInt(pendingKey(GameItem::Lightning), 0), 1);
    EXPECT_EQ(getStoredInt(pendingKey(GameItem::MonopolyDice), 0), 1);
    // The button still accepts this tap while the building goes up, so the count is what shows
    // that it had no effect.
    ASSERT_TRUE(f.h.tap(buildButton(f)));
    EXPECT_EQ(LayerMonopoly::getBuiltCount(), 1) << "a second tap builds nothing more";

    // Early in the animation the plot has gone and the effect plays; the finished building is
    // checked only after the effect has been removed.
    f.h.stepSeconds(0.3);
    EXPECT_FALSE(f.h.findDeep("plot_1")->isVisible());
    EXPECT_NE(f.h.findDeep(LayerMonopoly::kBuildingEffectName), nullptr);
    f.h.stepSeconds(11.0 / 6.0 + 0.8);
    EXPECT_EQ(f.h.findDeep(LayerMonopoly::kBuildingEffectName), nullptr);
    EXPECT_TRUE(f.h.findDeep("building_1")->isVisible());
    // The building must have settled at full height, not stopped partway through its scaling.
    EXPECT_FLOAT_EQ(f.h.findDeep("building_1")->getScaleY(), 1.0f);
    f.h.stepSeconds(11.0 / 6.0);
    auto* popup = childOf<LayerMonopolyBuildReward>(f.board.get());
    ASSERT_NE(popup, nullptr);
    // The flag is 1 while the reward popup is up and must be back at 0 once it closes.
    EXPECT_EQ(LayerMonopoly::isMonopoly, 1);
    // Index 1 is the drawn booster; coins come before it and the die after it.
    EXPECT_EQ(popup->getRewards()[1].getKind(), GameItem::Lightning);
    // The board beneath takes no touch while the popup shows.
    f.h.tap(f.board->getCloseButton());
    f.h.stepSeconds(0.1);
    ASSERT_NE(f.board->getParent(), nullptr);

    ASSERT_TRUE(f.h.tap(popup->getCollectButton()));
    f.h.stepSeconds(1.9 + 0.4);
    EXPECT_EQ(childOf<LayerMonopolyBuildReward>(f.board.get()), nullptr);
    EXPECT_EQ(LayerMonopoly::isMonopoly, 0);
    // Extra time after the popup has gone, so that the balances and the dice label are read once
    // the rewards have arrived.
    f.h.stepSeconds(2.0);
    before.expectPaidOnce(3);
    EXPECT_EQ(f.board->getDiceCountText()->getString(), "4");
    // The next building is priced and the dice button is back.
    EXPECT_EQ(f.text(f.board->getBuildBoard()->getChildByName("cost")), "8000");
    EXPECT_TRUE(f.board->getDiceButton()->isVisible());
    EXPECT_TRUE(f.h.missingResources().empty());
}

TEST(MonopolyBuildTest, ABuildIsPaidAndCountedOnceWhenTheBoardGoesAtOnceOrTheGameRelaunches) {
    // Covers two ways of losing the reward popup before it opens: the game dying and the player
    // closing the board.
    for (const bool relaunch : {false, true}) {
        SCOPED_TRACE(relaunch ? "relaunch" : "closed at once");
        MonopolyBoardFixture f([] { store(3, 0, 3000, 0); });
        const FirstBuilding before;
        seedBooster(3);
        if (relaunch) {
            // Nothing is stepped between the tap and ready(), so what survives is only what the
            // tap itself stored.
            ASSERT_TRUE(f.h.playUntilKilled([&](const std::function<void()>& ready) {
                f.h.tap(buildButton(f));
                ready();
            }));
            // The relaunched game has no board open.
            f.board->removeFromParent();
            // Clears the values kept in memory first, so the credit and the checks below work from
            // stored data as a new process would.
            resetGameStatics();
            ItemManager::creditPending();
        } else {
            ASSERT_TRUE(f.h.tap(buildButton(f)));
            ASSERT_TRUE(f.h.tap(f.board->getCloseButton()));
            f.h.stepSeconds(1.0);
            ASSERT_EQ(f.board->getParent(), nullptr);
            // Pays whatever closing the board left pending; if nothing is left, it must add
            // nothing.
            ItemManager::creditPending();
        }
        before.expectPaidOnce(3);
        // The board opened again shows the building and opens no second reward.
        auto again = std::make_shared<LayerMonopoly>();
        f.h.runningScene()->addChild(again);
        // Six seconds outlast the whole build sequence of about 4.8 s in the test above, so a
        // replayed building or a late popup would be noticed.
        f.h.stepSeconds(6.0);
        EXPECT_TRUE(f.h.findDeep("building_1")->isVisible());
        EXPECT_EQ(childOf<LayerMonopolyBuildReward>(again.get()), nullptr);
        before.expectPaidOnce(3);
    }
}

TEST(MonopolyBuildTest, PickBoxesPayTheThreeOpenedOnce) {
    MonopolyBoardFixture f([] { store(1, 0, 0, 0); });
    // The token starts on cell 0, so 6 + 6 lands it on cell 12, the pick boxes.
    seedThrow(6, 6);
    ASSERT_TRUE(f.h.tap(f.board->getDiceButton()));
    f.h.stepSeconds(6.0);
    auto* boxes = childOf<LayerMonopolyPickBoxes>(f.board.get());
    ASSERT_NE(boxes, nullptr);
    std::map<GameItem, int> before;
    std::map<GameItem, int> owed;
    for (int i = 0; i < LayerMonopolyPickBoxes::kBoxes; ++i) {
        const Item& prize = boxes->getPrize(i);
        // Two boxes can hold the same kind. Nothing has been taken yet, so writing the same
        // starting amount twice does no harm, while the amounts owed add up.
        before[prize.kind] = holding(prize.kind);
        // Box 1 is tapped last below, after the three picks are used up, so its prize is not owed.
        if (i != 1) {
            // Timed prizes count minutes but holding() answers in seconds: a prize of 15 is owed
            // as 900.
            owed[prize.kind] += pickBoxTakesAmountDraw(prize.kind) ? prize.count * 60 : prize.count;
        }
    }
    EXPECT_FALSE(boxes->getCollectButton()->isVisible());
    // The order is mixed on purpose of the check: picks follow the taps, not the box numbers, and
    // the fourth tap hits box 1.
    for (int box : {2, 0, 3, 1}) {
        ASSERT_TRUE(f.h.tap(boxes->getBoxButton(box)));
        f.h.stepSeconds(0.1);
    }
    EXPECT_TRUE(boxes->isOpened(0) && boxes->isOpened(2) && boxes->isOpened(3));
    EXPECT_FALSE(boxes->isOpened(1)) << "the fourth box stays closed";
    EXPECT_EQ(f.text(f.h.findDeep("counter")), "(3/3)");
    // Taken at the taps: each opened prize is a pending credit.
    for (int box : {0, 2, 3}) {
        // At least 1 rather than the exact prize, because boxes of one kind share a single pending
        // entry.
        EXPECT_GE(getStoredInt(pendingKey(boxes->getPrize(box).kind), 0), 1) << box;
    }
    f.h.stepSeconds(1.0);
    ASSERT_TRUE(boxes->getCollectButton()->isVisible());
    ASSERT_TRUE(f.h.tap(boxes->getCollectButton()));
    // A second tap on the button, whose result does not matter; the totals below would show a
    // double payment.
    f.h.tap(boxes->getCollectButton());
    f.h.stepSeconds(2.5);
    EXPECT_EQ(childOf<LayerMonopolyPickBoxes>(f.board.get()), nullptr);
    f.h.stepSeconds(2.0);
    auto expectPaid = [&] {
        for (const auto& [kind, gain] : owed) {
            SCOPED_TRACE(static_cast<int>(kind));
            // Unlimited time runs down while the test goes on, so timed kinds may be up to 15
            // seconds off. Counted items must match exactly.
            EXPECT_NEAR(holding(kind) - before[kind], gain, pickBoxTakesAmountDraw(kind) ? 15 : 0);
            EXPECT_EQ(getStoredInt(pendingKey(kind), 0), 0);
        }
    };
    expectPaid();
    ASSERT_TRUE(f.h.tap(f.board->getCloseButton()));
    f.h.stepSeconds(1.0);
    // Everything was already credited, so this call must leave the totals as they were.
    ItemManager::creditPending();
    expectPaid();
}

TEST(MonopolyRoundTest, TheTwelfthBuildingOpensTheRoundPrizeAndItsClaimStartsAFreshRound) {
    MonopolyBoardFixture f([] {
        // Eleven buildings stand and 25000 cash covers the twelfth. The extra coins and the
        // position are set so that the reset has something to clear.
        store(1, 5, 25000, 11);
        setStoredInt("monopoly_extra_coin", 10000);
        setStoredInt("monopoly_user_pos", 9);
    });
    const int coins = ItemCoins::getCoins();
    ASSERT_TRUE(f.h.tap(buildButton(f)));
    f.h.stepSeconds(4.0);
    auto* popup = childOf<LayerMonopolyBuildReward>(f.board.get());
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(f.h.tap(popup->getCollectButton()));
    f.h.stepSeconds(3.0);
    engine::Node* round = f.board->getRoundComplete();
    ASSERT_NE(round, nullptr);
    // The round prize is 40000 plus the collected extra coins: 40000 + 10000 = 50000.
    EXPECT_EQ(f.text(f.h.findDeep("prize")), "50000");
    EXPECT_EQ(f.board->getBuildBoard(), nullptr) << "nothing left to price";
    // Only the twelfth building's own 2000 coins have been paid; the round prize waits for the
    // claim.
    EXPECT_EQ(ItemCoins::getCoins(), coins + 2000);

    engine::Node* claim = round->getChildByName("panel")->getChildByName("btn_claim");
    ASSERT_TRUE(f.h.tap(claim));
    // Repeats the claim at once; the total of 52000 below allows for a single prize.
    f.h.tap(claim);
    // The prize is owed with the reset.
    EXPECT_EQ(LayerMonopoly::getBuiltCount(), 0);
    EXPECT_EQ(LayerMonopoly::getUserPos(), 0);
    EXPECT_EQ(LayerMonopoly::getCash(), 0);
    EXPECT_EQ(LayerMonopoly::getExtraCoins(), 0);
    // Tickets are not part of the round and outlive the reset.
    EXPECT_EQ(LayerMonopoly::getTickets(), 5);
    // The player held 1 die and won 1 with the building, while the relaunch test below starts from
    // 0. Both end at 3, so the claim does not simply add dice to the old count.
    EXPECT_EQ(LayerMonopoly::getDiceCount(), 3);
    // Balance and pending credit are summed, so the check holds whether or not the prize has moved
    // yet: 2000 + 50000.
    EXPECT_EQ(ItemCoins::getCoins() + getStoredInt(ItemCoins::kPendingKey, 0), coins + 52000);
    f.h.stepSeconds(3.0);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 52000);
    EXPECT_EQ(f.board->getRoundComplete(), nullptr);
    auto* message = childOf<LayerMessagePopup>(f.board.get());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getTitleText()->getString(), getStringById(303));
    // A fresh board beneath: the first plot priced, the buildings down, the token home.
    EXPECT_EQ(f.text(f.board->getBuildBoard()->getChildByName("cost")), "3000");
    EXPECT_FALSE(f.h.findDeep("building_12")->isVisible());
    EXPECT_EQ(f.board->getToken()->getPosition(), f.board->getCell(0)->getPosition());
    EXPECT_TRUE(f.board->getDiceButton()->isVisible());
}

TEST(MonopolyRoundTest, TheRoundClaimPaysOnceAcrossARelaunch) {
    // Twelve standing when the board opens: the round popup shows at once.
    MonopolyBoardFixture f([] {
        store(0, 7, 0, 12);
        setStoredInt("monopoly_extra_coin", 5000);
    });
    const int coins = ItemCoins::getCoins();
    engine::Node* round = f.board->getRoundComplete();
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(f.text(f.h.findDeep("prize")), "45000");
    engine::Node* claim = round->getChildByName("panel")->getChildByName("btn_claim");
    // The kill comes 0.2 s after the claim, long before the three seconds the test above allows
    // for the payout, so the prize has to come from storage.
    ASSERT_TRUE(f.h.playUntilKilled([&](const std::function<void()>& ready) {
        f.h.tap(claim);
        f.h.stepSeconds(0.2);
        ready();
    }));
    resetGameStatics();
    ItemManager::creditPending();
    EXPECT_EQ(ItemCoins::getCoins(), coins + 45000);
    EXPECT_EQ(LayerMonopoly::getBuiltCount(), 0);
    EXPECT_EQ(LayerMonopoly::getTickets(), 7);
    EXPECT_EQ(LayerMonopoly::getDiceCount(), 3);
    // The board opened after the relaunch is a fresh round without the prize.
    auto again = std::make_shared<LayerMonopoly>();
    f.h.runningScene()->addChild(again);
    f.h.stepSeconds(2.0);
    EXPECT_EQ(again->getRoundComplete(), nullptr);
    // A second credit pass finds nothing, which shows that the first one cleared the pending
    // prize.
    ItemManager::creditPending();
    EXPECT_EQ(ItemCoins::getCoins(), coins + 45000);
}

// --- level-win panel ---------------------------------------------------------------------------

TEST(MonopolyLevelWinTest, StarsBecomeTicketsOnTheBar) {
    // The label and bar show tickets modulo 12 while the stored count keeps growing. With 3 stars
    // on 10 tickets, 13 are stored and the bar shows 1/12, with the marker at 18.5, the width of
    // one ticket. Passing a dozen adds 3 dice to the badge, so 4 dice become 7.
    struct Case {
        const char* name;
        int tickets, dice, stars;
        int storedAfter;
        const char* labelAfter;
        float percentAfter, markerAfter;
        bool badge;
        const char* badgeAfter;
    };
    const Case cases[] = {
        {"0 stars", 4, 0, 0, 4, "4/12", 100.0f / 3.0f, 222.0f / 3.0f, false, "0"},
        {"3 stars on 10", 10, 0, 3, 13, "1/12", 100.0f / 12.0f, 18.5f, true, "3"},
        {"2 stars on 3", 3, 2, 2, 5, "5/12", 500.0f / 12.0f, 92.5f, true, "2"},
        {"3 stars on 11 with dice", 11, 4, 3, 14, "2/12", 200.0f / 12.0f, 37.0f, true, "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h;
        LayerMonopoly::endTime = nowSeconds() + 1000;
        setStoredInt("monopoly_ticket", c.tickets);
        setStoredInt("monopoly_dice_count", c.dice);
        auto node = LayerMonopolyLevelWin::create(c.stars, 0);
        auto* panel = dynamic_cast<LayerMonopolyLevelWin*>(node.get());
        ASSERT_NE(panel, nullptr);
        h.runningScene()->addChild(node);
        EXPECT_EQ(LayerMonopoly::getTickets(), c.storedAfter) << "credited at once";
        // The bar starts from the count before the win, although the stars are already stored.
        EXPECT_EQ(panel->getTicketText()->getString(), std::to_string(c.tickets % 12) + "/12");
        h.stepSeconds(47.0 / 60.0 + 0.97);
        // 10 + 3 passes the dozen, so the bar must be seen full before it starts again and ends at
        // 1/12.
        if (c.tickets == 10) {
            EXPECT_EQ(panel->getTicketText()->getString(), "12/12") << "counts up to a dozen";
        }
        h.stepSeconds(2.0);
        EXPECT_EQ(panel->getTicketText()->getString(), c.labelAfter);
        EXPECT_NEAR(panel->getBar()->getPercent(), c.percentAfter, 0.01f);
        EXPECT_NEAR(panel->getMarker()->getPositionX(), c.markerAfter, 0.01f);
        EXPECT_EQ(panel->getBadge()->isVisible(), c.badge);
        EXPECT_EQ(panel->getBadgeText()->getString(), c.badgeAfter);
    }
}

TEST(MonopolyLevelWinTest, TheColumnShowsThePanelOnlyWhileTheMonopolyRuns) {
    for (const bool running : {true, false}) {
        SCOPED_TRACE(running);
        GameHarness h;
        // An end time one second in the past makes the event over; the win must then neither show
        // the panel nor store tickets.
        LayerMonopoly::endTime = running ? nowSeconds() + 1000 : nowSeconds() - 1;
        setStoredInt("monopoly_ticket", 2);
        LevelDataManager::setLevel(30);
        auto popup = LayerLevelWin::create();
        h.runningScene()->addChild(popup, 0, "LayerLevelWin");
        popup->refreshView();
        h.stepSeconds(3.0);
        engine::Node* panel = popup->getChildByName(LayerMonopolyLevelWin::kNodeName);
        EXPECT_EQ(panel != nullptr, running);
        // The win is worth three stars: 2 + 3 = 5 while the event runs, and still 2 when it does
        // not.
        EXPECT_EQ(LayerMonopoly::getTickets(), running ? 5 : 2);
    }
}

} // namespace
