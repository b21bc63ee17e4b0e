/*
 * Tests the journey's saved state, a vector of integers kept in the store as one string under a
 * single key. Tests write that vector directly, call the static methods of LayerAsiaJourney, then
 * compare the getters with what was stored, so both the reading rules and the written result are
 * held. The cases cover range checks on load, resets, tasks, boosts, dice and tickets, and the
 * event timers. Times are taken relative to the harness clock, which moves only when a test
 * advances it.
 */
#include "engine/NotificationCenter.h"
#include "events/dice/journey/JourneyRules.h"
#include "events/dice/journey/LayerAsiaJourney.h"
#include "foundation/ActivityManager.h"
#include "foundation/PlatformServices.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Counts the journey's notices for the life of a test.
class NoticeCounter {
public:
    // The lambda keeps the raw name pointer, which stays valid because the names are string
    // literals.
    NoticeCounter() {
        for (const char* name : {"aisa_dice_changed", "aisa_task_changed"}) {
            engine::NotificationCenter::getInstance().addObserver(this, name,
                                                                  [this, name] { ++counts[name]; });
        }
    }
    // The observers hold this object's address, so they must go before it does; otherwise a later
    // notice would write into a dead map.
    ~NoticeCounter() { engine::NotificationCenter::getInstance().removeAllObservers(this); }
    std::map<std::string, int> counts;
};

// Reads the store itself and not LayerAsiaJourney::configs, so a change that was made in memory
// but never saved shows up as a failure.
std::vector<int> stored() {
    return loadConfigs(LayerAsiaJourney::kConfigKey, LayerAsiaJourney::kConfigCount);
}

// Leaves LayerAsiaJourney::configs alone. The tests call getters right afterwards and expect the
// new values, so the class has to pick up the stored vector by itself.
void store(const std::vector<int>& configs) {
    saveConfigs(LayerAsiaJourney::kConfigKey, configs);
}

std::vector<int> zeros() {
    return std::vector<int>(kJourneyConfigCount, 0);
}

} // namespace

