/*
 * Pins down the journey's movement rules as pure functions: how far a roll carries the piece, how
 * far a balloon flies, and how the last building fills. Each case builds its own cell array, so no
 * scene, store or clock is involved.
 */
#include "events/dice/journey/JourneyRules.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace {

// A board of plain cells with the last building at the end and the given cells set.
JourneyCells board(std::initializer_list<std::pair<int, int>> cells) {
    JourneyCells types{};
    types[0] = kJourneyCellStart;
    types[kJourneyLastCell] = kJourneyCellLastBuilding;
    // The given cells are written last, so a case may also replace the start or the last cell.
    for (const auto& [cell, type] : cells) {
        types[static_cast<std::size_t>(cell)] = type;
    }
    return types;
}

} // namespace

TEST(JourneyMoveTest, MoveStopsAtTheFirstBuildingAndSplitsJumpsFromSlides) {
    struct Case {
        const char* name;
        JourneyCells types;
        int from;
        int face;
        JourneyMove move;
    };
    // The move lists steps, jumps, slides and seconds per slide. Types from 3 up stop the piece;
    // coins (1) and chests (2) do not. Up to four steps are all jumps, and longer moves take two
    // jumps and slide the rest. Three or four slides last 0.3 s each, while from five on they
    // share two seconds: a 7 gives 5 slides of 0.4 s.
    const Case cases[] = {
        {"building three ahead", board({{13, 3}, {14, 4}}), 10, 6, {3, 3, 0, 0.3f}},
        {"coins and chests are passed", board({{11, 1}, {12, 2}}), 10, 6, {6, 2, 4, 0.3f}},
        {"five steps slide at 0.3 s", board({}), 10, 5, {5, 2, 3, 0.3f}},
        {"seven", board({}), 10, 7, {7, 2, 5, 0.4f}},
        {"twenty", board({}), 10, 20, {20, 2, 18, 2.0f / 18.0f}},
        {"four jumps", board({}), 10, 4, {4, 4, 0, 0.3f}},
        {"forty stops on the last cell", board({}), 360, 40, {15, 2, 13, 2.0f / 13.0f}},
        {"a building right ahead", board({{11, 9}}), 10, 40, {1, 1, 0, 0.3f}},
        {"never beyond the board",
         [] {
             // With the last cell made plain no building is left to stop the piece, so only the
             // board's end at 375 cuts the 20 down to 5.
             JourneyCells t = board({});
             t[kJourneyLastCell] = kJourneyCellPlain;
             return t;
         }(),
         370,
         20,
         {5, 2, 3, 0.3f}},
    };
    for (const Case& c : cases) {
        const JourneyMove m = journeyMoveForward(c.types, c.from, c.face);
        EXPECT_EQ(m.steps, c.move.steps) << c.name;
        EXPECT_EQ(m.jumpSteps, c.move.jumpSteps) << c.name;
        EXPECT_EQ(m.slideSteps, c.move.slideSteps) << c.name;
        EXPECT_FLOAT_EQ(m.slideDuration, c.move.slideDuration) << c.name;
    }
}

TEST(JourneyMoveTest, BalloonReachesTheFarthestPlainCellOnlyClearOfBuildings) {
    // From a chest on cell 100.
    struct Case {
        const char* name;
        JourneyCells types;
        int from;
        int reach;
    };
    JourneyCells noPlain = board({});
    // Covers the start and all thirty cells in reach, so the search finds nowhere to land.
    for (int i = 100; i <= 130; ++i) {
        noPlain[static_cast<std::size_t>(i)] = kJourneyCellCoin;
    }
    // A building within 29 cells ahead cancels the flight. One at exactly +30 does not, but the
    // balloon cannot land on it: with coins on 129 it falls back to 128, a reach of 28. A start
    // above cell 314 gives 0 too.
    const Case cases[] = {
        {"building at +20", board({{100, 2}, {120, 5}}), 100, 0},
        {"building at +40", board({{100, 2}, {140, 5}}), 100, 30},
        {"farthest plain cell", board({{100, 2}, {129, 1}, {130, 2}, {140, 5}}), 100, 28},
        {"building at +30 is not passed", board({{100, 2}, {130, 5}, {129, 1}}), 100, 28},
        {"building at +29", board({{100, 2}, {129, 5}}), 100, 0},
        {"no plain cell", noPlain, 100, 0},
        {"from 314", board({{314, 2}}), 314, 30},
        {"above 314", board({{315, 2}}), 315, 0},
        {"next to the last cell", board({}), 370, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(journeyBalloonReach(c.types, c.from), c.reach) << c.name;
    }
}

TEST(JourneyMoveTest, TheLastBuildingIsFedUpToAHundred) {
    int progress = 95;
    for (int token = 0; token < 10; ++token) {
        progress = journeyFedProgress(progress);
    }
    EXPECT_EQ(progress, 100);
    // Each token adds one, and the sum is then held between 0 and 100, so -5 becomes -4 and reads
    // 0.
    EXPECT_EQ(journeyFedProgress(98), 99);
    EXPECT_EQ(journeyFedProgress(-5), 0);
}
