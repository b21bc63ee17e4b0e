/*
 * Plays the dice board LayerDreamDash inside a GameHarness that moves the clock by hand, and
 * checks its free rule functions directly. Most tests follow one path: write stored values, open
 * the board so that it reads them, seed rand(), tap the roll button, step the clock, then compare
 * the store with the board's fields. That order matters, because a board takes its places from the
 * store as it opens, and a seed holds only until the next draw. Store, clock and rand() are the
 * state shared by the helpers and the board. Rewards are checked twice over: that they arrive, and
 * that FlyCredit has nothing left to pay afterwards.
 */
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Media.h"
#include "engine/Widgets.h"
#include "events/dice/dreamdash/DreamDashRules.h"
#include "events/dice/dreamdash/LayerDreamDash.h"
#include "events/dice/dreamdash/LayerDreamDashShop.h"
#include "events/dice/dreamdash/LayerDreamDashShopComplete.h"
#include "foundation/ActivityManager.h"
#include "foundation/FlyCredit.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"
#include "scenes/LayerChestReward1.h"
#include "scenes/LayerDailyReward.h"
#include "scenes/SceneHome.h"
#include "support/EventTestSetUp.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// Builds the numbered storage names, so key("gold_star_", 0) gives "gold_star_0". The same names
// are used for slots, stages and rounds, depending on the prefix.
std::string key(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

// Seeds rand() so that the next two draws are faces that sum to sum.
void seedFaces(int sum) {
    // Searches for a seed instead of fixing one, since the sequence behind a seed depends on the C
    // library. Only the sum is settled, not which faces make it up. The sum must lie between 2 and
    // 12; for any other value the loop finds nothing and does not return.
    for (unsigned seed = 1;; ++seed) {
        std::srand(seed);
        const int a = std::rand() % 6 + 1;
        const int b = std::rand() % 6 + 1;
        if (a + b == sum) {
            // The test draws above have used up the sequence, so the same seed is set again to
            // make the board's next two draws repeat them. Any other rand() call between this and
            // the throw would shift the faces.
            std::srand(seed);
            return;
        }
    }
}

// Stores a laid-out stage 0 whose slot 0 holds kind on cell and the other slots the stage's
// cells with a booster that no test lands on.
void storeStage0(int cell, int kind) {
    // Marks the layout as already stored, so the opening board reads the slots written below
    // instead of laying out the first stage itself.
    setStoredBool("initDeamData", true);
    setStoredBool("firstDashTool", true);
    for (int j = 0; j < toolCountPerStage[0]; ++j) {
        int c = toolCellTable[0][static_cast<std::size_t>(j)];
        if (j == 0) {
            c = cell;
        } else if (c == cell) {
            // Slot 0 has taken this cell, so the slot that owned it gets slot 0's own cell in
            // exchange. The cells stay distinct, which a valid layout requires: a repeated cell
            // would make the board discard the layout. If the wanted cell is not in the table, no
            // slot reaches this branch and slot 0's old cell is left unused.
            c = toolCellTable[0][0];
        }
        setStoredInt(key("show_dash_tool_pos_", j), c);
        setStoredInt(key("show_dash_tool_", j), j == 0 ? kind : 6);
    }
}

// Returns a borrowed pointer: the scene holds the board once the local shared_ptr is gone. After
// removeFromParent() the pointer must not be used again. Values the board should start from have
// to be stored before this call, and the short step lets the opening run.
LayerDreamDash* openBoard(GameHarness& h) {
    auto board = std::make_shared<LayerDreamDash>();
    h.runningScene()->addChild(board, 0, "LayerDreamDash");
    h.stepSeconds(0.1);
    return board.get();
}

// The default settle time covers the longest throw. Dice take 1.5 s, each step 0.2 s, and the last
// coin lands a second later, so twelve steps need 1.5 + 2.4 + 1.0 = 4.9 s. Tests that look at
// something in mid-course pass a shorter time.
void throwOnce(GameHarness& h, LayerDreamDash* board, double settle = 6.0) {
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on and fails
    // in its own checks. ASSERT also needs the helper to return void.
    ASSERT_TRUE(h.tap(board->getRollButton()));
    h.stepSeconds(settle);
}

// Seeds rand() so that its next draw from a pool of poolSize entries is this entry.
void seedDraw(int poolSize, int entry) {
    // Works as seedFaces does but controls one draw only; an amount drawn after the entry stays
    // open, which is why the tests check amounts as ranges. The entry must be from 0 to poolSize -
    // 1, or the search does not end.
    for (unsigned seed = 1;; ++seed) {
        std::srand(seed);
        if (std::rand() % poolSize == entry) {
            std::srand(seed);
            return;
        }
    }
}

// Looks at direct children only, not deeper in the tree, and also matches classes derived from T.
// The pointers are borrowed from the parent and go stale when a child is removed.
template <class T> std::vector<T*> childrenOf(engine::Node* parent) {
    std::vector<T*> found;
    for (const auto& child : parent->getChildren()) {
        if (auto* t = dynamic_cast<T*>(child.get())) {
            found.push_back(t);
        }
    }
    return found;
}

// --- stage generation --------------------------------------------------------------------------

TEST(DreamDashStageTest, GeneratedStagesKeepTheirCellsAndDrawTheirKinds) {
    // The harness clock is the only input that differs between these runs, so several start times
    // sample several different draws of every stage.
    const std::int64_t seeds[] = {GameHarness::kDefaultStartMillis, 1799056800017, 1799056801234,
                                  1800000000999, 1799999999001};
    for (const std::int64_t millis : seeds) {
        GameHarness::Options options;
        options.startMillis = millis;
        GameHarness h(options);
        for (int stage = 0; stage < kDreamDashStages; ++stage) {
            SCOPED_TRACE(std::to_string(millis) + " stage " + std::to_string(stage));
            // The false flag asks for a drawn stage even for stage 0; passing true, as further
            // down, gives stage 0 its fixed first layout.
            const DreamDashStageLayout layout = dreamDashGenerateStage(stage, false);
            const int n = toolCountPerStage[static_cast<std::size_t>(stage)];
            ASSERT_EQ(layout.count, n);
            EXPECT_TRUE(dreamDashLayoutValid(layout));
            std::multiset<int> kinds(layout.kinds.begin(), layout.kinds.begin() + n);
            for (int j = 0; j < n; ++j) {
                EXPECT_EQ(
                    layout.cells[static_cast<std::size_t>(j)],
                    toolCellTable[static_cast<std::size_t>(stage)][static_cast<std::size_t>(j)]);
            }
            // The five fixed kinds, and pool entries drawn without repeating an entry.
            for (int fixed : fixedToolKinds) {
                auto at = kinds.find(fixed);
                ASSERT_NE(at, kinds.end()) << fixed;
                // Erasing by iterator takes out one copy. Erasing by value would remove every
                // equal kind and hide a kind that was drawn too often.
                kinds.erase(at);
            }
            // The pool may list a kind more than once, so it is a multiset too. Each drawn kind
            // uses up one listing, and a kind drawn more often than it is listed finds none left.
            std::multiset<int> pool(toolKindPool.begin(), toolKindPool.end());
            for (int kind : kinds) {
                auto at = pool.find(kind);
                ASSERT_NE(at, pool.end()) << "kind " << kind << " drawn more often than listed";
                pool.erase(at);
            }
            // The same clock draws the same stage.
            const DreamDashStageLayout again = dreamDashGenerateStage(stage, false);
            EXPECT_EQ(again.kinds, layout.kinds);
        }
        const DreamDashStageLayout first = dreamDashGenerateStage(0, true);
        EXPECT_TRUE(std::equal(firstStageToolKinds.begin(), firstStageToolKinds.end(),
                               first.kinds.begin()));
    }
}

TEST(DreamDashStageTest, TheBoardLaysOutTheFirstStageOnceAndABrokenLayoutAgain) {
    struct Case {
        const char* name;
        const char* badKey;
        int badValue;
    };
    // Each case spoils one stored value. Cells 0 and 30 lie just outside the valid range of 1 to
    // 29, cell 2 is in range but already used by another slot, and kinds 15 and -1 are not
    // accepted in a layout.
    const Case cases[] = {
        {"cell 0", "show_dash_tool_pos_3", 0},        {"cell 30", "show_dash_tool_pos_3", 30},
        {"repeated cell", "show_dash_tool_pos_3", 2}, {"kind 15", "show_dash_tool_4", 15},
        {"kind -1", "show_dash_tool_4", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h;
        LayerDreamDash* board = openBoard(h);
        // The first stage ever stands as drawn by hand, stored for the next opening.
        EXPECT_TRUE(getStoredBool("initDeamData", false));
        for (int j = 0; j < 10; ++j) {
            EXPECT_EQ(board->toolKinds[static_cast<std::size_t>(j)],
                      firstStageToolKinds[static_cast<std::size_t>(j)]);
            EXPECT_EQ(h.storedInt(key("show_dash_tool_", j), -1),
                      firstStageToolKinds[static_cast<std::size_t>(j)]);
            EXPECT_NE(board->toolNodes[static_cast<std::size_t>(j)], nullptr);
        }
        // The first board has to go before the store is spoiled; the second opening then reads the
        // bad value as a new launch would.
        board->removeFromParent();
        setStoredInt(c.badKey, c.badValue);
        board = openBoard(h);
        // Reads the layout back from the store, not from the board, to show that the replacement
        // was also written down. Otherwise the next opening would meet the same broken values
        // again.
        DreamDashStageLayout stored;
        stored.count = 10;
        for (int j = 0; j < 10; ++j) {
            stored.cells[static_cast<std::size_t>(j)] = h.storedInt(key("show_dash_tool_pos_", j));
            stored.kinds[static_cast<std::size_t>(j)] = h.storedInt(key("show_dash_tool_", j));
        }
        EXPECT_TRUE(dreamDashLayoutValid(stored));
        // Compares the whole arrays, so the entries past the ten stage slots have to agree as
        // well, including slot 10, which holds the timed gift when there is one.
        EXPECT_EQ(stored.cells, board->toolCells);
        const auto diagnostics = h.diagnostics();
        EXPECT_TRUE(std::any_of(diagnostics.begin(), diagnostics.end(),
                                [](const auto& d) { return d.subject == "show_dash_tool"; }));
    }
}

TEST(DreamDashStageTest, StoredPlacesOutOfRangeReadAsTheirDefaults) {
    struct Case {
        const char* key;
        int value;
    };
    // The loop has cells 0 to 29 and the stages run from 0 to 4. A bad place goes back to the
    // start and is not wrapped: 45 gives cell 0, not 45 - 30 = 15.
    const Case cases[] = {{"m_arrowIndex", 45}, {"m_arrowIndex", -3}, {"dice_level_1", 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
        GameHarness h;
        setStoredInt(c.key, c.value);
        LayerDreamDash* board = openBoard(h);
        EXPECT_EQ(board->cellIndex, 0);
        EXPECT_EQ(board->stageIndex, 0);
        // The x of cell 0, written as a coordinate less 360. Checking the piece as well as the
        // index shows that it was also drawn at the corrected cell.
        EXPECT_FLOAT_EQ(board->getPiece()->getPositionX(), 241.42f - 360.0f);
        EXPECT_FALSE(h.diagnostics().empty());
    }
}

// --- the loop ------------------------------------------------------------------------------------

TEST(DreamDashLoopTest, StepsWrapAfterCell29AndCell0HoldsNoTool) {
    int cell = 27;
    std::vector<int> cells;
    std::vector<int> landings;
    for (int i = 0; i < 5; ++i) {
        // A step yields two numbers. The cell is the position and wraps to 0 after 29, while the
        // landing cell reads 30 at that same place. From 27 the positions run 28, 29, 0, 1, 2 and
        // the landing cells 28, 29, 30, 1, 2.
        const DreamDashStep step = dreamDashStep(cell);
        cell = step.cell;
        cells.push_back(step.cell);
        landings.push_back(step.landingCell);
    }
    EXPECT_EQ(cells, (std::vector<int>{28, 29, 0, 1, 2}));
    EXPECT_EQ(landings, (std::vector<int>{28, 29, 30, 1, 2}));
    // Slot 2 holds 0, which stands for a slot without a place. A lookup of 0 must therefore answer
    // -1 even though the number is in the array; otherwise passing the start would hit an empty
    // slot.
    const std::array<int, 4> tools{2, 29, 0, 2};
    EXPECT_EQ(dreamDashToolSlotAt(tools, 30), -1);
    EXPECT_EQ(dreamDashToolSlotAt(tools, 0), -1);
    // Two tools on one cell: the later slot is the one landed on.
    EXPECT_EQ(dreamDashToolSlotAt(tools, 2), 3);
}

TEST(DreamDashLoopTest, AThrowFrom27ByFivePassesCell0AndLandsOn2) {
    GameHarness h;
    // Kind 3 pays a lightning and adds nothing to the bar, so the bar total checked below comes
    // from the step coins alone.
    storeStage0(2, 3);
    setStoredInt("m_arrowIndex", 27);
    LayerDreamDash* board = openBoard(h);
    const int lightnings = ItemManager::getItemCount(GameItem::Lightning);
    seedFaces(5);
    throwOnce(h, board);
    EXPECT_EQ(h.storedInt("m_arrowIndex"), 2);
    EXPECT_EQ(board->landingCell, 2);
    EXPECT_EQ(board->faceA + board->faceB, 5);
    // A new store starts with three dice, and this throw spends one.
    EXPECT_EQ(h.storedInt("dice_count"), 2);
    EXPECT_FALSE(board->isMoving);
    // Five step coins of 11 to 19 reached the bar, and the lightning was paid.
    const int coins = h.storedInt("collect_money");
    EXPECT_GE(coins, 5 * 11);
    EXPECT_LE(coins, 5 * 19);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Lightning), lightnings + 1);
}

// --- landings ------------------------------------------------------------------------------------

TEST(DreamDashLandingTest, EachToolKindPaysItsOwnWay) {
    struct Case {
        int kind;
        const char* what;
        std::function<long long()> measure;
        long long gain;
        long long slack = 0; // the step coins that reach the bar with it
    };
    // Each case reads its own counter before and after the throw. With a slack of 0 the two bounds
    // at the end amount to an exact match; only the bar cases need room, as the step coins vary.
    const Case cases[] = {
        {0, "a shuffle", [] { return ItemManager::getItemCount(GameItem::Shuffle); }, 1},
        {5, "a rocket-tile booster",
         [] { return ItemManager::getItemCount(GameItem::RocketTiles); }, 1},
        {21, "a die", [] { return LayerDreamDash::getDiceCount(); }, 1},
        {22, "1500 of coin prize", [] { return getStoredInt("gold_star_0", 0); }, 1500},
        {14, "4000 coins", [] { return ItemCoins::getCoins(); }, 4000},
        {24, "2000 coins", [] { return ItemCoins::getCoins(); }, 2000},
        {25, "200 into the bar", [] { return getStoredInt("collect_money", 0); }, 200 + 7 * 11,
         7 * 8},
        {26, "400 into the bar", [] { return getStoredInt("collect_money", 0); }, 400 + 7 * 11,
         7 * 8},
    };
    const int sum = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness h;
        storeStage0(sum, c.kind);
        LayerDreamDash* board = openBoard(h);
        const long long before = c.measure();
        seedFaces(sum);
        // The die thrown is one less on the counter before the landing pays.
        const long long spent = c.kind == 21 ? -1 : 0;
        throwOnce(h, board);
        EXPECT_EQ(board->landingCell, sum);
        const long long gain = c.measure() - before - spent;
        EXPECT_GE(gain, c.gain);
        EXPECT_LE(gain, c.gain + c.slack);
        EXPECT_FALSE(board->isMoving);
    }
}

