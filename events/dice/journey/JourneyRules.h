#pragma once

// The journey's rules apart from its nodes: the fields of its stored vector and their ranges, a
// new run, the task draw and progress, the ticket conversion, the boost windows and their
// extensions, the die faces and the cell types of the board's layout. LayerAsiaJourney keeps the
// vector, calls these and saves after every write.
//
// [SECTION] Fields
// [SECTION] Load and new run
// [SECTION] Tasks
// [SECTION] Dice, tickets and boosts
// [SECTION] Board cells
// [SECTION] Moves

#include <array>
#include <cstddef>
#include <string>
#include <vector>

// =================================================================================================
// [SECTION] Fields
// =================================================================================================

/// Indices into the journey's stored vector.
enum JourneyField : std::size_t {
    kJourneyTickets = 0,
    kJourneyDice = 1,
    kJourneyLastFace = 2,
    kJourneyGuideStep = 3,
    kJourneyPosition = 4,
    kJourneyExtraCoinsEnd = 5,
    kJourneySuperDiceEnd = 6,
    /// Buildings 0..7 follow one another from here; the last one is kJourneyLastBuilding.
    kJourneyBuildingProgress = 7,
    kJourneyLastBuildingProgress = 14,
    kJourneyCoinBank = 15,
    kJourneyTaskEnd = 16,
    kJourneyTaskType = 17,
    kJourneyTaskTarget = 18,
    kJourneyTaskProgress = 19,
    kJourneyTasksDone = 20,
    /// Reward timers of buildings 0..7 follow one another from here.
    kJourneyRewardTimer = 21,
    kJourneyTaskPopupGuideStep = 29,
    kJourneyBalloonGuideStep = 30,
    kJourneyLastShown = 31,
};

inline constexpr std::size_t kJourneyConfigCount = 32;
inline constexpr int kJourneyCellCount = 376;
inline constexpr int kJourneyLastCell = kJourneyCellCount - 1;
inline constexpr int kJourneyBuildingCount = 8;
inline constexpr int kJourneyLastBuilding = kJourneyBuildingCount - 1;
inline constexpr int kJourneyBuildingFull = 60;
inline constexpr int kJourneyLastBuildingFull = 100;
inline constexpr int kJourneyFaceCount = 8;
inline constexpr int kJourneyHighestFace = kJourneyFaceCount - 1;

// =================================================================================================
// [SECTION] Load and new run
// =================================================================================================

/// Puts stored values that would index a table back in range: a position outside the board reads
/// 0, a face outside 0..7 reads 7, building progress is clamped. Answers the fields it changed; a
/// task kind outside 0..4 is left for the caller, which draws a new task (journeyHasValidTask).
std::vector<std::size_t> journeyClampStored(std::vector<int>& configs);
bool journeyHasValidTask(const std::vector<int>& configs);
/// The vector of a new run: all zeros with 2 dice and the highest face, keeping the guide steps
/// and the boost ends (paid time). The caller draws its task.
std::vector<int> journeyNewRun(const std::vector<int>& configs);

// =================================================================================================
// [SECTION] Tasks
// =================================================================================================

enum EAsiaJourneyTaskType : int {
    MoveSteps = 0,
    RollDice = 1,
    RollPoints = 2,
    CollectCoins = 3,
    OpenChests = 4,
};
inline constexpr int kJourneyTaskTypeCount = 5;
inline constexpr int kJourneyTaskSeconds = 100800;

/// A task's target is base + step × (a roll % span).
struct JourneyTaskDraw {
    int base;
    int span;
    int step;
};
inline constexpr std::array<JourneyTaskDraw, kJourneyTaskTypeCount> kJourneyTaskDraws{{
    {30, 20, 1},      // cells moved
    {10, 10, 1},      // dice rolled
    {80, 30, 1},      // face points rolled
    {11000, 6, 1000}, // coins won
    {2, 4, 1},        // chests opened
}};

