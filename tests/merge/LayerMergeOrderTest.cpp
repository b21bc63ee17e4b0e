// The merge orders as a player meets them: the slots the collection opens and the orders drawn
// for them, the stored list read in range, the four-hour period, orders handed in from the board
// and the storage (once per pair actually owned), a stone reward without room, the redraw for
// coins, and the popup's rows redrawn when a board save brings a new list.

#include "merge/LayerMergeOrder.h"
#include "merge/ItemMergeOrderCell.h"
#include "merge/ItemMergeTips.h"
#include "merge/ItemOrderIcon.h"
#include "merge/LayerMergeBoard.h"
#include "merge/LayerMergeSet.h"
#include "merge/LayerMergeStore.h"
#include "merge/MergeOrderRules.h"
#include "merge/MergeRules.h"
#include "merge/NodeMergeCell.h"
#include "merge/SceneMerge.h"

#include "MergeScreenTest.h"
#include "engine/Widgets.h"
#include "foundation/ActivityManager.h"
#include "foundation/ItemCoins.h"
#include "foundation/ItemManager.h"
#include "foundation/LevelDataManager.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// Plays the merge orders through their rules and through the merge scene, with the collection, the
// stored list and the clock as inputs. Tests that need slots or a given list record them before
// openMerge, then reach the popup by tapping the icon. LayerMergeOrder::datas is static, so the
// list drawn or loaded there is the one the popup's cells are compared with. Draws use std::rand,
// so std::srand comes right before a call whose outcome matters. order() takes its fields in the
// sequence of the stored text: reward kind, amount, then two type and level pairs.
MergeOrderData order(int kind, int amount, int type1, int level1, int type2, int level2) {
    MergeOrderData o;
    o.rewardKind = kind;
    o.rewardAmount = amount;
    o.type1 = type1;
    o.level1 = level1;
    o.type2 = type2;
    o.level2 = level2;
    return o;
}

class MergeOrderTest : public MergeScreenTest {
protected:
    // The collection has found what opens the given number of slots.
    static void openSlots(int slots) {
        // The finds are cumulative: 3 slots record only {1, 7}, 4 add {7, 9}, 5 or 6 add {8, 13},
        // and 7 add {7, 14}. Fewer than 3 record nothing.
        const MergeItem items[] = {{1, 7}, {7, 9}, {8, 13}, {7, 14}};
        const int upTo = slots >= 7 ? 4 : slots >= 5 ? 3 : slots >= 4 ? 2 : slots >= 3 ? 1 : 0;
        for (int i = 0; i < upTo; ++i) {
            LayerMergeSet::setUnlocked(items[i].type, items[i].level);
        }
    }
    // A stored list inside its period.
    void storeOrders(const std::vector<MergeOrderData>& orders) {
        harness.store().setString("merge_order_datas", formatMergeOrders(orders));
        // The end lies one hour ahead, so advancing the clock by 3601 seconds runs the period out.
        harness.store().setInt("merge_order_end", nowSeconds() + 3600);
    }
    // Searches the scene afresh at every call and gives null when no icon is there, so it can be
    // used only once openMerge has built the scene.
    ItemOrderIcon* icon() const {
        return dynamic_cast<ItemOrderIcon*>(harness.findDeep(ItemOrderIcon::kNodeName));
    }
    LayerMergeOrder* openPopup() {
        EXPECT_TRUE(harness.tap(icon() ? icon()->button : nullptr));
        harness.stepSeconds(0.5);
        // Null when the popup did not appear after the half second, which is why callers assert on
        // the result before they read its cells.
        return dynamic_cast<LayerMergeOrder*>(harness.findDeep(LayerMergeOrder::kNodeName));
    }
    // Reaches an exact balance by adding the difference, which is negative when the balance has to
    // drop: from 150 to 100 it adds -50.
    static void setCoins(int coins) { ItemCoins::addCoins(coins - ItemCoins::getCoins()); }
};

// --- slots and draws ----------------------------------------------------------------------------

