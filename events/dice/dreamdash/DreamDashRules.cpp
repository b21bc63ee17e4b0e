/*
 * Computes the event's decisions from plain values and keeps no state between calls. A stage is
 * generated from the tables, and dreamDashLayoutValid() can check one read back from storage. A
 * landing cell from dreamDashStep() leads through dreamDashToolSlotAt() to a slot, and that slot's
 * kind through dreamDashLandingOf() to an effect. Sums that could exceed an int are widened first.
 */
#include "events/dice/dreamdash/DreamDashRules.h"

#include "foundation/PlatformServices.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kRunLength = 432000;
constexpr int kFirstSeconds = 15;
constexpr int kShowGapSeconds = 1020;
constexpr int kLastCell = kDreamDashCells - 1;

bool isMinutesKind(int kind) {
    return kind >= 7 && kind <= 10;
}

} // namespace

bool dreamDashAutoShows(int left, int tickets, int shownAt, int now) {
    const bool running = left >= 1 && left <= kRunLength;
    // Covers left from 431986 to 432000, which is 15 values; a larger left counts as outside the
    // run.
    const bool justStarted = left >= kRunLength - (kFirstSeconds - 1) && left <= kRunLength;
    const bool fullBar = running && tickets == kDreamDashTicketsPerBar;
    if (!justStarted && !fullBar) {
        return false;
    }
    // A gap of exactly 1020 s still returns false.
    return shownAt == 0 || static_cast<long long>(now) - shownAt > kShowGapSeconds;
}

int dreamDashDiceShown(int dice, int tickets) {
    // 27 tickets and 2 dice give 2 * 3 + 2 = 8; the 3 spare tickets add nothing. Only the top is
    // capped, so a caller has to deal with a negative dice count.
    const long long shown =
        static_cast<long long>(tickets / kDreamDashTicketsPerBar) * kDreamDashDicePerBar + dice;
    return shown > 0x7fffffff ? 0x7fffffff : static_cast<int>(shown);
}

// --- the board ----------------------------------------------------------------------------------

int dreamDashStageInRange(int stage) {
    return stage >= 0 && stage < kDreamDashStages ? stage : 0;
}

DreamDashStageLayout dreamDashGenerateStage(int stage, bool firstStage) {
    stage = dreamDashStageInRange(stage);
    DreamDashStageLayout layout;
    const int n = toolCountPerStage[static_cast<std::size_t>(stage)];
    layout.count = n;
    std::array<int, kDreamDashToolSlots> kinds{};
    std::copy(fixedToolKinds.begin(), fixedToolKinds.end(), kinds.begin());
    std::array<int, kDreamDashToolSlots> draws{};
    // Stage 0 has 10 slots, so 5 kinds come from the pool beside the 5 fixed ones; stage 4 has 12
    // and draws 7.
    const int drawn = n - static_cast<int>(fixedToolKinds.size());
    // The draws are 1-based pool positions, hence the - 1 below. They are distinct as positions,
    // not as kinds: 27 stands twice in the pool and once among the fixed kinds, so a stage can
    // hold three of it.
    fillDistinctRandom(draws, drawn, static_cast<int>(toolKindPool.size()) + 1);
    for (int j = 0; j < drawn; ++j) {
        kinds[static_cast<std::size_t>(5 + j)] =
            toolKindPool[static_cast<std::size_t>(draws[j] - 1)];
    }
    std::array<int, kDreamDashToolSlots> order{};
    // Shuffles by drawing 1-based places in kinds, so each of the n kinds lands in one slot.
    fillDistinctRandom(order, n, n + 1);
    for (int j = 0; j < n; ++j) {
        const auto slot = static_cast<std::size_t>(j);
        layout.cells[slot] = toolCellTable[static_cast<std::size_t>(stage)][slot];
        // The first stage ever is laid out as drawn by hand; it always has ten slots.
        layout.kinds[slot] = firstStage && slot < firstStageToolKinds.size()
                                 ? firstStageToolKinds[slot]
                                 : kinds[static_cast<std::size_t>(order[slot] - 1)];
    }
    return layout;
}

bool dreamDashIsToolKind(int kind) {
    return (kind >= 0 && kind <= 6) || kind == 14 || (kind >= 21 && kind <= 28);
}

bool dreamDashLayoutValid(const DreamDashStageLayout& layout) {
    if (layout.count < 0 || layout.count > kDreamDashToolSlots) {
        return false;
    }
    for (int j = 0; j < layout.count; ++j) {
        const int cell = layout.cells[static_cast<std::size_t>(j)];
        // Cell 0 is refused because a landing there is numbered 30, which a tool on 0 would not
        // match.
        if (cell < 1 || cell > kLastCell ||
            !dreamDashIsToolKind(layout.kinds[static_cast<std::size_t>(j)])) {
            return false;
        }
        // Searches only the slots before j, so a repeated cell is caught at its second slot.
        if (std::find(layout.cells.begin(), layout.cells.begin() + j, cell) !=
            layout.cells.begin() + j) {
            return false;
        }
    }
    return true;
}

