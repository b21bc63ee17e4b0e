/*
 * Checks the booster rules as plain functions: values or a hand-made list of tiles go in and a
 * decision comes out, with no board layer involved. The first two tests cover the button, how a
 * tap is paid and what it shows. The others cover which tiles a booster picks: pickups choose a
 * free tile and a partner, the bucket a face and the pair to paint in it. Picked tiles are indices
 * into the given list, so the order of the list matters.
 */
#include "board/BoardRules.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

// Takes whole tiles and doubles them into the half steps BoardTile stores. The kind keeps its
// default.
BoardTile faceTile(int x, int y, int layer, int face) {
    BoardTile tile;
    tile.x2 = 2 * x;
    tile.y2 = 2 * y;
    tile.layer = layer;
    tile.face = face;
    return tile;
}

TEST(BoosterRulesTest, AButtonTapIsPaidByTheFirstSourceThatCoversIt) {
    struct Case {
        bool unlimited;
        int stock;
        int coins;
        int price;
        BoosterPayment expected;
    };
    const Case cases[] = {
        {true, 0, 0, 1500, BoosterPayment::kFree},      // unlimited spends nothing
        {true, 3, 9999, 1500, BoosterPayment::kFree},   // not even the stock
        {false, 1, 0, 1500, BoosterPayment::kStock},    // stock before coins
        {false, 0, 1500, 1500, BoosterPayment::kCoins}, // exactly the price
        {false, 0, 1499, 1500, BoosterPayment::kCoinStore},
        {false, -2, 0, 1500, BoosterPayment::kCoinStore}, // a broken negative stock is none
    };
    for (const Case& c : cases) {
        EXPECT_EQ(boosterPayment(c.unlimited, c.stock, c.coins, c.price), c.expected)
            << c.unlimited << " " << c.stock << " " << c.coins;
    }
}

// Locked or disabled comes before all else, then the unlimited sign, then the stock, and the price
// when the stock is 0. Kind 42 skips the sign and shows its count.
TEST(BoosterRulesTest, AButtonShowsStockPriceOrTheUnlimitedSign) {
    struct Case {
        int kind;
        bool unlocked;
        bool enabled;
        bool unlimited;
        int stock;
        BoosterButtonLook expected;
    };
    const Case cases[] = {
        {0, true, true, false, 2, BoosterButtonLook::kCount},
        {0, true, true, false, 0, BoosterButtonLook::kPrice},
        {0, true, true, true, 0, BoosterButtonLook::kUnlimited},
        {42, true, true, true, 1, BoosterButtonLook::kCount}, // never the sign on the flashlight
        {42, true, false, false, 5, BoosterButtonLook::kDisabled}, // used once this level
        {2, false, true, true, 5, BoosterButtonLook::kDisabled},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(boosterButtonLook(c.kind, c.unlocked, c.enabled, c.unlimited, c.stock),
                  c.expected)
            << c.kind << " " << c.unlocked << " " << c.enabled << " " << c.unlimited;
    }
}

// Two layers over a row: free and locked tiles of a few faces.
std::vector<BoardTile> pickupBoard() {
    // The lower row has faces 0 1 2 3 0 1 2 3 and the upper tiles 0 1 2 3, so each face occurs
    // three times. Free are the four upper tiles and the lower one at x 7; the rest are covered or
    // hemmed in.
    std::vector<BoardTile> tiles;
    for (int x = 0; x < 8; ++x) {
        tiles.push_back(faceTile(x, 0, 0, x % 4));
    }
    for (int x = 0; x < 8; x += 2) {
        tiles.push_back(faceTile(x, 0, 1, (x / 2) % 4));
    }
    return tiles;
}