TEST(JourneyStateTest, LoadsTheStoredVectorInRange) {
    const struct {
        const char* name;
        const char* text;
        std::map<std::size_t, int> expected; // the other fields read 0
        std::size_t size;
        bool reported;
    } cases[] = {
        {"missing", nullptr, {}, 32, false},
        {"a single piece counts as empty", "5", {}, 32, false},
        {"two pieces, padded", "5*3", {{0, 5}, {1, 3}}, 32, false},
        {"a piece that is no number", "4*x*6", {{0, 4}, {2, 6}}, 32, false},
        {"pieces beyond the 32nd stay",
         "0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*0*9",
         {{32, 9}},
         33,
         false},
        {"a position off the board reads 0", "0*0*0*0*376", {}, 32, true},
        {"a negative position reads 0", "0*0*0*0*-1", {}, 32, true},
        {"a face beyond the die reads the highest", "0*0*8", {{2, 7}}, 32, true},
        {"building progress is clamped",
         "0*0*0*0*0*0*0*61*0*0*0*0*0*0*101",
         {{7, 60}, {14, 100}},
         32,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h;
        // A null text leaves the key unwritten, which is the missing case.
        if (c.text) {
            h.store().setString(LayerAsiaJourney::kConfigKey, c.text);
        }
        LayerAsiaJourney::loadConfigs();
        std::vector<int> expected(c.size, 0);
        for (const auto& [index, value] : c.expected) {
            expected[index] = value;
        }
        EXPECT_EQ(LayerAsiaJourney::configs, expected);
        // Only values out of range are reported. Short or unreadable text is filled with zeros
        // without a diagnostic.
        EXPECT_EQ(h.diagnostics().empty(), !c.reported);
        // Any write saves the whole vector, extra pieces included.
        LayerAsiaJourney::markShown();
        // The write also saves the corrected values: a stored face of 8 is a 7 in the string from
        // here on.
        expected[kJourneyLastShown] = nowSeconds();
        EXPECT_EQ(parseConfigString(h.storedString(LayerAsiaJourney::kConfigKey), 0), expected);
    }
}

TEST(JourneyStateTest, UnknownTaskKindDrawsANewTask) {
    GameHarness h;
    std::vector<int> configs = zeros();
    // No task has kind 9, so the first read must replace the task and save a new one with a full
    // time limit.
    configs[kJourneyTaskType] = 9;
    store(configs);
    EXPECT_GE(LayerAsiaJourney::getTaskType(), 0);
    EXPECT_LT(LayerAsiaJourney::getTaskType(), kJourneyTaskTypeCount);
    EXPECT_EQ(stored()[kJourneyTaskEnd], nowSeconds() + kJourneyTaskSeconds);
    EXPECT_FALSE(h.diagnostics().empty());
}

TEST(JourneyStateTest, ResetStartsARunKeepingGuidesAndBoosts) {
    GameHarness h;
    // Filling every field with 9 makes a field that reset forgets stand out from the expected 0.
    std::vector<int> configs(kJourneyConfigCount, 9);
    configs[kJourneyGuideStep] = 4;
    configs[kJourneyTaskPopupGuideStep] = 1;
    configs[kJourneyBalloonGuideStep] = 1;
    configs[kJourneySuperDiceEnd] = nowSeconds() + 900;
    configs[kJourneyExtraCoinsEnd] = nowSeconds() + 900;
    configs[kJourneyTaskType] = 2;
    store(configs);
    // Only five seconds of the event are left, which shows below that a new run does not lengthen
    // the window.
    LayerAsiaJourney::endTime = nowSeconds() + 5;
    NoticeCounter notices;
    LayerAsiaJourney::reset();
    const std::vector<int> after = stored();
    for (std::size_t i = 0; i < kJourneyConfigCount; ++i) {
        SCOPED_TRACE(i);
        switch (i) {
        case kJourneyGuideStep:
        case kJourneyTaskPopupGuideStep:
        case kJourneyBalloonGuideStep:
        case kJourneySuperDiceEnd:
        case kJourneyExtraCoinsEnd:
            EXPECT_EQ(after[i], configs[i]);
            break;
        case kJourneyDice:
            EXPECT_EQ(after[i], 2);
            break;
        case kJourneyLastFace:
            EXPECT_EQ(after[i], 7);
            break;
        case kJourneyTaskEnd:
            EXPECT_EQ(after[i], nowSeconds() + kJourneyTaskSeconds);
            break;
        case kJourneyTaskType:
        // Kind and target are drawn at random, so they are checked after the loop against the
        // range of the drawn kind.
        case kJourneyTaskTarget:
            break;
        default:
            EXPECT_EQ(after[i], 0);
        }
    }
    // The target is the base plus a whole number of steps, at most span - 1 of them. Collecting
    // coins starts at 11000 and has six values 1000 apart, so its top is 16000.
    const JourneyTaskDraw& draw =
        kJourneyTaskDraws[static_cast<std::size_t>(after[kJourneyTaskType])];
    EXPECT_GE(after[kJourneyTaskTarget], draw.base);
    EXPECT_LE(after[kJourneyTaskTarget], draw.base + draw.step * (draw.span - 1));
    EXPECT_EQ(notices.counts["aisa_task_changed"], 1);
    EXPECT_EQ(LayerAsiaJourney::endTime, nowSeconds() + 5);
    EXPECT_EQ(LayerAsiaJourney::getSuperDiceSecondsLeft(), 900);
}

TEST(JourneyStateTest, TaskDrawTakesKindAndTargetFromTwoRolls) {
    // The kind is the first roll modulo 5, so 3 and 8 both collect coins. The target roll wraps at
    // the kind's span: for coins 5 gives 16000 and 6 is back at 11000; for chests 3 gives 5 and 4
    // is back at 2.
    const struct {
        int kindRoll;
        int targetRoll;
        int kind;
        int target;
    } cases[] = {
        {0, 0, MoveSteps, 30},       {5, 19, MoveSteps, 49},      {1, 10, RollDice, 10},
        {6, 9, RollDice, 19},        {2, 29, RollPoints, 109},    {3, 0, CollectCoins, 11000},
        {8, 5, CollectCoins, 16000}, {3, 6, CollectCoins, 11000}, {4, 3, OpenChests, 5},
        {9, 4, OpenChests, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kindRoll) + "/" + std::to_string(c.targetRoll));
        std::vector<int> configs = zeros();
        // Old progress that the draw has to clear, or the new task would start partly done.
        configs[kJourneyTaskProgress] = 7;
        journeyDrawTask(configs, 1000, c.kindRoll, c.targetRoll);
        EXPECT_EQ(configs[kJourneyTaskType], c.kind);
        EXPECT_EQ(configs[kJourneyTaskTarget], c.target);
        EXPECT_EQ(configs[kJourneyTaskProgress], 0);
        EXPECT_EQ(configs[kJourneyTaskEnd], 1000 + 100800);
    }
}