TEST(DreamDashLandingTest, LandingOutcomesByKind) {
    // What a landing does is a separate matter from which kinds exist as rewards: kind 7 does
    // nothing when landed on, although the timed gifts and milestone popups do hand it out.
    const std::map<int, DreamDashLanding> expected{
        {0, DreamDashLanding::FlyItem},     {6, DreamDashLanding::FlyItem},
        {23, DreamDashLanding::FlyItem},    {14, DreamDashLanding::FlyCoins},
        {24, DreamDashLanding::FlyCoins},   {21, DreamDashLanding::FlyDie},
        {22, DreamDashLanding::CoinPrize},  {25, DreamDashLanding::CoinsToBar},
        {26, DreamDashLanding::CoinsToBar}, {27, DreamDashLanding::GiftBox},
        {28, DreamDashLanding::TimedGift},  {15, DreamDashLanding::Nothing},
        {7, DreamDashLanding::Nothing},
    };
    for (const auto& [kind, landing] : expected) {
        EXPECT_EQ(dreamDashLandingOf(kind), landing) << kind;
    }
}

// --- milestones ---------------------------------------------------------------------------------

TEST(DreamDashMilestoneTest, AThrowTakesOneMilestoneAtMost) {
    struct Case {
        int total;
        int taken;
        int reached;
    };
    // Stage 0: 800, 1600, 2400.
    const Case cases[] = {{799, 0, 0},  {800, 0, 1},  {1700, 0, 1}, {2400, 0, 1},
                          {1599, 1, 0}, {1600, 1, 2}, {2400, 2, 3}, {2399, 2, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(dreamDashMilestoneReached(c.total, 0, c.taken), c.reached)
            << c.total << " after " << c.taken;
    }
    // The spacing depends on the stage. On stage 4 the first milestone stands at 1500 instead of
    // 800.
    EXPECT_EQ(dreamDashMilestoneReached(1500, 4, 0), 1);
    EXPECT_EQ(dreamDashMilestoneReached(1499, 4, 0), 0);
}

TEST(DreamDashMilestoneTest, AThrowPastTwoMilestonesOpensOnlyTheFirst) {
    GameHarness h;
    storeStage0(9, 3);
    // The coins of the throw bring the bar past 1600 from below 800's milestone taken.
    setStoredInt("collect_money", 1590);
    LayerDreamDash* board = openBoard(h);
    seedFaces(9);
    throwOnce(h, board);
    EXPECT_GT(h.storedInt("collect_money"), 1600);
    EXPECT_EQ(h.storedInt("show_reward_times"), 1);
    EXPECT_EQ(board->milestonesTaken, 1);
}

TEST(DreamDashMilestoneTest, NoDieOpensTheShopAndSpendsNothing) {
    GameHarness h;
    storeStage0(9, 3);
    setStoredInt("dice_count", 0);
    LayerDreamDash* board = openBoard(h);
    EXPECT_FALSE(board->getRollButton()->isVisible());
    EXPECT_TRUE(board->getOutOfDicePanel()->isVisible());
    // The roll button is hidden and can't be tapped, so the throw is asked for directly. This
    // reaches the board's own check for an empty counter.
    board->rollDice();
    h.stepSeconds(4.0);
    // The fallback of 3 differs from the expected 0, so a missing key would fail here instead of
    // passing as an empty counter.
    EXPECT_EQ(h.storedInt("dice_count", 3), 0);
    EXPECT_EQ(h.storedInt("m_arrowIndex"), 0);
    EXPECT_EQ(h.storedInt("collect_money"), 0);
    EXPECT_FALSE(board->isMoving);
    EXPECT_EQ(childrenOf<LayerDreamDashShop>(board).size(), 1u);
}

TEST(DreamDashMilestoneTest, TheLastDieSpentWithoutAMilestoneOpensTheShop) {
    GameHarness h;
    storeStage0(9, 3);
    setStoredInt("dice_count", 1);
    LayerDreamDash* board = openBoard(h);
    seedFaces(4);
    // Tapped directly instead of through throwOnce, because the test looks at several moments
    // within the throw.
    ASSERT_TRUE(h.tap(board->getRollButton()));
    // The roll button hops away and the out-of-dice panel rises in its place.
    h.stepSeconds(0.6);
    EXPECT_FALSE(board->getRollButton()->isVisible());
    EXPECT_TRUE(board->getOutOfDicePanel()->isVisible());
    // Four steps of 0.2 s after 1.5 s; the last coin lands a second later.
    h.stepSeconds(1.5 + 0.8 + 1.0 + 0.1 - 0.6);
    EXPECT_TRUE(childrenOf<LayerDreamDashShop>(board).empty());
    h.stepSeconds(0.5);
    EXPECT_EQ(childrenOf<LayerDreamDashShop>(board).size(), 1u);
    // Dice bought bring the roll button back.
    LayerDreamDash::addDice(6);
    EXPECT_TRUE(board->getRollButton()->isVisible());
    h.stepSeconds(0.6);
    EXPECT_FALSE(board->getOutOfDicePanel()->isVisible());
    EXPECT_FLOAT_EQ(board->getRollButton()->getPositionY(), -605.0f);
}

// --- timed gift ------------------------------------------------------------------------------

TEST(DreamDashTimedGiftTest, TheCycleRunsTenMinutesAndRestsUpToTen) {
    struct Step {
        const char* name;
        int advance;
        int answer;
    };
    // The advances add up: the cycle starts at 0 s, ends at 600 s, rests until 1200 s and then
    // starts anew, so 100 s later 500 s are left. Asking is what starts a cycle, so the calls
    // themselves change the stored end time and their order counts.
    const Step steps[] = {
        {"no cycle yet", 0, 600},    {"a second later", 1, 599},       {"near the end", 598, 1},
        {"at its end", 1, -1},       {"ended 10 s ago", 10, -1},       {"ended 599 s ago", 589, -1},
        {"ended 600 s ago", 1, 600}, {"the new cycle runs", 100, 500},
    };
    GameHarness h;
    LevelDataManager::setLevel(35);
    for (const Step& s : steps) {
        h.advanceClock(s.advance);
        EXPECT_EQ(LayerDreamDash::getGiftLeftTime(), s.answer) << s.name;
    }
    // A clock set back beyond the cycle answers -1 until the end comes within 600 s.
    storeEndTime("giftTime_endTime", nowSeconds() + 700);
    EXPECT_EQ(LayerDreamDash::getGiftLeftTime(), -1);
    h.advanceClock(100);
    EXPECT_EQ(LayerDreamDash::getGiftLeftTime(), 600);
    // At level 30 there is never a cycle.
    LevelDataManager::setLevel(30);
    storeEndTime("giftTime_endTime", 0);
    EXPECT_EQ(LayerDreamDash::getGiftLeftTime(), -1);
    // The stored end is still 0, so the call did not start a cycle in the background, as it would
    // at level 35.
    EXPECT_EQ(readStoredEndTime("giftTime_endTime"), 0);
}

TEST(DreamDashTimedGiftTest, TimedGiftsPayInThePoolsOrder) {
    GameHarness h;
    LevelDataManager::setLevel(35);
    LayerDreamDash* board = openBoard(h);
    engine::Node* scene = h.runningScene();
    std::vector<int> kinds;
    // Sixteen gifts are one more than the pool's fifteen entries, so the last one shows that the
    // order starts over with kind 0.
    for (int i = 0; i < 16; ++i) {
        board->collectTimedGift();
        auto popups = childrenOf<LayerChestReward1>(scene);
        ASSERT_EQ(popups.size(), 1u);
        kinds.push_back(static_cast<int>(popups[0]->getRewardKind(0)));
        const int amount = popups[0]->getRewardAmount(0);
        // Amounts go by place in the pool. Place 11 is a coin reward in whole hundreds, places 7
        // to 10 come in tens, and the others are single items. Place 13, kind 22, is left out, so
        // its amount is not checked here.
        if (i == 11) {
            EXPECT_GE(amount, 1000);
            EXPECT_LE(amount, 3500);
            EXPECT_EQ(amount % 100, 0);
        } else if (i >= 7 && i <= 10) {
            EXPECT_GE(amount, 10);
            EXPECT_LE(amount, 15);
        } else if (i != 13) {
            EXPECT_EQ(amount, 1) << i;
        }
        // Without this the next gift's popup would be a second child of the scene, and the check
        // for exactly one would fail.
        popups[0]->removeFromParent();
    }
    EXPECT_EQ(kinds, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 23, 22, 21, 0}));
}

