/*
 * Checks the build rules as plain functions over a vector of numbers, without a scene or a
 * harness. The stored text is parsed into entries, a purchase changes those entries, and smoke and
 * thumbnails are looked up by area and item. Most tests walk a table of cases, so a new rule
 * usually needs only a new row.
 */
#include "villa/BuildRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts "*" before every number but the first, so {7, 0, 9} gives "7*0*9" and an empty vector gives
// "".
std::string joined(const std::vector<int>& values) {
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
        text += (i > 0 ? "*" : "") + std::to_string(values[i]);
    }
    return text;
}

TEST(BuildRulesTest, StoredConfigTextsAreReadInRange) {
    std::vector<int> withOutliers(kBuildConfigCount, 0);
    withOutliers[0] = 7;  // area
    withOutliers[2] = 9;  // area-0 item 0
    withOutliers[21] = 2; // area-1 item 0, a style kept
    // A negative item is expected back as it is: only values above 3 are replaced, while a
    // negative area does become 1.
    withOutliers[22] = -4;
    const struct {
        const char* name;
        std::string text;
        std::vector<std::pair<std::size_t, int>> expected; // index, value
        std::size_t size;
    } cases[] = {
        {"absent", "", {{0, 0}, {1, 0}, {36, 0}}, 37},
        {"two pieces", "0*1", {{0, 0}, {1, 1}, {2, 0}, {36, 0}}, 37},
        {"one number alone is ignored", "1", {{0, 0}, {1, 0}}, 37},
        {"non-digits read 0", "x*1*2*oops", {{0, 0}, {1, 1}, {2, 2}, {3, 0}}, 37},
        {"an area other than 0 reads 1, an item above 3 reads 1",
         joined(withOutliers),
         {{0, 1}, {2, 1}, {21, 2}, {22, -4}},
         37},
        {"a negative area reads 1", "-1*0", {{0, 1}}, 37},
        {"entries beyond the 37 stay", joined(std::vector<int>(40, 1)), {{38, 1}, {39, 1}}, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> configs = parseBuildConfig(c.text);
        // Must stop the case on a wrong size, because the loop below indexes the vector without a
        // bounds check.
        ASSERT_EQ(configs.size(), c.size);
        for (const auto& [index, value] : c.expected) {
            EXPECT_EQ(configs[index], value) << "index " << index;
        }
    }
}

TEST(BuildRulesTest, APurchaseBuildsTheItemAndTellsWhenItCompletesTheArea) {
    std::vector<int> almost(kBuildConfigCount, 0);
    // Stops at item 17, leaving item 18 as the only unbuilt one of the area's 19.
    for (int item = 0; item < 18; ++item) {
        almost[buildItemIndex(0, item)] = 2;
    }
    // Entry 0 is 0 in every row, so each purchase is in area 0 at 3 stars: 4 stars for the last
    // item leave 1. A refused purchase leaves the stars as they were.
    const struct {
        const char* name;
        std::vector<int> configs;
        int stars;
        int item;
        BuildPurchase expected;
    } cases[] = {
        {"exactly the price", std::vector<int>(kBuildConfigCount, 0), 3, 3, {true, 0, false}},
        {"one star short", std::vector<int>(kBuildConfigCount, 0), 2, 3, {false, 2, false}},
        {"the last item", almost, 4, 18, {true, 1, true}},
        {"an item already built", almost, 10, 0, {false, 10, false}},
        {"an item outside the area",
         std::vector<int>(kBuildConfigCount, 0),
         10,
         19,
         {false, 10, false}},
    };
    // Copied by value because the table is const and payForItem writes the bought item into the
    // configs it is given.
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        const BuildPurchase purchase = payForItem(c.configs, c.stars, c.item);
        EXPECT_EQ(purchase.bought, c.expected.bought);
        EXPECT_EQ(purchase.starsAfter, c.expected.starsAfter);
        EXPECT_EQ(purchase.completesArea, c.expected.completesArea);
        if (purchase.bought) {
            EXPECT_EQ(buildItemValue(c.configs, 0, c.item), 1);
        }
    }
}

TEST(BuildRulesTest, SmokeRisesOnlyForSevenItemsOfTheFirstArea) {
    std::vector<int> smoky;
    for (int area = 0; area < kBuildAreaCount; ++area) {
        for (int item = 0; item < kBuildItemCounts[static_cast<std::size_t>(area)]; ++item) {
            if (hasBuildSmoke(area, item)) {
                // The area is kept in the hundreds, so smoke on item 3 of the second area would
                // appear as 103 and fail the comparison.
                smoky.push_back(area * 100 + item);
            }
        }
    }
    EXPECT_EQ(smoky, (std::vector<int>{0, 1, 3, 6, 8, 12, 18}));
}

TEST(BuildRulesTest, ThumbnailsComeFromTheTableAndNothingElse) {
    // The rows with an empty name step just outside one range each: item 15 of area 1, item 19 of
    // area 0, area 2, style 3 and item -1.
    const struct {
        int area, item, style;
        const char* name;
    } cases[] = {
        {0, 0, 0, "kitchen/allocator/inva_scheduler.png"},
        {0, 18, 2, "kitchen/allocator/chan_grab.png"},
        {0, 7, 1, "kitchen/allocator/chan_finite.png"},
        {1, 0, 0, "kitchen/allocator/chan_one_to_many.png"},
        {1, 14, 2, "kitchen/allocator/chan_flexibility.png"},
        {1, 15, 0, ""},
        {0, 19, 0, ""},
        {2, 0, 0, ""},
        {0, 0, 3, ""},
        {0, -1, 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(styleThumbnail(c.area, c.item, c.style), c.name)
            << c.area << " " << c.item << " " << c.style;
    }
}

} // namespace
