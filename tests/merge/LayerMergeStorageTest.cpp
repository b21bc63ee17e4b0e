// The merge storage as a player meets it: the stored slots read in range, storing and removing,
// a new season, and the popup's cells taken out onto a real board, bought and asked for info.

#include "merge/LayerMergeStorage.h"
#include "merge/ItemButtonStorage.h"
#include "merge/ItemMergeStorageSlot.h"
#include "merge/ItemMergeTips.h"
#include "merge/LayerMergeBoard.h"
#include "merge/LayerMergeInfomation.h"
#include "merge/LayerMergeStore.h"
#include "merge/MergeRules.h"
#include "merge/SceneMerge.h"

#include "engine/Diagnostics.h"
#include "engine/Widgets.h"
#include "foundation/ItemCoins.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Exercises the storage both through its static calls and through the popup's cells, checking the
// stored text after each change. A test first writes the slots, then if needed opens a board, then
// the popup, since board and popup are built from what is stored at that time. The harness is
// declared before the root layer and so outlives it.
class MergeStorageTest : public ::testing::Test {
protected:
    GameHarness harness;
    std::shared_ptr<SceneMerge> root;
    // Borrowed from the root layer, which keeps it alive; null until openBoard() has run.
    LayerMergeBoard* board = nullptr;

    // The text holds type*level pairs, one per slot, with 0*0 for an empty one. The number of
    // owned slots is stored under its own key, so the text may hold fewer or more pairs than the
    // player owns.
    void storeSlots(const std::string& text, int count = 3) {
        harness.store().setString("merge_storage", text);
        harness.store().setInt("merge_storage_count", count);
    }
    // Sets an absolute balance by adding the difference, which is negative when the purse holds
    // more than asked for.
    void setCoins(int coins) { ItemCoins::addCoins(coins - ItemCoins::getCoins()); }
    // A merge root layer with a board of the given items on it.
    void openBoard(const MergeBoardItems& items) {
        // The plate has to be stored before the root layer is created, because the board that
        // comes with it takes its items from there.
        harness.store().setString("merge_plate", formatMergeBoard(items));
        root = SceneMerge::create();
        harness.runningScene()->addChild(root);
        board = root->board;
    }
    // Fills each usable cell with a level 1 item of chain 1 and leaves absent cells empty. A test
    // that needs exactly one free cell clears it afterwards.
    static MergeBoardItems fullBoard() {
        MergeBoardItems items{};
        for (int i = 0; i < kMergeCellCount; ++i) {
            items[i] = isAbsentMergeCell(i) ? MergeItem{} : MergeItem{1, 1};
        }
        return items;
    }
    // Opens an empty board only if the test has not opened one, so a board prepared with
    // openBoard() is kept.
    LayerMergeStorage* openPopup() {
        if (!root) {
            openBoard({});
        }
        return LayerMergeStorage::open(root.get());
    }
    // Cells are named by their index from 0. The index equal to the owned count is the buy cell;
    // beyond it the result is null.
    static ItemMergeStorageSlot* cell(LayerMergeStorage* popup, int i) {
        return dynamic_cast<ItemMergeStorageSlot*>(
            popup->slotList->getChildByName(std::to_string(i)));
    }
    // Counts cells that match in both type and level, turning the running index into column and
    // row. It reads the live board and not the stored plate, so it catches an item lost or doubled
    // on screen.
    int itemsOnBoard(MergeItem item) const {
        int n = 0;
        for (int i = 0; i < kMergeCellCount; ++i) {
            const NodeMergeCell* c = board->cellAt(i % kMergeColumns, i / kMergeColumns);
            n += c->type == item.type && c->level == item.level ? 1 : 0;
        }
        return n;
    }
    // Counts matching entries in the owned list whose third number is 1. An item listed twice
    // gives 2, and a single entry with another number there gives 0, so a result of 1 rules out
    // both.
    static int owned(MergeItem item) {
        return static_cast<int>(std::ranges::count(LayerMergeBoard::itemDatas,
                                                   MergeItemData{item.type, item.level, 1}));
    }
};

