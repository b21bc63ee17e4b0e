// The merge mode's rules above the board as tables: the season clock, the auto-show, which chest
// button shows, the tickets turned into chests and the home icon's days.

#include "merge/MergeModeRules.h"

#include <gtest/gtest.h>

namespace {

// The current time is passed in as an argument, so each stored time can be an offset from this
// value. It is far above 0, which makes an end or opening time of 0 count as long past.
constexpr long long kNow = 800000000;

TEST(MergeModeRules, TheSeasonRunsSixtyDaysAndRestsFifteen) {
    struct Case {
        const char* name;
        long long end;
        int level;
        MergeSeasonState state;
    };
    // The state pairs the seconds left, -1 when no season runs, with whether a new season starts.
    // The end itself already belongs to the pause of 15 * 86,400 = 1,296,000 s. An end further
    // ahead than one full season starts a new one.
    const Case cases[] = {
        {"level 22: locked, nothing started", 0, 22, {-1, false}},
        {"level 22 during a season", kNow + 1000, 22, {-1, false}},
        {"fresh start at 23", 0, 23, {kMergeSeasonSeconds, true}},
        {"running", kNow + 1000, 30, {1000, false}},
        {"one second left", kNow + 1, 30, {1, false}},
        {"the clock at the end", kNow, 30, {-1, false}},
        {"end + 1,295,999: still the pause", kNow - 1295999, 30, {-1, false}},
        {"end + 1,296,000: a new season", kNow - 1296000, 30, {kMergeSeasonSeconds, true}},
        {"end 5,184,000 s ahead", kNow + 5184000, 30, {5184000, false}},
        {"end 5,184,001 s ahead: the clock was set back",
         kNow + 5184001,
         30,
         {kMergeSeasonSeconds, true}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mergeSeasonState(c.end, kNow, c.level), c.state) << c.name;
    }
}

TEST(MergeModeRules, TheMergeScreenOffersItselfWithFiveChestsAfterNineMinutes) {
    struct Case {
        const char* name;
        int left;
        int chests;
        int tickets;
        long long shownAt;
        bool shows;
    };
    // 15 tickets count as one chest, so 4 chests and 15 tickets reach the five needed and 14
    // tickets fall short. The wait has to be longer than 540 s, and 0 seconds left blocks the
    // screen just like -1.
    const Case cases[] = {
        {"4 chests and 14 tickets", 1000, 4, 14, 0, false},
        {"4 chests and 15 tickets, never opened", 1000, 4, 15, 0, true},
        {"opened 541 s ago", 1000, 4, 15, kNow - 541, true},
        {"opened 540 s ago", 1000, 4, 15, kNow - 540, false},
        {"5 chests, no tickets", 1000, 5, 0, 0, true},
        {"no season", -1, 9, 90, 0, false},
        {"a season with no time left", 0, 9, 90, 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mergeShouldAutoShow(c.left, c.chests, c.tickets, c.shownAt, kNow), c.shows)
            << c.name;
    }
}

TEST(MergeModeRules, OnlyTheBestChestKindOwnedShowsItsButton) {
    struct Case {
        int count1;
        int count2;
        bool shown[3];
    };
    const Case cases[] = {
        {0, 0, {true, false, false}},
        {1, 0, {false, true, false}},
        {0, 1, {false, false, true}},
        {3, 2, {false, false, true}},
    };
    for (const Case& c : cases) {
        // Going through every kind also proves that the lesser buttons are hidden. The shown array
        // holds one flag per kind and has to grow with kMergeChestKinds.
        for (int kind = 0; kind < kMergeChestKinds; ++kind) {
            EXPECT_EQ(mergeChestButtonShown(kind, c.count1, c.count2), c.shown[kind])
                << "kind " << kind << " with " << c.count1 << "/" << c.count2;
        }
    }
}

TEST(MergeModeRules, TicketsIconDaysAndBubbleCountdown) {
    EXPECT_EQ(mergeChestsFromTickets(44), 2);
    EXPECT_EQ(mergeChestsFromTickets(14), 0);
    EXPECT_EQ(mergeChestsFromTickets(-30), 0);
    // Whole days plus one: 86,401 s gives 1 + 1 = 2 and a full season gives 60 + 1 = 61. Exactly
    // one day gives 0, not 2.
    EXPECT_EQ(mergeIconDays(86401), 2);
    EXPECT_EQ(mergeIconDays(86400), 0);
    EXPECT_EQ(mergeIconDays(kMergeSeasonSeconds), 61);
    EXPECT_EQ(mergeBubbleCountdown(60), 60);
    EXPECT_EQ(mergeBubbleCountdown(61), 0);
    EXPECT_EQ(mergeBubbleCountdown(-1), 0);
}

} // namespace