TEST(BoosterRulesTest, PickupsTakeAFreeAnchorLastAndAPartnerOfItsFace) {
    const std::vector<BoardTile> tiles = pickupBoard();
    const std::vector<bool> locked = lockStates(tiles);
    int lockedPartners = 0;
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        std::mt19937 generator(seed);
        const std::vector<int> picked = pickTilesForPickups(tiles, 2, generator);
        ASSERT_EQ(picked.size(), 2u) << seed;
        // The anchor comes last in the result, its partner before it.
        const auto anchor = static_cast<std::size_t>(picked[1]);
        const auto partner = static_cast<std::size_t>(picked[0]);
        EXPECT_FALSE(locked[anchor]) << seed;
        EXPECT_NE(anchor, partner) << seed;
        EXPECT_EQ(tiles[anchor].face, tiles[partner].face) << seed;
        lockedPartners += locked[partner] ? 1 : 0;
    }
    // A locked partner is preferred: free ones join only from pass 31 on.
    EXPECT_GT(lockedPartners, 150);
}

TEST(BoosterRulesTest, PickupsFallBackToTheAnchorAloneOrNothing) {
    std::mt19937 generator(7);
    // Every face once: no partner in 200 passes.
    std::vector<BoardTile> single{faceTile(0, 0, 0, 3), faceTile(4, 0, 0, 5)};
    const std::vector<int> anchorOnly = pickTilesForPickups(single, 2, generator);
    // Asking for two may yield one, so callers have to go by the size of the result.
    ASSERT_EQ(anchorOnly.size(), 1u);

    std::vector<BoardTile> pickups{faceTile(0, 0, 0, 0), faceTile(4, 0, 0, 0)};
    for (BoardTile& tile : pickups) {
        tile.kind = kMahjongRocket;
    }
    // Rockets are no anchors even when free and of equal face, so nothing is picked.
    EXPECT_TRUE(pickTilesForPickups(pickups, 2, generator).empty());
    EXPECT_TRUE(pickTilesForPickups({}, 2, generator).empty());
}

// The free tiles decide the face; then the list is searched from its end for a tile of another
// face and that tile's partner, locked or not. In the row with faces 4 1 6 4 1 4, face 4 wins,
// tile 5 is skipped, tile 4 sets face 1, the 6 is passed over and tile 1 completes the pair.
TEST(BoosterRulesTest, TheBucketPaintsTheTopmostOtherPairInTheMostFrequentFreeFace) {
    struct Case {
        const char* what;
        std::vector<BoardTile> tiles;
        int face;
        std::vector<int> painted;
    };
    const Case cases[] = {
        {"7 is the most frequent free face; the last tiles are two 12s",
         {faceTile(0, 0, 0, 7), faceTile(4, 0, 0, 7), faceTile(8, 0, 0, 7), faceTile(12, 0, 0, 3),
          faceTile(16, 0, 0, 12), faceTile(20, 0, 0, 12)},
         7,
         {5, 4}},
        {"a tie goes to the lower face",
         {faceTile(0, 0, 0, 9), faceTile(4, 0, 0, 2), faceTile(8, 0, 0, 9), faceTile(12, 0, 0, 2)},
         2,
         {2, 0}},
        {"a locked tile is painted too",
         {faceTile(0, 0, 0, 3), faceTile(4, 0, 0, 6), faceTile(4, 0, 1, 3), faceTile(8, 0, 0, 6)},
         3,
         {3, 1}},
        {"the first other face met decides its partner",
         {faceTile(0, 0, 0, 4), faceTile(4, 0, 0, 1), faceTile(8, 0, 0, 6), faceTile(12, 0, 0, 4),
          faceTile(16, 0, 0, 1), faceTile(20, 0, 0, 4)},
         4,
         {4, 1}},
        {"no other face: nothing", {faceTile(0, 0, 0, 8), faceTile(4, 0, 0, 8)}, 8, {}},
    };
    for (const Case& c : cases) {
        const BucketPlan plan = planBucket(c.tiles);
        EXPECT_EQ(plan.face, c.face) << c.what;
        // The painted tiles are compared in the order found, the later index first.
        EXPECT_EQ(plan.tiles, c.painted) << c.what;
    }
}

} // namespace
