/*
 * Checks the rules of the shell-floors event without its screen: what a run and a continue cost,
 * how tickets and the bank are stored, when the event shows itself, what a claim pays and where
 * the ghost lands. The first group calls LayerShellEvent's static functions and reads the results
 * back from the harness's store, the coin balance and the item counts. The second group calls the
 * free shell functions directly with tables of inputs and expected results. Rules that depend on
 * chance or on the clock get a seeded rand() and a fixed second, so their outcome repeats from run
 * to run.
 */
#include "events/progression/shell/ShellFloorsRules.h"
#include "events/progression/shell/LayerShellEvent.h"

#include "engine/KeyValueStore.h"
#include "engine/NotificationCenter.h"
#include "foundation/ActivityManager.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"
#include "scenes/LayerLives.h"
#include "support/GameHarness.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

// The scheduler's pass at level 31, its rotation (the clock's second) beginning with the event.
void startByScheduler(GameHarness& harness) {
    // Clock and level are set before init(), because the pass it makes depends on both.
    harness.setDateTime(2026, 3, 10, 12, 0, 4);
    LevelDataManager::setLevel(31);
    ActivityManager::init();
}

class ShellFloorsStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The fixture registers itself as the observer's key, and the callback captures it too, so
        // TearDown has to remove it before the object goes away.
        engine::NotificationCenter::getInstance().addObserver(this, "show_coins_store",
                                                              [this] { ++storeOpened; });
    }
    void TearDown() override { engine::NotificationCenter::getInstance().removeAllObservers(this); }

    GameHarness harness;
    int storeOpened = 0;
};

// --- starting a run and continuing -----------------------------------------------------------

TEST_F(ShellFloorsStateTest, StartPriceFollowsTheTicketsAndShortCoinsWriteNothing) {
    // The price is 2000 for each ticket short of ten: with 7 tickets it is 3 x 2000 = 6000, which
    // leaves 4000 of 10000. Fourteen tickets count as ten and are all used up by the start. The
    // last two rows are one coin short, so floor, tickets and continue count must keep their old
    // values and the store opens once.
    const struct {
        int tickets;
        int coins;
        bool started;
        int coinsAfter;
    } cases[] = {
        {0, 20000, true, 0},  {7, 10000, true, 4000},   {10, 0, true, 0},
        {14, 500, true, 500}, {0, 19999, false, 19999}, {9, 1999, false, 1999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tickets);
        setStoredInt("shell_ticket", c.tickets);
        setStoredInt("shell_floor", -1);
        setStoredInt("treat_idx", 4);
        // There is no setter in use here: adding the difference to the current balance brings it
        // to exactly the wanted amount, whatever the previous case left.
        ItemCoins::addCoins(c.coins - ItemCoins::getCoins());
        storeOpened = 0;
        EXPECT_EQ(LayerShellEvent::startRun(), c.started);
        EXPECT_EQ(ItemCoins::getCoins(), c.coinsAfter);
        EXPECT_EQ(storeOpened, c.started ? 0 : 1);
        EXPECT_EQ(harness.storedInt("shell_floor"), c.started ? 0 : -1);
        EXPECT_EQ(harness.storedInt("shell_ticket"), c.started ? 0 : c.tickets);
        EXPECT_EQ(harness.storedInt("treat_idx"), c.started ? 0 : 4);
    }
}