TEST(DreamDashTimedGiftTest, ThePlacedGiftCountsDownAndIsCollectedOnItsCell) {
    GameHarness h;
    LevelDataManager::setLevel(35);
    storeStage0(9, 3);
    // An end time of 0 means that no cycle has run yet, so the board opens without a gift.
    storeEndTime("giftTime_endTime", 0);
    LayerDreamDash* board = openBoard(h);
    EXPECT_FALSE(board->giftPresent);
    // The first arrival starts a cycle and places the gift a second later.
    seedFaces(3);
    throwOnce(h, board, 4.0);
    EXPECT_TRUE(getStoredBool("showGiftTime", false));
    ASSERT_TRUE(board->giftPresent);
    const int cell = h.storedInt("timeGiftPos");
    EXPECT_TRUE(dreamDashIsTimedGiftCell(cell));
    // Stage 0 fills slots 0 to 9 and the gift takes slot 10 behind them. It is found on landing
    // like a tool, by its cell, and its kind of 28 leads to the timed gift.
    EXPECT_EQ(board->toolCells[10], cell);
    EXPECT_EQ(board->toolKinds[10], 28);
    engine::Node* gift = board->toolNodes[10];
    ASSERT_NE(gift, nullptr);
    EXPECT_TRUE(gift->isVisible());
    h.stepSeconds(2.0);
    EXPECT_EQ(board->getGiftCountdown()->getString(), formatHms(LayerDreamDash::getGiftLeftTime()));

    // The next throw lands on the gift (the piece stands on 3 now).
    const int steps = cell > 3 ? cell - 3 : cell + 30 - 3;
    if (steps >= 2 && steps <= 12) {
        seedFaces(steps);
        throwOnce(h, board, 1.0);
        h.stepSeconds(5.0);
        EXPECT_FALSE(board->giftPresent);
        // The gift's node is hidden and stays on the board, so the pointer taken earlier is still
        // good here.
        EXPECT_FALSE(gift->isVisible());
        EXPECT_TRUE(getStoredBool("getGiftTime", false));
        EXPECT_EQ(childrenOf<LayerChestReward1>(h.runningScene()).size(), 1u);
    }
}

