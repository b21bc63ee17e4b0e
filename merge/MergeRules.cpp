/*
 * Works out the merge board's rules on plain records: what a drop or merge yields, which bubbles
 * still run, how board and bubbles are stored, and where items appear. Cells are read and results
 * returned for the caller to apply; just the bubble list is changed in place. Stored boards, hints
 * and spawns all use the same row-by-row cell index, so a change to that order affects each of
 * them. The spawns and the first board draw from rand(), whereas mergeUpResult takes its random
 * number as an argument.
 */
#include "merge/MergeRules.h"

#include "foundation/PlatformServices.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

// Grid pitches: the board's 603 x 777 points shared by 7 columns and 9 rows.
constexpr float kColumnPitch = 86.14286f;
constexpr float kRowPitch = 86.333336f;
// The centre of column 0; the next constant is the centre height of row 8, the lowest row, as y
// grows upwards while rows count downwards.
constexpr float kFirstColumnX = 53.0f;
constexpr float kLastRowY = 55.0f;
constexpr float kGridLeft = 12.0f;
constexpr float kGridBottom = 16.0f;
constexpr float kGridWidth = 603.0f;
constexpr float kGridHeight = 777.0f;
// The hit test divides by a whole 86, not by the pitch.
constexpr int kHitPitch = 86;

// Compared inclusively against 0..99, so 19 means a chance of 20 in 100.
constexpr int kSpawnChance = 19;
// Indexed by stone level; entry 0 is a filler, as stoneCopies turns away levels below 1.
constexpr int kStonePreviewLevels[] = {0, 8, 10, 12};

int clampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// A bubbled item still has its type, so its cell is not free.
bool isFree(const MergeCellRecord& cell, int index) {
    return cell.type == kMergeEmpty && !isAbsentMergeCell(index);
}

} // namespace

// --- item tables --------------------------------------------------------------------------------

int mergeMaxLevel(int type) {
    return type >= 0 && type < kMergeTypeCount ? mergeMaxLevels[type] : 0;
}

bool isMergeItem(int type, int level) {
    return type >= 1 && type < kMergeTypeCount && level >= 1 && level <= mergeMaxLevels[type];
}

bool isMergeBubbleResult(int type, int level) {
    return std::ranges::find(mergeBubbleDatas, MergeItem{type, level}) != mergeBubbleDatas.end();
}

// Type 4 at level 3 gives "thread/experience/4_flower3.png". The level has no upper check here, so
// a level above the chain's top still yields a path.
std::string mergeItemSpritePath(int type, int level) {
    // Stored data reaches here only checked, but a path is never built from an unknown type.
    if (type < 1 || type >= kMergeTypeCount || level < 1) {
        return "thread/experience/null.png";
    }
    // Every cell draws its picture once a second: one string, built in place.
    std::string path = "thread/experience/";
    // Enough for one allocation: the longest path of a real item has 36 characters.
    path.reserve(48);
    path += std::to_string(type);
    path += '_';
    path += mergeItemNames[type];
    path += std::to_string(level);
    path += ".png";
    return path;
}

bool stoneCopies(int stoneLevel, int targetLevel) {
    if (stoneLevel < 1 || stoneLevel > 3) {
        return false;
    }
    // Says nothing about the target's type; callers rule out empty cells and other stones
    // themselves.
    return targetLevel <= kStonePreviewLevels[stoneLevel];
}

// --- geometry -----------------------------------------------------------------------------------

engine::Vec2 mergeCellPosition(float column, float row) {
    // Cell (0, 8) lies at (53, 55). Fractional columns and rows give points between cells.
    return {column * kColumnPitch + kFirstColumnX, (8.0f - row) * kRowPitch + kLastRowY};
}

std::optional<MergePlace> mergeCellAt(engine::Vec2 boardPoint) {
    const float x = boardPoint.x - kGridLeft;
    const float y = boardPoint.y - kGridBottom;
    // Written as a negated whole so that a NaN coordinate, which fails every comparison, is
    // refused too. The edges themselves count as outside.
    if (!(x > 0.0f && x < kGridWidth && y > 0.0f && y < kGridHeight)) {
        return std::nullopt;
    }
    const int column = static_cast<int>(std::floor(x)) / kHitPitch;
    const int row = 8 - static_cast<int>(std::floor(y)) / kHitPitch;
    // The clamps are needed because the grid is slightly larger than whole steps of 86: x = 602.5
    // gives column 7 and y = 776 gives row -1, which become column 6 and row 0.
    return MergePlace{std::clamp(column, 0, kMergeColumns - 1), std::clamp(row, 0, kMergeRows - 1)};
}