TEST_F(MergeOrderTest, SlotsFollowTheCollectionAndNoneLockTheIcon) {
    // The slot count follows the highest find and is not a sum: {7, 14} alone already gives 7, and
    // {7, 9} next to it changes nothing. {1, 6} is one level short of opening the first three.
    const struct {
        std::vector<MergeItem> found;
        int slots;
    } cases[] = {
        {{}, 0},        {{{1, 6}}, 0},         {{{1, 7}}, 3}, {{{7, 9}}, 4}, {{{1, 7}, {8, 13}}, 5},
        {{{7, 14}}, 7}, {{{7, 14}, {7, 9}}, 7}};
    for (const auto& c : cases) {
        const std::set<std::pair<int, int>> found = [&] {
            std::set<std::pair<int, int>> s;
            for (const MergeItem& item : c.found) {
                s.insert({item.type, item.level});
            }
            return s;
        }();
        EXPECT_EQ(mergeOrderSlotCount([&](int t, int l) {
                      return found.contains({t, l});
                  }),
                  c.slots);
    }
    openMerge({});
    ItemOrderIcon* orders = icon();
    ASSERT_NE(orders, nullptr);
    EXPECT_FALSE(orders->button->isEnabled());
    EXPECT_TRUE(orders->lock->isVisible());
    EXPECT_FALSE(orders->badge->isVisible());
    EXPECT_TRUE(LayerMergeOrder::datas.empty());
    // The fallback "absent" tells a key that was not written from one written with an empty list.
    EXPECT_EQ(harness.storedString("merge_order_datas", "absent"), "absent") << "nothing stored";
}

TEST_F(MergeOrderTest, ThreeSlotsDrawTwoLevelSevenOrdersAroundAStoneOrder) {
    openSlots(3);
    for (unsigned seed = 1; seed <= 50; ++seed) {
        std::srand(seed);
        LayerMergeOrder::generateOrders();
        ASSERT_EQ(LayerMergeOrder::datas.size(), 3u);
        for (int i : {0, 2}) {
            const MergeOrderData& o = LayerMergeOrder::datas[static_cast<std::size_t>(i)];
            EXPECT_EQ(o.level1, 7) << seed;
            // Kinds and amounts are parallel arrays, so a reward counts as one of the row only
            // when both match at the same index. A kind paired with another entry's amount would
            // fail.
            const MergeOrderRewards row = mergeOrderRewards(7);
            bool inRow = false;
            for (std::size_t k = 0; k < row.kinds.size(); ++k) {
                inRow = inRow || (row.kinds[k] == o.rewardKind && row.amounts[k] == o.rewardAmount);
            }
            EXPECT_TRUE(inRow) << seed;
            EXPECT_GE(o.type1, 1);
            EXPECT_LE(o.type1, 8) << "build 0 puts 8 chains in play";
            EXPECT_GE(o.level2, 1);
            EXPECT_LE(o.level2, 5);
        }
        const MergeOrderData& stone = LayerMergeOrder::datas[1];
        EXPECT_EQ(stone.rewardKind, 29);
        EXPECT_TRUE(stone.type1 == 7 || stone.type1 == 8);
        // The asked level follows the size of the reward: one stone costs a level 9 item, a larger
        // amount a level 10 one.
        EXPECT_EQ(stone.level1, stone.rewardAmount == 1 ? 9 : 10);
        EXPECT_GE(stone.type2, 1);
        EXPECT_LE(stone.type2, 8);
    }
    // generateOrders also writes the list to the store, and the text has to parse back to the same
    // number of orders.
    EXPECT_EQ(parseMergeOrders(harness.storedString("merge_order_datas"))->size(), 3u);
}

