// The merge board played through real touches in the harness: merges (with a bubble copy and at a
// chain's top), swaps carrying a bubble, stone copies, drops into storage, spawns, the stored
// board and bubbles across a reopening, and the items other screens place and take.

#include "merge/LayerMergeBoard.h"
#include "merge/ItemButtonStorage.h"
#include "merge/LayerMergeBuild.h"
#include "merge/LayerMergeSet.h"
#include "merge/LayerMergeStorage.h"
#include "merge/MergeRules.h"
#include "merge/NodeMergeCell.h"
#include "scenes/LayerGuide.h"

#include "engine/Diagnostics.h"
#include "engine/Node.h"
#include "engine/NotificationCenter.h"
#include "foundation/PlatformServices.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// Fixture that seeds the store, opens a board from it and plays it by touch. Stored text must be
// set before open(), because the opened board takes its items and bubbles from there; later checks
// compare the live cells with what was written back.
class MergeBoardTest : public ::testing::Test {
protected:
    GameHarness harness;
    // Borrowed: the scene owns the board once it is added, so the pointer is valid only until the
    // board leaves its parent.
    LayerMergeBoard* board = nullptr;

    void storeBoard(const MergeBoardItems& items) {
        harness.store().setString("merge_plate", formatMergeBoard(items));
    }
    void storeBubbles(const std::string& text) { harness.store().setString("merge_bubbles", text); }
    LayerMergeBoard* open() {
        auto created = LayerMergeBoard::create();
        board = created.get();
        harness.runningScene()->addChild(created);
        return board;
    }
    NodeMergeCell* cell(int column, int row) const { return board->cellAt(column, row); }
    MergeItem itemAt(int column, int row) const {
        return {cell(column, row)->type, cell(column, row)->level};
    }
    // Reads the saved text and not the live cells, so it shows whether a change was stored. Text
    // that does not parse gives {-1, -1}, which matches no expected item.
    MergeItem storedAt(int column, int row) const {
        const auto parsed = parseMergeBoard(harness.storedString("merge_plate"));
        return parsed ? parsed->items[mergeCellIndex(column, row)] : MergeItem{-1, -1};
    }
    static engine::Vec2 at(int column, int row) {
        return LayerMergeBoard::cellPosition(static_cast<float>(column), static_cast<float>(row));
    }
    void dragCell(int fromColumn, int fromRow, engine::Vec2 to) {
        // The single waypoint is the end point itself, so the touch moves there and is released in
        // the same place.
        harness.drag(at(fromColumn, fromRow), {to}, to);
    }
    int itemsOnBoard() const {
        int n = 0;
        for (int i = 0; i < kMergeCellCount; ++i) {
            // The index runs along the rows: with seven columns, index 8 is column 1, row 1.
            n += itemAt(i % kMergeColumns, i / kMergeColumns).type != kMergeEmpty ? 1 : 0;
        }
        return n;
    }
    bool played(const std::string& sound) const {
        // The harness keeps the sounds of the whole test, so once a sound has played this stays
        // true.
        const auto sounds = harness.soundsPlayed();
        return std::ranges::find(sounds, "wonderful/" + sound + ".ogg") != sounds.end();
    }
};