// --- the drop
// -------------------------------------------------------------------------------------

MergeDrop mergeDropOutcome(const MergeCellRecord& source, MergeDropPlace place,
                           const MergeCellRecord& target) {
    switch (place) {
    case MergeDropPlace::kOwnCell:
        return MergeDrop::kReturn;
    case MergeDropPlace::kAbsentCell:
        return MergeDrop::kSelect;
    case MergeDropPlace::kOffGrid:
        // A bubbled item cannot be stored.
        return source.bubble ? MergeDrop::kSelect : MergeDrop::kStore;
    case MergeDropPlace::kCell:
        break;
    }
    if (source.type == target.type) {
        // Equal types merge only at equal levels and without bubbles; two stones always swap.
        const bool merges = source.type != kMergeStone && !source.bubble && !target.bubble &&
                            source.level == target.level;
        return merges ? MergeDrop::kMerge : MergeDrop::kSwap;
    }
    // The types differ from here on. An empty target swaps, which moves the dragged item; past
    // this check the source is a stone and the target holds a chain item.
    if (target.type == kMergeStone || source.type != kMergeStone || target.type == kMergeEmpty) {
        return MergeDrop::kSwap;
    }
    return stoneCopies(source.level, target.level) ? MergeDrop::kStoneCopy : MergeDrop::kSwap;
}

bool showsMergePreview(const MergeCellRecord& source, const MergeCellRecord& target) {
    // A bubble on either side hides the marker, while mergeDropOutcome does not look at bubbles
    // when a stone meets a chain item.
    if (source.bubble || target.bubble || source.type == kMergeEmpty) {
        return false;
    }
    if (source.type == target.type) {
        return source.type != kMergeStone && source.level == target.level;
    }
    return source.type == kMergeStone && target.type != kMergeEmpty && target.type != kMergeStone &&
           stoneCopies(source.level, target.level);
}

// Item {1, 7} is at its top; with 8 chains in play and randomValue 3 the search starts at chain 4,
// whose top of 10 is higher, and returns {4, 8}. randomValue must not be negative, or the
// remainder could index before the table.
std::optional<MergeItem> mergeUpResult(MergeItem item, int chainsInPlay, int randomValue) {
    if (item.type < 1 || item.type > kMergeChainCount) {
        return std::nullopt;
    }
    const int top = mergeMaxLevels[item.type];
    if (item.level < top) {
        return MergeItem{item.type, item.level + 1};
    }
    // With no chain in play n is 0 or less, the loop is skipped and the division by n never
    // happens.
    const int n = std::min(chainsInPlay, kMergeChainCount);
    // The counter is long long so that randomValue + i cannot overflow near the top of int.
    for (long long i = 0; i < n; ++i) {
        const int t = static_cast<int>((randomValue + i) % n) + 1;
        if (mergeMaxLevels[t] > top) {
            return MergeItem{t, top + 1};
        }
    }
    // Reached for chain 14 at level 16, for example, as no chain goes higher.
    return std::nullopt;
}

// --- bubbles ------------------------------------------------------------------------------------

namespace {

auto findBubble(const std::vector<MergeBubble>& bubbles, int column, int row) {
    return std::ranges::find_if(
        bubbles, [&](const MergeBubble& b) { return b.column == column && b.row == row; });
}

// At now 1000 an end of 1060 runs, while 1000 has ended and 1061 is too far ahead; both of those
// count as gone.
bool isRunning(const MergeBubble& bubble, int now) {
    const long long left = static_cast<long long>(bubble.endTime) - now;
    return left > 0 && left <= kMergeBubbleSeconds;
}

} // namespace

void addMergeBubble(std::vector<MergeBubble>& bubbles, int column, int row, int seconds, int now) {
    // An ended entry that has not been removed yet still occupies the cell and keeps the new one
    // out.
    if (findBubble(bubbles, column, row) != bubbles.end()) {
        return;
    }
    bubbles.push_back({column, row, clampToInt(static_cast<long long>(now) + seconds)});
}

int mergeBubbleSecondsLeft(const std::vector<MergeBubble>& bubbles, int column, int row, int now) {
    const auto found = findBubble(bubbles, column, row);
    if (found == bubbles.end() || !isRunning(*found, now)) {
        return 0;
    }
    // The int difference cannot overflow, since isRunning has confirmed it is within 1..60.
    return found->endTime - now;
}

