#pragma once

// The merge board's rules as plain functions over cell records, apart from the nodes: the item
// tables, the grid's geometry, what a drop does, a merge at a chain's top, the bubble list and its
// stored text, the stored board, the hint pairs and where spawned items go. LayerMergeBoard and
// NodeMergeCell build records of their cells (board order: row by row, columns left to right),
// call these and copy the results back to the nodes.

#include "engine/Geometry.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

/// The item chains of the merge mode: 0 is an empty cell, 1..14 the chains, 15 the magic stone.
enum MergeItemType : int {
    kMergeEmpty = 0,
    kMergeStone = 15,
};

constexpr int kMergeTypeCount = 16;
/// The chains that can be in play (the stone never spawns).
constexpr int kMergeChainCount = 14;
constexpr int kMergeLevelCount = 17;
constexpr int kMergeColumns = 7;
constexpr int kMergeRows = 9;
constexpr int kMergeCellCount = kMergeColumns * kMergeRows;

// --- item tables --------------------------------------------------------------------------------

inline constexpr std::array<const char*, kMergeTypeCount> mergeItemNames{
    "",      "sand",  "chair",   "coconut",  "flower",  "food",     "building",  "vacation",
    "tasty", "shell", "apparel", "swimring", "seaside", "treasure", "adventure", "magicstone"};
inline constexpr std::array<int, kMergeTypeCount> mergeMaxLevels{0,  7,  8,  10, 10, 11, 12, 14,
                                                                 14, 11, 13, 9,  14, 15, 16, 3};
/// Coins for selling an item, by level, whatever its chain.
inline constexpr std::array<int, kMergeLevelCount> mergeSellPrices{
    0, 20, 40, 80, 160, 320, 600, 1000, 2000, 3000, 5000, 7000, 12000, 18000, 25000, 35000, 50000};
/// Coins that free a bubbled item, by level.
inline constexpr std::array<int, kMergeLevelCount> mergeBuyPrices{
    0,     0,      0,      0,      0,      4000,    7500,    14500,  28000,
    55000, 100000, 190000, 375000, 800000, 1500000, 3200000, 6400000};

struct MergeItem {
    int type = kMergeEmpty;
    int level = 0;
    bool operator==(const MergeItem&) const = default;
};

/// The merge results that throw out a bubble copy, chain by chain and by rising level.
inline constexpr std::array<MergeItem, 27> mergeBubbleDatas{{
    {1, 5},  {2, 5},   {2, 8},  {3, 6},  {3, 9},   {4, 6},   {4, 9},  {5, 7},   {5, 9},
    {6, 5},  {6, 8},   {6, 10}, {9, 6},  {9, 8},   {10, 6},  {10, 9}, {10, 11}, {11, 7},
    {12, 7}, {12, 10}, {13, 5}, {13, 8}, {13, 11}, {13, 14}, {14, 6}, {14, 9},  {14, 12},
}};

/// The highest level of a type; 0 outside 0..15.
int mergeMaxLevel(int type);
/// A real item: type 1..15 at a level within 1..its chain's highest.
bool isMergeItem(int type, int level);
bool isMergeBubbleResult(int type, int level);
/// "thread/experience/<type>_<name><level>.png" for an item, else "thread/experience/null.png".
std::string mergeItemSpritePath(int type, int level);
/// A stone of level 3 copies items up to level 12, level 2 up to 10, level 1 up to 8.
bool stoneCopies(int stoneLevel, int targetLevel);

// --- geometry -----------------------------------------------------------------------------------

constexpr int mergeCellIndex(int column, int row) {
    return row * kMergeColumns + column;
}
/// The bottom-right corner under the chest buttons: nodes that never hold an item.
constexpr bool isAbsentMergeCell(int column, int row) {
    return column >= 5 && row >= 7;
}
constexpr bool isAbsentMergeCell(int index) {
    return isAbsentMergeCell(index % kMergeColumns, index / kMergeColumns);
}
/// Centre of a cell in board space.
engine::Vec2 mergeCellPosition(float column, float row);

struct MergePlace {
    int column = 0;
    int row = 0;
    bool operator==(const MergePlace&) const = default;
};
/// The cell under a board-space point (absent cells included), or none off the grid.
std::optional<MergePlace> mergeCellAt(engine::Vec2 boardPoint);

// --- the drop
// -------------------------------------------------------------------------------------

/// What the board sees of a cell.
struct MergeCellRecord {
    int type = kMergeEmpty;
    int level = 0;
    bool bubble = false;
    bool operator==(const MergeCellRecord&) const = default;
};

/// Where the dragged item was released.
enum class MergeDropPlace {
    kCell,
    kOwnCell,
    kAbsentCell,
    kOffGrid,
};

