// The merge board's rules on plain records: the drop, the merge marker, a merge at a chain's top,
// the bubble list and its stored text, the stored board, the hint pairs and spawns.

#include "merge/MergeRules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

using Cells = std::array<MergeCellRecord, kMergeCellCount>;

constexpr MergeCellRecord item(int type, int level, bool bubble = false) {
    return {type, level, bubble};
}
constexpr MergeCellRecord kEmpty{};

// A board whose usable cells are all taken except the first `free` ones in board order.
Cells boardWithFreeCells(int free) {
    Cells cells{};
    for (int i = 0; i < kMergeCellCount; ++i) {
        // The absent test comes first, so absent cells stay empty without using up any of free.
        // With free = 7 the seventh usable cell sees 1 and stays empty, while the eighth sees 0
        // and is filled.
        if (!isAbsentMergeCell(i) && free-- <= 0) {
            cells[i] = item(1 + i % 8, 1);
        }
    }
    return cells;
}

// Gives each outcome a word, so that a failed EXPECT_STREQ prints it instead of a raw value. A new
// outcome needs a case here: two outcomes without one would both read "?" and compare equal.
const char* name(MergeDrop drop) {
    switch (drop) {
    case MergeDrop::kMerge:
        return "merge";
    case MergeDrop::kSwap:
        return "swap";
    case MergeDrop::kStoneCopy:
        return "stone copy";
    case MergeDrop::kStore:
        return "store";
    case MergeDrop::kSelect:
        return "select";
    case MergeDrop::kReturn:
        return "return";
    }
    return "?";
}

TEST(MergeRules, DropTable) {
    struct Case {
        const char* what;
        MergeCellRecord source;
        MergeDropPlace place;
        MergeCellRecord target;
        MergeDrop expected;
    };
    using P = MergeDropPlace;
    using D = MergeDrop;
    // Records are chain, level and bubble, and chain 15 is the stone. A stone of level n copies
    // items up to level 6 + 2n, so 8, 10 and 12, and one level more turns the drop into a swap. A
    // bubble on either item stops a merge but does not stop a stone from copying, and it keeps its
    // item out of storage.
    const Case cases[] = {
        {"equal items merge", item(3, 4), P::kCell, item(3, 4), D::kMerge},
        {"equal items at a chain's top still try to merge", item(1, 7), P::kCell, item(1, 7),
         D::kMerge},
        {"same chain, other level", item(3, 4), P::kCell, item(3, 5), D::kSwap},
        {"other chain, same level", item(3, 4), P::kCell, item(4, 4), D::kSwap},
        {"other chain and level", item(2, 1), P::kCell, item(9, 6), D::kSwap},
        {"onto an empty cell", item(2, 1), P::kCell, kEmpty, D::kSwap},
        {"a bubbled item never merges", item(3, 5, true), P::kCell, item(3, 5), D::kSwap},
        {"onto a bubbled equal item", item(3, 5), P::kCell, item(3, 5, true), D::kSwap},
        {"two stones of one level swap", item(15, 2), P::kCell, item(15, 2), D::kSwap},
        {"two stones of other levels swap", item(15, 1), P::kCell, item(15, 3), D::kSwap},
        {"an item onto a stone", item(4, 2), P::kCell, item(15, 3), D::kSwap},
        {"stone 1 copies level 8", item(15, 1), P::kCell, item(7, 8), D::kStoneCopy},
        {"stone 1 on level 9 swaps", item(15, 1), P::kCell, item(7, 9), D::kSwap},
        {"stone 2 copies level 10", item(15, 2), P::kCell, item(4, 10), D::kStoneCopy},
        {"stone 2 on level 11 swaps", item(15, 2), P::kCell, item(5, 11), D::kSwap},
        {"stone 3 copies level 12", item(15, 3), P::kCell, item(6, 12), D::kStoneCopy},
        {"stone 3 on level 13 swaps", item(15, 3), P::kCell, item(10, 13), D::kSwap},
        {"a stone copies a bubbled item too", item(15, 3), P::kCell, item(6, 8, true),
         D::kStoneCopy},
        {"a stone onto an empty cell moves", item(15, 3), P::kCell, kEmpty, D::kSwap},
        {"onto its own cell", item(3, 4), P::kOwnCell, item(3, 4), D::kReturn},
        {"onto an absent cell", item(3, 4), P::kAbsentCell, kEmpty, D::kSelect},
        {"off the grid goes to storage", item(3, 4), P::kOffGrid, kEmpty, D::kStore},
        {"a bubbled item is not stored", item(3, 5, true), P::kOffGrid, kEmpty, D::kSelect},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(name(mergeDropOutcome(c.source, c.place, c.target)), name(c.expected))
            << c.what;
    }
}