TEST_F(MergeBoardTest, MergeThrowsABubbleCopyThatExpires) {
    MergeBoardItems items{};
    items[mergeCellIndex(0, 0)] = {1, 4};
    items[mergeCellIndex(1, 0)] = {1, 4};
    storeBoard(items);
    open();
    dragCell(0, 0, at(1, 0));

    EXPECT_EQ(itemAt(1, 0), (MergeItem{1, 5}));
    EXPECT_EQ(itemAt(0, 0).type, kMergeEmpty);
    EXPECT_EQ(storedAt(0, 0), (MergeItem{0, 4})) << "an emptied cell keeps its old level";
    EXPECT_EQ(storedAt(1, 0), (MergeItem{1, 5}));
    EXPECT_TRUE(played("qx_beg_grass"));
    EXPECT_TRUE(LayerMergeSet::isItemUnlocked(1, 5));
    // The copy's cell is not fixed, so the whole board is searched for another item of chain 1,
    // leaving out the merge result itself.
    NodeMergeCell* copy = nullptr;
    for (int i = 0; i < kMergeCellCount; ++i) {
        NodeMergeCell* c = cell(i % kMergeColumns, i / kMergeColumns);
        if (c != cell(1, 0) && c->type == 1) {
            copy = c;
        }
    }
    ASSERT_NE(copy, nullptr) << "a level-5 result of chain 1 throws a copy";
    EXPECT_EQ(copy->level, 5);
    EXPECT_TRUE(copy->hasBubble);
    EXPECT_EQ(NodeMergeCell::bubbleSecondsLeft(copy->columnIndex(), copy->rowIndex()), 60);
    // A bubble is stored as column, row and absolute end time. A copy at column 2, row 3 with the
    // clock at 1000 would read "2*3*1060".
    EXPECT_EQ(harness.storedString("merge_bubbles"), std::to_string(copy->columnIndex()) + "*" +
                                                         std::to_string(copy->rowIndex()) + "*" +
                                                         std::to_string(nowSeconds() + 60));
    // The third number is how many are owned. Two level-5 items lie on the board, so counting the
    // bubbled copy would give 2 here.
    EXPECT_EQ(LayerMergeBoard::itemDatas.front(), (MergeItemData{1, 5, 1}));
    EXPECT_EQ(std::ranges::count(LayerMergeBoard::itemDatas, MergeItemData{1, 5, 1}), 1)
        << "a bubbled item is not owned";

    harness.stepSeconds(0.6);
    EXPECT_EQ(board->selectedColumn, copy->column) << "the copy lands selected";
    EXPECT_EQ(board->selectedRow, copy->row);
    EXPECT_LT(copy->getPosition().distance(at(copy->columnIndex(), copy->rowIndex())), 0.01f);

    // The clock jump passes the 60-second end, and the frames stepped afterwards let the board
    // notice it.
    harness.advanceClock(61);
    harness.stepSeconds(1.0);
    EXPECT_EQ(copy->type, kMergeEmpty) << "an unbought bubble takes its item";
    EXPECT_FALSE(copy->hasBubble);
    EXPECT_EQ(board->selectedColumn, -1.0f);
    EXPECT_EQ(harness.storedString("merge_bubbles"), "");
    EXPECT_EQ(storedAt(copy->columnIndex(), copy->rowIndex()).type, kMergeEmpty)
        << "stored at once, so a reopened board cannot hand the item back unbubbled";
}

TEST_F(MergeBoardTest, SwapCarriesTheBubbleWithItsTime) {
    MergeBoardItems items{};
    items[mergeCellIndex(0, 0)] = {2, 5};
    items[mergeCellIndex(3, 2)] = {6, 1};
    storeBoard(items);
    // The end time is absolute, so moving a bubble only has to change its cell: "0*0*" becomes
    // "3*2*" and the time after it stays the same, leaving 40 seconds.
    storeBubbles("0*0*" + std::to_string(nowSeconds() + 40));
    open();
    ASSERT_TRUE(cell(0, 0)->hasBubble);
    dragCell(0, 0, at(3, 2));

    EXPECT_EQ(itemAt(3, 2), (MergeItem{2, 5}));
    EXPECT_TRUE(cell(3, 2)->hasBubble);
    EXPECT_EQ(NodeMergeCell::bubbleSecondsLeft(3, 2), 40);
    EXPECT_EQ(itemAt(0, 0), (MergeItem{6, 1}));
    EXPECT_FALSE(cell(0, 0)->hasBubble);
    EXPECT_EQ(storedAt(3, 2), (MergeItem{2, 5}));
    EXPECT_EQ(harness.storedString("merge_bubbles"), "3*2*" + std::to_string(nowSeconds() + 40));

    // Dropped beyond the grid, a bubbled item is not stored: it comes back selected.
    auto button = ItemButtonStorage::create();
    button->setPosition({360.0f, 1100.0f});
    harness.runningScene()->addChild(button);
    // The board is opened here without its merge screen, so the test hands it the storage button
    // itself.
    board->storageButton = button.get();
    // Released exactly on the button's position, so it is the bubble and not a missed target that
    // keeps the item out of storage.
    dragCell(3, 2, {360.0f, 1100.0f});
    harness.stepSeconds(1.0);
    EXPECT_EQ(itemAt(3, 2), (MergeItem{2, 5}));
    EXPECT_LT(cell(3, 2)->getPosition().distance(at(3, 2)), 0.01f);
    EXPECT_EQ(board->selectedColumn, 3.0f);
    EXPECT_EQ(board->selectedRow, 2.0f);
}