TEST_F(MergeOrderTest, SevenSlotsNeverAskLevelTwelveAndADrawnThirteenAsksLevelSeven) {
    std::set<int> levels;
    bool sawThirteen = false;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        // What the first draw is: 7 + rand() % 8.
        std::srand(seed);
        // Predicts the function's first draw: the remainder is 0 to 7, so the level is 7 to 14.
        // Seeding again with the same value makes drawNormalOrderLevel start from the same number.
        const int first = 7 + std::rand() % 8;
        std::srand(seed);
        const int level = drawNormalOrderLevel(7);
        if (first == 13) {
            EXPECT_EQ(level, 7) << seed;
            sawThirteen = true;
        }
        // A first draw of 12 is left out because its result cannot be told from that number alone.
        // The set of levels below checks that 12 does not come out of it.
        if (first != 12) {
            EXPECT_EQ(level, first == 13 ? 7 : first) << "drawn once " << seed;
        }
        levels.insert(level);
    }
    EXPECT_TRUE(sawThirteen);
    // Of the range 7 to 14 only 12 and 13 are absent, and 13 shows up as an extra way to reach 7.
    EXPECT_EQ(levels, (std::set<int>{7, 8, 9, 10, 11, 14}));

    openSlots(7);
    // The build index has to be stored before the draws, since it decides which chains are in
    // play.
    harness.store().setInt("merge_build_index", 3);
    for (unsigned seed = 1; seed <= 30; ++seed) {
        std::srand(seed);
        LayerMergeOrder::generateOrders();
        ASSERT_EQ(LayerMergeOrder::datas.size(), 7u);
        for (std::size_t i = 0; i < LayerMergeOrder::datas.size(); ++i) {
            const MergeOrderData& o = LayerMergeOrder::datas[i];
            EXPECT_TRUE(isValidMergeOrder(o));
            EXPECT_GE(mergeMaxLevel(o.type1), o.level1) << "its chain reaches the level";
            // Index 1 holds the special order, whose level follows other rules, so the ban on 12
            // and 13 is checked on the normal orders only.
            if (i != 1) {
                EXPECT_NE(o.level1, 12);
                EXPECT_NE(o.level1, 13);
            }
        }
        EXPECT_GE(LayerMergeOrder::datas[1].rewardKind, 29);
        EXPECT_LE(LayerMergeOrder::datas[1].rewardKind, 31);
    }
}

TEST_F(MergeOrderTest, ANormalOrderAsksForAChainTheCollectionHasFoundAtItsLevel) {
    openSlots(3);
    // Adds a second chain found at level 7. openSlots(3) has already recorded (1, 7), so the draw
    // has two candidates.
    LayerMergeSet::setUnlocked(6, 7);
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::srand(seed);
        MergeOrderData o;
        LayerMergeOrder::fillOrder(7, o, mergeOrderRewards(7).kinds, mergeOrderRewards(7).amounts);
        EXPECT_TRUE(o.type1 == 1 || o.type1 == 6) << "the found ones: (1,7) and (6,7)";
    }
}

// --- the stored list and the period ---------------------------------------------------------

TEST_F(MergeOrderTest, AStoredListIsReadOnlyWhenWholeAndValid) {
    openSlots(3);
    const std::vector<MergeOrderData> kept{order(2, 5, 1, 7, 3, 2), order(29, 1, 7, 9, 2, 1),
                                           order(14, 4000, 4, 7, 1, 5)};
    storeOrders(kept);
    LayerMergeOrder::loadOrders();
    ASSERT_EQ(LayerMergeOrder::datas.size(), 3u);
    EXPECT_TRUE(LayerMergeOrder::datas[1].sameOrder(kept[1]));

    // Two outcomes are told apart. Text without the 18 numbers that three orders need is ignored
    // and the list in memory stays, while a full list with one bad value is replaced by a new
    // draw.
    const struct {
        const char* text;
        bool kept;
    } cases[] = {
        {"2*5*1*7*3*2*29*1*7*9*2*1*14*4000*4*7*1", true}, // 17 numbers: ignored
        {"1*2*3", true},
        {"", true},
        {"2*5*1*7*3*2*29*1*7*9*2*1*99*4000*4*7*1*5", false},  // reward kind 99
        {"2*5*1*7*3*2*29*0*7*9*2*1*14*4000*4*7*1*5", false},  // amount 0
        {"2*5*15*3*3*2*29*1*7*9*2*1*14*4000*4*7*1*5", false}, // the stone chain
        {"2*5*1*8*3*2*29*1*7*9*2*1*14*4000*4*7*1*5", false},  // chain 1 stops at 7
    };
    for (const auto& c : cases) {
        harness.store().setString("merge_order_datas", c.text);
        // A fixed seed keeps the redraw repeatable, so the rows that expect a different list do
        // not depend on chance.
        std::srand(3);
        LayerMergeOrder::loadOrders();
        ASSERT_EQ(LayerMergeOrder::datas.size(), 3u) << c.text;
        // In the amount 0 row the bad order is the middle one and the text of orders 0 and 2 is
        // intact. A difference there shows that the whole list is drawn again, not just the broken
        // order.
        const bool same = LayerMergeOrder::datas[0].sameOrder(kept[0]) &&
                          LayerMergeOrder::datas[2].sameOrder(kept[2]);
        EXPECT_EQ(same, c.kept) << c.text;
        // Puts the kept list back in memory for the next row. The ignored texts expect to find it
        // there.
        storeOrders(kept);
        LayerMergeOrder::loadOrders();
    }
}