// Nothing is stored here, so the three slots and the price come from the defaults. The buy cell
// sits at index 3, right after the owned slots, and nothing follows it.
TEST_F(MergeStorageTest, AFreshInstallHasThreeFreeSlotsAndABuyCellPricedOneHundred) {
    LayerMergeStorage* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(LayerMergeStorage::hasFreeSlot());
    for (int i = 0; i < 3; ++i) {
        ItemMergeStorageSlot* slot = cell(popup, i);
        ASSERT_NE(slot, nullptr) << i;
        EXPECT_FALSE(slot->buyButton->isVisible()) << i;
        EXPECT_FALSE(slot->infoButton->isVisible()) << i;
        EXPECT_FALSE(slot->takeButton->isEnabled()) << "an empty slot takes nothing out";
    }
    ItemMergeStorageSlot* buy = cell(popup, 3);
    ASSERT_NE(buy, nullptr);
    EXPECT_TRUE(buy->buyButton->isVisible());
    EXPECT_EQ(buy->priceText->getString(), "100");
    EXPECT_EQ(cell(popup, 4), nullptr);
    EXPECT_EQ(popup->slotList->getInnerContainerSize(), (engine::Size{520, 609}));
    EXPECT_EQ(buy->getPosition(), (engine::Vec2{455, 544}));
}

// Cells run four to a row, 130 apart: index 17 is the second in its row at x 195, index 18 the
// third at 325. Both lie 557 below the top of the content, 609 - 52 and 623 - 66, so the y differs
// only because the content is 14 taller.
TEST_F(MergeStorageTest, TheScrollViewGrowsFromEighteenOwnedSlots) {
    const struct {
        int count;
        float height;
        engine::Vec2 buyCell;
        const char* price;
    } cases[] = {{17, 609, {195, 52}, "500,000"}, {18, 623, {325, 66}, "1,000,000"}};
    for (const auto& c : cases) {
        storeSlots("", c.count);
        LayerMergeStorage* popup = openPopup();
        EXPECT_EQ(popup->slotList->getInnerContainerSize(), (engine::Size{520, c.height}));
        EXPECT_EQ(cell(popup, c.count)->getPosition(), c.buyCell) << c.count;
        EXPECT_EQ(cell(popup, c.count)->priceText->getString(), c.price) << c.count;
        // The next case needs a popup laid out for its own count, so this one is taken away first.
        popup->removeFromParent();
    }
}

// A bad pair empties its own slot and leaves its neighbours in place: in the fourth case 99*1 and
// 1*8 are refused while 15*3 stays in slot 2. The fifth refuses a negative type, a level 0 and
// letters, keeps 2*2 as a fourth slot beyond the owned three, and ignores the lone 9. A half pair
// by itself, as in "7", is not reported. The last two rows show the count held between 3 and 100.
TEST_F(MergeStorageTest, StoredSlotsAreReadInRange) {
    const struct {
        const char* stored;
        int count;
        std::vector<int> types;
        std::vector<int> levels;
        bool reported;
    } cases[] = {
        {"", 3, {0, 0, 0}, {0, 0, 0}, false},
        {"7", 3, {0, 0, 0}, {0, 0, 0}, false},
        {"3*4*0*0*14*16", 3, {3, 0, 14}, {4, 0, 16}, false},
        {"99*1*1*8*15*3", 3, {0, 0, 15}, {0, 0, 3}, true},
        {"-2*1*1*0*a*b*2*2*9", 3, {0, 0, 0, 2}, {0, 0, 0, 2}, true},
        {"1*1", 0, {1, 0, 0}, {1, 0, 0}, false},
        {"1*1", 500, std::vector<int>(100, 0), std::vector<int>(100, 0), false},
    };
    for (const auto& c : cases) {
        // Clears the reports of the previous case, so that a report found below belongs to this
        // text.
        engine::Diagnostics::clear();
        storeSlots(c.stored, c.count);
        LayerMergeStorage::loadStorage();
        std::vector<int> types = c.types;
        std::vector<int> levels = c.levels;
        // The table gives this row as 100 empty slots; the one stored item is filled in here.
        if (c.count == 500) {
            types[0] = levels[0] = 1;
        }
        EXPECT_EQ(LayerMergeStorage::types, types) << c.stored;
        EXPECT_EQ(LayerMergeStorage::levels, levels) << c.stored;
        EXPECT_EQ(harness.diagnostics().empty(), !c.reported) << c.stored;
    }
}