bool removeMergeBubble(std::vector<MergeBubble>& bubbles, int column, int row) {
    const auto found = findBubble(bubbles, column, row);
    if (found == bubbles.end()) {
        return false;
    }
    bubbles.erase(found);
    return true;
}

void removeExpiredMergeBubbles(std::vector<MergeBubble>& bubbles, int now) {
    std::erase_if(bubbles, [now](const MergeBubble& b) { return !isRunning(b, now); });
}

std::string formatMergeBubbles(const std::vector<MergeBubble>& bubbles, int now) {
    std::string text;
    for (std::size_t i = 0; i < bubbles.size(); ++i) {
        const MergeBubble& b = bubbles[i];
        // Leaves out ended bubbles only; one more than 60 seconds ahead is still written, unlike
        // in removeExpiredMergeBubbles.
        if (static_cast<long long>(b.endTime) <= now) {
            continue;
        }
        text += std::to_string(b.column) + "*" + std::to_string(b.row) + "*" +
                std::to_string(b.endTime);
        // Goes by the position in the list, not by what was written: if the last bubble has ended,
        // the text finishes with "*".
        if (i + 1 < bubbles.size()) {
            text += "*";
        }
    }
    return text;
}

std::vector<MergeBubble> parseMergeBubbles(const std::string& text) {
    const std::vector<int> values = parseConfigString(text, 0, 3);
    std::vector<MergeBubble> bubbles;
    // Leftover values that do not make a group of three are ignored. Neither cells nor end times
    // are checked here.
    for (std::size_t i = 0; i + 2 < values.size(); i += 3) {
        bubbles.push_back({values[i], values[i + 1], values[i + 2]});
    }
    return bubbles;
}

// --- the stored board
// -----------------------------------------------------------------------------

std::string formatMergeBoard(std::span<const MergeItem, kMergeCellCount> items) {
    // Written after every change of the board: digits without a string per number.
    std::string text;
    // Two numbers of up to two digits, each with its "*", take at most 6 characters per cell.
    text.reserve(6 * kMergeCellCount);
    auto put = [&text](int value) {
        // The longest int, -2147483648, takes 11 characters, so to_chars always has room and its
        // error code needs no check.
        char digits[12];
        const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
        text.append(digits, written.ptr);
        text += '*';
    };
    for (const MergeItem& item : items) {
        put(item.type);
        put(item.level);
    }
    return text;
}

namespace {

// An entry of a stored board as the cell will hold it; false when it named no item.
bool readStoredCell(int index, int type, int level, MergeItem& cell) {
    // Cleared first, so every early return leaves an empty cell at level 0.
    cell = {};
    if (type == kMergeEmpty) {
        // An empty cell may carry a level; one out of range, or on an absent cell, is dropped
        // without counting as rejected.
        if (!isAbsentMergeCell(index) && level >= 0 && level < kMergeLevelCount) {
            cell.level = level;
        }
        return true;
    }
    if (isAbsentMergeCell(index) || !isMergeItem(type, level)) {
        return false;
    }
    cell = {type, level};
    return true;
}

} // namespace

std::optional<ParsedMergeBoard> parseMergeBoard(const std::string& text) {
    // A quick lower bound, not proof of a full board: 63 cells of "0*0*" already take 252
    // characters. Shorter boards that pass are filled up with empty cells.
    constexpr std::size_t kMinLength = 2 * kMergeCellCount;
    if (text.size() < kMinLength) {
        return std::nullopt;
    }
    const std::vector<int> values = parseConfigString(text, 0, 2);
    if (values.size() < 2) {
        return std::nullopt;
    }
    ParsedMergeBoard board;
    const std::size_t pairs = std::min<std::size_t>(values.size() / 2, kMergeCellCount);
    for (std::size_t i = 0; i < pairs; ++i) {
        const int index = static_cast<int>(i);
        if (!readStoredCell(index, values[2 * i], values[2 * i + 1], board.items[i])) {
            ++board.rejected;
        }
    }
    return board;
}

// --- hints and spawns
// -------------------------------------------------------------------------------