// Both stones are {15, 2}. Dropped on level 10 the stone becomes a second {4, 10} and the target
// stays; dropped on level 11 it copies nothing, and the two items trade cells.
TEST_F(MergeBoardTest, StoneCopiesWhatItReachesAndSwapsOtherwise) {
    MergeBoardItems items{};
    items[mergeCellIndex(0, 0)] = {15, 2};
    items[mergeCellIndex(2, 0)] = {4, 10};
    items[mergeCellIndex(0, 3)] = {15, 2};
    items[mergeCellIndex(2, 3)] = {5, 11};
    storeBoard(items);
    open();
    dragCell(0, 0, at(2, 0));
    EXPECT_EQ(itemAt(0, 0), (MergeItem{4, 10}));
    EXPECT_EQ(itemAt(2, 0), (MergeItem{4, 10}));
    EXPECT_EQ(storedAt(0, 0), (MergeItem{4, 10}));

    dragCell(0, 3, at(2, 3));
    EXPECT_EQ(itemAt(0, 3), (MergeItem{5, 11}));
    EXPECT_EQ(itemAt(2, 3), (MergeItem{15, 2}));
    // Cell contents change at the drop while the nodes are still travelling, so positions are
    // compared only after the movement has had time to end.
    harness.stepSeconds(1.0);
    EXPECT_LT(cell(2, 3)->getPosition().distance(at(2, 3)), 0.01f);
    EXPECT_LT(cell(0, 3)->getPosition().distance(at(0, 3)), 0.01f);
}

TEST_F(MergeBoardTest, ChainTopWithoutLongerChainLeavesBothItems) {
    // No build index is stored at first, so few chains are in play and none is longer than chain 7
    // with its top at level 14. The merge is refused and both items must survive.
    MergeBoardItems items{};
    items[mergeCellIndex(0, 0)] = {7, 14};
    items[mergeCellIndex(1, 0)] = {7, 14};
    items[mergeCellIndex(4, 4)] = {1, 7};
    items[mergeCellIndex(5, 4)] = {1, 7};
    storeBoard(items);
    open();
    dragCell(0, 0, at(1, 0));
    harness.stepSeconds(1.0);
    EXPECT_EQ(itemAt(0, 0), (MergeItem{7, 14}));
    EXPECT_EQ(itemAt(1, 0), (MergeItem{7, 14}));
    EXPECT_LT(cell(0, 0)->getPosition().distance(at(0, 0)), 0.01f) << "the dragged item returns";
    EXPECT_FALSE(cell(0, 0)->isPreviewShown());

    // With 14 chains in play the top of chain 1 jumps into a longer chain.
    harness.store().setInt("merge_build_index", 3);
    dragCell(4, 4, at(5, 4));
    EXPECT_EQ(itemAt(4, 4).type, kMergeEmpty);
    EXPECT_EQ(itemAt(5, 4).level, 8);
    // Which longer chain is taken is left open. Two level-7 items give level 8, so the new chain
    // must reach beyond 7.
    EXPECT_GT(mergeMaxLevel(itemAt(5, 4).type), 7);
}

