/*
 * Works out the journey's rules on plain integers: functions read or change the stored vector and
 * the cell array they are given, while times and random rolls come in as arguments.
 * journeyClampStored goes first on a loaded vector, because the others index its fields without
 * checking its size. Sums that could leave the int range are made in long long and clamped.
 * Saving, and drawing a task for a new run, stay with the caller.
 */
#include "events/dice/journey/JourneyRules.h"

// [SECTION] Load and new run
// [SECTION] Tasks
// [SECTION] Dice, tickets and boosts
// [SECTION] Board cells
// [SECTION] Moves

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>

namespace {

// Negative results become 0 and large ones stop at INT_MAX.
int clampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, 0, INT_MAX));
}

// Records a field only when its value really changes, so an empty list means that no value had to
// be corrected.
bool fixField(std::vector<int>& configs, std::size_t field, int value,
              std::vector<std::size_t>& fixed) {
    if (configs[field] == value) {
        return false;
    }
    configs[field] = value;
    fixed.push_back(field);
    return true;
}

} // namespace

// [SECTION] Load and new run

std::vector<std::size_t> journeyClampStored(std::vector<int>& configs) {
    // A short or empty vector is padded with zeros, so that every index below exists; a longer one
    // keeps its extra fields.
    if (configs.size() < kJourneyConfigCount) {
        configs.resize(kJourneyConfigCount, 0);
    }
    std::vector<std::size_t> fixed;
    const int position = configs[kJourneyPosition];
    if (position < 0 || position > kJourneyLastCell) {
        fixField(configs, kJourneyPosition, 0, fixed);
    }
    const int face = configs[kJourneyLastFace];
    if (face < 0 || face > kJourneyHighestFace) {
        fixField(configs, kJourneyLastFace, kJourneyHighestFace, fixed);
    }
    for (int b = 0; b < kJourneyBuildingCount; ++b) {
        const std::size_t field = kJourneyBuildingProgress + static_cast<std::size_t>(b);
        // Corrects fields 7 to 14: a stored 75 for building 2 becomes 60 in field 9, while
        // building 7 may keep it.
        fixField(configs, field, journeyClampedProgress(b, configs[field]), fixed);
    }
    return fixed;
}

bool journeyHasValidTask(const std::vector<int>& configs) {
    const int kind = configs[kJourneyTaskType];
    return kind >= 0 && kind < kJourneyTaskTypeCount;
}

std::vector<int> journeyNewRun(const std::vector<int>& configs) {
    std::vector<int> fresh(kJourneyConfigCount, 0);
    // Every field not listed here or set below starts at 0, so a new field that must outlive a run
    // has to join this list.
    for (std::size_t kept : {kJourneyGuideStep, kJourneyExtraCoinsEnd, kJourneySuperDiceEnd,
                             kJourneyTaskPopupGuideStep, kJourneyBalloonGuideStep}) {
        fresh[kept] = configs[kept];
    }
    fresh[kJourneyDice] = 2;
    fresh[kJourneyLastFace] = kJourneyHighestFace;
    return fresh;
}

// [SECTION] Tasks

void journeyDrawTask(std::vector<int>& configs, int now, int kindRoll, int targetRoll) {
    // The remainder is taken before abs, because abs of INT_MIN does not fit an int. A roll of -7
    // gives -2 and so kind 2.
    const int kind = std::abs(kindRoll % kJourneyTaskTypeCount);
    const JourneyTaskDraw& draw = kJourneyTaskDraws[static_cast<std::size_t>(kind)];
    configs[kJourneyTaskType] = kind;
    configs[kJourneyTaskEnd] = clampToInt(static_cast<long long>(now) + kJourneyTaskSeconds);
    configs[kJourneyTaskProgress] = 0;
    // For kind 3 a roll of 8 gives 8 % 6 = 2, so the target is 11000 + 2 × 1000 = 13000.
    configs[kJourneyTaskTarget] = draw.base + draw.step * std::abs(targetRoll % draw.span);
}

int journeyTaskTarget(const std::vector<int>& configs) {
    const int target = configs[kJourneyTaskTarget];
    return target < 1 ? 2 : target;
}

int journeyTaskProgress(const std::vector<int>& configs) {
    return std::min(configs[kJourneyTaskProgress], journeyTaskTarget(configs));
}

bool journeyAddTaskProgress(std::vector<int>& configs, int kind, int n) {
    if (kind != configs[kJourneyTaskType]) {
        return false;
    }
    // Starting from the capped value drops an old surplus: with target 30 and 45 stored, adding 2
    // stores 32, which still reads as 30.
    const long long from = journeyTaskProgress(configs);
    configs[kJourneyTaskProgress] = clampToInt(from + n);
    return true;
}

// [SECTION] Dice, tickets and boosts

int journeyAvailableDice(const std::vector<int>& configs) {
    const long long batches = std::max(configs[kJourneyTickets], 0) / kJourneyTicketsPerBatch;
    return clampToInt(static_cast<long long>(configs[kJourneyDice]) +
                      batches * kJourneyDicePerBatch);
}