TEST(DreamDashTimedGiftTest, AnExpiredGiftGoesAndAStoredCellOutsideTheTableIsNoGift) {
    GameHarness h;
    LevelDataManager::setLevel(35);
    setStoredBool("showGiftTime", true);
    setStoredInt("timeGiftPos", 13);
    // Five seconds are left at the opening. The gift is still there 1.3 s in and gone by 6.3 s,
    // after the time has run out in front of the player.
    storeEndTime("giftTime_endTime", nowSeconds() + 5);
    LayerDreamDash* board = openBoard(h);
    h.stepSeconds(1.2);
    ASSERT_TRUE(board->giftPresent);
    EXPECT_EQ(board->toolCells[10], 13);
    h.stepSeconds(5.0);
    EXPECT_FALSE(board->giftPresent);
    EXPECT_FALSE(board->toolNodes[10]->isVisible());
    EXPECT_EQ(board->getGiftCountdown()->getString(), "00:00");
    board->removeFromParent();

    // The time is given 300 s so that only the place can be the reason for the missing gift: 13 is
    // a gift cell and 4 is not. Slot 10 must then hold 0, the mark of an empty slot.
    storeEndTime("giftTime_endTime", nowSeconds() + 300);
    setStoredInt("timeGiftPos", 4);
    board = openBoard(h);
    h.stepSeconds(1.2);
    EXPECT_FALSE(board->giftPresent);
    EXPECT_EQ(board->toolCells[10], 0);
}