TEST_F(ShellFloorsStateTest, ContinuesCostNothingThenFifteenThenThirtyFiveThousand) {
    ItemCoins::addCoins(200000 - ItemCoins::getCoins());
    // The price follows the number of continues already bought, kept in treat_idx: 0 is free, 1
    // and 2 cost 15000, and from 3 on it is 35000. The five purchases take 100000 of the 200000
    // coins.
    const int prices[] = {0, 15000, 15000, 35000, 35000};
    for (const int price : prices) {
        const int coins = ItemCoins::getCoins();
        ASSERT_TRUE(LayerShellEvent::buyContinue());
        EXPECT_EQ(ItemCoins::getCoins(), coins - price);
    }
    // Short of the next price: the store opens and the count stays.
    ItemCoins::addCoins(34999 - ItemCoins::getCoins());
    EXPECT_FALSE(LayerShellEvent::buyContinue());
    EXPECT_EQ(storeOpened, 1);
    EXPECT_EQ(harness.storedInt("treat_idx"), 5);
    // A broken stored count reads in range.
    for (const auto& [stored, price] : {std::pair{-3, 0}, {40, 35000}}) {
        EXPECT_EQ(shellContinuePrice(stored), price);
    }
}

// Reading caps the stored ticket count at ten but does not rewrite it, so a stored 14 still reads
// 10. A new start of the event sets the tickets to 0 and both floors to -1, which means no run and
// no ghost met, while the bank text stays as it was.
TEST_F(ShellFloorsStateTest, TicketsReadCappedAndTheEventStartEndsARunButKeepsItsBank) {
    EXPECT_EQ(LayerShellEvent::getTickets(), 10) << "missing reads 10";
    setStoredInt("shell_ticket", 14);
    EXPECT_EQ(LayerShellEvent::getTickets(), 10);
    LayerShellEvent::addTickets(1);
    EXPECT_EQ(harness.storedInt("shell_ticket"), 11) << "the cap applies before the add";

    setStoredInt("shell_floor", 12);
    setStoredInt("ghost_floor", 9);
    harness.store().setString("shell_rewards", "1*0*0*0*0*0*0*0*0*0*0*0*3");
    startByScheduler(harness);
    EXPECT_EQ(LayerShellEvent::getLeftTime(), LayerShellEvent::kRunLength);
    // The fallback -5 is a value the event does not write here, so a key that was never stored
    // cannot pass for 0 or -1.
    EXPECT_EQ(harness.storedInt("shell_ticket", -5), 0);
    EXPECT_EQ(harness.storedInt("shell_floor", -5), -1);
    EXPECT_EQ(harness.storedInt("ghost_floor", -5), -1);
    EXPECT_EQ(harness.storedString("shell_rewards"), "1*0*0*0*0*0*0*0*0*0*0*0*3");
}

TEST_F(ShellFloorsStateTest, AutoShowInTheFirstFourteenSecondsOrWithAFreeRunEveryFifteenMinutes) {
    // The event lasts 259200 s, so 259186 left means 14 s have passed and it still shows, while
    // 259185 means 15 s and it does not. Later on it takes ten tickets, enough for a free run;
    // nine are too few. A negative time left means the event is over, and then even ten tickets do
    // not help.
    const struct {
        int left;
        int tickets;
        bool shows;
    } cases[] = {
        {259200, 0, true}, {259186, 0, true}, {259185, 0, false},
        {100, 10, true},   {100, 9, false},   {-5, 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        LayerShellEvent::endTime = nowSeconds() + c.left;
        setStoredInt("shell_ticket", c.tickets);
        // A last showing at time 0 lies far enough back that the fifteen-minute gap cannot decide
        // these cases.
        setStoredInt("last_shell_showtime", 0);
        EXPECT_EQ(LayerShellEvent::shouldAutoShow(), c.shows);
    }
    LayerShellEvent::endTime = nowSeconds() + 5000;
    setStoredInt("shell_ticket", 10);
    LayerShellEvent::markShown();
    EXPECT_FALSE(LayerShellEvent::shouldAutoShow());
    // At exactly 900 s after markShown() the gap still holds; one more second ends it. The 5000 s
    // left on the event outlast both steps.
    harness.advanceClock(900);
    EXPECT_FALSE(LayerShellEvent::shouldAutoShow());
    harness.advanceClock(1);
    EXPECT_TRUE(LayerShellEvent::shouldAutoShow());
}

// --- the claim ------------------------------------------------------------------------------

TEST_F(ShellFloorsStateTest, ClaimAtTheTopWithoutCoinsPaysOneCountAndTheBonus) {
    // The balance starts at zero, so the final figure is the claim alone: 100000 for the top floor
    // plus one count of 1500, given although the bank holds no coins. Lives come in 30-minute
    // counts and unlimited lightning in 10-minute counts, so 1 and 3 of them both make 1800 s.
    ItemCoins::addCoins(-ItemCoins::getCoins());
    setStoredInt("shell_floor", 29);
    ShellBank bank{};
    bank[3] = 2; // two lightnings
    bank[1] = 1; // 30 minutes of lives
    bank[8] = 3; // 30 minutes of unlimited lightning
    const int lightnings = ItemManager::getItemCount(GameItem::Lightning);
    LayerShellEvent::claimBank(bank);
    EXPECT_EQ(ItemCoins::getCoins(), 101500);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Lightning), lightnings + 2);
    EXPECT_NEAR(LayerLives::getUnlimitedLeftTime(), 1800, 1);
    EXPECT_NEAR(ItemManager::getUnlimitedSecondsLeft(GameItem::UnlimitedLightning), 1800, 1);
    // claimBank() empties the caller's own bank as well as the stored one, so the same bank cannot
    // be paid out a second time.
    EXPECT_EQ(bank, ShellBank{});
    EXPECT_EQ(harness.storedInt("shell_floor", -5), -1);
    EXPECT_EQ(harness.storedString("shell_rewards"), "0*0*0*0*0*0*0*0*0*0*0*0*0");
}

