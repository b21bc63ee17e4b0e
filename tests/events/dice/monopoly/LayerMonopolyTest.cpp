/*
 * Checks the rules beneath the monopoly board: the time window, automatic opening, the stored
 * counters, tickets turning into dice, the choice of the bottom control, and the home icon that
 * leads to the board. Most tests walk a table and build a new GameHarness for each row that
 * touches storage, so a row starts without the values of the one before. The end time is also kept
 * in a static, which tests of the window set to -1 before they store a new one. Getters bring bad
 * values into range as they read, so tests that care about what was really written use storedInt.
 */
#include "events/dice/monopoly/LayerMonopoly.h"

#include "engine/Director.h"
#include "engine/Widgets.h"
#include "events/dice/monopoly/LayerMonopolyIcon.h"
#include "events/dice/monopoly/MonopolyRules.h"
#include "foundation/ActivityManager.h"
#include "foundation/ItemManager.h"
#include "foundation/PlatformServices.h"
#include "support/GameHarness.h"

#include <climits>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// --- time window and arrival rule ------------------------------------------------------------

TEST(MonopolyStateTest, LeftTimeWindow) {
    struct Case {
        const char* name;
        // Seconds from now to the stored end; 0 or less means the run is already over.
        int endOffset;
        int left;
    };
    // The window is open from 1 to 432000 seconds left, both included. An end further away than a
    // full run counts as closed, just like one that has passed, and both give -1.
    const Case cases[] = {
        {"ends now", 0, -1},
        {"one second", 1, 1},
        {"a full run", 432000, 432000},
        {"past a full run", 432001, -1},
        {"ended", -5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h;
        // This static outlives the harness. Without the reset, the end time of the previous row
        // could still be in place when this one is read.
        LayerMonopoly::endTime = -1;
        storeEndTime("monopoly_endTime", nowSeconds() + c.endOffset);
        EXPECT_EQ(LayerMonopoly::getLeftTime(), c.left);
    }
    GameHarness h;
    LayerMonopoly::endTime = -1;
    EXPECT_EQ(LayerMonopoly::getLeftTime(), -1) << "no end time stored";
}

// The board opens by itself when the window is open, more than 720 seconds have passed since it
// was last shown, and either at least 259186 seconds are left or the player holds exactly 12
// tickets. Each row sits on one edge of these conditions.
TEST(MonopolyStateTest, AutoShowRule) {
    struct Case {
        const char* name;
        int left;
        int tickets;
        // The key is written only for values above 0, so a 0 row tests a player with no stored
        // show time.
        int shownAgo; // 0: never shown
        bool shows;
    };
    // Late in the run the ticket count must equal 12; 13 fails just as 11 does. Twelve tickets do
    // not help once the run has ended, as the row with -10 seconds left shows.
    const Case cases[] = {
        {"first second of the run", 432000, 0, 0, true},
        {"last early second", 259186, 0, 0, true},
        {"just after the early part", 259185, 0, 0, false},
        {"12 tickets late in the run", 100, 12, 0, true},
        {"13 tickets late in the run", 100, 13, 0, false},
        {"11 tickets late in the run", 100, 11, 0, false},
        {"12 tickets after the end", -10, 12, 0, false},
        {"shown 720 s ago", 400000, 0, 720, false},
        {"shown 721 s ago", 400000, 0, 721, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h;
        LayerMonopoly::endTime = -1;
        storeEndTime("monopoly_endTime", nowSeconds() + c.left);
        setStoredInt("monopoly_ticket", c.tickets);
        if (c.shownAgo > 0) {
            setStoredInt("monopoly_showtime", nowSeconds() - c.shownAgo);
        }
        EXPECT_EQ(LayerMonopoly::shouldAutoShow(), c.shows);
    }
}

TEST(MonopolyStateTest, MarkShownKeepsTheBoardAwayFor720Seconds) {
    GameHarness h;
    LayerMonopoly::endTime = -1;
    // 400000 seconds leave enough room: after the 721 seconds that pass below, 399279 remain,
    // still in the early part. Only the waiting time can therefore change the answer.
    storeEndTime("monopoly_endTime", nowSeconds() + 400000);
    ASSERT_TRUE(LayerMonopoly::shouldAutoShow());
    LayerMonopoly::markShown();
    EXPECT_EQ(h.storedInt("monopoly_showtime"), nowSeconds());
    // The wait must be longer than 720 seconds, not equal to it, so the board stays away at 720
    // and may come back at 721.
    h.advanceClock(720);
    EXPECT_FALSE(LayerMonopoly::shouldAutoShow());
    h.advanceClock(1);
    EXPECT_TRUE(LayerMonopoly::shouldAutoShow());
}

// --- counters --------------------------------------------------------------------------------

TEST(MonopolyStateTest, FirstEverStartAndReset) {
    // A new round tops the dice up to at least 3 but never takes any away: 2 become 3, 5 stay 5,
    // and a negative count also ends at 3. Position, cash, buildings and extra coins go back to 0.
    struct Case {
        const char* name;
        std::function<void()> setUp;
        int dice;
    };
    const Case cases[] = {
        {"nothing stored", [] {}, 3},
        {"1 die", [] { setStoredInt("monopoly_dice_count", 1); }, 3},
        {"2 dice", [] { setStoredInt("monopoly_dice_count", 2); }, 3},
        {"5 dice", [] { setStoredInt("monopoly_dice_count", 5); }, 5},
        {"corrupt negative dice", [] { setStoredInt("monopoly_dice_count", -40); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h;
        c.setUp();
        // Each counter gets a value other than its reset value, so one that reset() misses, or one
        // that it wipes by mistake, shows up below.
        setStoredInt("monopoly_user_pos", 7);
        setStoredInt("monopoly_cash_count", 900);
        setStoredInt("monopoly_finish_count", 4);
        setStoredInt("monopoly_extra_coin", 50);
        setStoredInt("monopoly_ticket", 9);
        setStoredInt("monopoly_showtime", 1234);
        LayerMonopoly::reset();
        EXPECT_EQ(LayerMonopoly::getDiceCount(), c.dice);
        EXPECT_EQ(LayerMonopoly::getUserPos(), 0);
        EXPECT_EQ(LayerMonopoly::getCash(), 0);
        EXPECT_EQ(LayerMonopoly::getBuiltCount(), 0);
        EXPECT_EQ(LayerMonopoly::getExtraCoins(), 0);
        // The tickets and the arrival time carry over into the next round.
        EXPECT_EQ(LayerMonopoly::getTickets(), 9);
        EXPECT_EQ(h.storedInt("monopoly_showtime"), 1234);
    }
}

// Both counters get the same start and the same change, so a row shows where they differ: 3 - 5 is
// stored as 0 dice but as -2 tickets.
TEST(MonopolyStateTest, AddersClampAtZeroButTicketsDoNot) {
    struct Case {
        const char* name;
        int start;
        int add;
        int dice;
        int tickets;
    };
    const Case cases[] = {
        {"grant", 3, 2, 5, 5},
        {"spend to zero", 3, -3, 0, 0},
        {"spend past zero", 3, -5, 0, -2},
        {"no int overflow", INT_MAX - 1, 5, INT_MAX, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h;
        setStoredInt("monopoly_dice_count", c.start);
        setStoredInt("monopoly_ticket", c.start);
        LayerMonopoly::addDice(c.add);
        LayerMonopoly::addTickets(c.add);
        // Read from storage and not through the getters, because getTickets turns a negative count
        // into 0 and would hide the -2.
        EXPECT_EQ(h.storedInt("monopoly_dice_count"), c.dice);
        EXPECT_EQ(h.storedInt("monopoly_ticket"), c.tickets);
    }
}

TEST(MonopolyStateTest, BoardCashAndExtraCoinsClampAtZero) {
    GameHarness h;
    LayerMonopoly board;
    board.addCash(500);
    board.addCash(-800);
    EXPECT_EQ(h.storedInt("monopoly_cash_count"), 0);
    // Starting from a stored 0, this gives 1200. Had the shortfall of -300 been kept, the total
    // would be 900, so the check also proves that no debt carries over.
    board.addCash(1200);
    EXPECT_EQ(LayerMonopoly::getCash(), 1200);
    board.addExtraCoins(30);
    board.addExtraCoins(-31);
    EXPECT_EQ(LayerMonopoly::getExtraCoins(), 0);
}

TEST(MonopolyStateTest, CorruptStoredValuesReadInRange) {
    struct Case {
        const char* key;
        int stored;
        // The static getters take no argument and return int, so one table can hold the function
        // to call next to the key it reads.
        std::function<int()> read;
        int value;
    };
    // Two kinds of repair appear here. A position outside 0 to 23 goes back to the start, so 24
    // reads as 0 and not as 23, while a building count goes to the nearer limit, so 13 reads as 12
    // and -3 as 0. Cash, coins and tickets only have a lower limit of 0.
    const Case cases[] = {
        {"monopoly_user_pos", 24, &LayerMonopoly::getUserPos, 0},
        {"monopoly_user_pos", -1, &LayerMonopoly::getUserPos, 0},
        {"monopoly_user_pos", 23, &LayerMonopoly::getUserPos, 23},
        {"monopoly_finish_count", 13, &LayerMonopoly::getBuiltCount, 12},
        {"monopoly_finish_count", -3, &LayerMonopoly::getBuiltCount, 0},
        {"monopoly_cash_count", -9, &LayerMonopoly::getCash, 0},
        {"monopoly_extra_coin", -9, &LayerMonopoly::getExtraCoins, 0},
        {"monopoly_ticket", -9, &LayerMonopoly::getTickets, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        GameHarness h;
        setStoredInt(c.key, c.stored);
        EXPECT_EQ(c.read(), c.value);
    }
}

// The item manager and the board share one stored count, so dice given as a reward can be thrown
// at once. Nothing is stored at first, and a player then counts as having 3 dice, so a grant of 2
// makes 5.
TEST(MonopolyStateTest, GrantedDiceLandOnTheBoardsDice) {
    GameHarness h;
    ItemManager::addItemCount(GameItem::MonopolyDice, 2);
    EXPECT_EQ(h.storedInt("monopoly_dice_count"), 5);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::MonopolyDice), 5);
}

// --- tickets into dice -----------------------------------------------------------------------

TEST(MonopolyStateTest, OpeningTheBoardTurnsEvery12TicketsInto3Dice) {
    struct Case {
        int dice;
        int tickets;
        int diceAfter;
        int ticketsAfter;
    };
    // Only full dozens convert and the rest stays: 25 tickets are two dozen, which gives 6 dice
    // and leaves 1 ticket. 11 tickets change nothing.
    const Case cases[] = {{0, 25, 6, 1}, {2, 11, 2, 11}, {1, 12, 4, 0}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dice) + " dice, " + std::to_string(c.tickets) + " tickets");
        GameHarness h;
        setStoredInt("monopoly_dice_count", c.dice);
        setStoredInt("monopoly_ticket", c.tickets);
        // diceWaiting works out the same total from plain numbers without touching storage.
        // Checking it beside the real conversion keeps the two formulas in step.
        EXPECT_EQ(diceWaiting(c.dice, c.tickets), c.diceAfter);
        // Constructing the board is enough to convert the tickets; it is not added to a scene
        // here. The stored counts are therefore already changed before anything is drawn.
        auto board = std::make_shared<LayerMonopoly>();
        EXPECT_EQ(h.storedInt("monopoly_dice_count"), c.diceAfter);
        EXPECT_EQ(h.storedInt("monopoly_ticket"), c.ticketsAfter);
    }
}

// --- bottom control --------------------------------------------------------------------------

TEST(MonopolyRulesTest, BuildCostsAndTheControlChoice) {
    // The argument is the number already built, so 0 asks for the price of the first building and
    // 11 for that of the twelfth. Outside 0 to 11 there is no price, and callers have to handle
    // the empty result.
    EXPECT_EQ(nextBuildCost(0), 3000);
    EXPECT_EQ(nextBuildCost(3), 8000);
    EXPECT_EQ(nextBuildCost(11), 25000);
    EXPECT_EQ(nextBuildCost(12), std::nullopt) << "all twelve stand: no next building";
    EXPECT_EQ(nextBuildCost(-1), std::nullopt);

    struct Case {
        const char* name;
        MonopolyBottomState state;
        MonopolyControl control;
        bool glows;
    };
    // Having no dice comes before everything else: with 5000 cash and no dice the panel still
    // wins. The glow looks only at cash and buildings, so in that same row the build board glows
    // although it is not the chosen control.
    const Case cases[] = {
        {"3 dice, no cash", {3, 0, 0}, MonopolyControl::DiceButton, false},
        {"3 dice, 2999 cash", {3, 2999, 0}, MonopolyControl::DiceButton, false},
        {"3 dice, 3000 cash", {3, 3000, 0}, MonopolyControl::BuildBoard, true},
        {"second building needs 8000", {1, 3000, 1}, MonopolyControl::DiceButton, false},
        {"no dice, no cash", {0, 0, 0}, MonopolyControl::OutOfDice, false},
        {"no dice, cash enough", {0, 5000, 0}, MonopolyControl::OutOfDice, true},
        {"12 built, rich", {2, 999999, 12}, MonopolyControl::DiceButton, false},
        {"12 built, no dice", {0, 999999, 12}, MonopolyControl::OutOfDice, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chooseBottomControl(c.state), c.control);
        EXPECT_EQ(buildBoardGlows(c.state.cash, c.state.built), c.glows);
    }
}

// Turns the chosen control into the moves needed from what is on screen now. A control already in
// its right state gets no move, so refreshing twice does not restart its animation.
TEST(MonopolyRulesTest, StepsFromTheShownControlsToTheChosenOne) {
    struct Case {
        const char* name;
        MonopolyBottomState state;
        bool panelShown, diceShown;
        // The four flags read: panel comes, panel goes, dice button comes, dice button goes.
        MonopolyControlSteps steps;
    };
    // When cash reaches the price, the dice button goes and nothing comes, because the build board
    // has no step of its own here. After a build has spent the cash, the reverse happens and the
    // button returns.
    const Case cases[] = {
        {"dice arrive under the panel", {3, 0, 0}, true, false, {false, true, true, false}},
        {"last die spent", {0, 0, 0}, false, true, {true, false, false, true}},
        {"cash reaches the price", {2, 3000, 0}, false, true, {false, false, false, true}},
        {"a build spent the cash", {2, 100, 1}, false, false, {false, false, true, false}},
        {"nothing to change", {2, 100, 1}, false, true, {false, false, false, false}},
        {"all twelve stand", {2, 99999, 12}, false, false, {false, false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MonopolyControlSteps steps = controlSteps(c.state, c.panelShown, c.diceShown);
        EXPECT_EQ(steps.panelComes, c.steps.panelComes);
        EXPECT_EQ(steps.panelGoes, c.steps.panelGoes);
        EXPECT_EQ(steps.diceButtonComes, c.steps.diceButtonComes);
        EXPECT_EQ(steps.diceButtonGoes, c.steps.diceButtonGoes);
    }
}

// --- home icon -------------------------------------------------------------------------------

struct IconFixture {
    // Declared first, so the harness exists before the nodes are created and is destroyed after
    // them.
    GameHarness h;
    // Parent of the icon and also the node the board is attached to, so tests look for the opened
    // board among its children.
    std::shared_ptr<engine::Node> holder = engine::Node::create();
    std::shared_ptr<engine::Button> iconNode = engine::Button::create();
    std::shared_ptr<LayerMonopolyIcon> icon = LayerMonopolyIcon::create();

    // Stores the end time and puts the nodes into the running scene, but does not bind the icon
    // yet.
    explicit IconFixture(int left) {
        LayerMonopoly::endTime = -1;
        storeEndTime("monopoly_endTime", nowSeconds() + left);
        h.runningScene()->addChild(holder);
        holder->addChild(iconNode);
    }
    // Kept apart from the constructor so that a test can store dice and tickets first; the icon
    // then reads them as it binds.
    void bind() { icon->bindNode(iconNode.get(), holder.get()); }
    engine::Node* badge() const { return h.findDeep("dice_badge"); }
    // Expects the named node to exist and to have a child called "Text", as the badge and the
    // countdown do.
    std::string text(const char* name) const {
        return dynamic_cast<engine::Text*>(h.findDeep(name)->getChildByName("Text"))->getString();
    }
};

TEST(MonopolyIconTest, WindowCountdownAndDiceWaiting) {
    struct Case {
        const char* name;
        int left;
        int dice;
        int tickets;
        bool shown;
        bool badge;
        const char* count;
    };
    // The badge counts dice the player would have after opening the board: 2 dice and 25 tickets
    // make 2 + 2 * 3 = 8. It is hidden at 0, and it does not depend on the window, so it stays
    // switched on beneath a hidden icon.
    const Case cases[] = {
        {"0 dice, 11 tickets", 1000, 0, 11, true, false, "0"},
        {"0 dice, 12 tickets", 1000, 0, 12, true, true, "3"},
        {"2 dice, 25 tickets", 1000, 2, 25, true, true, "8"},
        {"a full run", 432000, 1, 0, true, true, "1"},
        {"past a full run", 432001, 1, 0, false, true, "1"},
        {"ended", 0, 1, 0, false, true, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IconFixture f(c.left);
        setStoredInt("monopoly_dice_count", c.dice);
        setStoredInt("monopoly_ticket", c.tickets);
        f.bind();
        EXPECT_EQ(f.iconNode->isVisible(), c.shown);
        ASSERT_NE(f.badge(), nullptr);
        EXPECT_EQ(f.badge()->isVisible(), c.badge);
        EXPECT_EQ(f.text("dice_badge"), c.count);
        // Outside the window the label falls back to zero, even when the stored end lies one
        // second too far ahead and not in the past.
        EXPECT_EQ(f.text("countdown"), formatCountdown(c.shown ? c.left : 0));
    }
}

TEST(MonopolyIconTest, CountsDownToTheEndAndHidesAtTheNextTick) {
    IconFixture f(10);
    f.bind();
    EXPECT_EQ(f.text("countdown"), "00:00:10");
    // Nine steps leave one second, which still counts as inside the window. The tenth brings the
    // time left to 0, where the window is closed, so the icon must vanish on that very tick.
    f.h.stepSeconds(9);
    EXPECT_TRUE(f.iconNode->isVisible());
    EXPECT_EQ(f.text("countdown"), "00:00:01");
    f.h.stepSeconds(1);
    EXPECT_FALSE(f.iconNode->isVisible());
    EXPECT_EQ(f.text("countdown"), "00:00:00");
}

// Holds the icon down as a finger does, so the press look shows between the two phases.
void touchIcon(engine::Node* icon, engine::TouchPhase phase) {
    // The centre is worked out in the icon's own space and then converted, so the second touch
    // still lands on the icon while the press has it scaled down.
    const engine::Size size = icon->getContentSize();
    engine::Director::getInstance().dispatchTouch(
        phase, 77, icon->convertToWorldSpace({size.width / 2, size.height / 2}));
}

TEST(MonopolyIconTest, APressShrinksAndGreysTheIconUntilItIsReleasedOrCancelled) {
    const engine::Color3B grey{180, 180, 180};
    // Both endings must undo the press look, but only a release opens the board. A finger that is
    // cancelled leaves the holder without one.
    for (const engine::TouchPhase end :
         {engine::TouchPhase::Ended, engine::TouchPhase::Cancelled}) {
        const bool released = end == engine::TouchPhase::Ended;
        SCOPED_TRACE(released ? "released" : "cancelled");
        IconFixture f(1000);
        f.bind();
        touchIcon(f.iconNode.get(), engine::TouchPhase::Began);
        EXPECT_FLOAT_EQ(f.iconNode->getScale(), 0.9f);
        EXPECT_EQ(f.iconNode->getColor(), grey);
        EXPECT_EQ(f.holder->getChildByName("layerMonopoly"), nullptr) << "it acts on release";
        touchIcon(f.iconNode.get(), end);
        EXPECT_FLOAT_EQ(f.iconNode->getScale(), 1.0f);
        EXPECT_EQ(f.iconNode->getColor(), engine::Color3B::white());
        EXPECT_EQ(f.holder->getChildByName("layerMonopoly") != nullptr, released);
    }
}

TEST(MonopolyIconTest, TapOpensOneBoardThatConvertsTheTicketsAndClosesItself) {
    IconFixture f(1000);
    setStoredInt("monopoly_dice_count", 0);
    // 13 tickets are one more than a dozen, so the conversion to 3 dice has to leave a single
    // ticket behind.
    setStoredInt("monopoly_ticket", 13);
    f.bind();
    ASSERT_TRUE(f.h.tap(f.iconNode.get()));
    auto* board = dynamic_cast<LayerMonopoly*>(f.holder->getChildByName("layerMonopoly"));
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(f.h.storedInt("monopoly_dice_count"), 3);
    EXPECT_EQ(f.h.storedInt("monopoly_ticket"), 1);
    // The badge must already agree with storage after the conversion: 3 waiting dice before the
    // tap are 3 real dice after it, not 6.
    EXPECT_EQ(f.text("dice_badge"), "3");

    // Whether or not the board lets the tap through, it stays the only board.
    f.h.tap(f.iconNode.get());
    int boards = 0;
    // Counts by type and not by name, since a lookup by name returns one node and could not reveal
    // a second board.
    for (const auto& child : f.holder->getChildren()) {
        boards += dynamic_cast<LayerMonopoly*>(child.get()) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(boards, 1);

    f.h.stepSeconds(0.1);
    ASSERT_TRUE(f.h.tap(board->getCloseButton()));
    // One second is enough for the closing animation to finish, and the board removes itself at
    // its end. The raw pointer must not be used after this step.
    f.h.stepSeconds(1);
    EXPECT_EQ(f.holder->getChildByName("layerMonopoly"), nullptr);
}

} // namespace