TEST_F(MergeBoardTest, DropsOnItselfAbsentCellsAndEmptyCells) {
    MergeBoardItems items{};
    items[mergeCellIndex(4, 6)] = {3, 2};
    storeBoard(items);
    open();
    // Column 6, row 8 is one of the absent cells: it has an index and a position but can never
    // hold an item.
    dragCell(4, 6, at(6, 8));
    harness.stepSeconds(1.0);
    EXPECT_EQ(itemAt(4, 6), (MergeItem{3, 2})) << "an absent cell takes nothing";
    EXPECT_EQ(itemAt(6, 8).type, kMergeEmpty);
    EXPECT_EQ(board->selectedColumn, 4.0f) << "and the item's cell is selected";
    EXPECT_EQ(board->selectedRow, 6.0f);
    EXPECT_TRUE(board->selectionFrame->isVisible());

    // An empty cell claims the touch but stays where it is.
    dragCell(0, 0, at(2, 2));
    EXPECT_LT(cell(0, 0)->getPosition().distance(at(0, 0)), 0.01f);
    EXPECT_FALSE(board->selectionFrame->isVisible());
}

TEST_F(MergeBoardTest, DropIntoStorageEmptiesTheCellAtOnce) {
    MergeBoardItems items{};
    items[mergeCellIndex(2, 2)] = {9, 6};
    storeBoard(items);
    open();
    auto button = ItemButtonStorage::create();
    button->setPosition({360.0f, 1100.0f});
    harness.runningScene()->addChild(button);
    board->storageButton = button.get();

    // Lands 20 units right of the button's position and 10 off vertically, so the drop counts
    // within an area and not just at one point.
    dragCell(2, 2, {380.0f, 1090.0f});
    EXPECT_EQ(itemAt(2, 2).type, kMergeEmpty) << "emptied at the drop, not after the shrink";
    EXPECT_EQ(storedAt(2, 2).type, kMergeEmpty);
    // Storage is three slots of chain and level: the item takes the first, and the two empty ones
    // are written as zeros.
    EXPECT_EQ(harness.storedString("merge_storage"), "9*6*0*0*0*0");
    // The owned list covers storage as well as the board. One entry with count 1 shows that the
    // item was neither lost nor counted in both places.
    EXPECT_EQ(std::ranges::count(LayerMergeBoard::itemDatas, MergeItemData{9, 6, 1}), 1);
    EXPECT_TRUE(played("qx_imp_department"));
    EXPECT_EQ(board->selectedColumn, -1.0f);

    // A drop beside the button, or with storage full, keeps the item.
    harness.store().setString("merge_storage", "1*1*1*1*1*1");
    board->addItem(3, 3);
    NodeMergeCell* placed = cell(0, 0);
    ASSERT_EQ(placed->type, 3);
    // Gives the newly placed item time to settle before it is dragged.
    harness.stepSeconds(0.5);
    dragCell(0, 0, {380.0f, 1090.0f});
    dragCell(0, 0, {600.0f, 1200.0f});
    EXPECT_EQ(itemAt(0, 0), (MergeItem{3, 3}));
    EXPECT_EQ(harness.storedString("merge_storage"), "1*1*1*1*1*1");
}

