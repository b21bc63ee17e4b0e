/*
 * Exercises the treasure express event from its pure rules up to a full run. The rule tests feed
 * hand-made states and draws to free functions. The state tests write the nine-field config string
 * to the store and read back tickets, coins and hints. The level, purchase and screen tests drive
 * real scenes through a harness that taps nodes and steps frames, so each result is read after
 * enough stepped time. Ticket and wagon state is static and backed by the harness's store, so a
 * harness has to exist before an express is started, and each test builds its state afresh.
 */
#include "events/offers/express/LayerTreasureExpress.h"

#include "board/BoardFixture.h"
#include "board/LayerLevelWin.h"
#include "engine/Director.h"
#include "engine/NotificationCenter.h"
#include "engine/Timeline.h"
#include "engine/Widgets.h"
#include "events/offers/express/LayerSaleTreasureExpressComplete.h"
#include "events/offers/express/LayerSaleTreasureExpressHelp.h"
#include "events/offers/express/LayerTreasureExpressTicketsWon.h"
#include "events/offers/express/NodeExpressTicketCounter.h"
#include "events/offers/express/TreasureExpressIcon.h"
#include "foundation/ActivityManager.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/JavaBridge.h"
#include "foundation/PlatformServices.h"
#include "foundation/PopupBase.h"
#include "scenes/LayerCoinStore.h"
#include "scenes/LayerGuide.h"
#include "scenes/SceneBase.h"
#include "scenes/SceneGame.h"
#include "scenes/SceneHome.h"
#include "support/EventTestSetUp.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Sets the three fields the spin rules depend on and leaves the others at their defaults. In the
// cases below, wagon entries at or past `filled` are only zero filler: with `filled` 2 and {4, 5,
// 0, 0}, wagons 0 and 1 are loaded.
ExpressState stateWith(int ring, int filled, std::array<int, kExpressWagons> wagons) {
    ExpressState state;
    state.ring = ring;
    state.filled = filled;
    state.wagons = wagons;
    return state;
}

// --- rules -----------------------------------------------------------------------------------

TEST(TreasureExpressRulesTest, SpinOffsetIsSteeredOntoACoinSlotOnTheThirdAndFourthSpin) {
    struct Case {
        const char* name;
        ExpressState state;
        // In order: the ring draw, the steer draw and the choice of coin slot. The steer draw
        // matters on the third spin only, where 49 steers and 50 does not; the fourth spin steers
        // even at 99. The last draw picks slot 2 for 0 and slot 8 for 1.
        ExpressDraws draws;
        int landing; ///< -1: the ring draw decides
    };
    // Steering stops as soon as either coin slot, 2 or 8, is in a loaded wagon, whichever of the
    // two the last draw would have picked. The "slot 2 loaded" case has a last draw of 1, which
    // points at 8, and still keeps its ring draw.
    const Case cases[] = {
        {"first spin", stateWith(8, 0, {0, 0, 0, 0}), {5, 0, 0}, -1},
        {"second spin", stateWith(3, 1, {4, 0, 0, 0}), {5, 0, 1}, -1},
        {"third, steered to 2", stateWith(3, 2, {4, 5, 0, 0}), {5, 49, 0}, 2},
        {"third, steered to 8", stateWith(11, 2, {4, 5, 0, 0}), {5, 0, 1}, 8},
        {"third, steer draw 50", stateWith(3, 2, {4, 5, 0, 0}), {5, 50, 0}, -1},
        {"third, slot 2 loaded", stateWith(3, 2, {2, 5, 0, 0}), {5, 0, 1}, -1},
        {"third, slot 8 loaded", stateWith(3, 2, {4, 8, 0, 0}), {5, 0, 1}, -1},
        {"fourth, always steered", stateWith(0, 3, {4, 5, 6, 0}), {5, 99, 1}, 8},
        {"fourth, to 2", stateWith(7, 3, {4, 5, 6, 0}), {5, 99, 0}, 2},
        {"fourth, slot 8 in wagon 2", stateWith(7, 3, {4, 5, 8, 0}), {5, 0, 0}, -1},
        {"fourth, slot 2 in wagon 0", stateWith(7, 3, {2, 5, 6, 0}), {5, 0, 1}, -1},
    };
    for (const Case& c : cases) {
        const int offset = expressSpinOffset(c.state, c.draws);
        // A spin makes 25 moves plus the offset, so an offset of 0 already takes the marker twice
        // round the twelve slots and one further.
        const int moves = offset + 25;
        if (c.landing < 0) {
            EXPECT_EQ(offset, c.draws.ring) << c.name;
        } else {
            // Checks where the marker stops, not the offset itself. From slot 3, 35 moves (offset
            // 10) give 38, which is 2 on a ring of twelve.
            EXPECT_EQ(expressLandingSlot(c.state.ring, moves), c.landing) << c.name;
            // A steered offset must not be negative, or the spin would be shorter than an
            // unsteered one.
            EXPECT_GE(moves, 25) << c.name;
        }
    }
}