std::vector<int> mergeHintPairs(std::span<const MergeCellRecord, kMergeCellCount> cells) {
    // The type and level limits also keep the index into firstTwo within the array.
    auto hintable = [](const MergeCellRecord& c) {
        return c.type > kMergeEmpty && c.type < kMergeStone && !c.bubble && c.level >= 0 &&
               c.level < kMergeLevelCount;
    };
    // The first two cells of every item, so each cell finds its partner at once.
    constexpr int kNone = -1;
    std::array<std::array<int, 2>, kMergeTypeCount * kMergeLevelCount> firstTwo;
    firstTwo.fill({kNone, kNone});
    for (int i = 0; i < kMergeCellCount; ++i) {
        if (hintable(cells[i])) {
            // Each type and level has its own entry: type 5 at level 7 uses 5 * 17 + 7 = 92.
            auto& slots = firstTwo[cells[i].type * kMergeLevelCount + cells[i].level];
            if (slots[0] == kNone) {
                slots[0] = i;
            } else if (slots[1] == kNone) {
                slots[1] = i;
            }
        }
    }
    std::vector<int> pairs;
    for (int a = 0; a < kMergeCellCount; ++a) {
        if (!hintable(cells[a])) {
            continue;
        }
        const auto& slots = firstTwo[cells[a].type * kMergeLevelCount + cells[a].level];
        // The first holder takes the second as partner and all later ones take the first: equal
        // items at 3, 10 and 20 give the pairs 3-10, 10-3 and 20-3.
        const int b = slots[0] != a ? slots[0] : slots[1];
        if (b != kNone) {
            pairs.push_back(a);
            pairs.push_back(b);
        }
    }
    return pairs;
}

int countFreeMergeCells(std::span<const MergeCellRecord, kMergeCellCount> cells) {
    int free = 0;
    for (int i = 0; i < kMergeCellCount; ++i) {
        free += isFree(cells[i], i) ? 1 : 0;
    }
    return free;
}

std::vector<MergeSpawn> planMergeSpawns(std::span<const MergeCellRecord, kMergeCellCount> cells,
                                        int count, int maxLevel, int chainsInPlay) {
    // The passes below repeat until every item is placed, so too few free cells must be turned
    // away here or they would never end.
    if (count < 1 || maxLevel < 1 || chainsInPlay < 1 || countFreeMergeCells(cells) < count) {
        return {};
    }
    const int chains = std::min(chainsInPlay, kMergeChainCount);
    // Skips entry 0, the empty type. With two chains the tops are 7 and 8, so a drawn level 9 is
    // lowered to 8 and the chain draw below can finish.
    const int reach =
        *std::max_element(mergeMaxLevels.begin() + 1, mergeMaxLevels.begin() + 1 + chains);
    // A working copy, as cells is read-only; clearing an entry after placing keeps a later pass
    // from using the cell twice.
    std::array<bool, kMergeCellCount> free{};
    for (int i = 0; i < kMergeCellCount; ++i) {
        free[i] = isFree(cells[i], i);
    }
    std::vector<MergeSpawn> spawns;
    spawns.reserve(static_cast<std::size_t>(count));
    for (int n = count; n >= 1;) {
        for (int i = 0; i < kMergeCellCount; ++i) {
            // Every cell draws, also once the count is placed, so the draws follow the passes.
            const int roll = std::rand() % 100;
            if (roll > kSpawnChance || n < 1 || !free[i]) {
                continue;
            }
            const int level = std::min(std::rand() % maxLevel + 1, reach);
            int type = 0;
            // Redrawing leaves the chains that reach the level equally likely, but makes the
            // number of rand() calls vary.
            do {
                type = std::rand() % chains + 1;
            } while (mergeMaxLevels[type] < level);
            spawns.push_back({i, {type, level}});
            free[i] = false;
            --n;
        }
    }
    return spawns;
}

MergeBoardItems firstMergeBoard() {
    struct Fill {
        int type;
        int count;
        int threshold;
    };
    // These 33 items and the pair of chain 4 need 35 of the 59 usable cells, so the loops below
    // can always place them. The thresholds are inclusive: 19 means 20 in 100, 29 means 30.
    constexpr Fill kFills[] = {{5, 7, 19}, {2, 9, 19}, {7, 9, 19}, {8, 8, 29}};
    MergeBoardItems items{};
    // Placed before the random fills, which skip occupied cells and so cannot overwrite the pair.
    items[mergeCellIndex(5, 1)] = {4, 1};
    items[mergeCellIndex(6, 1)] = {4, 1};
    for (const Fill& fill : kFills) {
        int placed = 0;
        while (placed < fill.count) {
            // Stops within a pass once the chain's count is reached, so no further numbers are
            // drawn, unlike in planMergeSpawns. An unfinished chain starts again from cell 0.
            for (int i = 0; i < kMergeCellCount && placed < fill.count; ++i) {
                if (isAbsentMergeCell(i) || items[i].type != kMergeEmpty) {
                    continue;
                }
                if (std::rand() % 100 <= fill.threshold) {
                    items[i] = {fill.type, 1};
                    ++placed;
                }
            }
        }
    }
    return items;
}