enum class MergeDrop {
    /// The target merges up; the dragged cell empties.
    kMerge,
    /// The two cells exchange their items (a bubble travels with its item).
    kSwap,
    /// The dragged stone becomes a copy of the target's item, without a bubble.
    kStoneCopy,
    /// Off the grid: offered to the storage button.
    kStore,
    /// The dragged cell returns and becomes the selection.
    kSelect,
    /// The dragged cell returns to its place (dropped on itself).
    kReturn,
};

/// The outcome of dropping source (which holds an item) at place; target is the cell there and
/// only read for kCell. Different chains swap when the target is a stone or the dragged item is
/// not; otherwise a dragged stone copies what it reaches.
MergeDrop mergeDropOutcome(const MergeCellRecord& source, MergeDropPlace place,
                           const MergeCellRecord& target = {});
/// The merge marker shows while source hovers over target (not its own cell).
bool showsMergePreview(const MergeCellRecord& source, const MergeCellRecord& target);

/// The item that two equal items become: one level up, or at the top of a chain the next level of
/// the first chain among 1..chainsInPlay, tried from randomValue on, whose top is higher. None when
/// no such chain is in play.
std::optional<MergeItem> mergeUpResult(MergeItem item, int chainsInPlay, int randomValue);

// --- bubbles ------------------------------------------------------------------------------------

/// A live bubble: its cell and the end in game-clock seconds.
struct MergeBubble {
    int column = 0;
    int row = 0;
    int endTime = 0;
    bool operator==(const MergeBubble&) const = default;
};
/// A bubble lasts at most this long; one that claims more is treated as gone (the clock went back).
constexpr int kMergeBubbleSeconds = 60;

/// Appends a bubble ending seconds after now, unless the cell already has one.
void addMergeBubble(std::vector<MergeBubble>& bubbles, int column, int row, int seconds, int now);
/// Seconds left of the cell's first bubble: 0 when none, ended, or more than 60 s ahead.
int mergeBubbleSecondsLeft(const std::vector<MergeBubble>& bubbles, int column, int row, int now);
/// Drops the cell's first bubble; false when it has none.
bool removeMergeBubble(std::vector<MergeBubble>& bubbles, int column, int row);
/// Keeps the bubbles ending within the next 60 s, in their order.
void removeExpiredMergeBubbles(std::vector<MergeBubble>& bubbles, int now);
/// The stored text: "column*row*endTime" per bubble still running, a "*" after each group but the
/// last entry's.
std::string formatMergeBubbles(const std::vector<MergeBubble>& bubbles, int now);
/// Complete groups of three numbers of a stored text (non-digits read 0).
std::vector<MergeBubble> parseMergeBubbles(const std::string& text);

// --- the stored board
// -----------------------------------------------------------------------------

using MergeBoardItems = std::array<MergeItem, kMergeCellCount>;

/// "type*level*" for every cell in board order: 126 numbers, ending with "*".
std::string formatMergeBoard(std::span<const MergeItem, kMergeCellCount> items);

struct ParsedMergeBoard {
    MergeBoardItems items{};
    /// Entries that named no item and were read as empty cells.
    int rejected = 0;
};
/// A stored board of at least 126 characters and two pieces; none otherwise. Entries beyond 63
/// pairs are ignored, missing ones stay empty. An entry that names no item, or an item on an
/// absent cell, reads as empty (0, 0); an empty cell keeps a level of 0..16 it held.
std::optional<ParsedMergeBoard> parseMergeBoard(const std::string& text);

// --- hints and spawns
// -------------------------------------------------------------------------------

/// For each cell in board order holding an item that is neither a stone nor bubbled, it and the
/// first other such cell holding the same item, as consecutive indices.
std::vector<int> mergeHintPairs(std::span<const MergeCellRecord, kMergeCellCount> cells);

/// Empty cells that can take an item.
int countFreeMergeCells(std::span<const MergeCellRecord, kMergeCellCount> cells);

struct MergeSpawn {
    int index = 0;
    MergeItem item;
    bool operator==(const MergeSpawn&) const = default;
};
/// Where count items go and what they are, in the order placed, drawn with rand(): passes over the
/// board take a free cell when rand() % 100 is at most 19; its level is rand() % maxLevel + 1 and
/// its chain rand() % chainsInPlay + 1, drawn again until the chain reaches the level. Nothing when
/// fewer than count cells are free, no chain is in play or maxLevel is below 1; a level no chain
/// in play reaches is lowered to the highest they reach, so the draw always ends.
std::vector<MergeSpawn> planMergeSpawns(std::span<const MergeCellRecord, kMergeCellCount> cells,
                                        int count, int maxLevel, int chainsInPlay);

/// A season's first board, drawn with rand(): the guide's pair of chain 4 at (5, 1) and (6, 1),
/// then 7 items of chain 5, 9 of chain 2, 9 of chain 7 and 8 of chain 8, all level 1.
MergeBoardItems firstMergeBoard();