TEST_F(ShellFloorsStateTest, ClaimBelowTheTopPaysTheBankAlone) {
    ItemCoins::addCoins(-ItemCoins::getCoins());
    setStoredInt("shell_floor", 12);
    ShellBank bank{};
    // Three counts at 1500 each make 4500; floor 12 adds no bonus and no extra count.
    bank[0] = 3;
    LayerShellEvent::claimBank(bank);
    EXPECT_EQ(ItemCoins::getCoins(), 4500);
}

// --- pure rules ------------------------------------------------------------------------------

TEST(ShellFloorsRulesTest, TopBonusShowsTheCoinsBeforeRaisingAndPaysAfter) {
    // On the top floor a bank without coins shows the bare 100000 and is then raised to one count,
    // so it pays 101500. A bank with two counts shows and pays 103000, with no raise. Below the
    // top, -1 stands for no bonus shown, and only the banked counts are paid. Floor 40 is treated
    // like 29.
    const struct {
        int coins;
        int floor;
        int shown;
        int paid;
    } cases[] = {{0, 29, 100000, 101500},
                 {2, 29, 103000, 103000},
                 {0, 40, 100000, 101500},
                 {0, 28, -1, 0},
                 {2, 28, -1, 3000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.floor * 100 + c.coins);
        ShellBank bank{};
        bank[0] = c.coins;
        // This call has to come first: it takes the amount to show and then raises an empty coin
        // count in the bank that the next line pays from.
        EXPECT_EQ(shellApplyTopBonus(bank, c.floor), c.shown);
        EXPECT_EQ(shellClaimCoins(bank, c.floor), c.paid);
    }
}