TEST(MergeRules, MergeMarkerTable) {
    struct Case {
        const char* what;
        MergeCellRecord source;
        MergeCellRecord target;
        bool shown;
    };
    // The marker is stricter than the drop: a stone over a bubbled item shows none, although
    // dropping it there copies the item. Level 5 is well under stone 3's limit of 12, so that row
    // fails on the bubble alone.
    const Case cases[] = {
        {"equal items", item(2, 3), item(2, 3), true},
        {"other levels", item(2, 3), item(2, 4), false},
        {"a bubbled target", item(2, 5), item(2, 5, true), false},
        {"two stones", item(15, 1), item(15, 1), false},
        {"stone 1 on level 8", item(15, 1), item(3, 8), true},
        {"stone 1 on level 9", item(15, 1), item(3, 9), false},
        {"stone 3 on level 12", item(15, 3), item(6, 12), true},
        {"stone on a bubbled item", item(15, 3), item(6, 5, true), false},
        {"stone on an empty cell", item(15, 3), kEmpty, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(showsMergePreview(c.source, c.target), c.shown) << c.what;
    }
}

TEST(MergeRules, MergeUpClimbsAndJumpsChains) {
    // The arguments after the item are the number of chains in play and the random draw. Below its
    // chain's top an item keeps its chain and gains one level.
    EXPECT_EQ(mergeUpResult({1, 4}, 8, 0), (MergeItem{1, 5}));
    // Chain 1 tops out at 7: from any start the result is level 8 of a chain that goes higher.
    for (int r = 0; r < 8; ++r) {
        const std::optional<MergeItem> up = mergeUpResult({1, 7}, 8, r);
        ASSERT_TRUE(up) << r;
        EXPECT_EQ(up->level, 8);
        EXPECT_GT(mergeMaxLevel(up->type), 7);
        EXPECT_LE(up->type, 8);
    }
    // Chain 2 at 8 with 8 chains in play lands in one of 3..8, each reachable.
    std::set<int> reached;
    for (int r = 0; r < 8; ++r) {
        // Eight draws fall on six chains, so some chain comes up more than once. The set drops the
        // repeats and leaves which chains were hit.
        reached.insert(mergeUpResult({2, 8}, 8, r)->type);
    }
    EXPECT_EQ(reached, (std::set<int>{3, 4, 5, 6, 7, 8}));
    // Nothing longer than 14 is in play with 8 chains; 14 chains bring chains 13 and 14.
    EXPECT_FALSE(mergeUpResult({7, 14}, 8, 3));
    EXPECT_FALSE(mergeUpResult({7, 14}, 0, 3));
    // 14 is the top of chain 7, so the item has to jump to level 15 of a longer chain. Draw 12
    // picks chain 13 of the two that qualify.
    EXPECT_EQ(mergeUpResult({7, 14}, 14, 12), (MergeItem{13, 15}));
    EXPECT_FALSE(mergeUpResult({14, 16}, 14, 0));
    EXPECT_FALSE(mergeUpResult({15, 1}, 14, 0)) << "a stone never merges";
    EXPECT_TRUE(mergeUpResult({2, 8}, 8, RAND_MAX)) << "the widest draw";
}

TEST(MergeRules, ItemTablesAndSpritePaths) {
    EXPECT_EQ(mergeItemSpritePath(1, 3), "thread/experience/1_sand3.png");
    EXPECT_EQ(mergeItemSpritePath(15, 2), "thread/experience/15_magicstone2.png");
    // A chain outside 1 to 15 or a level of 0 gives the path of the null picture, not an empty
    // text.
    EXPECT_EQ(mergeItemSpritePath(0, 3), "thread/experience/null.png");
    EXPECT_EQ(mergeItemSpritePath(16, 1), "thread/experience/null.png");
    EXPECT_EQ(mergeItemSpritePath(4, 0), "thread/experience/null.png");
    int pairs = 0;
    for (const MergeItem& r : mergeBubbleDatas) {
        EXPECT_TRUE(isMergeItem(r.type, r.level)) << r.type << "/" << r.level;
        ++pairs;
    }
    EXPECT_EQ(pairs, 27);
    EXPECT_TRUE(isMergeBubbleResult(1, 5));
    // Chain 7 goes well past level 5, so this pair is a real item and is refused only because the
    // list lacks it.
    EXPECT_FALSE(isMergeBubbleResult(7, 5));
}

TEST(MergeRules, GridGeometry) {
    // Cells are numbered row by row, so 9 is column 2 of row 1. The absent cells are in the loop
    // too: mergeCellAt gives their place like any other, and telling them apart takes
    // isAbsentMergeCell.
    for (int i = 0; i < kMergeCellCount; ++i) {
        const int column = i % kMergeColumns;
        const int row = i / kMergeColumns;
        EXPECT_EQ(mergeCellAt(mergeCellPosition(column, row)), (MergePlace{column, row})) << i;
    }
    // Rows count from the top down: the last row, 8, sits at y 55 while the top edge of the grid
    // is at 16 + 777 = 793.
    EXPECT_EQ(mergeCellPosition(0, 8), (engine::Vec2{53.0f, 55.0f}));
    EXPECT_FALSE(mergeCellAt({12.0f, 300.0f})) << "the left edge";
    EXPECT_FALSE(mergeCellAt({300.0f, 16.0f + 777.0f})) << "the top edge";
    EXPECT_FALSE(mergeCellAt({531.0f, -115.0f}));
    EXPECT_EQ(mergeCellAt({614.0f, 20.0f}), (MergePlace{6, 8})) << "clamped into the last column";
    EXPECT_EQ(countFreeMergeCells(Cells{}), 59);
}

TEST(MergeRules, BubbleListAndStoredText) {
    const int now = 1000;
    std::vector<MergeBubble> bubbles;
    addMergeBubble(bubbles, 2, 3, 60, now);
    // A second bubble for the same cell is ignored and does not replace the first, so the 60 s
    // below still stand and not these 10 s.
    addMergeBubble(bubbles, 2, 3, 10, now);
    addMergeBubble(bubbles, 4, 0, 30, now);
    ASSERT_EQ(bubbles.size(), 2u) << "one entry per cell";
    EXPECT_EQ(mergeBubbleSecondsLeft(bubbles, 2, 3, now), 60);
    EXPECT_EQ(mergeBubbleSecondsLeft(bubbles, 2, 3, now + 60), 0);
    EXPECT_EQ(mergeBubbleSecondsLeft(bubbles, 1, 1, now), 0);
    // The text holds each bubble's end time, 1000 + 60 = 1060, and not the seconds left, so it
    // stays right however much later it is read.
    EXPECT_EQ(formatMergeBubbles(bubbles, now), "2*3*1060*4*0*1030");
    // The last entry has ended: the text ends with the separator of the one before.
    EXPECT_EQ(formatMergeBubbles(bubbles, now + 40), "2*3*1060*");
    EXPECT_EQ(parseMergeBubbles(formatMergeBubbles(bubbles, now)), bubbles);

    struct Case {
        const char* text;
        std::size_t count;
    };
    // Three pieces make a bubble and a last group with fewer is dropped, so five pieces give one
    // bubble and six give two. A trailing separator adds none, which matters because
    // formatMergeBubbles can leave one.
    const Case texts[] = {
        {"", 0},        {"3*4", 0},       {"3*4*5", 1}, {"3*4*5*6*7", 1}, {"3*4*5*6*7*8", 2},
        {"x*4*500", 1}, {"2*3*1060*", 1},
    };
    for (const Case& c : texts) {
        EXPECT_EQ(parseMergeBubbles(c.text).size(), c.count) << c.text;
    }
    EXPECT_EQ(parseMergeBubbles("x*4*500").front(), (MergeBubble{0, 4, 500}));

    // A bubble claiming more than 60 s (the clock went back) counts as gone.
    std::vector<MergeBubble> ahead{{1, 1, now + 61}, {2, 2, now + 60}, {3, 3, now}};
    EXPECT_EQ(mergeBubbleSecondsLeft(ahead, 1, 1, now), 0);
    // The list is cut on both sides: 61 s is too far ahead and 0 s is over, so just the bubble
    // with exactly 60 s left stays.
    removeExpiredMergeBubbles(ahead, now);
    EXPECT_EQ(ahead, (std::vector<MergeBubble>{{2, 2, now + 60}}));
}

TEST(MergeRules, StoredBoardRoundTrip) {
    MergeBoardItems items{};
    items[0] = {1, 7};
    items[5] = {15, 3};
    // Type 0 means empty whatever the level says, yet the level has to survive the round trip.
    items[20] = {0, 4};
    items[52] = {14, 16};
    const std::string text = formatMergeBoard(items);
    EXPECT_EQ(text.substr(0, 8), "1*7*0*0*");
    EXPECT_EQ(text.back(), '*');
    const std::optional<ParsedMergeBoard> back = parseMergeBoard(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->items, items) << "an empty cell keeps its level";
    EXPECT_EQ(back->rejected, 0);
}

TEST(MergeRules, InvalidStoredBoards) {
    // An empty board is 63 times "0*0*", 252 characters, so the test can cut it to 125, one
    // character under the shortest text accepted.
    const std::string full = formatMergeBoard(MergeBoardItems{});
    struct Case {
        const char* what;
        std::string text;
        bool read;
        int index;
        MergeItem cell;
        int rejected;
    };
    // Puts one pair in its place among empty ones, so that the index is also the cell it is read
    // into. The pair has to bring both of its separators, or all later pairs shift.
    auto with = [&](int index, const std::string& pair) {
        std::string text;
        for (int i = 0; i < kMergeCellCount; ++i) {
            text += i == index ? pair : "0*0*";
        }
        return text;
    };
    // A text is either refused whole, and then the last three columns go unused, or read with each
    // bad pair replaced by an empty cell and counted in rejected. Type 0 is never counted here:
    // its level 500 is dropped silently, while level 5 is kept. Pairs past the 63rd are ignored
    // and missing ones stay empty.
    const Case cases[] = {
        {"empty", "", false, 0, {}, 0},
        {"shorter than 126 characters", full.substr(0, 125), false, 0, {}, 0},
        {"126 characters without pieces", std::string(126, '7'), false, 0, {}, 0},
        {"a good item", with(3, "2*8*"), true, 3, {2, 8}, 0},
        {"a chain beyond 15", with(3, "16*1*"), true, 3, {}, 1},
        {"a negative chain", with(3, "-2*1*"), true, 3, {}, 1},
        {"a level above the chain's top", with(3, "1*8*"), true, 3, {}, 1},
        {"level 0 of a chain", with(3, "4*0*"), true, 3, {}, 1},
        {"a huge level", with(3, "4*99999999999*"), true, 3, {}, 1},
        {"an item on an absent cell", with(62, "3*2*"), true, 62, {}, 1},
        {"an empty cell with a wild level", with(3, "0*500*"), true, 3, {}, 0},
        {"text in a piece reads 0", with(3, "abc*5*"), true, 3, {0, 5}, 0},
        {"pieces beyond 63 pairs", full + "3*3*", true, 0, {}, 0},
        {"missing trailing pairs", "5*2*" + std::string(130, ' '), true, 0, {5, 2}, 0},
    };
    for (const Case& c : cases) {
        const std::optional<ParsedMergeBoard> parsed = parseMergeBoard(c.text);
        ASSERT_EQ(parsed.has_value(), c.read) << c.what;
        if (parsed) {
            EXPECT_EQ(parsed->items[c.index], c.cell) << c.what;
            EXPECT_EQ(parsed->rejected, c.rejected) << c.what;
        }
    }
}

TEST(MergeRules, HintPairs) {
    Cells cells{};
    cells[0] = item(2, 3);
    cells[4] = item(2, 3);
    cells[9] = item(2, 3, true);
    cells[10] = item(15, 1);
    cells[11] = item(15, 1);
    cells[12] = item(5, 1);
    // The list is flat: 0 with 4, then 4 with 0, so a partner can be found from either side. Cell
    // 9 holds the same item in a bubble, and cells 10 and 11 hold equal stones, which do not
    // merge.
    EXPECT_EQ(mergeHintPairs(cells), (std::vector<int>{0, 4, 4, 0}))
        << "each side lists its pair; stones, bubbles and single items are left out";
}

TEST(MergeRules, SpawnsNeedEnoughFreeCells) {
    // The seed makes a run repeatable, but the checks below are ranges and counts and not picked
    // values, so they do not depend on which numbers this seed yields.
    std::srand(7);
    const std::vector<MergeSpawn> exact = planMergeSpawns(boardWithFreeCells(7), 7, 9, 8);
    ASSERT_EQ(exact.size(), 7u);
    std::set<int> places;
    for (const MergeSpawn& s : exact) {
        places.insert(s.index);
        EXPECT_LT(s.index, 7) << "only the free cells";
        EXPECT_TRUE(isMergeItem(s.item.type, s.item.level));
        EXPECT_LE(s.item.level, 9);
        EXPECT_LE(s.item.type, 8);
    }
    // The set drops repeats, so seven places mean that no cell was used twice.
    EXPECT_EQ(places.size(), 7u);
    EXPECT_TRUE(planMergeSpawns(boardWithFreeCells(6), 7, 9, 8).empty()) << "too few: nothing";
    // With a level limit of 0, or with no chains in play, nothing is planned even though all 59
    // usable cells are free.
    EXPECT_TRUE(planMergeSpawns(boardWithFreeCells(59), 3, 0, 8).empty());
    EXPECT_TRUE(planMergeSpawns(boardWithFreeCells(59), 3, 3, 0).empty());
    // A level no chain in play reaches is lowered to the highest they reach.
    for (const MergeSpawn& s : planMergeSpawns(boardWithFreeCells(59), 20, 40, 2)) {
        EXPECT_LE(s.item.level, 8);
        // Chain 2 tops out at 8 but chain 1 at 7, so the level bound alone would let a chain 1
        // item of level 8 pass. This check catches it.
        EXPECT_TRUE(isMergeItem(s.item.type, s.item.level));
    }
}

TEST(MergeRules, FirstBoard) {
    std::srand(3);
    const MergeBoardItems items = firstMergeBoard();
    int counts[kMergeTypeCount] = {};
    for (int i = 0; i < kMergeCellCount; ++i) {
        ++counts[items[i].type];
        if (items[i].type != kMergeEmpty) {
            EXPECT_FALSE(isAbsentMergeCell(i));
            EXPECT_EQ(items[i].level, 1);
        }
    }
    // These two items have fixed places, and the count of 2 below shows that chain 4 appears
    // nowhere else on the board.
    EXPECT_EQ(items[mergeCellIndex(5, 1)], (MergeItem{4, 1}));
    EXPECT_EQ(items[mergeCellIndex(6, 1)], (MergeItem{4, 1}));
    EXPECT_EQ(counts[4], 2);
    EXPECT_EQ(counts[5], 7);
    EXPECT_EQ(counts[2], 9);
    EXPECT_EQ(counts[7], 9);
    EXPECT_EQ(counts[8], 8);
}

} // namespace