TEST(TreasureExpressRulesTest, TheMarkerWrapsRoundTheRing) {
    struct Case {
        int from;
        int offset;
        int slot;
    };
    // a = 0 makes 25 moves and stops one on; a = 11 makes 36 and stops where it started.
    const Case cases[] = {{0, 0, 1}, {11, 0, 0}, {8, 0, 9}, {0, 11, 0}, {11, 11, 11}, {5, 6, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(expressLandingSlot(c.from, c.offset + 25), c.slot) << c.from << "+" << c.offset;
    }
}

TEST(TreasureExpressRulesTest, NewTrainIsFreeOnceThenCostsMoreThan2000Coins) {
    struct Case {
        int freeTrains;
        int coins;
        ExpressNewTrain rule;
    };
    // The limit is strict: 2000 coins are too few and 2001 are enough. The free count may fall
    // below zero, and a negative count is treated like zero, so -1 and -3 are decided by the coins
    // alone.
    const Case cases[] = {{1, 0, ExpressNewTrain::Free},
                          {0, 2000, ExpressNewTrain::NeedsCoins},
                          {0, 2001, ExpressNewTrain::Paid},
                          {-1, 2001, ExpressNewTrain::Paid},
                          {-3, 100, ExpressNewTrain::NeedsCoins}};
    for (const Case& c : cases) {
        EXPECT_EQ(expressNewTrainRule(c.freeTrains, c.coins), c.rule)
            << c.freeTrains << " " << c.coins;
    }
}

TEST(TreasureExpressRulesTest, StoredIndicesAreRangeChecked) {
    // The fields are tickets, free trains, ring position, filled wagons, the four wagon slots and
    // the run number. Negative tickets become 0, ring 12 lies just past the last slot and becomes
    // 0, and 9 filled wagons are cut to the 4 that exist.
    const ExpressState bad = expressStateOf({-5, 1, 12, 9, -1, 12, 3, 4, 2});
    EXPECT_EQ(bad.tickets, 0);
    EXPECT_EQ(bad.ring, 0);
    EXPECT_EQ(bad.filled, 4);
    // The valid slots are 0 to 11. A slot on either side of that range yields a reward with count
    // 0, which lets the crediting code meet a bad wagon without paying for it.
    EXPECT_EQ(expressSlotReward(-1, 1).count, 0);
    EXPECT_EQ(expressSlotReward(12, 1).count, 0);
    // A list shorter than nine fields is accepted, even an empty one; here it reads as an empty
    // train.
    EXPECT_EQ(expressStateOf({}).filled, 0);
    const ExpressState negative = expressStateOf({0, 0, -1, -2});
    EXPECT_EQ(negative.ring, 0);
    EXPECT_EQ(negative.filled, 0);
}

TEST(TreasureExpressRulesTest, TicketBarOfTheTicketsWonPanel) {
    struct Case {
        int won;
        int after;
        bool moves;
        bool laps;
        float to;
        float first;
        float second;
    };
    // The bar shows tickets modulo ten, so 17 starts at 70 percent. When the gain passes a
    // multiple of ten, the bar fills up and starts again, and one second is shared in proportion
    // to the tickets. With 5 won, 3 tickets reach the end in 0.6 s and the other 2 take 0.4 s to
    // reach 20 percent.
    const Case cases[] = {
        {0, 17, false, false, 70.0f, 0.0f, 0.0f},
        {2, 19, true, false, 90.0f, 1.0f, 0.0f},
        {5, 22, true, true, 20.0f, 0.6f, 0.4f},
        {10, 27, true, true, 70.0f, 0.3f, 0.7f},
    };
    for (const Case& c : cases) {
        const ExpressTicketBar bar = expressTicketBar(17, c.won);
        EXPECT_EQ(bar.after, c.after) << c.won;
        EXPECT_EQ(bar.moves, c.moves) << c.won;
        EXPECT_EQ(bar.laps, c.laps) << c.won;
        EXPECT_FLOAT_EQ(bar.fromPercent, 70.0f) << c.won;
        EXPECT_FLOAT_EQ(bar.toPercent, c.to) << c.won;
        // The shares come from float division, so they are compared with a tolerance.
        EXPECT_NEAR(bar.firstSeconds, c.first, 1e-5) << c.won;
        EXPECT_NEAR(bar.secondSeconds, c.second, 1e-5) << c.won;
    }
}

// --- stored state ----------------------------------------------------------------------------

void runExpress() {
    // With endTime at -1 and an end time in the store, the event counts as running. The tests of a
    // stopped event set the same -1 but store no end time. The reset then leaves 10 tickets, one
    // free train and, on a fresh store, run 1, which later tests rely on for their ticket sums.
    LayerTreasureExpress::endTime = -1;
    storeEndTime("treasure_express_endtime", nowSeconds() + LayerTreasureExpress::kRunLength);
    LayerTreasureExpress::reset();
}

TEST(TreasureExpressStateTest, ResetStartsAnOddFirstRunAndRaisesTheCounter) {
    GameHarness h;
    LayerTreasureExpress::reset();
    // A fresh store counts up to run 1, which is odd. The run number's parity selects the reward
    // amounts, so this last field decides what a train is worth.
    EXPECT_EQ(h.storedString(LayerTreasureExpress::kConfigKey), "10*1*8*0*0*0*0*0*1");
    // Taking 25 from 10 tickets stops at 0 and does not store a debt.
    LayerTreasureExpress::addTickets(-25);
    EXPECT_EQ(LayerTreasureExpress::getTickets(), 0);
    LayerTreasureExpress::addTickets(7);
    LayerTreasureExpress::reset();
    EXPECT_EQ(h.storedString(LayerTreasureExpress::kConfigKey), "10*1*8*0*0*0*0*0*2")
        << "leftover tickets are not kept";
    // The second reset made the run even, and slot 2 then holds 20000 coins.
    EXPECT_EQ(LayerTreasureExpress::getRewardCount(2), 20000);
}

TEST(TreasureExpressStateTest, TheBoughtLoadIsCreditedForTheRunsParityAndEmptiesTheTrain) {
    struct Case {
        int run;
        int coins;
        int hints;
    };
    // The same four slots, 2, 5, 8 and 11, are worth 30000 coins in an even run and 80000 in an
    // odd one, while the hints are 10 in both.
    const Case cases[] = {{2, 30000, 10}, {1, 80000, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run);
        // A new harness for each case keeps the first case's coins, hints and emptied train out of
        // the second.
        GameHarness h;
        h.store().setString(LayerTreasureExpress::kConfigKey,
                            "0*0*11*4*2*5*8*11*" + std::to_string(c.run));
        // The balances are read before the credit and compared as differences, so the test does
        // not depend on what a new player starts with.
        const int coins = ItemCoins::getCoins();
        const int hints = ItemManager::getItemCount(GameItem::Hint);
        LayerTreasureExpress::creditTrainLoad();
        EXPECT_EQ(ItemCoins::getCoins(), coins + c.coins);
        EXPECT_EQ(ItemManager::getItemCount(GameItem::Hint), hints + c.hints);
        EXPECT_EQ(LayerTreasureExpress::getFilledWagons(), 0);
    }
    // A wagon slot outside the ring pays nothing.
    GameHarness h;
    // Four wagons are filled, but -1, 12 and 99 are no ring slots. Only the last wagon, slot 2 in
    // an even run, is credited.
    h.store().setString(LayerTreasureExpress::kConfigKey, "0*0*0*4*-1*12*99*2*2");
    const int coins = ItemCoins::getCoins();
    // The returned list has one entry for each wagon that was credited, not one for each wagon
    // filled.
    EXPECT_EQ(LayerTreasureExpress::creditTrainLoad().size(), 1u);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 20000);
}