int dreamDashToolAmount(int kind) {
    switch (kind) {
    case 14:
        return 4000;
    case 22:
        return 1500;
    case 24:
        return 2000;
    case 25:
        return 200;
    case 26:
        return 400;
    default:
        return 1;
    }
}

DreamDashStep dreamDashStep(int cell) {
    const int landing = cell + 1;
    // From 28 the result is {29, 29}, from 29 it is {30, 0}: the piece wraps, the landing number
    // does not.
    return {landing, cell >= kLastCell ? 0 : landing};
}

int dreamDashToolSlotAt(std::span<const int> cells, int landingCell) {
    int found = -1;
    for (std::size_t j = 0; j < cells.size(); ++j) {
        // Unused slots hold 0 and must not match.
        if (cells[j] != 0 && cells[j] == landingCell) {
            found = static_cast<int>(j);
        }
    }
    return found;
}

DreamDashLanding dreamDashLandingOf(int kind) {
    if ((kind >= 0 && kind <= 6) || kind == 23) {
        return DreamDashLanding::FlyItem;
    }
    switch (kind) {
    case 14:
    case 24:
        return DreamDashLanding::FlyCoins;
    case 21:
        return DreamDashLanding::FlyDie;
    case 22:
        return DreamDashLanding::CoinPrize;
    case 25:
    case 26:
        return DreamDashLanding::CoinsToBar;
    case 27:
        return DreamDashLanding::GiftBox;
    case 28:
        return DreamDashLanding::TimedGift;
    // Kinds 7 to 10 end here: they are in giftRewardPool, but a stage cannot hold them as tools.
    default:
        return DreamDashLanding::Nothing;
    }
}

int dreamDashMilestoneReached(int total, int stage, int milestonesTaken) {
    // With 800 per milestone and one taken, next is 1600: a total of 1600 returns 2 and 1599
    // returns 0.
    const long long next =
        static_cast<long long>(moneyData[static_cast<std::size_t>(dreamDashStageInRange(stage))]) *
        (milestonesTaken + 1);
    return total >= next ? milestonesTaken + 1 : 0;
}

float dreamDashBarPercent(int total, int stage) {
    const int step = moneyData[static_cast<std::size_t>(dreamDashStageInRange(stage))];
    // Stage 0 spans 3 * 800 = 2400 coins, so 1200 give 50. The result is whole percents and is not
    // capped at 100 here.
    return static_cast<float>(static_cast<long long>(total) * 100 / (step * kDreamDashMilestones));
}

int dreamDashCountUpStep(int shown, int target) {
    const long long d = static_cast<long long>(target) - shown;
    if (d >= 7 || d <= -7) {
        // From 0 towards 100 the count shows 16, then 30. The gap keeps its sign, so counting down
        // works too, and each branch moves by at least 1, so the count cannot stall.
        return static_cast<int>(shown + d / 6);
    }
    if (d >= 3 || d <= -3) {
        return static_cast<int>(shown + d / 2);
    }
    return target;
}

const char* dreamDashPrizeFormat() {
    return "+%d,%dk";
}

// --- timed gift and gift box --------------------------------------------------------------------

DreamDashGiftCycle dreamDashGiftCycle(int level, int storedEnd, int now) {
    // Level 30 itself still has no gift, and no cycle is started for it.
    if (level <= kDreamDashGiftLevel) {
        return {-1, false};
    }
    const long long since = static_cast<long long>(now) - storedEnd;
    // With a stored end of 1000, now = 900 leaves 100 s, 1000 to 1599 is a pause that returns -1,
    // and 1600 starts a new cycle.
    if (storedEnd != 0 && since < kDreamDashGiftCycle) {
        if (now >= storedEnd) {
            return {-1, false};
        }
        const long long left = static_cast<long long>(storedEnd) - now;
        // An end more than one cycle ahead, as after the clock was set back, reads as no gift and
        // starts nothing.
        return {left <= kDreamDashGiftCycle ? static_cast<int>(left) : -1, false};
    }
    return {kDreamDashGiftCycle, true};
}

bool dreamDashIsTimedGiftCell(int cell) {
    return std::find(timedGiftCells.begin(), timedGiftCells.end(), cell) != timedGiftCells.end();
}

bool dreamDashGiftNeedsDraw(int kind) {
    return isMinutesKind(kind) || kind == 14 || kind == 22;
}

int dreamDashGiftAmount(int kind, bool box, int draw) {
    if (isMinutesKind(kind)) {
        // Gives 10 to 15 for a draw of 0 or more.
        return draw % 6 + 10;
    }
    if (kind == 14 || kind == 22) {
        // Coins come in hundreds, up to 2500 over the base: a draw of 27 leaves 1, so the box
        // gives 2100 and the timed gift 1100.
        return (draw % 26) * 100 + (box ? 2000 : 1000);
    }
    return box ? draw % 2 + 1 : 1;
}