TEST_F(MergeBoardTest, SpawnsFillExactlyEnoughFreeCellsAndNothingWithTooFew) {
    MergeBoardItems items{};
    int free = 7;
    for (int i = 0; i < kMergeCellCount; ++i) {
        // The order of the test matters: an absent cell stops it before free is decremented, so
        // only usable cells use up the allowance. The first seven, which are row 0, stay empty and
        // the other usable cells get {8, 1}.
        if (!isAbsentMergeCell(i) && free-- <= 0) {
            items[i] = {8, 1};
        }
    }
    storeBoard(items);
    open();
    EXPECT_TRUE(board->hasEmptyCells(7));
    EXPECT_FALSE(board->hasEmptyCells(8));
    board->spawnItems(7, 9);
    // The grid has 63 cells, of which 59 can hold an item, so the seven spawned ones fill it
    // completely.
    EXPECT_EQ(itemsOnBoard(), 59);
    for (int column = 0; column < kMergeColumns; ++column) {
        // The board is saved while the items are still invisible, so leaving during the flight
        // loses nothing.
        EXPECT_NE(storedAt(column, 0).type, kMergeEmpty) << "stored with the last item";
        EXPECT_FALSE(cell(column, 0)->isVisible()) << "flying in";
    }
    EXPECT_TRUE(played("qx_hot_polymorphism") == false);
    harness.stepSeconds(2.5);
    for (int column = 0; column < kMergeColumns; ++column) {
        EXPECT_TRUE(cell(column, 0)->isVisible());
        EXPECT_EQ(cell(column, 0)->getPosition(), at(column, 0));
        EXPECT_EQ(cell(column, 0)->getScale(), 1.0f);
        EXPECT_TRUE(LayerMergeSet::isItemUnlocked(itemAt(column, 0).type, itemAt(column, 0).level));
    }
    EXPECT_TRUE(played("qx_hot_polymorphism"));

    // Leaves one free cell for a request of two. Spawning is all or nothing, so that cell stays
    // empty and the stored text does not change.
    board->clearCell(0, 0);
    const std::string before = harness.storedString("merge_plate");
    board->spawnItems(2, 3);
    EXPECT_EQ(itemsOnBoard(), 58) << "too few free cells: nothing is placed";
    EXPECT_EQ(harness.storedString("merge_plate"), before);
}

TEST_F(MergeBoardTest, ItemsPlacedAndTakenByOtherScreens) {
    MergeBoardItems items{};
    items[mergeCellIndex(1, 0)] = {5, 3};
    items[mergeCellIndex(2, 0)] = {5, 3};
    storeBoard(items);
    storeBubbles("1*0*" + std::to_string(nowSeconds() + 30));
    open();
    // The two queries differ at zero: hasEmptyCells(0) holds, hasFreeCellCount(0) does not. For
    // the rest, two items on 59 usable cells leave 57 free.
    EXPECT_TRUE(board->hasEmptyCells(0));
    EXPECT_FALSE(board->hasFreeCellCount(0));
    EXPECT_TRUE(board->hasFreeCellCount(57));
    EXPECT_FALSE(board->hasFreeCellCount(58));

    EXPECT_TRUE(board->removeItem(5, 3));
    EXPECT_EQ(itemAt(1, 0), (MergeItem{5, 3})) << "the bubbled one stays";
    EXPECT_EQ(itemAt(2, 0).type, kMergeEmpty);
    // Both numbers are zero here, whereas a cell emptied by a merge keeps its old level in the
    // store.
    EXPECT_EQ(storedAt(2, 0), (MergeItem{}));
    // Only the bubbled {5, 3} is left, and it cannot be given away, so the second call finds
    // nothing.
    EXPECT_FALSE(board->removeItem(5, 3));

    EXPECT_TRUE(board->addItem(2, 2));
    EXPECT_EQ(itemAt(0, 0), (MergeItem{2, 2}));
    // An absent cell holds nothing to clear; the call just has to return without harm to the
    // cleanup that follows.
    board->clearCell(6, 8);
    board->clearCell(0, 0);
    EXPECT_EQ(itemAt(0, 0).type, kMergeEmpty);
    EXPECT_EQ(storedAt(0, 0), (MergeItem{}));
}

TEST_F(MergeBoardTest, FirstBoardIsDealtWhenNoneIsStored) {
    storeBoard(MergeBoardItems{});
    // A whole empty board is 63 times "0*0*", 252 characters. The first 100 cover only 25 cells,
    // so the text is rejected as a board and the first deal replaces it.
    harness.store().setString("merge_plate", harness.storedString("merge_plate").substr(0, 100));
    open();
    EXPECT_EQ(itemsOnBoard(), 35);
    EXPECT_EQ(itemAt(5, 1), (MergeItem{4, 1}));
    EXPECT_EQ(itemAt(6, 1), (MergeItem{4, 1}));
    const std::string stored = harness.storedString("merge_plate");
    // 63 cells with two numbers each, every number followed by a star, make 126.
    EXPECT_EQ(std::ranges::count(stored, '*'), 126);
    for (int type : {5, 2, 7, 8}) {
        EXPECT_TRUE(LayerMergeSet::isItemUnlocked(type, 1)) << type;
    }
}