// --- the tiles' tickets and the level-win panel ----------------------------------------------

class TreasureExpressLevelTest : public BoardFixture {
protected:
    // A two-tile level whose tiles carry those express tickets, won by two taps.
    LayerTreasureExpressTicketsWon* winLevelWith(int first, int second) {
        LayerMahjongBoard* board = startSaved(20, {{0.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}});
        // Both tiles get the same face so that the two taps match them and clear the board.
        setFaces(board, {7, 7});
        dynamic_cast<NodeFaceTile&>(*board->getTiles()[0]).setTickets(kTicketExpress, first);
        dynamic_cast<NodeFaceTile&>(*board->getTiles()[1]).setTickets(kTicketExpress, second);
        harness.tap(board->getTiles()[0].get());
        harness.tap(board->getTiles()[1].get());
        // These values are taken right after the second tap, before a frame is stepped. Stepping
        // first would let the tickets fly in and the win panel credit them, and the difference
        // between counted, shown and stored tickets would be lost.
        countAtMatch = NodeExpressTicketCounter::count;
        if (auto* text =
                board->getHud()->getEventCounterNodes().back()->getChildByName<engine::Text>(
                    "Text")) {
            counterText = text->getString();
        }
        storedAtMatch = LayerTreasureExpress::getTickets();
        engine::Node* panel = nullptr;
        // Looks for the panel after each frame, for at most 1200 frames. If none appears the
        // result is null, which NoPanelWhileTheEventDoesNotRun expects, so callers have to check
        // it before use.
        for (int frame = 0; frame < 1200 && !panel; ++frame) {
            harness.stepFrames(1);
            panel = harness.findDeep("LayerTreasureExpressTicketsWon");
        }
        return dynamic_cast<LayerTreasureExpressTicketsWon*>(panel);
    }
    static std::string textOf(engine::Node* node) {
        auto* text = dynamic_cast<engine::Text*>(node);
        return text ? text->getString() : "(none)";
    }
    int countAtMatch = -1;
    std::string counterText;
    int storedAtMatch = -1;
};