TEST(JourneyStateTest, TaskProgressCountsItsKindAndReadsCapped) {
    GameHarness h;
    std::vector<int> configs = zeros();
    configs[kJourneyTaskType] = MoveSteps;
    configs[kJourneyTaskTarget] = 20;
    configs[kJourneyTaskProgress] = 30;
    store(configs);
    NoticeCounter notices;
    // The cap applies to the value read; the 30 in the store stays until progress is next added.
    EXPECT_EQ(LayerAsiaJourney::getTaskProgress(), 20);
    // Progress of another kind neither writes nor sends a notice.
    LayerAsiaJourney::addTaskProgress(CollectCoins, 5);
    EXPECT_EQ(stored()[kJourneyTaskProgress], 30);
    EXPECT_EQ(notices.counts["aisa_task_changed"], 0);
    // Counting restarts from the capped value.
    LayerAsiaJourney::addTaskProgress(MoveSteps, 5);
    EXPECT_EQ(stored()[kJourneyTaskProgress], 25);
    EXPECT_EQ(LayerAsiaJourney::getTaskProgress(), 20);
    EXPECT_EQ(notices.counts["aisa_task_changed"], 1);

    configs = stored();
    // A target of 0 would be met at once, so it reads as 2.
    configs[kJourneyTaskTarget] = 0;
    configs[kJourneyTaskProgress] = 1;
    store(configs);
    EXPECT_EQ(LayerAsiaJourney::getTaskTarget(), 2);
    LayerAsiaJourney::addTaskProgress(MoveSteps, 4);
    EXPECT_EQ(LayerAsiaJourney::getTaskProgress(), 2);
    // The stored sum is 1 + 4 = 5, above the target, and again only the reading is capped.
    EXPECT_EQ(stored()[kJourneyTaskProgress], 5);
}

TEST(JourneyStateTest, BoostWindowsAtTheirEdges) {
    const struct {
        int left;
        int extraCoins;
        int superDice;
    } cases[] = {
        {0, 0, 0}, {1, 1, 1}, {35999, 35999, 35999}, {36000, 36000, 0}, {36001, 0, 0}, {-5, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        GameHarness h;
        std::vector<int> configs = zeros();
        configs[kJourneyExtraCoinsEnd] = nowSeconds() + c.left;
        configs[kJourneySuperDiceEnd] = nowSeconds() + c.left;
        store(configs);
        EXPECT_EQ(LayerAsiaJourney::getExtraCoinsSecondsLeft(), c.extraCoins);
        EXPECT_EQ(LayerAsiaJourney::getSuperDiceSecondsLeft(), c.superDice);
        // The highest face is worth 40 under super dice and 20 without, so at 36000 seconds left
        // it is back to 20.
        EXPECT_EQ(LayerAsiaJourney::getFaceValue(7), c.superDice > 0 ? 40 : 20);
    }
}

TEST(JourneyStateTest, BoostExtensionsAddHalfAnHourCapped) {
    GameHarness h;
    LayerAsiaJourney::extendExtraCoins();
    h.advanceClock(100);
    LayerAsiaJourney::extendExtraCoins();
    // The second extension adds to what is left: 1800 - 100 + 1800 = 3500.
    EXPECT_EQ(LayerAsiaJourney::getExtraCoinsSecondsLeft(), 3500);
    h.advanceClock(4000);
    LayerAsiaJourney::extendExtraCoins();
    // The boost ran out 500 seconds earlier, and the new half hour counts from now and not from
    // the old end, which would have left 1300.
    EXPECT_EQ(LayerAsiaJourney::getExtraCoinsSecondsLeft(), 1800);
    // Stacked purchases never push a boost out of its window.
    for (int i = 0; i < 25; ++i) {
        LayerAsiaJourney::extendSuperDice();
        LayerAsiaJourney::extendExtraCoins();
    }
    // 25 extensions would add 45000 seconds. Each boost stops at its own highest readable value,
    // since a super-dice end one second later would read as 0.
    EXPECT_EQ(LayerAsiaJourney::getSuperDiceSecondsLeft(), 35999);
    EXPECT_EQ(LayerAsiaJourney::getExtraCoinsSecondsLeft(), 36000);
}

TEST(JourneyStateTest, DiceTicketsAndConversion) {
    GameHarness h;
    NoticeCounter notices;
    LayerAsiaJourney::addDice(-3);
    EXPECT_EQ(LayerAsiaJourney::getDice(), 0);
    // The count is held at 0, and the notice goes out even though nothing changed.
    EXPECT_EQ(notices.counts["aisa_dice_changed"], 1);
    LayerAsiaJourney::addTickets(-2);
    EXPECT_EQ(LayerAsiaJourney::getTickets(), 0);
    const struct {
        int tickets;
        int dice;
        int ticketsAfter;
        int diceAfter;
    } cases[] = {{26, 1, 2, 7}, {11, 0, 11, 0}, {12, 0, 0, 3}, {0, 4, 0, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tickets);
        std::vector<int> configs = zeros();
        configs[kJourneyTickets] = c.tickets;
        configs[kJourneyDice] = c.dice;
        store(configs);
        // The preview works on a vector passed to it and must agree with what the conversion then
        // really stores.
        EXPECT_EQ(journeyAvailableDice(LayerAsiaJourney::configs = stored()), c.diceAfter);
        LayerAsiaJourney::convertTickets();
        EXPECT_EQ(LayerAsiaJourney::getTickets(), c.ticketsAfter);
        EXPECT_EQ(LayerAsiaJourney::getDice(), c.diceAfter);
    }
}

TEST(JourneyStateTest, AutoShowNeedsTwoDiceAndTwentyMinutes) {
    const struct {
        int tickets;
        int dice;
        int sinceShown;
        bool shows;
    } cases[] = {
        {4, 1, 5000, false}, {8, 0, 1201, false}, {12, 0, 1200, false},
        {12, 0, 1201, true}, {0, 2, 1201, true},  {24, 0, 99999, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.tickets) + "/" + std::to_string(c.dice));
        GameHarness h;
        std::vector<int> configs = zeros();
        configs[kJourneyTickets] = c.tickets;
        configs[kJourneyDice] = c.dice;
        configs[kJourneyLastShown] = nowSeconds() - c.sinceShown;
        store(configs);
        EXPECT_EQ(LayerAsiaJourney::shouldAutoShow(), c.shows);
    }
    GameHarness h;
    // Two dice and a last showing of 0 would open the board, so the refusal below comes from
    // markShown alone.
    store({0, 2});
    LayerAsiaJourney::markShown();
    EXPECT_FALSE(LayerAsiaJourney::shouldAutoShow());
    EXPECT_EQ(stored()[kJourneyLastShown], nowSeconds());
}