// Slot 1 is the only empty one, so 5*5 has to land between its neighbours. The next attempt must
// return false and leave the text exactly as it was.
TEST_F(MergeStorageTest, StoreItemTakesTheFirstEmptyOwnedSlotAndAFullStorageStoresNothing) {
    storeSlots("1*1*0*0*2*2");
    EXPECT_TRUE(LayerMergeStorage::storeItem(5, 5));
    EXPECT_EQ(harness.storedString("merge_storage"), "1*1*5*5*2*2");
    EXPECT_FALSE(LayerMergeStorage::hasFreeSlot());
    EXPECT_FALSE(LayerMergeStorage::storeItem(6, 6));
    EXPECT_EQ(harness.storedString("merge_storage"), "1*1*5*5*2*2");

    // An empty slot past the owned count is not the player's to fill.
    storeSlots("1*1*1*1*1*1*0*0");
    EXPECT_FALSE(LayerMergeStorage::hasFreeSlot());
    EXPECT_FALSE(LayerMergeStorage::storeItem(6, 6));
    EXPECT_EQ(harness.storedString("merge_storage"), "1*1*1*1*1*1*0*0");
}

TEST_F(MergeStorageTest, ADropOntoAFullStorageStoresNothingAndKeepsTheItem) {
    // Three owned slots are full and a fourth, unowned pair is empty: the drop must not use that
    // one.
    storeSlots("1*1*1*1*1*1*0*0");
    MergeBoardItems items{};
    items[mergeCellIndex(0, 0)] = {9, 6};
    openBoard(items);
    auto button = ItemButtonStorage::create();
    button->setPosition({600, 1150});
    root->addChild(button);
    // The board is handed the button directly. The local pointer and the root layer both keep it
    // alive during the drag.
    board->storageButton = button.get();
    const engine::Vec2 from = LayerMergeBoard::cellPosition(0, 0);
    // The drop point is taken in world coordinates after the button has been placed on the root,
    // since its place there decides where the finger must end.
    const engine::Vec2 to = button->convertToWorldSpace({0, 0});
    harness.drag(from, {to}, to);
    EXPECT_EQ(harness.storedString("merge_storage"), "1*1*1*1*1*1*0*0");
    // Exactly one copy remains, so the refused drop neither lost nor doubled the item.
    EXPECT_EQ(itemsOnBoard({9, 6}), 1);
}

// The first call empties slot 0, the second slot 2, and the third finds nothing. By then two slots
// hold 0*0, so asking for item 0,0 would match by plain comparison and has to be turned down
// explicitly.
TEST_F(MergeStorageTest, RemovingAnItemHeldTwiceEmptiesOnlyTheFirst) {
    storeSlots("4*2*3*3*4*2");
    EXPECT_TRUE(LayerMergeStorage::removeItem(4, 2));
    EXPECT_EQ(harness.storedString("merge_storage"), "0*0*3*3*4*2");
    EXPECT_TRUE(LayerMergeStorage::removeItem(4, 2));
    EXPECT_FALSE(LayerMergeStorage::removeItem(4, 2));
    EXPECT_FALSE(LayerMergeStorage::removeItem(0, 0)) << "an empty slot is no item";
    EXPECT_EQ(harness.storedString("merge_storage"), "0*0*3*3*0*0");
}