TEST_F(TreasureExpressLevelTest, TilesTicketsAreCountedInTheLevelAndCreditedOnceByThePanel) {
    runExpress();
    // 10 from the reset and 7 more make 17, the same start as in the ticket bar rule test.
    LayerTreasureExpress::addTickets(7);
    auto* panel = winLevelWith(3, 2);
    EXPECT_EQ(countAtMatch, 5);
    // Counted at once; the text follows the tickets' arrival.
    EXPECT_EQ(counterText, "x0");
    EXPECT_EQ(storedAtMatch, 17) << "the level's tickets are not the event's until the win";
    ASSERT_NE(panel, nullptr);
    // Already 22 when the panel is found: the tickets are credited as it appears and not when its
    // bar animation ends.
    EXPECT_EQ(LayerTreasureExpress::getTickets(), 22);
    harness.stepSeconds(3.0);
    engine::Node* layout = panel->getChildren().front().get();
    // 22 tickets read as two paid spins on the badge and 2 of 10 towards the next.
    EXPECT_EQ(textOf(layout->getChildByName("progress")), "2/10");
    EXPECT_EQ(textOf(layout->getChildByName("badge")->getChildByName("Text")), "2");
    auto* bar = layout->getChildByName<engine::LoadingBar>("bar");
    EXPECT_FLOAT_EQ(bar->getPercent(), 20.0f);
    EXPECT_EQ(LayerTreasureExpress::getTickets(), 22);
    // A column built again replaces the panel without paying the level's tickets twice.
    auto* win = dynamic_cast<LayerLevelWin*>(panel->getParent());
    ASSERT_NE(win, nullptr);
    // Builds the token column again, which is the path that could credit the same 5 tickets a
    // second time. `panel` and the nodes under it are not used after this call, because the
    // rebuild replaces them.
    win->showEventTokens(3);
    harness.stepSeconds(3.0);
    EXPECT_EQ(LayerTreasureExpress::getTickets(), 22) << "credited once";
}

TEST_F(TreasureExpressLevelTest, APanelWithNoTicketWonMovesNothing) {
    runExpress();
    LayerTreasureExpress::addTickets(7);
    auto* panel = winLevelWith(0, 0);
    ASSERT_NE(panel, nullptr);
    harness.stepSeconds(3.0);
    engine::Node* layout = panel->getChildren().front().get();
    // The panel still opens for a level without tickets and shows the 17 it found, with the bar
    // resting at its starting 70 percent.
    EXPECT_EQ(textOf(layout->getChildByName("progress")), "7/10");
    EXPECT_FLOAT_EQ(layout->getChildByName<engine::LoadingBar>("bar")->getPercent(), 70.0f);
    EXPECT_EQ(LayerTreasureExpress::getTickets(), 17);
}

TEST_F(TreasureExpressLevelTest, NoPanelWhileTheEventDoesNotRun) {
    LayerTreasureExpress::endTime = -1;
    EXPECT_EQ(winLevelWith(4, 0), nullptr);
    EXPECT_EQ(LayerTreasureExpress::getTickets(), 0);
}