TEST_F(MergeOrderTest, ThePeriodRunsFourHoursAndItsEndDrawsANewList) {
    const int now = 1000000;
    // A stored value of 0 means the end needs no rewrite. An end of 0 starts a full period at once
    // with 14400 seconds left. An end exactly 14400 ahead is still accepted, but 14401 is too far,
    // and an end equal to now has already run out.
    const struct {
        int end;
        int left;
        int stored;
    } cases[] = {{0, 14400, now + 14400}, {now + 100, 100, 0},
                 {now + 14400, 14400, 0}, {now + 14401, -1, now + 14400},
                 {now, -1, now + 14400},  {now - 5, -1, now + 14400}};
    for (const auto& c : cases) {
        const MergeOrderPeriod p = mergeOrderPeriod(c.end, now);
        // Negative times are folded to -1, so the case table pins only that the period is over,
        // not by how much.
        EXPECT_EQ(p.left < 0 ? -1 : p.left, c.left) << c.end - now;
        EXPECT_EQ(p.storeEnd, c.stored) << c.end - now;
    }
    openSlots(3);
    storeOrders({order(2, 5, 1, 7, 3, 2), order(29, 1, 7, 9, 2, 1), order(2, 5, 1, 7, 3, 2)});
    LayerMergeOrder::loadOrders();
    // One second past the hour that storeOrders set, so the next load finds the period over and
    // draws.
    harness.advanceClock(3601);
    std::srand(11);
    LayerMergeOrder::loadOrders();
    EXPECT_EQ(harness.storedInt("merge_order_end"), nowSeconds() + 14400);
    EXPECT_NE(harness.storedString("merge_order_datas"),
              formatMergeOrders(std::vector<MergeOrderData>{
                  order(2, 5, 1, 7, 3, 2), order(29, 1, 7, 9, 2, 1), order(2, 5, 1, 7, 3, 2)}));
}

// --- completion -----------------------------------------------------------------------------

TEST_F(MergeOrderTest, OrdersAreHandedInFromBoardAndStorageOncePerPairOwned) {
    openSlots(3);
    storeOrders({order(14, 4000, 1, 7, 3, 2), order(29, 1, 7, 9, 2, 1), order(2, 5, 4, 7, 1, 5)});
    // The storage text is pairs of type and level: one {3, 2}, one {4, 7} and one {1, 5}. With the
    // two {3, 2} on the board the second count is 3, while {1, 7} comes from the board alone and
    // stays at 2.
    harness.store().setString("merge_storage", "3*2*4*7*1*5");
    MergeBoardItems items{};
    items[0] = {1, 7};
    items[1] = {1, 7};
    items[2] = {3, 2};
    items[3] = {3, 2};
    setCoins(100);
    openMerge(items);
    EXPECT_TRUE(icon()->badge->isVisible()) << "an order can be completed";
    LayerMergeOrder* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    ItemMergeOrderCell* first = popup->cells[0];
    EXPECT_EQ(first->count1->getString(), "2");
    EXPECT_EQ(first->count2->getString(), "3");
    // The count is blue when enough is owned. The stone order's first item is not owned at all, so
    // its count is red and its button carries the other text.
    EXPECT_EQ(first->count2->getTextColor(), (engine::Color4B{0, 65, 255, 255}));
    EXPECT_EQ(textChild(first->button)->getString(), getStringById(437));
    EXPECT_EQ(popup->cells[1]->count1->getTextColor(), (engine::Color4B{255, 0, 0, 255}));
    EXPECT_EQ(textChild(popup->cells[1]->button)->getString(), getStringById(443));

    // Twice with two pairs on the board.
    for (int round = 1; round <= 2; ++round) {
        ASSERT_TRUE(harness.tap(first->button));
        // The items leave the board at the tap itself, while the coins are counted only after the
        // three seconds that follow. Two rounds use up both board pairs, so the first count ends
        // at 0.
        EXPECT_EQ(onBoard({1, 7}), 2 - round);
        EXPECT_EQ(onBoard({3, 2}), 2 - round);
        harness.stepSeconds(3.0);
        EXPECT_EQ(ItemCoins::getCoins(), 100 + 4000 * round);
    }
    EXPECT_EQ(first->count1->getString(), "0");
    EXPECT_EQ(textChild(first->button)->getString(), getStringById(443));
    EXPECT_EQ(LayerMergeOrder::datas.size(), 3u) << "an order stays in the list";

    // Both items of order 2 wait in storage.
    const int hints = ItemManager::getItemCount(GameItem::Hint);
    ASSERT_TRUE(harness.tap(popup->cells[2]->button));
    // The {3, 2} in storage is still there, because the two rounds above took theirs from the
    // board. The two items handed in now leave 0*0 in their places, so the remaining pair does not
    // shift.
    EXPECT_EQ(harness.storedString("merge_storage"), "3*2*0*0*0*0");
    harness.stepSeconds(2.5);
    EXPECT_EQ(ItemManager::getItemCount(GameItem::Hint), hints + 5);
    EXPECT_TRUE(harness.missingResources().empty());
}