// A bank text is thirteen counts joined by '*', one for each kind. Short texts and texts with too
// few pieces give an empty bank, a fourteenth piece is dropped, and a bad piece spoils only its
// own count.
TEST(ShellFloorsRulesTest, BankTextsLoadOnlyWhenLongAndWholeEnough) {
    GameHarness harness;
    const struct {
        const char* text;
        ShellBank bank;
    } cases[] = {
        {"", {}},
        {"1*2*3", {}},
        {"0*0*0*0*0*0*0*0*0*0*0*0*2", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}},
        {"1*0*0*0*0*0*0*0*0*0*0*0*0*7", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // Long enough, too few pieces.
        {"100000*200000*300000*4", {}},
        // Pieces that are no numbers, or negative, read 0.
        {"a*b*c*d*e*f*g*h*i*j*k*l*5", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5}},
        {"-4*1*0*0*0*0*0*0*0*0*0*0*0", {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(shellParseBank(c.text), c.bank);
    }
    const ShellBank bank{3, 0, 1, 0, 0, 0, 0, 0, 12, 0, 0, 0, 1};
    // Writing a bank and reading it back must give the same counts, including one with two digits.
    EXPECT_EQ(shellParseBank(shellBankText(bank)), bank);
}

// The value is the count times the kind's worth: 2 x 1500 coins, 2 x 30 minutes for kind 1, 2 x 10
// minutes for kind 8. Kinds counted in pieces get an x in front instead of a unit behind.
TEST(ShellFloorsRulesTest, LabelsCarryTheKindsWorthPrefixAndSuffix) {
    const struct {
        int kind;
        int count;
        const char* label;
    } cases[] = {{0, 2, "3000"},  {1, 2, "60min"},  {2, 3, "x3"}, {7, 1, "x1"},
                 {8, 2, "20min"}, {11, 1, "10min"}, {12, 4, "x4"}};
    for (const auto& c : cases) {
        EXPECT_EQ(shellRewardLabel(c.kind, shellRewardValue(c.kind, c.count)), c.label);
    }
    // The product would be 3000000000, above the int limit of 2147483647, so it has to be capped
    // rather than wrap round.
    EXPECT_EQ(shellRewardValue(0, 2000000), INT32_MAX) << "a huge count is clamped";
}

TEST(ShellFloorsRulesTest, SlotsCentreOneRowUpToSixAndTwoRowsAbove) {
    // The single row lies at y -257. Two rows lie evenly above and below that height, by half the
    // spacing plus the third argument: 35 + 20 = 55 gives -202 and -312, while 35 + 0 puts the
    // lower row at -292. The lower row is centred by its own length, so a lone seventh icon stands
    // at x 0.
    const int b = 70;
    for (int a = 0; a < 4; ++a) {
        EXPECT_EQ(shellRewardSlotPosition(a, b, 0, 4), (engine::Vec2{(a - 1.5f) * b, -257.0f}));
    }
    for (int a = 0; a < 6; ++a) {
        EXPECT_EQ(shellRewardSlotPosition(a, b, 20, 7), (engine::Vec2{(a - 2.5f) * b, -202.0f}));
    }
    EXPECT_EQ(shellRewardSlotPosition(6, b, 20, 7), (engine::Vec2{0.0f, -312.0f}));
    EXPECT_EQ(shellRewardSlotPosition(6, b, 0, 8), (engine::Vec2{-35.0f, -292.0f}));
    EXPECT_EQ(shellRewardSlotPosition(7, b, 0, 8), (engine::Vec2{35.0f, -292.0f}));
}

TEST(ShellFloorsRulesTest, ScrollShowsTheFloorInThreeBands) {
    // The checks sit on both sides of each band's edge. Up to floor 7 nothing moves, from 8 to 22
    // the offset is (floor - 6) x 35.21, and from 23 on it rests at -568.57.
    EXPECT_EQ(shellScrollPosition(0), (engine::Vec2{0.0f, 0.0f}));
    EXPECT_EQ(shellScrollPosition(7), (engine::Vec2{0.0f, 0.0f}));
    EXPECT_EQ(shellScrollPosition(8), (engine::Vec2{0.0f, -2 * 35.21f}));
    EXPECT_EQ(shellScrollPosition(22), (engine::Vec2{0.0f, -16 * 35.21f}));
    EXPECT_EQ(shellScrollPosition(23), (engine::Vec2{0.0f, -568.57f}));
}

TEST(ShellFloorsRulesTest, RollsGiveEveryKindAndNeverTheGhost) {
    int seen[kShellKinds] = {};
    int timedFirstHalf = 0;
    int timedSecondHalf = 0;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        for (const int now : {100, 105}) {
            // Both seconds start from the same seed, so the clock is the only difference between
            // the two rolls that are compared.
            std::srand(seed);
            for (const int kind : shellRollRewards(now)) {
                ASSERT_GE(kind, 0);
                ASSERT_LT(kind, kShellKinds);
                ++seen[kind];
                if (kind >= 9 && kind <= 11) {
                    ++(now % 10 <= 4 ? timedFirstHalf : timedSecondHalf);
                }
            }
        }
    }
    for (const int count : seen) {
        EXPECT_GT(count, 0);
    }
    // The first half of every ten seconds favours the timed boosters.
    EXPECT_GT(timedFirstHalf, timedSecondHalf * 3 / 2);
}