TEST_F(MergeBoardTest, StoredBoardAndBubblesAreReadInRange) {
    MergeBoardItems items{};
    items[mergeCellIndex(0, 0)] = {3, 6};
    items[mergeCellIndex(1, 0)] = {3, 6};
    items[mergeCellIndex(2, 0)] = {3, 6};
    items[mergeCellIndex(3, 0)] = {4, 2};
    std::string text = formatMergeBoard(items);
    // A chain the game does not have, in the fifth cell.
    text.replace(text.find("0*0*", 4 * 4), 4, "99*1*");
    harness.store().setString("merge_plate", text);
    const int now = nowSeconds();
    // Six bubbles, one per case: running, ending more than 60 seconds ahead, already ended,
    // outside the grid, on an absent cell and on an empty cell. Only the first may survive; the
    // second and third also take their items with them.
    storeBubbles("0*0*" + std::to_string(now + 20) + "*1*0*" + std::to_string(now + 61) + "*2*0*" +
                 std::to_string(now - 1) + "*9*9*" + std::to_string(now + 20) + "*6*8*" +
                 std::to_string(now + 20) + "*5*5*" + std::to_string(now + 20));
    open();
    EXPECT_TRUE(cell(0, 0)->hasBubble) << "a running bubble comes back";
    EXPECT_EQ(itemAt(0, 0), (MergeItem{3, 6}));
    EXPECT_EQ(itemAt(1, 0).type, kMergeEmpty) << "a bubble more than 60 s ahead is expired";
    EXPECT_EQ(itemAt(2, 0).type, kMergeEmpty) << "an ended bubble took its item";
    EXPECT_EQ(itemAt(3, 0), (MergeItem{4, 2}));
    EXPECT_EQ(itemAt(4, 0), (MergeItem{}));
    EXPECT_EQ(harness.storedString("merge_bubbles"), "0*0*" + std::to_string(now + 20));
    EXPECT_EQ(storedAt(1, 0), (MergeItem{}));
    EXPECT_TRUE(engine::Diagnostics::has("store", "merge_plate"));
    EXPECT_TRUE(engine::Diagnostics::has("store", "merge_bubbles"));
    // The one remaining {3, 6} is bubbled and {4, 2} has no partner, so there is nothing to hint
    // at.
    EXPECT_TRUE(board->hintPairs.empty()) << "no unbubbled pair is left";

    // Closing and reopening keeps the board as it was stored.
    const std::string stored = harness.storedString("merge_plate");
    board->removeFromParent();
    // The static instance does not keep the board alive, so it expires as soon as the scene lets
    // go. The fixture's pointer is unusable from here until open() sets it again.
    EXPECT_TRUE(LayerMergeBoard::instance.expired());
    harness.reopenStore();
    open();
    EXPECT_EQ(harness.storedString("merge_plate"), stored);
    EXPECT_TRUE(cell(0, 0)->hasBubble);
}

TEST_F(MergeBoardTest, IdleBoardShakesAMergeablePair) {
    MergeBoardItems items{};
    // The two cells are not neighbours: a hint needs equal items, not adjacent ones.
    items[mergeCellIndex(0, 4)] = {6, 2};
    items[mergeCellIndex(3, 5)] = {6, 2};
    storeBoard(items);
    open();
    EXPECT_EQ(board->hintPairs.size(), 4u) << "the pair, once from each side";
    harness.stepSeconds(5.0);
    EXPECT_EQ(board->shakesLeft, 5);
    // 6.1 seconds in total: the first shake begins after the five-second mark, and the check falls
    // while both cells are still enlarged.
    harness.stepSeconds(1.1);
    EXPECT_EQ(board->shakesLeft, 4);
    EXPECT_GT(cell(0, 4)->getScale(), 1.0f) << "both cells of the pair shake";
    EXPECT_GT(cell(3, 5)->getScale(), 1.0f);
}