// One run as a player meets it: the scheduler starts the express at level 31, won levels bring
// the tiles' tickets, the screen loads four wagons, the train is bought through the Java part and
// the next train is spun.
TEST_F(TreasureExpressLevelTest, ARunPlaysThroughFromItsStartToTheNextTrain) {
    const int kStartSecond = 9;
    // Both calls come before the purchase: the first connects the Java side's answers to the game,
    // the second makes the harness complete a purchase when the buy message asks for it.
    installNativeCallbacks();
    completePurchasesWhenAsked(harness);
    LayerTreasureExpress::endTime = -1;
    LevelDataManager::setLevel(31);
    // At this second the scheduler's rotation reaches the express while a place is free.
    harness.setDateTime(2026, 3, 2, 10, 0, kStartSecond);
    ActivityManager::init();
    ASSERT_TRUE(ActivityManager::isRunning(kActivityTreasureExpress));
    EXPECT_GT(LayerTreasureExpress::getLeftTime(), 0);
    // The 10 tickets show that the scheduler's start went through the reset, as runExpress does by
    // hand elsewhere.
    EXPECT_EQ(LayerTreasureExpress::getTickets(), 10);
    for (int level = 0; level < 4; ++level) {
        ASSERT_NE(winLevelWith(6, 6), nullptr);
        harness.stepSeconds(3.0);
        // Leave the won level before the next one starts.
        for (const auto& child : harness.runningScene()->getChildren()) {
            if (dynamic_cast<LayerMahjongBoard*>(child.get())) {
                // Removing the child changes the list being walked, so the loop has to end at
                // once; another step would use an invalid iterator.
                child->removeFromParent();
                break;
            }
        }
    }
    // 10 from the start and 12 from each of four levels. Five spins at 10 tickets then leave the 8
    // checked at the end.
    EXPECT_EQ(LayerTreasureExpress::getTickets(), 58);

    settleHomeArrivals();
    SceneHome::fromType = kEnterFromStart;
    auto home = SceneHome::createScene();
    engine::Director::getInstance().runWithScene(home);
    // The won levels' stars fly to the villa counter first, the home scene guarded meanwhile.
    harness.stepSeconds(6.0);
    ASSERT_TRUE(home->isTouchable());
    auto* icon = home->getChildByName<TreasureExpressIcon>("TreasureExpressIcon");
    ASSERT_NE(icon, nullptr);
    ASSERT_TRUE(icon->getIconNode()->isVisible());
    EXPECT_TRUE(icon->getBadge()->isVisible()) << "the won levels' tickets pay for spins";
    ASSERT_TRUE(harness.tap(icon->getIconNode()));
    harness.stepSeconds(1.0);
    auto* screen =
        home->getChildByName<LayerTreasureExpress>(getEncString(LayerTreasureExpress::kNameEntry));
    ASSERT_NE(screen, nullptr);
    engine::Node* panel = screen->getRoot()->getChildByName("panel");
    auto spin = [&] {
        // The express guides point at the spin button and the train: a tap on the pointed
        // button takes a guide away first.
        const auto guide = LayerGuide::instance.lock();
        // A guide blocks the way only while it is shown and has a target. Without the extra tap,
        // the tap on the spin button would be taken up by closing the guide.
        if (guide && guide->isVisibleInTree() && guide->targetButton) {
            ASSERT_TRUE(harness.tap(guide->targetButton));
            harness.stepSeconds(0.5);
        }
        ASSERT_TRUE(harness.tap(panel->getChildByName("btn_spin")));
        harness.stepSeconds(0.1);
        // The limit of 600 frames turns a spin that does not end into a failed check further on
        // instead of an endless loop.
        for (int frame = 0; frame < 600 && screen->isSpinning(); ++frame) {
            harness.stepFrames(1);
        }
        harness.stepSeconds(0.1);
    };
    for (int i = 0; i < kExpressWagons; ++i) {
        spin();
    }
    ASSERT_EQ(LayerTreasureExpress::getFilledWagons(), 4);
    const int coins = ItemCoins::getCoins();
    ASSERT_TRUE(harness.tap(panel->getChildByName("btn_buy")));
    ASSERT_FALSE(harness.messages().empty());
    // A first run is odd, so the buy button has to send the odd run's message.
    EXPECT_EQ(harness.messages().back(), LayerTreasureExpress::kOddBuyMessage);
    harness.stepSeconds(1.0);
    auto* popup =
        home->getChildByName<LayerSaleTreasureExpressComplete>("LayerSaleTreasureExpressComplete");
    ASSERT_NE(popup, nullptr);
    // The landing slots are drawn at random, so only a lower bound can be checked. The steering
    // rule ensures at least one coin slot among four wagons.
    EXPECT_GE(ItemCoins::getCoins(), coins + 30000) << "the train holds a coin slot";
    ASSERT_TRUE(
        harness.tap(popup->getRoot()->getChildByName("panel")->getChildByName("btn_close")));
    // Long enough for the loaded train to leave and the empty one to arrive; the spin button is
    // needed again right after.
    harness.stepSeconds(6.0);
    spin();
    EXPECT_EQ(LayerTreasureExpress::getFilledWagons(), 1);
    EXPECT_EQ(LayerTreasureExpress::getTickets(), 8);
    EXPECT_TRUE(harness.missingResources().empty());
}

// --- the bought train ------------------------------------------------------------------------

TEST(TreasureExpressPurchaseTest, ABoughtLoadIsDeliveredOnceInTheHomeAndLevelScenes) {
    for (const bool inLevel : {false, true}) {
        SCOPED_TRACE(inLevel ? "level scene" : "home scene");
        GameHarness h(noScene());
        installNativeCallbacks();
        runExpress();
        settleHomeArrivals();
        // The first run is odd: product 33 buys the larger amounts.
        h.store().setString(LayerTreasureExpress::kConfigKey, "0*0*11*4*2*5*8*11*1");
        SceneHome::fromType = kEnterFromStart;
        // The two scene types differ, and the conditional operator needs one common type, so both
        // pointers are cast to the base scene.
        engine::Director::getInstance().runWithScene(
            inLevel ? std::static_pointer_cast<engine::Scene>(SceneGame::createScene())
                    : std::static_pointer_cast<engine::Scene>(SceneHome::createScene()));
        h.stepSeconds(0.1);
        const int coins = ItemCoins::getCoins();
        // The purchase is completed directly, without the express screen being open, so the
        // delivery has to come from the running scene itself.
        h.java().completePurchase(LayerTreasureExpress::kOddProduct);
        h.stepSeconds(1.0);
        auto* popup = h.runningScene()->getChildByName<LayerSaleTreasureExpressComplete>(
            "LayerSaleTreasureExpressComplete");
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(ItemCoins::getCoins(), coins + 80000);
        EXPECT_EQ(LayerTreasureExpress::getFilledWagons(), 0) << "the bought train is emptied";
        // The counter of purchases waiting for delivery is back at 0, so a later scene has nothing
        // left to deliver.
        EXPECT_EQ(h.storedInt(LayerCoinStore::counterKey(LayerTreasureExpress::kOddProduct)), 0);
        ASSERT_TRUE(h.tap(popup->getRoot()->getChildByName("panel")->getChildByName("btn_close")));
        h.stepSeconds(1.0);
        EXPECT_EQ(h.runningScene()->getChildByName("LayerSaleTreasureExpressComplete"), nullptr);
        // Closing the popup must not pay again; the coins were already added before it was shown.
        EXPECT_EQ(ItemCoins::getCoins(), coins + 80000);
        EXPECT_TRUE(h.missingResources().empty());
    }
}