// The ghost over floor, stored ghost floor and seeded rand(), the pick always shell 0 and the
// clock's shell (now % 4) each of the four.
TEST(ShellFloorsRulesTest, TheGhostIsKeptAwayOrForcedByFloorAndLastMeeting) {
    // Each row runs 60 seeds over four seconds and counts how often the ghost lies under the pick.
    // Never wants 0, Always wants the full number of tries, and Sometimes wants a count strictly
    // between them.
    enum Expect { Never, Always, Sometimes };
    // What counts is the distance from the last meeting, where -1 stands for none: floor 5 of a
    // new run is 6 away and certain, floor 4 is 5 away and open. Floor 40 is first cut to 29,
    // which leaves 4 above a meeting on 25.
    const struct {
        const char* what;
        int floor;
        int ghostFloor;
        bool clockAwayOnly; // only clocks whose shell is not the pick
        Expect expect;
    } cases[] = {
        {"new run floor 0", 0, -1, false, Never},
        {"new run floor 3", 3, -1, false, Never},
        {"new run floor 4 by threshold", 4, -1, true, Sometimes},
        {"new run floor 5", 5, -1, false, Always},
        {"met here", 10, 10, false, Never},
        {"met a floor below", 11, 10, false, Never},
        {"met two floors below", 12, 10, false, Never},
        {"three above, threshold 4 to 6", 13, 10, true, Never},
        {"six above, threshold 3 to 5", 16, 10, false, Always},
        {"two above at 28, threshold 2 to 4", 28, 26, true, Sometimes},
        {"one above at 27", 27, 26, false, Never},
        {"top floor capped at 29", 40, 25, false, Always},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int under = 0;
        int tries = 0;
        for (unsigned seed = 1; seed <= 60; ++seed) {
            for (int now = 1000; now < 1004; ++now) {
                // At second 1000 the clock's shell is 0, the pick itself, which would blur what
                // the threshold alone decides. Skipping it leaves three seconds, so 180 tries
                // instead of 240.
                if (c.clockAwayOnly && now % 4 == 0) {
                    continue;
                }
                // rand() is seeded once for the roll and the ghost together, since placing the
                // ghost goes on from the state the roll left.
                std::srand(seed);
                ShellRewards rewards = shellRollRewards(now);
                const ShellGhost ghost = shellPlaceGhost(rewards, 0, c.floor, c.ghostFloor, now);
                // The ghost replaces one of the four rolled rewards wherever it goes, so a pick
                // that missed it still has it under another shell.
                ASSERT_EQ(rewards[static_cast<std::size_t>(ghost.shell)], kShellGhost);
                ASSERT_EQ(ghost.underPick, ghost.shell == 0);
                under += ghost.underPick ? 1 : 0;
                ++tries;
            }
        }
        if (c.expect == Never) {
            EXPECT_EQ(under, 0);
        } else if (c.expect == Always) {
            EXPECT_EQ(under, tries);
        } else {
            EXPECT_GT(under, 0);
            EXPECT_LT(under, tries);
        }
    }
}

} // namespace