// --- gift box ---------------------------------------------------------------------------------

// Seeds rand() so that the gift box draws this pool entry.
void seedGiftBox(int entry) {
    // The box draws from 15 entries. Entry 3 is a lightning and entry 13 a coin prize, as the
    // tests below rely on.
    seedDraw(15, entry);
}

TEST(DreamDashGiftBoxTest, ACoinPrizeIsTheStagesFromTheDrawAndSurvivesARelaunch) {
    GameHarness h;
    LayerDreamDash* board = openBoard(h);
    const int coins = ItemCoins::getCoins();
    seedGiftBox(13);
    board->showGiftBox();
    ASSERT_NE(board->getGiftBox(), nullptr);
    // The prize is in the store as soon as the box opens, before the animation ends. The board's
    // own field and label are checked only after the box has gone.
    const int prize = h.storedInt("gold_star_0");
    EXPECT_GE(prize, 2000);
    EXPECT_LE(prize, 4500);
    EXPECT_EQ(prize % 100, 0);
    // A relaunch while the box still plays keeps the prize.
    h.stepSeconds(1.0);
    h.reopenStore();
    EXPECT_EQ(h.storedInt("gold_star_0"), prize);
    h.stepSeconds(5.0);
    EXPECT_EQ(board->getGiftBox(), nullptr);
    EXPECT_EQ(board->coinPrize, prize);
    // The label shows thousands and one decimal after a comma, so a prize of 3400 reads "+3,4k".
    // Prizes come in whole hundreds, so nothing is cut off.
    EXPECT_EQ(board->getPrizeLabel()->getString(),
              "+" + std::to_string(prize / 1000) + "," + std::to_string(prize % 1000 / 100) + "k");
    // The prize is only held for the stage at this point. It reaches the player's coins with the
    // stage's own, when the stage is completed.
    EXPECT_EQ(ItemCoins::getCoins(), coins);
}

TEST(DreamDashGiftBoxTest, OtherRewardsArePaidOnceEvenWhenTheBoardGoesDuringTheBox) {
    for (const bool closeEarly : {false, true}) {
        SCOPED_TRACE(closeEarly ? "board removed during the box" : "box played out");
        GameHarness h;
        LayerDreamDash* board = openBoard(h);
        const int before = ItemManager::getItemCount(GameItem::Lightning);
        seedGiftBox(3);
        board->showGiftBox();
        h.stepSeconds(1.0);
        if (closeEarly) {
            // Removed one second into the box, before it has played out. The board pointer is not
            // touched after this; the payment has to arrive without it.
            board->removeFromParent();
        }
        h.stepSeconds(8.0);
        const int count = ItemManager::getItemCount(GameItem::Lightning);
        EXPECT_GE(count - before, 1);
        EXPECT_LE(count - before, 2);
        // If the reward had been paid but left on the pending list, this call would pay it a
        // second time and the count would rise.
        FlyCredit::payAllPending();
        EXPECT_EQ(ItemManager::getItemCount(GameItem::Lightning), count);
    }
}

// --- a throw as the player makes it -----------------------------------------------------------