// The slots and the count live under separate keys, and only the first is cleared. The popup is
// opened after the reset, so it must lay out seven empty cells from an empty text, with the buy
// cell at index 7.
TEST_F(MergeStorageTest, ANewSeasonEmptiesTheSlotsAndKeepsTheBoughtCount) {
    storeSlots("1*1*2*2*3*3*4*4*5*5*6*6*7*7", 7);
    LayerMergeStorage::reset();
    EXPECT_EQ(harness.storedString("merge_storage"), "");
    EXPECT_EQ(harness.storedInt("merge_storage_count"), 7);
    LayerMergeStorage* popup = openPopup();
    for (int i = 0; i < 7; ++i) {
        EXPECT_FALSE(cell(popup, i)->itemPicture->isVisible()) << i;
        EXPECT_FALSE(cell(popup, i)->buyButton->isVisible()) << i;
    }
    EXPECT_TRUE(cell(popup, 7)->buyButton->isVisible());
}

TEST_F(MergeStorageTest, TakingOutPutsTheItemOnTheBoardAndStoresBothSides) {
    storeSlots("0*0*6*3*0*0");
    MergeBoardItems items = fullBoard();
    // Leaves a single free cell, which makes the place where the item lands certain.
    items[mergeCellIndex(4, 2)] = {};
    openBoard(items);
    LayerMergeStorage* popup = openPopup();
    ItemMergeStorageSlot* slot = cell(popup, 1);
    ASSERT_TRUE(slot->takeButton->isEnabled());
    ASSERT_TRUE(harness.tap(slot->takeButton));

    // No time is stepped between the tap and these checks: board, slots and plate are all up to
    // date before the shrink has finished, so leaving in the middle of it cannot lose or double
    // the item.
    EXPECT_EQ(board->cellAt(4, 2)->type, 6);
    EXPECT_EQ(harness.storedString("merge_storage"), "0*0*0*0*0*0");
    const auto stored = parseMergeBoard(harness.storedString("merge_plate"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->items[mergeCellIndex(4, 2)], (MergeItem{6, 3}));
    EXPECT_EQ(owned({6, 3}), 1) << "the owned list counts the moved item once";
    const auto sounds = harness.soundsPlayed();
    EXPECT_NE(std::ranges::find(sounds, "wonderful/qx_int_hit.ogg"), sounds.end());

    // A second tap during the shrink finds the slot empty.
    harness.tap(slot->takeButton);
    harness.stepSeconds(0.5);
    EXPECT_EQ(itemsOnBoard({6, 3}), 1);
    EXPECT_FALSE(slot->itemPicture->isVisible());
    EXPECT_FALSE(slot->takeButton->isEnabled());
    // The shrink must not leave its small scale behind, or the next item shown in this slot would
    // appear too small.
    EXPECT_FLOAT_EQ(slot->itemPicture->getScale(), 0.7f);
}

// With no free cell the tap must change neither side: the slot keeps its item and the plate stays
// as it was.
TEST_F(MergeStorageTest, TakingOutOntoAFullBoardShowsTheTipAndKeepsTheItem) {
    storeSlots("6*3*0*0*0*0");
    openBoard(fullBoard());
    const std::string plate = harness.storedString("merge_plate");
    // The tip text is static, so it is cleared first; text left from before could otherwise pass
    // the check below.
    ItemMergeTips::contentString.clear();
    LayerMergeStorage* popup = openPopup();
    harness.tap(cell(popup, 0)->takeButton);
    EXPECT_EQ(ItemMergeTips::contentString, getStringById(423));
    EXPECT_EQ(harness.storedString("merge_storage"), "6*3*0*0*0*0");
    EXPECT_EQ(harness.storedString("merge_plate"), plate);
    EXPECT_TRUE(cell(popup, 0)->itemPicture->isVisible());
}

TEST_F(MergeStorageTest, BuyingASlotTakesItsPriceAndLaysOutTheNextBuyCell) {
    // Enough for the first price of 100 but not for the next of 500, so one test covers both
    // outcomes: 150 - 100 leaves 50.
    setCoins(150);
    LayerMergeStorage* popup = openPopup();
    harness.tap(cell(popup, 3)->buyButton);
    EXPECT_EQ(ItemCoins::getCoins(), 50);
    EXPECT_EQ(harness.storedInt("merge_storage_count"), 4);
    EXPECT_FALSE(cell(popup, 3)->buyButton->isVisible()) << "the bought cell is an empty slot";
    // The popup is still the one opened at the start; the purchase itself must lay out the next
    // buy cell.
    ASSERT_NE(cell(popup, 4), nullptr);
    EXPECT_EQ(cell(popup, 4)->priceText->getString(), "500");
    EXPECT_EQ(root->getChildByName(LayerMergeStore::kNodeName), nullptr);

    // Short of coins: the merge store opens on the root layer and nothing is spent.
    harness.tap(cell(popup, 4)->buyButton);
    EXPECT_EQ(ItemCoins::getCoins(), 50);
    EXPECT_EQ(harness.storedInt("merge_storage_count"), 4);
    EXPECT_NE(dynamic_cast<LayerMergeStore*>(root->getChildByName(LayerMergeStore::kNodeName)),
              nullptr);
}

TEST_F(MergeStorageTest, TheHundredthSlotIsTheLastOneOffered) {
    setCoins(200000000);
    storeSlots("", 99);
    LayerMergeStorage* popup = openPopup();
    // The price is asked from the code, because this test is about the limit and not the amount.
    // Index 99 is the hundredth slot.
    const int price = LayerMergeStorage::slotPrice(99);
    // The last cell lies at the bottom of a long list and has to be scrolled into view to be
    // tapped.
    popup->slotList->jumpToBottom();
    harness.tap(cell(popup, 99)->buyButton);
    EXPECT_EQ(ItemCoins::getCoins(), 200000000 - price);
    EXPECT_EQ(harness.storedInt("merge_storage_count"), 100);
    EXPECT_EQ(cell(popup, 100), nullptr) << "no buy cell at 100 slots";

    // Whatever asks for slot 101 takes no coins.
    EXPECT_EQ(LayerMergeStorage::buySlot(100), LayerMergeStorage::Purchase::kNotOffered);
    EXPECT_EQ(ItemCoins::getCoins(), 200000000 - price);
    EXPECT_EQ(harness.storedInt("merge_storage_count"), 100);
}

TEST_F(MergeStorageTest, TheInfoButtonOpensTheChainPopupForTheSlotsItem) {
    storeSlots("0*0*3*4*0*0");
    LayerMergeStorage* popup = openPopup();
    ASSERT_TRUE(cell(popup, 1)->infoButton->isVisible());
    harness.tap(cell(popup, 1)->infoButton);
    auto* info =
        dynamic_cast<LayerMergeInfomation*>(root->getChildByName(LayerMergeInfomation::kNodeName));
    ASSERT_NE(info, nullptr);
    // The order of 1 is checked because the info popup has to be drawn over the storage popup on
    // the same root layer.
    EXPECT_EQ(info->getLocalZOrder(), 1);
    EXPECT_EQ(info->nameText->getString(), getStringById(452) + " lv.4");
    EXPECT_EQ(harness.storedString("merge_storage"), "0*0*3*4*0*0") << "info takes nothing out";
}

TEST_F(MergeStorageTest, ClosingRemovesThePopupAThirdOfASecondLater) {
    LayerMergeStorage* popup = openPopup();
    ASSERT_NE(popup, nullptr);
    // The popup's own close, not the merge layer's one under it.
    engine::Node* close = childByEntry(childByEntry(childByEntry(popup->getRoot(), 1), 437), 213);
    ASSERT_NE(close, nullptr);
    harness.tap(close);
    EXPECT_NE(root->getChildByName(LayerMergeStorage::kNodeName), nullptr);
    // The popup is still there right after the tap; 0.4 seconds is just more than the third of a
    // second it takes to go.
    harness.stepSeconds(0.4);
    EXPECT_EQ(root->getChildByName(LayerMergeStorage::kNodeName), nullptr);
}

} // namespace
