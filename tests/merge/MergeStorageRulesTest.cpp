// The storage's slot prices, owned count and popup grid, and the store's offer clock, as tables.

#include "merge/MergeStorageRules.h"

#include <gtest/gtest.h>

namespace {

TEST(MergeStorageRules, SlotPrices) {
    // Slots below 3 cost nothing, in line with the owned count never falling under three. Prices
    // do not rise steadily: slot 25 costs 2,000,000 after 5,000,000 for slot 24, so a price cannot
    // be worked out from its neighbours.
    const struct {
        int slot;
        int price;
    } cases[] = {{-1, 0},       {0, 0},         {2, 0},        {3, 100},       {4, 500},
                 {11, 100000},  {17, 500000},   {18, 1000000}, {19, 1500000},  {24, 5000000},
                 {25, 2000000}, {31, 10000000}, {32, 3000000}, {99, 36000000}, {100, 48000000}};
    for (const auto& c : cases) {
        EXPECT_EQ(mergeStorageSlotPrice(c.slot), c.price) << "slot " << c.slot;
    }
}

TEST(MergeStorageRules, OwnedCountStaysWithinThreeToAHundred) {
    // The limits apply to the sum and not to the stored count: 0 + 1 gives 3, not 4, and 98 + 5
    // stops at 100.
    const struct {
        int count;
        int added;
        int after;
    } cases[] = {{3, 1, 4},    {3, 0, 3},     {0, 1, 3},    {-50, 2, 3},
                 {99, 1, 100}, {100, 1, 100}, {98, 5, 100}, {10, -3, 7}};
    for (const auto& c : cases) {
        EXPECT_EQ(mergeStorageCountAfter(c.count, c.added), c.after) << c.count << " + " << c.added;
    }
    EXPECT_TRUE(mergeStorageHasBuyCell(99));
    EXPECT_FALSE(mergeStorageHasBuyCell(100)) << "no slot 101 is ever offered";
}

TEST(MergeStorageRules, InnerHeightAndCellPlaces) {
    // The height stays at 609 up to 17 owned. The larger values fit rows of 123 plus 8: 5 rows
    // give 623, 7 give 869 and 26 give 3206.
    const struct {
        int count;
        float height;
    } heights[] = {{3, 609}, {17, 609}, {18, 623}, {24, 869}, {25, 869}, {100, 3206}};
    for (const auto& c : heights) {
        EXPECT_EQ(mergeStorageInnerHeight(c.count), c.height) << c.count << " owned";
    }
    // Four cells make a row, 130 apart across and 123 down. Cell 17 is column 1 of row 4, so x =
    // 65 + 130 = 195 and y = 544 - 4 * 123 = 52.
    const struct {
        int cell;
        engine::Vec2 place;
    } places[] = {{0, {65, 544}}, {3, {455, 544}}, {4, {65, 421}}, {17, {195, 52}}};
    for (const auto& c : places) {
        EXPECT_EQ(mergeStorageCellPosition(c.cell, 609.0f), c.place) << "cell " << c.cell;
    }
}

TEST(MergeStorageRules, OfferClock) {
    constexpr int kNow = 850000000;
    // The offer runs for 86,400 s and then rests as long, with 0 left during the rest and not the
    // -1 of the season clock. An end exactly one day ahead is still a running period.
    const struct {
        const char* name;
        int storedEnd;
        int left;
        bool restart;
    } cases[] = {
        {"no key", 0, 86400, true},
        {"running, one second left", kNow + 1, 1, false},
        {"running, a day left", kNow + 86400, 86400, false},
        {"end = now: off", kNow, 0, false},
        {"ended 86,399 s ago: still off", kNow - 86399, 0, false},
        {"ended 86,400 s ago: a new period", kNow - 86400, 86400, true},
        {"end 86,401 s ahead (clock set back): a new period", kNow + 86401, 86400, true},
    };
    for (const auto& c : cases) {
        const MergeOfferClock clock = mergeOfferClock(c.storedEnd, kNow);
        EXPECT_EQ(clock.left, c.left) << c.name;
        EXPECT_EQ(clock.restart, c.restart) << c.name;
    }
}

} // namespace