TEST_F(MergeBoardTest, CellsShowTheLightAndTheBuildBadge) {
    MergeBoardItems items{};
    items[mergeCellIndex(0, 0)] = {7, 3};
    items[mergeCellIndex(1, 0)] = {1, 5};
    items[mergeCellIndex(2, 0)] = {1, 4};
    storeBoard(items);
    open();
    EXPECT_NE(cell(0, 0)->getChildByName("nodeRotateLight"), nullptr);
    EXPECT_EQ(cell(1, 0)->getChildByName("nodeRotateLight"), nullptr);
    EXPECT_NE(cell(1, 0)->getChildByName("buildCheck"), nullptr) << "the first build needs it";
    EXPECT_EQ(cell(2, 0)->getChildByName("buildCheck"), nullptr);

    // Placed in the build, it is needed no more; a swap moves the light with its chain.
    LayerMergeBuild::loadFinished(0);
    LayerMergeBuild::finished[0] = true;
    LayerMergeBuild::saveFinished();
    EXPECT_EQ(harness.storedString("merge_build_finished0").substr(0, 4), "1*0*");
    // Swaps {7, 3} with {1, 4}: the light must leave column 0 and appear at column 2, and the
    // badge on the untouched {1, 5} must be refreshed too.
    dragCell(0, 0, at(2, 0));
    harness.stepSeconds(1.0);
    EXPECT_EQ(cell(1, 0)->getChildByName("buildCheck"), nullptr);
    EXPECT_EQ(cell(0, 0)->getChildByName("nodeRotateLight"), nullptr);
    EXPECT_NE(cell(2, 0)->getChildByName("nodeRotateLight"), nullptr);
    EXPECT_TRUE(harness.missingResources().empty());
}

TEST_F(MergeBoardTest, MergeGuidePointsAtTheFirstPair) {
    storeBoard(MergeBoardItems{});
    // Empty text is no readable board, so the first board is dealt. It has {4, 1} at columns 5 and
    // 6 of row 1, the pair the guide should find.
    harness.store().setString("merge_plate", "");
    harness.store().setInt("merge_guide", 2);
    auto guide = LayerGuide::create();
    harness.runningScene()->addChild(guide, 1);
    open();
    board->showMergeGuide();
    EXPECT_EQ(harness.storedInt("merge_guide"), 3);
    // The guide sets exactly this scale on the cells it points at, which tells them from a resting
    // cell at 1.
    EXPECT_EQ(cell(5, 1)->getScale(), 0.9999f);
    EXPECT_EQ(cell(6, 1)->getScale(), 0.9999f);
    board->showMergeGuide();
    EXPECT_EQ(harness.storedInt("merge_guide"), 3) << "shown once";
}

TEST_F(MergeBoardTest, SaveAnnouncesTheChangeBeforeStoringTheBoard) {
    MergeBoardItems items{};
    items[mergeCellIndex(0, 0)] = {2, 1};
    storeBoard(items);
    open();
    const std::string before = harness.storedString("merge_plate");
    std::vector<std::string> seen;
    std::vector<MergeItemData> owned;
    int target = 0;
    // The address of the local serves only as the observer's identity. The callback refers to
    // locals, so it is removed again before they go out of scope.
    engine::NotificationCenter::getInstance().addObserver(
        &target, LayerMergeBoard::kPlateChangedNotice, [&] {
            // Copies the store as it is at the moment of the notice; reading it after the drag
            // would already show the new board.
            seen.push_back(harness.storedString("merge_plate"));
            owned = LayerMergeBoard::itemDatas;
        });
    dragCell(0, 0, at(3, 3));
    engine::NotificationCenter::getInstance().removeAllObservers(&target);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen.front(), before) << "posted before the board is written";
    EXPECT_EQ(owned.front(), (MergeItemData{2, 1, 1})) << "after the owned list is rebuilt";
    EXPECT_EQ(storedAt(3, 3), (MergeItem{2, 1}));
}

} // namespace