TEST_F(MergeOrderTest, ATapWithTheSecondItemGoneClosesAndPaysNothing) {
    openSlots(3);
    storeOrders({order(14, 4000, 1, 7, 3, 2), order(29, 1, 7, 9, 2, 1), order(2, 5, 4, 7, 1, 5)});
    MergeBoardItems items{};
    items[0] = {1, 7};
    items[1] = {3, 2};
    setCoins(100);
    openMerge(items);
    LayerMergeOrder* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    // The label was drawn while {3, 2} was still on the board and is not refreshed by the removal
    // below. The tap therefore has to count the items again instead of relying on what the popup
    // shows.
    EXPECT_EQ(popup->cells[0]->count2->getString(), "1");
    // Gone since the counts were drawn (the fixture stands for any way the board lost it).
    root->board->cellAt(1, 0)->setItem(kMergeEmpty, 0);
    ASSERT_TRUE(harness.tap(popup->cells[0]->button));
    harness.stepSeconds(2.5);
    EXPECT_EQ(onBoard({1, 7}), 1) << "nothing is taken";
    EXPECT_EQ(ItemCoins::getCoins(), 100);
    // Checks the pending amount as well as the balance, so a reward that was queued but not yet
    // paid out would also be noticed.
    EXPECT_EQ(harness.storedInt(ItemCoins::kPendingKey), 0);
    EXPECT_EQ(harness.findDeep(LayerMergeOrder::kNodeName), nullptr) << "back to the board";
}

TEST_F(MergeOrderTest, AStoneRewardWithoutRoomShowsTheTipAndTakesNothing) {
    openSlots(3);
    storeOrders({order(14, 4000, 1, 7, 3, 2), order(29, 2, 7, 10, 2, 1), order(2, 5, 4, 7, 1, 5)});
    MergeBoardItems items{};
    // Fills the usable cells with items that no order asks for, so the free room is exactly what
    // the lines below leave.
    for (int i = 0; i < kMergeCellCount; ++i) {
        items[static_cast<std::size_t>(i)] = isAbsentMergeCell(i) ? MergeItem{} : MergeItem{5, 3};
    }
    // The order pays two stones and only index 2 is free. Handing in the pair would empty two more
    // cells, but these do not count as room, so the tap must be refused.
    items[0] = {7, 10};
    items[1] = {2, 1};
    items[2] = {};
    openMerge(items);
    LayerMergeOrder* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(harness.tap(popup->cells[1]->button));
    EXPECT_EQ(ItemMergeTips::contentString, getStringById(423));
    EXPECT_EQ(onBoard({7, 10}), 1);
    EXPECT_EQ(onBoard({2, 1}), 1);

    // With room for both stones they are on the board, and stored, at the tap.
    root->board->cellAt(3, 0)->setItem(kMergeEmpty, 0);
    ASSERT_TRUE(harness.tap(popup->cells[1]->button));
    EXPECT_EQ(onBoard({15, 1}), 2);
    EXPECT_EQ(onBoard({7, 10}), 0);
    // Read straight after the tap with no time stepped, so the board must already have been saved
    // with both stones.
    const MergeBoardItems stored = parseMergeBoard(harness.storedString("merge_plate"))->items;
    EXPECT_EQ(std::count(stored.begin(), stored.end(), MergeItem{15, 1}), 2);
}