int journeyConvertTickets(std::vector<int>& configs) {
    const int tickets = std::max(configs[kJourneyTickets], 0);
    configs[kJourneyTickets] = tickets % kJourneyTicketsPerBatch;
    // The division must come first to count whole batches only: 30 tickets give 2 × 3 = 6 dice and
    // leave 6 tickets, while multiplying first would give 7. The dice are only answered, so the
    // caller has to add them.
    return tickets / kJourneyTicketsPerBatch * kJourneyDicePerBatch;
}

int journeySecondsLeft(int end, int now, int maxLeft) {
    const long long left = static_cast<long long>(end) - now;
    // An end too far ahead counts as no boost instead of being cut to the limit: with maxLeft
    // 35999, 36000 seconds left read as 0.
    return left >= 1 && left <= maxLeft ? static_cast<int>(left) : 0;
}

int journeyExtendedEnd(int end, int now, int maxLeft) {
    // At now = 1000, an end of 1500 becomes 3300 and a past end of 500 becomes 2800. With maxLeft
    // 35999, an end of 36000 stops at 36999 instead of reaching 37800, which journeySecondsLeft
    // would read as 0.
    const long long from = end > now ? end : now;
    const long long cap = static_cast<long long>(now) + maxLeft;
    return static_cast<int>(std::clamp<long long>(from + kJourneyBoostExtension, INT_MIN,
                                                  std::min<long long>(cap, INT_MAX)));
}

int journeyFaceValue(int face, bool superDice) {
    if (face < 0 || face > kJourneyHighestFace) {
        return 1;
    }
    const auto i = static_cast<std::size_t>(face);
    return superDice ? kJourneySuperDiceSides[i] : kJourneyDiceSides[i];
}

int journeyClampedProgress(int building, int value) {
    const int full =
        building == kJourneyLastBuilding ? kJourneyLastBuildingFull : kJourneyBuildingFull;
    return std::clamp(value, 0, full);
}

bool journeyShouldAutoShow(const std::vector<int>& configs, int now) {
    const long long since = static_cast<long long>(now) - configs[kJourneyLastShown];
    // Tickets count here too: 12 of them and no dice make 3 available. A last showing later than
    // now gives a negative gap and answers false.
    return since >= kJourneyAutoShowGap && journeyAvailableDice(configs) >= 2;
}

// [SECTION] Board cells

int journeyCellType(const std::string& property, bool& ok) {
    ok = true;
    if (property.empty()) {
        return kJourneyCellPlain;
    }
    int type = 0;
    const char* end = property.data() + property.size();
    const auto [rest, error] = std::from_chars(property.data(), end, type);
    // The whole text must be used up: "5x" stops before its end and fails, as does "11" for its
    // range.
    if (error != std::errc{} || rest != end || type < kJourneyCellStart ||
        type > kJourneyCellLastBuilding) {
        ok = false;
        return kJourneyCellPlain;
    }
    return type;
}

int journeyBuildingOfCell(int type) {
    // The last building, type 10, answers -1 as well, so a caller has to test for it separately.
    const bool building = type >= kJourneyCellFirstBuilding && type < kJourneyCellLastBuilding;
    return building ? type - kJourneyCellFirstBuilding : -1;
}

// =================================================================================================
// [SECTION] Moves
// =================================================================================================

JourneyMove journeyMoveForward(const JourneyCells& types, int p, int v) {
    JourneyMove move;
    p = std::clamp(p, 0, kJourneyLastCell);
    // A board whose last cell is no building still keeps the piece on it.
    const int reach = std::clamp(v, 0, kJourneyLastCell - p);
    move.steps = reach;
    // Starts one cell ahead, so a piece standing on a building can leave it.
    for (int i = 1; i <= reach; ++i) {
        if (types[static_cast<std::size_t>(p + i)] >= kJourneyCellFirstBuilding) {
            move.steps = i;
            break;
        }
    }
    if (move.steps <= kJourneyMaxJumps) {
        move.jumpSteps = move.steps;
        return move;
    }
    move.jumpSteps = kJourneyLongMoveJumps;
    move.slideSteps = move.steps - kJourneyLongMoveJumps;
    // The duration is for one slid step: 7 steps slide 5 at 0.4 s, 20 slide 18 at about 0.11 s.
    // Moves of 5 or 6 steps keep the default 0.3 s.
    if (move.steps >= 7) {
        move.slideDuration = kJourneySlideSeconds / static_cast<float>(move.slideSteps);
    }
    return move;
}

int journeyBalloonReach(const JourneyCells& types, int p) {
    // From 314 the farthest cell looked at is 344, well inside the board.
    if (p < 0 || p > kJourneyBalloonLastStart) {
        return 0;
    }
    for (int i = 0; i < kJourneyBalloonSpan; ++i) {
        if (types[static_cast<std::size_t>(p + i)] >= kJourneyCellFirstBuilding) {
            return 0;
        }
    }
    // Searches from the far end, so the first plain cell wins: with a coin at p+30, a chest at
    // p+29 and a plain cell at p+28 the answer is 28. The piece's own cell is not tried.
    for (int a = kJourneyBalloonSpan; a > 0; --a) {
        if (types[static_cast<std::size_t>(p + a)] == kJourneyCellPlain) {
            return a;
        }
    }
    return 0;
}

int journeyFedProgress(int before) {
    // A full building stays at 100, and a negative count comes back as 0.
    return std::clamp(before + 1, 0, kJourneyLastBuildingFull);
}