TEST(TreasureExpressPurchaseTest, ThePopupShowsEachCreditedWagonInItsOwnPlace) {
    GameHarness h(noScene());
    installNativeCallbacks();
    runExpress();
    // Wagon 1 holds a slot outside the ring: nothing is credited or shown in its place.
    h.store().setString(LayerTreasureExpress::kConfigKey, "0*0*11*4*2*12*8*11*2");
    auto scene = SceneBase::createScene();
    engine::Director::getInstance().runWithScene(scene);
    h.stepSeconds(0.1);
    const int coins = ItemCoins::getCoins();
    h.java().completePurchase(LayerTreasureExpress::kEvenProduct);
    h.stepSeconds(1.0);
    auto* popup =
        scene->getChildByName<LayerSaleTreasureExpressComplete>("LayerSaleTreasureExpressComplete");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 30000);
    engine::Node* content = popup->getRoot()->getChildByName("panel")->getChildByName("content");
    std::vector<float> xs;
    for (const auto& icon : content->getChildren()) {
        xs.push_back(icon->getPosition().x);
        EXPECT_FLOAT_EQ(icon->getPosition().y, 238.0f);
        EXPECT_FLOAT_EQ(icon->getScale(), 0.6f);
    }
    // Places are 108 apart and follow the wagon number: 113 + 108 * i gives 113, 221, 329 and 437.
    // The place at 221 belongs to wagon 1 and stays empty; the later icons do not move up.
    EXPECT_EQ(xs, (std::vector<float>{113.0f, 329.0f, 437.0f}));
}

// --- the screen ------------------------------------------------------------------------------

class TreasureExpressScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        installNativeCallbacks();
        completePurchasesWhenAsked(h);
        runExpress();
        scene = SceneBase::createScene();
        engine::Director::getInstance().runWithScene(scene);
        h.stepSeconds(0.1);
        // The plain base scene has no event icon of its own, so a button of known size is placed
        // by hand and the express icon is bound to it.
        iconNode = engine::Button::create();
        iconNode->setContentSize({100.0f, 100.0f});
        iconNode->setPosition({360.0f, 640.0f});
        scene->addChild(iconNode);
        icon = TreasureExpressIcon::create();
        icon->bindNode(iconNode.get(), scene.get());
    }
    LayerTreasureExpress* openScreen() {
        // EXPECT is used because the ASSERT macros return without a value, which a function
        // returning a pointer cannot do. Callers check the result for null themselves.
        EXPECT_TRUE(h.tap(iconNode.get()));
        h.stepSeconds(1.0);
        return scene->getChildByName<LayerTreasureExpress>(
            getEncString(LayerTreasureExpress::kNameEntry));
    }
    engine::Node* button(LayerTreasureExpress* screen, const char* name) {
        return screen->getRoot()->getChildByName("panel")->getChildByName(name);
    }
    // A failed ASSERT leaves only this helper and the calling test goes on, so tests check the
    // wagons and tickets after spinning.
    void spin(LayerTreasureExpress* screen) {
        ASSERT_TRUE(h.tap(button(screen, "btn_spin")));
        for (int frame = 0; frame < 600 && screen->isSpinning(); ++frame) {
            h.stepFrames(1);
        }
        h.stepSeconds(0.1);
    }
    // Adds exactly the price of four spins. Starting from an empty train, the tickets end where
    // they began; on a partly loaded train the surplus taps spend nothing and their tickets
    // remain.
    void fillTrain(LayerTreasureExpress* screen) {
        LayerTreasureExpress::addTickets(40);
        for (int i = 0; i < kExpressWagons; ++i) {
            spin(screen);
        }
    }
    bool hasCoinSlot() {
        const ExpressState state = LayerTreasureExpress::getState();
        return expressWagonsHoldCoins(state, kExpressWagons);
    }

    // Declared first, so it is destroyed last: the scene, the button and the icon go while the
    // harness still exists.
    GameHarness h{noScene()};
    std::shared_ptr<SceneBase> scene;
    std::shared_ptr<engine::Button> iconNode;
    std::shared_ptr<TreasureExpressIcon> icon;
};