TEST(DreamDashBoardTest, TheFirstThrowPlaysThroughTouchesToTheCoinTool) {
    GameHarness h(noScene());
    LayerDailyReward::hasShow = true;
    SceneHome::fromType = kEnterFromStart;
    auto home = SceneHome::createScene();
    engine::Director::getInstance().runWithScene(home);
    h.stepSeconds(1.0);
    const int openedAt = nowSeconds();
    SceneHome::requestLayer(kLayerDreamDash);
    // Looked up straight after the request with no clock step between, so the home scene has to
    // add the board within that call.
    auto* board = dynamic_cast<LayerDreamDash*>(home->getChildByName("LayerDreamDash"));
    ASSERT_NE(board, nullptr);
    h.stepSeconds(1.0);
    EXPECT_EQ(h.storedInt("dream_showtime"), openedAt);
    auto* diceLabel = board->getRollButton()
                          ->getChildByName("dice_num_holder")
                          ->getChildByName<engine::Text>("dice_num");
    ASSERT_NE(diceLabel, nullptr);
    EXPECT_EQ(diceLabel->getString(), "3");

    // No seed is set here, yet the dice are expected to show 2 and 4: the first throw of a new
    // player has fixed faces.
    ASSERT_TRUE(h.tap(board->getRollButton()));
    EXPECT_TRUE(board->isMoving);
    // The die is spent at the tap, not when the piece arrives, so leaving during the animation
    // does not give it back.
    EXPECT_EQ(LayerDreamDash::getDiceCount(), 2);
    EXPECT_EQ(diceLabel->getString(), "2");
    EXPECT_TRUE(getStoredBool("firstDashTool", false));
    // Taps during the throw do nothing.
    ASSERT_TRUE(h.tap(board->getRollButton()));
    EXPECT_EQ(LayerDreamDash::getDiceCount(), 2);
    h.stepSeconds(0.1);
    EXPECT_EQ(board->getDie(0)->getCurrentAnimation(), "dice_throw2");
    EXPECT_EQ(board->getDie(1)->getCurrentAnimation(), "dice_throw4");
    EXPECT_TRUE(board->getDie(0)->isVisible());
    // With the 0.1 s above this is 1.85 s after the tap. The first jump runs from 1.5 to 1.7 s and
    // the second is under way, yet the stored place is already 2: it is written as a jump begins.
    h.stepSeconds(1.5 + 0.25);
    // The second jump has begun; the first step's coin is in the air.
    EXPECT_EQ(h.storedInt("m_arrowIndex"), 2);
    EXPECT_TRUE(board->getStepCoin(1)->isVisible());
    h.stepSeconds(6.0);
    // Two and four: the piece stands on cell 6, where the first stage puts a 200-coin tool.
    EXPECT_EQ(h.storedInt("m_arrowIndex"), 6);
    EXPECT_FLOAT_EQ(board->getPiece()->getPositionX(), 555.03f - 360.0f);
    EXPECT_FALSE(board->isMoving);
    const int coins = h.storedInt("collect_money");
    // Six steps bring 66 to 114 coins, so with the tool's 200 the bar holds 266 to 314.
    EXPECT_GE(coins, 200 + 6 * 11);
    EXPECT_LE(coins, 200 + 6 * 19);
    for (const auto& d : h.diagnostics()) {
        ADD_FAILURE() << d.category << " " << d.subject << " " << d.message;
    }
    EXPECT_TRUE(h.missingResources().empty());
}

// --- milestone rewards and the stage's completion -----------------------------------------------

// Seeds rand() so that the milestone popup's third reward is this pool entry.
void seedThirdReward(int entry) {
    // The draw is from 13 entries. Entries 0 to 10 give the kind of the same number, 11 gives kind
    // 14 and 12 gives kind 23.
    seedDraw(13, entry);
}

engine::Node* panelOf(engine::Node* popup) {
    // Passes null on for a popup that is not open, but callers that go on to look up a button need
    // a popup that is there.
    return popup ? popup->getChildByName("panel") : nullptr;
}

TEST(DreamDashStageRewardTest, TheThirdRewardsCountByKindAndTheClaimPaysOnce) {
    struct Case {
        int entry;
        int kind;
        int low;
        int high;
    };
    const Case cases[] = {{0, 0, 1, 2},     {6, 6, 1, 2},         {7, 7, 10, 15},
                          {10, 10, 10, 15}, {11, 14, 2000, 2000}, {12, 23, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        GameHarness h;
        LayerDreamDash* board = openBoard(h);
        seedThirdReward(c.entry);
        board->showStageReward();
        ASSERT_NE(board->getStageReward(), nullptr);
        // The first two rewards are the same each time, a coin prize of 1500 and one or two dice;
        // only the third is drawn.
        EXPECT_EQ(board->rewardKinds, (std::array<int, 3>{22, 21, c.kind}));
        EXPECT_EQ(board->rewardCounts[0], 1500);
        EXPECT_GE(board->rewardCounts[1], 1);
        EXPECT_LE(board->rewardCounts[1], 2);
        EXPECT_GE(board->rewardCounts[2], c.low);
        EXPECT_LE(board->rewardCounts[2], c.high);
        // The prize is the stage's as the popup opens.
        EXPECT_EQ(h.storedInt("gold_star_0"), 1500);
        const int dice = LayerDreamDash::getDiceCount();
        const int coins = ItemCoins::getCoins();
        ASSERT_TRUE(h.tap(panelOf(board->getStageReward())->getChildByName("btn_claim")));
        // A second tap while the popup is still closing. It must find the button but pay nothing
        // more.
        ASSERT_TRUE(h.tap(panelOf(board->getStageReward())->getChildByName("btn_claim")));
        h.stepSeconds(3.0);
        EXPECT_EQ(board->getStageReward(), nullptr);
        EXPECT_EQ(LayerDreamDash::getDiceCount(), dice + board->rewardCounts[1]);
        if (c.kind == 14) {
            EXPECT_EQ(ItemCoins::getCoins(), coins + 2000);
        }
        EXPECT_EQ(board->coinPrize, 1500);
        EXPECT_EQ(board->getPrizeLabel()->getString(), "+1,5k");
        FlyCredit::payAllPending();
        EXPECT_EQ(LayerDreamDash::getDiceCount(), dice + board->rewardCounts[1]);
    }
}

TEST(DreamDashStageRewardTest, ABoardClosedBeforeTheClaimStillPaysTheMilestone) {
    GameHarness h;
    LayerDreamDash* board = openBoard(h);
    seedThirdReward(11);
    const int coins = ItemCoins::getCoins();
    const int dice = LayerDreamDash::getDiceCount();
    board->showStageReward();
    // Copied out while the board still exists, since the count can't be read from it once it is
    // removed.
    const int second = board->rewardCounts[1];
    board->removeFromParent();
    h.stepSeconds(1.0);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 2000);
    EXPECT_EQ(LayerDreamDash::getDiceCount(), dice + second);
    EXPECT_EQ(h.storedInt("gold_star_0"), 1500);
}