TEST(JourneyStateTest, EventWindowAndTimers) {
    GameHarness h;
    EXPECT_EQ(LayerAsiaJourney::getLeftTime(), -1);
    const struct {
        int end;
        int left;
    } windows[] = {{432000, 432000}, {432001, -1}, {1, 1}, {0, -1}};
    for (const auto& w : windows) {
        LayerAsiaJourney::endTime = nowSeconds() + w.end;
        EXPECT_EQ(LayerAsiaJourney::getLeftTime(), w.left) << w.end;
    }
    LayerAsiaJourney::startBuildingRewardTimer(2);
    // In the very second it starts the timer still reads 0, so a 0 does not prove that the hour is
    // over.
    EXPECT_EQ(LayerAsiaJourney::getBuildingRewardSecondsLeft(2), 0);
    h.advanceClock(1);
    EXPECT_EQ(LayerAsiaJourney::getBuildingRewardSecondsLeft(2), 3599);
    // Buildings run from 0 to 7, and an index past them reads 0.
    EXPECT_EQ(LayerAsiaJourney::getBuildingRewardSecondsLeft(8), 0);
}

TEST(JourneyStateTest, FieldsKeepTheirRanges) {
    GameHarness h;
    LayerAsiaJourney::setBuildingProgress(3, 100);
    LayerAsiaJourney::setBuildingProgress(7, 100);
    // Ignored, as there is no building 8, and the read below gives 0 instead of a neighbouring
    // field.
    LayerAsiaJourney::setBuildingProgress(8, 5);
    EXPECT_EQ(LayerAsiaJourney::getBuildingProgress(3), 60);
    EXPECT_EQ(LayerAsiaJourney::getBuildingProgress(7), 100);
    EXPECT_EQ(LayerAsiaJourney::getBuildingProgress(8), 0);
    LayerAsiaJourney::setLastFace(5);
    // Faces run from 0 to 7; a face outside them leaves the last one in place and is not clamped
    // to the nearest.
    LayerAsiaJourney::setLastFace(8);
    LayerAsiaJourney::setLastFace(-1);
    EXPECT_EQ(LayerAsiaJourney::getLastFace(), 5);
    EXPECT_EQ(LayerAsiaJourney::getFaceValue(5), 6);
    // An unknown face is worth 1, the lowest step, so a roll would still move the piece.
    EXPECT_EQ(LayerAsiaJourney::getFaceValue(9), 1);
    // None of the rejected indices above has lengthened the stored vector.
    EXPECT_EQ(stored().size(), kJourneyConfigCount);
}