TEST_F(TreasureExpressScreenTest, SpinsLoadFourWagonsTheTrainIsBoughtAndAnEmptyOneComes) {
    LayerTreasureExpress* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    const int coins = ItemCoins::getCoins();
    spin(screen);
    EXPECT_EQ(LayerTreasureExpress::getTickets(), 0);
    EXPECT_EQ(LayerTreasureExpress::getFilledWagons(), 1);
    // The wagon stores the slot on which the marker stopped, and the next spin starts from there.
    EXPECT_EQ(LayerTreasureExpress::getRingPosition(), LayerTreasureExpress::getWagonSlot(0));
    EXPECT_EQ(ItemCoins::getCoins(), coins) << "a landing credits nothing";
    // Nine tickets: the tip, nothing spent.
    LayerTreasureExpress::addTickets(9);
    spin(screen);
    EXPECT_EQ(LayerTreasureExpress::getTickets(), 9);
    EXPECT_EQ(LayerTreasureExpress::getFilledWagons(), 1);
    // 9 and 21 make 30, the exact price of the three wagons still empty.
    LayerTreasureExpress::addTickets(21);
    for (int i = 0; i < 3; ++i) {
        spin(screen);
    }
    EXPECT_EQ(LayerTreasureExpress::getFilledWagons(), 4);
    EXPECT_TRUE(hasCoinSlot()) << "the fourth spin brings a coin slot at the latest";
    // Full: the spin changes nothing.
    LayerTreasureExpress::addTickets(10);
    // The button still takes the tap when the train is full; the check is that the 10 tickets are
    // not spent.
    spin(screen);
    EXPECT_EQ(LayerTreasureExpress::getTickets(), 10);

    ASSERT_TRUE(h.tap(button(screen, "btn_buy")));
    // Compares the whole list, so a second buy message for the same tap would fail here.
    EXPECT_EQ(h.messages(), std::vector<int>{LayerTreasureExpress::kOddBuyMessage});
    h.stepSeconds(1.0);
    auto* popup =
        scene->getChildByName<LayerSaleTreasureExpressComplete>("LayerSaleTreasureExpressComplete");
    ASSERT_NE(popup, nullptr);
    EXPECT_GT(ItemCoins::getCoins(), coins);
    EXPECT_EQ(LayerTreasureExpress::getFilledWagons(), 0);
    ASSERT_TRUE(h.tap(popup->getRoot()->getChildByName("panel")->getChildByName("btn_close")));
    h.stepSeconds(6.0);
    EXPECT_EQ(scene->getChildByName("LayerSaleTreasureExpressComplete"), nullptr);
    auto* spinButton = dynamic_cast<engine::Widget*>(button(screen, "btn_spin"));
    EXPECT_TRUE(spinButton->isEnabled());
    // An empty train can be spun for but not bought, so the two buttons have swapped roles.
    EXPECT_FALSE(dynamic_cast<engine::Widget*>(button(screen, "btn_buy"))->isEnabled());
    EXPECT_EQ(LayerTreasureExpress::getFreeTrains(), 1) << "a bought train keeps the free one";
    EXPECT_TRUE(h.missingResources().empty());
}

TEST_F(TreasureExpressScreenTest, TheNewTrainIsFreeOnceThenCostsCoins) {
    LayerTreasureExpress* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    // Drops the 10 starting tickets, so that fillTrain pays for its four spins and leaves none.
    LayerTreasureExpress::addTickets(-10);
    fillTrain(screen);
    ASSERT_EQ(LayerTreasureExpress::getFilledWagons(), 4);
    const int coins = ItemCoins::getCoins();
    ASSERT_TRUE(h.tap(button(screen, "btn_new_train")));
    EXPECT_EQ(LayerTreasureExpress::getFilledWagons(), 0);
    EXPECT_EQ(LayerTreasureExpress::getFreeTrains(), 0);
    EXPECT_EQ(ItemCoins::getCoins(), coins);

    fillTrain(screen);
    // Brings the balance to exactly 2000, the highest amount that is still refused, whatever it
    // was before.
    ItemCoins::addCoins(2000 - ItemCoins::getCoins());
    int stores = 0;
    engine::NotificationCenter::getInstance().addObserver(&stores, "show_coins_store",
                                                          [&stores] { ++stores; });
    ASSERT_TRUE(h.tap(button(screen, "btn_new_train")));
    EXPECT_EQ(stores, 1);
    h.stepSeconds(0.1);
    // The refused tap leaves both the loaded wagons and the coins as they were.
    EXPECT_EQ(LayerTreasureExpress::getFilledWagons(), 4);
    EXPECT_EQ(ItemCoins::getCoins(), 2000);
    // The observer holds a reference to the local `stores` and is keyed by its address, so it is
    // removed before the test leaves that scope.
    engine::NotificationCenter::getInstance().removeObserver(&stores, "show_coins_store");

    h.stepSeconds(1.0);
    auto* store = scene->getChildByName<PopupBase>("LayerCoinStore");
    ASSERT_NE(store, nullptr) << "too few coins open the coin store";
    ASSERT_TRUE(h.tap(store->getRoot()->findPath("panel/content/btn_close")));
    h.stepSeconds(1.0);
    // One coin more makes 2001, which is accepted; the price of 2000 leaves 1.
    ItemCoins::addCoins(1);
    ASSERT_TRUE(h.tap(button(screen, "btn_new_train")));
    EXPECT_EQ(ItemCoins::getCoins(), 1);
    EXPECT_EQ(LayerTreasureExpress::getFilledWagons(), 0);
    // A paid train lowers the count as well, from 0 to -1. The new-train rule treats negative
    // counts like 0, so the next train costs coins too.
    EXPECT_EQ(LayerTreasureExpress::getFreeTrains(), -1);
    EXPECT_TRUE(h.missingResources().empty());
}