/// Draws a new task from two rolls of rand(): the kind, then the target. Negative rolls are
/// taken as their magnitude.
void journeyDrawTask(std::vector<int>& configs, int now, int kindRoll, int targetRoll);
/// The stored target, or 2 when it is below 1.
int journeyTaskTarget(const std::vector<int>& configs);
/// The progress, never above the target.
int journeyTaskProgress(const std::vector<int>& configs);
/// Adds n to the progress of a task of this kind, starting from the progress capped at the target;
/// answers whether the kind matched (nothing changes otherwise).
bool journeyAddTaskProgress(std::vector<int>& configs, int kind, int n);

// =================================================================================================
// [SECTION] Dice, tickets and boosts
// =================================================================================================

inline constexpr std::array<int, kJourneyFaceCount> kJourneyDiceSides{1, 2, 3, 4, 5, 6, 10, 20};
inline constexpr std::array<int, kJourneyFaceCount> kJourneySuperDiceSides{2,  4,  6,  8,
                                                                           10, 12, 20, 40};
inline constexpr int kJourneyTicketsPerBatch = 12;
inline constexpr int kJourneyDicePerBatch = 3;
inline constexpr int kJourneySuperDiceMaxLeft = 35999;
inline constexpr int kJourneyExtraCoinsMaxLeft = 36000;
inline constexpr int kJourneyBoostExtension = 1800;
inline constexpr int kJourneyRewardTimerSeconds = 3600;
inline constexpr int kJourneyAutoShowGap = 1201;

/// Dice as the player sees them: the dice plus three for every twelve tickets.
int journeyAvailableDice(const std::vector<int>& configs);
/// Takes the tickets that make whole batches of twelve; answers the dice they give.
int journeyConvertTickets(std::vector<int>& configs);
/// end − now while it lies in 1..maxLeft, else 0.
int journeySecondsLeft(int end, int now, int maxLeft);
/// An extension of 1800 s from the end while it is ahead, else from now, never beyond
/// now + maxLeft so that a bought boost never falls out of its window.
int journeyExtendedEnd(int end, int now, int maxLeft);
/// The value of face i: the super faces while that boost runs; 1 outside 0..7.
int journeyFaceValue(int face, bool superDice);
/// Building progress in its range (0..60, or 0..100 for the last building).
int journeyClampedProgress(int building, int value);
/// More than twenty minutes since the last automatic opening and two dice available.
bool journeyShouldAutoShow(const std::vector<int>& configs, int now);

// =================================================================================================
// [SECTION] Board cells
// =================================================================================================

enum JourneyCellType : int {
    kJourneyCellStart = -1,
    kJourneyCellPlain = 0,
    kJourneyCellCoin = 1,
    kJourneyCellChest = 2,
    kJourneyCellFirstBuilding = 3,
    kJourneyCellLastBuilding = 10,
};

/// The type a cell's custom property names; empty is plain. ok is false for a text that is not
/// a whole number in -1..10, which reads as plain too.
int journeyCellType(const std::string& property, bool& ok);
/// Building 0..6 of a cell type 3..9, or -1 for any other cell.
int journeyBuildingOfCell(int type);

// =================================================================================================
// [SECTION] Moves
// =================================================================================================

using JourneyCells = std::array<int, kJourneyCellCount>;

/// How a move of one face value is played: up to four steps are jumps; a longer move jumps twice
/// and slides the rest in about 2 s.
struct JourneyMove {
    int steps = 0;
    int jumpSteps = 0;
    int slideSteps = 0;
    float slideDuration = 0.3f;
};
inline constexpr int kJourneyMaxJumps = 4;
inline constexpr int kJourneyLongMoveJumps = 2;
inline constexpr float kJourneyStepSeconds = 0.3f;
inline constexpr float kJourneySlideSeconds = 2.0f;

/// The move of face value v from cell p: it stops on the first building ahead and never leaves
/// the board.
JourneyMove journeyMoveForward(const JourneyCells& types, int p, int v);
/// How many cells the balloon carries the piece from p: to the farthest plain cell of p..p+30,
/// 0 when none is plain, when a building lies in p..p+29 or when p is above 314.
int journeyBalloonReach(const JourneyCells& types, int p);
inline constexpr int kJourneyBalloonSpan = 30;
inline constexpr int kJourneyBalloonLastStart = 314;
/// The last building's progress after one more token (0..100).
int journeyFedProgress(int before);