// A board on stage index stage of round 1 whose next throw completes the stage.
LayerDreamDash* boardBeforeTheThirdMilestone(GameHarness& h, int stage, int prize) {
    setStoredInt("dice_level_1", stage);
    setStoredBool("initDeamData", true);
    setStoredBool("firstDashTool", true);
    const int n = toolCountPerStage[static_cast<std::size_t>(stage)];
    for (int j = 0; j < n; ++j) {
        setStoredInt(key("show_dash_tool_pos_", j),
                     toolCellTable[static_cast<std::size_t>(stage)][static_cast<std::size_t>(j)]);
        setStoredInt(key("show_dash_tool_", j), 6);
    }
    // Two milestones are taken and the bar stands 5 short of the third: on stage 0 that is 3 x 800
    // - 5 = 2395. The smallest throw is two steps and brings at least 22 coins, so any throw
    // passes 2400. The tools are all of kind 6 and add nothing to the bar.
    setStoredInt("show_reward_times", 2);
    setStoredInt("collect_money", 3 * moneyData[static_cast<std::size_t>(stage)] - 5);
    setStoredInt(key("gold_star_", stage), prize);
    return openBoard(h);
}

TEST(DreamDashStageCompleteTest, TheThirdMilestoneStoresTheAdvanceAndTheCoins) {
    struct Case {
        int stage;
        int round;  // after
        int next;   // stage index after
        bool bonus; // the round bonus is owed
    };
    // A stage normally leads to the next one in the same round. Stage 4 is the last, so it leads
    // to stage 0 of round 2 and leaves the round bonus owed.
    const Case cases[] = {{0, 1, 1, false}, {3, 1, 4, false}, {4, 2, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        GameHarness h;
        LayerDreamDash* board = boardBeforeTheThirdMilestone(h, c.stage, 3000);
        // A weak pointer lets the test see that the board has been destroyed at the end without
        // keeping it alive.
        const std::weak_ptr<engine::Node> alive = board->self();
        const int coins = ItemCoins::getCoins();
        seedFaces(3);
        throwOnce(h, board, 3.5);
        ASSERT_NE(board->getCongratulation(), nullptr);
        const int total = moneyTotalData[static_cast<std::size_t>(c.stage)] + 3000;
        EXPECT_EQ(board->countUpTarget, total);
        // From here on the fallbacks differ from the expected values where those are 0 or false,
        // so a key that was never written can't pass for one that was reset.
        EXPECT_EQ(h.storedInt("dice_index", 1), c.round);
        EXPECT_EQ(h.storedInt(key("dice_level_", c.round)), c.next);
        EXPECT_EQ(h.storedInt("dice_level_old"), c.stage);
        EXPECT_EQ(getStoredBool("bCompleteAllBoards", false), c.bonus);
        EXPECT_TRUE(getStoredBool("showDiceLevelAni", false));
        // Cleared so that the next opening lays out the new stage instead of reading the finished
        // one's tools.
        EXPECT_FALSE(getStoredBool("initDeamData", true));
        EXPECT_EQ(h.storedInt("collect_money", -1), 0);
        EXPECT_EQ(h.storedInt("show_reward_times", -1), 0);
        EXPECT_EQ(h.storedInt(key("gold_star_", c.next), -1), 0);
        // The coins are owed in the store before Collect is tapped. A process that ends while the
        // popup is open therefore loses nothing.
        EXPECT_EQ(h.storedInt(ItemCoins::kPendingKey), total);

        // The count-up shows the stage's coins, then the sum with the prize.
        h.stepSeconds(2.0);
        EXPECT_EQ(board->getCountLabel()->getString(),
                  std::to_string(moneyTotalData[static_cast<std::size_t>(c.stage)]));
        h.stepSeconds(2.5);
        EXPECT_EQ(board->getCountLabel()->getString(), std::to_string(total));
        engine::Node* collect = panelOf(board->getCongratulation())->getChildByName("btn_collect");
        ASSERT_TRUE(collect->isVisible());
        ASSERT_TRUE(h.tap(collect));
        ASSERT_TRUE(h.tap(collect));
        h.stepSeconds(4.0);
        EXPECT_EQ(ItemCoins::getCoins(), coins + total);
        // Collecting closes the board as well as the popup, so the board pointer is stale from
        // here on.
        EXPECT_TRUE(alive.expired());
        FlyCredit::payAllPending();
        EXPECT_EQ(ItemCoins::getCoins(), coins + total);
    }
}

TEST(DreamDashStageCompleteTest, WithoutAPrizeTheCollectButtonStillComes) {
    GameHarness h;
    LayerDreamDash* board = boardBeforeTheThirdMilestone(h, 0, 0);
    const int coins = ItemCoins::getCoins();
    seedFaces(3);
    throwOnce(h, board, 3.5);
    ASSERT_NE(board->getCongratulation(), nullptr);
    // With a prize of 0 there is no second part of the count, so 2.5 s are enough for the button
    // to appear. If the button waited for that second part, the stage could not be collected.
    h.stepSeconds(2.5);
    EXPECT_EQ(board->getCountLabel()->getString(), "12000");
    auto* collect = dynamic_cast<engine::Widget*>(
        panelOf(board->getCongratulation())->getChildByName("btn_collect"));
    ASSERT_NE(collect, nullptr);
    EXPECT_TRUE(collect->isVisible());
    EXPECT_TRUE(collect->isEnabled());
    EXPECT_EQ(h.storedInt("dice_level_1"), 1);
    ASSERT_TRUE(h.tap(collect));
    h.stepSeconds(4.0);
    EXPECT_EQ(ItemCoins::getCoins(), coins + 12000);
}

TEST(DreamDashStageCompleteTest, TheStagesCoinsArePaidOnceAcrossAKillBeforeTheCollect) {
    GameHarness h;
    const int coins = ItemCoins::getCoins();
    ASSERT_TRUE(h.playUntilKilled([&](const std::function<void()>& ready) {
        LayerDreamDash* board = boardBeforeTheThirdMilestone(h, 0, 3000);
        seedFaces(3);
        throwOnce(h, board, 3.5);
        if (board->getCongratulation()) {
            // Reported only with the popup on screen, so the kill falls after the coins were
            // stored and before they were collected.
            ready();
        }
    }));
    EXPECT_EQ(h.storedInt("dice_level_1"), 1);
    // The stage has already advanced but the coins have not been added yet; they exist only as the
    // pending amount.
    EXPECT_EQ(ItemCoins::getCoins(), coins);
    // The launch pays what the killed process held, once.
    FlyCredit::payAllPending();
    EXPECT_EQ(ItemCoins::getCoins(), coins + 15000);
    FlyCredit::payAllPending();
    EXPECT_EQ(ItemCoins::getCoins(), coins + 15000);
    // The next opening lays out stage 1.
    LayerDreamDash* board = openBoard(h);
    EXPECT_EQ(board->stageIndex, 1);
    EXPECT_EQ(board->toolCells[7], 24);
}

// --- the opening's gifts ------------------------------------------------------------------------

TEST(DreamDashOpeningTest, TheComebackGiftAndTheAirplaneComeByTheirTimes) {
    struct Case {
        const char* name;
        int awayAgo;   // "intervalTime"; 0: never shown
        int boughtAgo; // "intervalFirstBuyTime"
        int flownAgo;  // "intervalFlyTime"
        bool gift;
        bool airplane;
    };
    // The pairs sit one second either side of each limit: two days away (172800 s) for the
    // comeback gift, one day (86400 s) since a purchase and half an hour (1800 s) since the last
    // flight for the airplane. Both airplane conditions must hold, and reaching a limit exactly is
    // enough.
    const Case cases[] = {
        {"away 172799 s", 172799, 100, 100, false, false},
        {"away 172800 s", 172800, 100, 100, true, false},
        {"gift bought 86399 s ago", 10, 86399, 5000, false, false},
        {"gift bought 86400 s ago", 10, 86400, 5000, false, true},
        {"airplane 1799 s ago", 10, 90000, 1799, false, false},
        {"airplane 1800 s ago", 10, 90000, 1800, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h;
        const int now = nowSeconds();
        setStoredInt("intervalTime", now - c.awayAgo);
        setStoredInt("intervalFirstBuyTime", now - c.boughtAgo);
        setStoredInt("intervalFlyTime", now - c.flownAgo);
        LayerDreamDash* board = openBoard(h);
        // The opening replaces the stored time with its own, so the next absence is counted from
        // this visit.
        EXPECT_EQ(h.storedInt("intervalTime"), now);
        h.stepSeconds(1.0);
        EXPECT_EQ(board->getGiftPopup() != nullptr, c.gift);
        EXPECT_EQ(board->getAirplane()->isVisible(), c.airplane);
        // The flight time moves only when the airplane appears. An opening without it must not
        // restart the half hour.
        EXPECT_EQ(h.storedInt("intervalFlyTime"), c.airplane ? now : now - c.flownAgo);
        if (c.gift) {
            // The comeback gift's die is the player's at the claim tap.
            const int dice = LayerDreamDash::getDiceCount();
            engine::Node* claim = panelOf(board->getGiftPopup())->getChildByName("btn_claim");
            EXPECT_EQ(dynamic_cast<engine::Text*>(
                          panelOf(board->getGiftPopup())->getChildByName("amount"))
                          ->getString(),
                      "x1");
            ASSERT_TRUE(h.tap(claim));
            EXPECT_EQ(LayerDreamDash::getDiceCount(), dice + 1);
            // The popup is still there for a moment after the first tap, so a second one reaches
            // it. The count below must stay at one extra die.
            ASSERT_TRUE(h.tap(claim));
            h.stepSeconds(1.0);
            EXPECT_EQ(board->getGiftPopup(), nullptr);
            EXPECT_EQ(LayerDreamDash::getDiceCount(), dice + 1);
        }
    }
}

TEST(DreamDashOpeningTest, APurchaseGiftPaysFiveDiceOnce) {
    GameHarness h;
    LayerDreamDash* board = openBoard(h);
    const int dice = LayerDreamDash::getDiceCount();
    // A delivered pack's popup is claimed over the board: the purchase gift follows.
    for (int i = 0; i < 2; ++i) {
        auto pack = LayerDreamDashShopComplete::create();
        h.runningScene()->addChild(pack, 3);
        pack->showPack(0);
        h.stepSeconds(0.1);
        ASSERT_TRUE(h.tap(pack->getRoot()->getChildByName("panel")->getChildByName("btn_claim")));
        // A second claim the same day brings no second gift.
        h.stepSeconds(0.5);
    }
    ASSERT_NE(board->getGiftPopup(), nullptr);
    // Counted by name, because getGiftPopup() returns one popup and would not reveal a second one
    // lying under it.
    int popups = 0;
    for (const auto& child : board->getChildren()) {
        popups += child->getName() == "dream_dash_gift" ? 1 : 0;
    }
    EXPECT_EQ(popups, 1);
    engine::Node* panel = panelOf(board->getGiftPopup());
    EXPECT_EQ(dynamic_cast<engine::Text*>(panel->getChildByName("amount"))->getString(), "x5");
    h.stepSeconds(0.7);
    ASSERT_TRUE(h.tap(panel->getChildByName("btn_claim")));
    h.stepSeconds(1.0);
    EXPECT_EQ(LayerDreamDash::getDiceCount(), dice + 5);
    EXPECT_FALSE(LayerDreamDash::bFirstBuy);
}

TEST(DreamDashOpeningTest, TheRollHintShowsForTheFirstThreeThrowsAndTheFingerUntilTheFirst) {
    GameHarness h;
    // Four throws of 2 go to cells 2, 4, 6 and 8 and bring at most 8 x 19 = 152 coins. No
    // milestone popup comes up, and ten dice keep the roll button in place throughout.
    storeStage0(29, 6);
    setStoredInt("dice_count", 10);
    LayerDreamDash* board = openBoard(h);
    h.stepSeconds(1.5);
    EXPECT_TRUE(board->getHintBubble()->isVisible());
    EXPECT_TRUE(board->getFinger()->isVisible());
    std::vector<bool> bubbles;
    for (int i = 0; i < 4; ++i) {
        seedFaces(2);
        throwOnce(h, board, 5.0);
        bubbles.push_back(board->getHintBubble()->isVisible());
        EXPECT_FALSE(board->getFinger()->isVisible());
    }
    // Each entry is read after a throw. The hint stands before throws 1, 2 and 3, so it is still
    // up after the first two and gone after the third. The stored count goes on to 4 with the
    // fourth throw.
    EXPECT_EQ(bubbles, (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(h.storedInt("showDiceGuideTimes"), 4);
    EXPECT_TRUE(getStoredBool("showDreamDashGuide", false));
}
} // namespace