TEST_F(TreasureExpressScreenTest, HelpOpensAndClosesAndTheScreenClosesByItsButton) {
    LayerTreasureExpress* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(h.tap(button(screen, "btn_help")));
    h.stepSeconds(0.5);
    auto* help =
        scene->getChildByName<LayerSaleTreasureExpressHelp>("LayerSaleTreasureExpressHelp");
    ASSERT_NE(help, nullptr);
    // The rules sit on a darker background than the screen's.
    engine::Node* background = help->getRoot()->getChildByName("bg");
    ASSERT_FALSE(background->getChildren().empty());
    EXPECT_EQ(background->getChildren().front()->getOpacity(), 250);
    ASSERT_TRUE(h.tap(help->getRoot()->getChildByName("panel")->getChildByName("btn_close")));
    h.stepSeconds(1.0);
    EXPECT_EQ(scene->getChildByName("LayerSaleTreasureExpressHelp"), nullptr);
    ASSERT_TRUE(h.tap(button(screen, "btn_close")));
    h.stepSeconds(1.0);
    EXPECT_EQ(scene->getChildByName(getEncString(LayerTreasureExpress::kNameEntry)), nullptr);
    EXPECT_TRUE(h.missingResources().empty());
}

TEST_F(TreasureExpressScreenTest, TheMarkerFlashesAtEachMoveAndTheTrainsWheelsTurnWhileItDrives) {
    LayerTreasureExpress* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    engine::Timeline* marker = screen->getMarkerTimeline();
    engine::Timeline* train = screen->getTrainTimeline();
    ASSERT_NE(marker, nullptr);
    ASSERT_NE(train, nullptr);
    EXPECT_EQ(train->getCurrentFrame(), 0);
    EXPECT_FALSE(train->isPlaying());
    ASSERT_TRUE(h.tap(button(screen, "btn_spin")));
    int flashes = 0;
    bool wasPlaying = false;
    for (int frame = 0; frame < 600 && screen->isSpinning(); ++frame) {
        h.stepFrames(1);
        // A flash is counted when it first shows frame 2 or later. One restarted before that frame
        // is not seen, so the count stays below the number of moves and the check uses the low
        // bound of 8.
        const bool playing = marker->isPlaying() && marker->getCurrentFrame() >= 2;
        flashes += playing && !wasPlaying ? 1 : 0;
        wasPlaying = playing;
        EXPECT_FALSE(marker->isLooping());
    }
    // 25 to 36 moves and the landing; the fast moves restart a flash still running.
    EXPECT_GE(flashes, 8);
    // One wagon is already loaded, so three of the four spins fill the train and the last changes
    // nothing.
    fillTrain(screen);
    ASSERT_EQ(LayerTreasureExpress::getFilledWagons(), 4);
    ASSERT_TRUE(h.tap(button(screen, "btn_buy")));
    h.stepSeconds(1.0);
    auto* popup =
        scene->getChildByName<LayerSaleTreasureExpressComplete>("LayerSaleTreasureExpressComplete");
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(h.tap(popup->getRoot()->getChildByName("panel")->getChildByName("btn_close")));
    h.stepSeconds(1.0);
    EXPECT_TRUE(train->isPlaying());
    EXPECT_TRUE(train->isLooping());
    // While the train drives, its timeline loops inside frames 60 to 140; standing, it rests at
    // frame 0. The further 5 seconds see the drive to its end.
    EXPECT_GE(train->getCurrentFrame(), 60);
    EXPECT_LE(train->getCurrentFrame(), 140);
    h.stepSeconds(5.0);
    EXPECT_EQ(train->getCurrentFrame(), 0);
    EXPECT_FALSE(train->isPlaying());
}

TEST_F(TreasureExpressScreenTest, TheIconStandsOnItsFirstFrameAndCountsTheSpinsItsTicketsPay) {
    engine::Timeline* timeline = icon->getIconTimeline();
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getCurrentFrame(), 0);
    ASSERT_NE(icon->getBadge(), nullptr);
    // With the 10 from the reset this makes 25 tickets, which pay for two spins; the remaining 5
    // do not show on the badge.
    LayerTreasureExpress::addTickets(15);
    h.stepSeconds(1.0);
    EXPECT_TRUE(icon->getBadge()->isVisible());
    auto* count = icon->getBadge()->getChildByName<engine::Text>("Text");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->getString(), "2");
    EXPECT_TRUE(h.missingResources().empty());
}

} // namespace
