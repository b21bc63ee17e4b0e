#pragma once

// The dream dash's rules over plain values, apart from the keys and screens that use them: the
// opening, the dice from tickets, a stage's tools, the loop's steps, the coin bar's milestones,
// the timed-gift cycle and the gift draws.

#include <array>
#include <span>

constexpr int kDreamDashTicketsPerBar = 12;
constexpr int kDreamDashDicePerBar = 3;

/// Whether the event opens by itself: in the run's first 15 s or with exactly a full bar of
/// tickets, and more than 1020 s after the last showing (0: never shown). left is -1 outside
/// the run.
bool dreamDashAutoShows(int left, int tickets, int shownAt, int now);
/// The dice held plus those the waiting tickets will become.
int dreamDashDiceShown(int dice, int tickets);

// --- the board ----------------------------------------------------------------------------------

constexpr int kDreamDashStages = 5;
constexpr int kDreamDashCells = 30;
constexpr int kDreamDashToolSlots = 19;
constexpr int kDreamDashMilestones = 3;

constexpr std::array<int, kDreamDashStages> toolCountPerStage{10, 10, 11, 11, 12};
constexpr std::array<std::array<int, kDreamDashToolSlots>, kDreamDashStages> toolCellTable{{
    {2, 6, 9, 12, 14, 19, 22, 25, 27, 29},
    {2, 6, 9, 12, 14, 19, 22, 24, 27, 29},
    {2, 4, 6, 9, 12, 14, 17, 19, 22, 26, 29},
    {2, 4, 6, 9, 12, 14, 17, 19, 22, 25, 29},
    {2, 4, 6, 9, 12, 14, 17, 19, 22, 25, 27, 29},
}};
constexpr std::array<int, 5> fixedToolKinds{25, 27, 14, 24, 22};
constexpr std::array<int, 11> toolKindPool{0, 2, 3, 4, 5, 1, 6, 21, 23, 27, 27};
constexpr std::array<int, 10> firstStageToolKinds{2, 25, 22, 4, 14, 26, 0, 3, 27, 24};
constexpr std::array<int, kDreamDashStages> moneyData{800, 900, 1000, 1200, 1500};
constexpr std::array<int, kDreamDashStages> moneyTotalData{12000, 15000, 18000, 21000, 25000};

/// One stage's tools: slot j stands on cells[j] with kinds[j]; count slots are used.
struct DreamDashStageLayout {
    std::array<int, kDreamDashToolSlots> cells{};
    std::array<int, kDreamDashToolSlots> kinds{};
    int count = 0;
};

/// A stored stage index (or any) outside 0..4 reads 0.
int dreamDashStageInRange(int stage);
/// Generates a stage's tools: the stage's cells in slot order; the five fixed kinds and distinct
/// pool draws, shuffled (two fillDistinctRandom draws, seeded from the clock); the very first
/// stage takes firstStageToolKinds in order instead.
DreamDashStageLayout dreamDashGenerateStage(int stage, bool firstStage);
/// A layout is valid when each used cell lies in 1..29, no cell repeats and every kind is one a
/// stage can hold.
bool dreamDashLayoutValid(const DreamDashStageLayout& layout);
/// Whether a stage can hold a tool of this kind.
bool dreamDashIsToolKind(int kind);
/// The amount shown on a tool of this kind.
int dreamDashToolAmount(int kind);

/// One step round the loop from cell: the cell number reached before wrapping (1..30; 30 stands
/// for cell 0) and the cell the piece stands on after it (0..29).
struct DreamDashStep {
    int landingCell;
    int cell;
};
DreamDashStep dreamDashStep(int cell);
/// The slot whose tool stands on landingCell (the last one when several do), or -1.
int dreamDashToolSlotAt(std::span<const int> cells, int landingCell);

/// What a landing on a tool of this kind does.
enum class DreamDashLanding {
    Nothing,
    FlyItem,    // one item flies to the items corner
    FlyDie,     // one die flies to the roll button
    CoinPrize,  // 1500 joins the stage's coin prize
    FlyCoins,   // coins fly to the balance
    CoinsToBar, // coins fly into the stage's coin bar
    GiftBox,    // the gift box opens
    TimedGift,  // the timed gift is collected while it stands
};
DreamDashLanding dreamDashLandingOf(int kind);

/// The milestone a throw's last coin reaches: milestonesTaken + 1 when total has reached it,
/// else 0 (one at most per throw).
int dreamDashMilestoneReached(int total, int stage, int milestonesTaken);
/// The coin bar's percent of a stage's three milestones.
float dreamDashBarPercent(int total, int stage);
/// The next number of a count-up from shown towards target: a sixth of the gap while it is 7 or
/// more, half of it from 3, and the target below 3 (integer division towards zero).
int dreamDashCountUpStep(int shown, int target);
/// "+%d,%dk" of the thousands and the hundreds digit.
const char* dreamDashPrizeFormat();

// --- timed gift and gift box --------------------------------------------------------------------

constexpr int kDreamDashGiftCycle = 600;
constexpr int kDreamDashGiftLevel = 30;
constexpr std::array<int, 14> timedGiftCells{3, 5, 7, 8, 10, 11, 13, 15, 16, 18, 20, 21, 23, 28};
constexpr std::array<int, 15> giftRewardPool{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14, 23, 22, 21};

/// The timed-gift cycle at now for a stored end: the seconds left (600 when a cycle starts now),
/// or -1. startsCycle tells whether the caller must store now + 600 as the new end.
struct DreamDashGiftCycle {
    int left;
    bool startsCycle;
};
DreamDashGiftCycle dreamDashGiftCycle(int level, int storedEnd, int now);
bool dreamDashIsTimedGiftCell(int cell);
/// Whether a gift of this kind draws its amount from a number of its own (minutes and coins).
bool dreamDashGiftNeedsDraw(int kind);
/// The amount of a gift of this kind from the draws that follow the kind's; box: the gift box's
/// column, else the timed gift's.
int dreamDashGiftAmount(int kind, bool box, int draw);