TEST_F(MergeOrderTest, ARedrawCostsFiveHundredCoinsOrOpensTheStore) {
    openSlots(3);
    const std::vector<MergeOrderData> first{order(2, 5, 1, 7, 3, 2), order(29, 1, 7, 9, 2, 1),
                                            order(2, 5, 1, 7, 3, 2)};
    storeOrders(first);
    // Remembered to show later that a paid redraw changes the list but not the end of the period.
    const int end = harness.storedInt("merge_order_end");
    openMerge({});
    // One coin short of the price: the store opens, and neither the balance nor the stored list
    // may change.
    setCoins(499);
    LayerMergeOrder* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    engine::Node* redraw = childByEntry(childByEntry(childByEntry(popup->getRoot(), 1), 437), 2406);
    ASSERT_TRUE(harness.tap(redraw));
    harness.stepSeconds(0.5);
    EXPECT_NE(root->getChildByName(LayerMergeStore::kNodeName), nullptr);
    EXPECT_EQ(ItemCoins::getCoins(), 499);
    EXPECT_EQ(harness.storedString("merge_order_datas"), formatMergeOrders(first));
    // Takes the store away again so that the second tap is made with only the order popup in
    // front.
    root->getChildByName(LayerMergeStore::kNodeName)->removeFromParent();

    // Exactly the price, so the redraw must go through and leave a balance of 0.
    setCoins(500);
    std::srand(5);
    ASSERT_TRUE(harness.tap(redraw));
    EXPECT_EQ(ItemCoins::getCoins(), 0);
    EXPECT_NE(harness.storedString("merge_order_datas"), formatMergeOrders(first));
    EXPECT_EQ(harness.storedInt("merge_order_end"), end) << "the period runs on";
}

TEST_F(MergeOrderTest, TheOpenPopupRedrawsItsRowsWhenABoardSaveBringsANewList) {
    openSlots(3);
    storeOrders({order(2, 5, 1, 7, 3, 2), order(29, 1, 7, 9, 2, 1), order(2, 5, 1, 7, 3, 2)});
    MergeBoardItems items{};
    items[0] = {2, 2};
    items[1] = {2, 2};
    openMerge(items);
    LayerMergeOrder* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->cells[0]->picture1->getSpriteFrameName(), NodeMergeCell::itemSpritePath(1, 7));
    EXPECT_FALSE(popup->rows[3]->isVisible()) << "three slots, three rows";

    // The period runs out; the next board save draws a new list under the open popup.
    harness.advanceClock(3601);
    std::srand(21);
    // Nothing touches the popup directly here. The save alone has to notice the expired period,
    // draw the list and refresh the rows.
    root->board->saveBoard();
    ASSERT_EQ(LayerMergeOrder::datas.size(), 3u);
    for (int r = 0; r < 3; ++r) {
        const MergeOrderData& o = LayerMergeOrder::datas[static_cast<std::size_t>(r)];
        // The same popup and cells are read without reopening, so a picture left over from the old
        // list fails here. Both pictures are compared with the list in memory, whatever the seed
        // drew.
        EXPECT_EQ(popup->cells[r]->picture1->getSpriteFrameName(),
                  NodeMergeCell::itemSpritePath(o.type1, o.level1))
            << r;
        EXPECT_EQ(popup->cells[r]->picture2->getSpriteFrameName(),
                  NodeMergeCell::itemSpritePath(o.type2, o.level2));
    }
    EXPECT_NEAR(popup->rows[2]->getPositionY(), 112.92f, 1e-3) << "the last used row sits lowest";
}

} // namespace
