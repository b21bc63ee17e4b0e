// The board's rules on small fixtures (lock rule, matching, free pairs, the after-change
// decision, faces of a new board, the solvable deal, tickets, geometry, the saved board) and the
// solvable deal on every level file of the built tree.

#include "board/BoardRules.h"

#include "foundation/LevelDataManager.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace {

// Builds a tile from places in tile units, where half steps are allowed. BoardTile keeps them
// doubled as whole numbers, so x 1.5 and y -2 become x2 3 and y2 -4.
BoardTile tileAt(float x, float y, int layer, int face = 0, int kind = kMahjongFace) {
    return boardTileOf({x, y, static_cast<float>(layer)}, kind, face);
}

// Pickups are left out because they can carry face 0, which is also a real face. Comparing two of
// these maps shows that a deal only moved faces between tiles and neither added nor lost one.
std::map<int, int> faceCounts(const std::vector<BoardTile>& tiles) {
    std::map<int, int> counts;
    for (const BoardTile& t : tiles) {
        if (t.kind == kMahjongFace) {
            ++counts[t.face];
        }
    }
    return counts;
}

// Takes the face tiles two by two in the given order; each pair must match and be free while the
// tiles before it are gone.
bool clearsInOrder(std::vector<BoardTile> tiles, const std::vector<int>& order) {
    // The entries serve as presence flags: an index means the tile still stands, -1 that it is
    // gone. The tiles keep their positions in the vector, so the indices in order stay valid
    // through the whole run.
    std::vector<int> ids(tiles.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        ids[i] = static_cast<int>(i);
    }
    // Two entries are used per step, and an entry without a partner at the end is not looked at:
    // an order of five checks entries 0 to 3. Callers that need the whole board cleared therefore
    // check the size of the order as well.
    for (std::size_t k = 0; k + 1 < order.size(); k += 2) {
        const BoardTile a = tiles[static_cast<std::size_t>(order[k])];
        const BoardTile b = tiles[static_cast<std::size_t>(order[k + 1])];
        // The lock test looks only at the tiles it is given, so the board is rebuilt for each pair
        // from what still stands. Both tiles of the pair are in it, so a pair whose one tile lies
        // on the other fails.
        std::vector<BoardTile> present;
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            if (ids[i] >= 0) {
                present.push_back(tiles[i]);
            }
        }
        if (!tilesMatch(a, b) || isTileLocked(a, present) || isTileLocked(b, present)) {
            return false;
        }
        // The pair leaves only after both lock tests, since both tiles have to be free at the same
        // moment. From the next step on they no longer cover or hem in their neighbours.
        ids[static_cast<std::size_t>(order[k])] = -1;
        ids[static_cast<std::size_t>(order[k + 1])] = -1;
    }
    // Also reached for an empty order, which counts as cleared.
    return true;
}

// A tile is locked in one of two ways: a tile on a higher layer overlaps it, or it has neighbours
// on its own layer on both the left and the right.
TEST(BoardRules, LockRuleTable) {
    // The tile under test stands at (0, 0) on layer 1.
    struct Case {
        const char* what;
        std::vector<BoardTile> others;
        bool locked;
    };
    // Sideways, of the distances 0.5, 1 and 1.5 only 1 makes a neighbour, and it still does when
    // half a row off but not a whole row off. From above, a tile covers when it is less than one
    // tile away on both axes, however many layers lie between: (-0.5, 0) on layer 3 locks, (1, 0)
    // on layer 2 does not.
    const Case cases[] = {
        {"alone", {}, false},
        {"right neighbour only", {tileAt(1, 0, 1)}, false},
        {"left neighbour only", {tileAt(-1, 0, 1)}, false},
        {"both neighbours", {tileAt(1, 0, 1), tileAt(-1, 0, 1)}, true},
        {"both neighbours half a row off", {tileAt(1, 0.5f, 1), tileAt(-1, -0.5f, 1)}, true},
        {"a neighbour a whole row off", {tileAt(1, 1, 1), tileAt(-1, 0, 1)}, false},
        {"a neighbour one and a half away", {tileAt(1.5f, 0, 1), tileAt(-1, 0, 1)}, false},
        {"a neighbour half a tile away", {tileAt(0.5f, 0, 1), tileAt(-1, 0, 1)}, false},
        {"half under a higher tile", {tileAt(0.5f, 0.5f, 2)}, true},
        {"under a tile two layers up", {tileAt(-0.5f, 0, 3)}, true},
        {"a higher tile one tile aside", {tileAt(1, 0, 2)}, false},
        {"a higher tile one row off", {tileAt(0, 1, 2)}, false},
        {"neighbours on the layer above, one tile aside",
         {tileAt(1, 0, 2), tileAt(-1, 0, 2)},
         false},
        {"neighbours on the layer below", {tileAt(1, 0, 0), tileAt(-1, 0, 0)}, false},
        {"a lower tile right under", {tileAt(0, 0, 0)}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BoardTile t = tileAt(0, 0, 1);
        // The tile under test is itself in the list, so the lock rule must not count a tile as its
        // own neighbour or cover; the "alone" row would fail otherwise.
        std::vector<BoardTile> board{t};
        board.insert(board.end(), c.others.begin(), c.others.end());
        EXPECT_EQ(isTileLocked(t, board), c.locked);
        // The all-tiles pass agrees with the single test for every tile of the board.
        const std::vector<bool> locked = lockStates(board);
        for (std::size_t i = 0; i < board.size(); ++i) {
            EXPECT_EQ(locked[i], isTileLocked(board[i], board)) << "tile " << i;
        }
    }
}

// isTileLocked serves as the reference for lockStates here. Boards use whatever places come up,
// including two tiles on one place, so the two have to agree on layouts that no level would hold.
TEST(BoardRules, LockStatesAgreeWithTheSingleTestOnRandomBoards) {
    // A fixed seed makes the sequence the same in each run, so the round printed on a failure
    // leads back to the same board.
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        std::vector<BoardTile> board;
        // From 1 to 60 tiles; the board is not empty in any round.
        const int n = 1 + static_cast<int>(rng() % 60);
        for (int i = 0; i < n; ++i) {
            BoardTile t;
            t.layer = static_cast<int>(rng() % 3);
            // The remainder is turned into an int before 6 is taken off, because the generator's
            // type is unsigned and 2 - 6 would wrap. The result runs from -6 to 6 half steps, that
            // is x from -3 to 3. Such a tight area makes covers and neighbours frequent.
            t.x2 = static_cast<int>(rng() % 13) - 6;
            t.y2 = static_cast<int>(rng() % 9) - 4;
            board.push_back(t);
        }
        const std::vector<bool> locked = lockStates(board);
        for (std::size_t i = 0; i < board.size(); ++i) {
            ASSERT_EQ(locked[i], isTileLocked(board[i], board)) << "round " << round;
        }
    }
}

// Faces match when they are equal or belong to the same family: 34 to 37 form one, 38 to 41 the
// other. So 36 goes with 35, while 37 and 38 are neighbours in number but do not match.
TEST(BoardRules, MatchingFamilies) {
    struct Case {
        int a, b;
        bool match;
    };
    const Case cases[] = {
        {0, 0, true},   {33, 33, true},  {33, 34, false}, {34, 37, true},
        {34, 35, true}, {36, 35, true},  {37, 38, false}, {38, 41, true},
        {39, 40, true}, {41, 34, false}, {17, 18, false}, {5, 6, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(facesMatch(c.a, c.b), c.match) << c.a << " / " << c.b;
        // Both tiles stand on the same place, which shows that matching looks at faces and kinds
        // only and leaves the lock rule to other functions.
        EXPECT_EQ(tilesMatch(tileAt(0, 0, 0, c.a), tileAt(0, 0, 0, c.b)), c.match);
    }
    // Both tiles carry face 0 here, so only the kind can refuse them. A pickup matches nothing,
    // not even another pickup of its own kind.
    EXPECT_FALSE(tilesMatch(tileAt(0, 0, 0, 0, kMahjongHint), tileAt(0, 0, 0, 0)));
    EXPECT_FALSE(
        tilesMatch(tileAt(0, 0, 0, 0, kMahjongRocket), tileAt(0, 0, 0, 0, kMahjongRocket)));
    EXPECT_FALSE(tilesMatch(tileAt(0, 0, 0, 0, kMahjongBucket), tileAt(0, 0, 0, 0, kMahjongHint)));
}

TEST(BoardRules, FreePairsTakeEachFreeTilesFirstLaterMatch) {
    // Far apart: all free. The locked 5 under the last tile takes no part.
    std::vector<BoardTile> board{
        tileAt(0, 0, 0, 5),  tileAt(3, 0, 0, 34), tileAt(6, 0, 0, 5),
        tileAt(9, 0, 0, 36), tileAt(12, 0, 0, 5), tileAt(15, 0, 0, 9),
        tileAt(18, 0, 0, 5), tileAt(18, 0, 1, 7), tileAt(21, 0, 0, 5, kMahjongHint)};
    // Tile 0 takes tile 2, its first later 5, and tile 1 takes tile 3 because 34 and 36 share a
    // family. Tile 2 is then used up, so tile 4 stays single: its only later equal on a face tile
    // is the locked tile 6. The list is flat, two entries per pair.
    EXPECT_EQ(freePairs(board), (std::vector<int>{0, 2, 1, 3}));
    EXPECT_TRUE(hasFreePair(board));
    // Only tile 6, under tile 7, is missing from the nine. The hint at index 8 counts as a free
    // tile although its face 5 takes part in no pair.
    EXPECT_EQ(countFreeTiles(board), 8);
    EXPECT_EQ(freeTiles(board), (std::vector<int>{0, 1, 2, 3, 4, 5, 7, 8}));
}

// The checks follow a priority. A free pair or a free pickup leaves the move to the player;
// without one, a single face tile is removed as the last, one free tile with a partner is removed
// along with it, and several free tiles without a match are shuffled.
TEST(BoardRules, AfterChangeActionTable) {
    struct Case {
        const char* what;
        std::vector<BoardTile> board;
        AfterChangeAction action;
    };
    const Case cases[] = {
        {"empty", {}, AfterChangeAction::kFinish},
        {"one tile", {tileAt(0, 0, 0, 3)}, AfterChangeAction::kRemoveLast},
        {"a free pair", {tileAt(0, 0, 0, 3), tileAt(4, 0, 0, 3)}, AfterChangeAction::kPlay},
        {"one free tile over its partner",
         {tileAt(0, 0, 0, 3), tileAt(0, 0, 1, 3)},
         AfterChangeAction::kAutoRemove},
        {"free tiles that do not match",
         {tileAt(0, 0, 0, 3), tileAt(4, 0, 0, 4), tileAt(4, 0, 1, 3), tileAt(0, 0, 1, 4)},
         AfterChangeAction::kShuffle},
        // A free pickup is a move: the board waits for the player's tap.
        {"two pickups",
         {tileAt(0, 0, 0, 0, kMahjongHint), tileAt(4, 0, 0, 0, kMahjongHint)},
         AfterChangeAction::kPlay},
        {"a lone pickup", {tileAt(0, 0, 0, 0, kMahjongRocket)}, AfterChangeAction::kPlay},
        {"free pickups beside free tiles that do not match",
         {tileAt(0, 0, 0, 3), tileAt(4, 0, 0, 4), tileAt(8, 0, 0, 0, kMahjongBucket),
          tileAt(12, 0, 0, 0, kMahjongHint)},
         AfterChangeAction::kPlay},
        {"a free pickup and a stacked pair",
         {tileAt(0, 0, 0, 3), tileAt(0, 0, 1, 3), tileAt(4, 0, 0, 0, kMahjongHint)},
         AfterChangeAction::kPlay},
        {"a locked pickup under one free tile with its partner",
         {tileAt(0, 0, 0, 0, kMahjongHint), tileAt(0, 0, 1, 3), tileAt(0, 0, 2, 3)},
         AfterChangeAction::kAutoRemove},
        {"locked pickups under the only face tile",
         {tileAt(0, 0, 0, 0, kMahjongHint), tileAt(0, 0, 1, 0, kMahjongRocket), tileAt(0, 0, 2, 3)},
         AfterChangeAction::kRemoveLast},
        {"free tiles that do not match over a locked pickup",
         {tileAt(0, 0, 0, 0, kMahjongHint), tileAt(-0.5f, 0, 1, 3), tileAt(0.5f, 0, 1, 4)},
         AfterChangeAction::kShuffle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const BoardCheck check = checkBoard(c.board);
        EXPECT_EQ(check.action, c.action);
        // checkBoard reports the free tiles and pairs beside its action, and they must equal what
        // the separate functions return, order included, so a caller can use either source.
        EXPECT_EQ(check.free, freeTiles(c.board));
        EXPECT_EQ(check.pairs, freePairs(c.board));
    }
}

TEST(BoardRules, PickPairToRemove) {
    // One free tile: it and the first tile in board order that matches it, locked or not.
    const std::vector<BoardTile> stacked{tileAt(0, 0, 0, 3), tileAt(0, 0, 1, 3)};
    // Tile 1 is the free one and tile 0 its locked partner, yet the indices come back in board
    // order.
    EXPECT_EQ(pickPairToRemove(stacked), (std::vector<int>{0, 1}));
    // Nothing matches the free tile.
    const std::vector<BoardTile> unmatched{tileAt(0, 0, 0, 3), tileAt(0, 0, 1, 4)};
    // Without a partner the answer is empty and not a lone index, so a caller gets two tiles or
    // none.
    EXPECT_TRUE(pickPairToRemove(unmatched).empty());
    EXPECT_TRUE(pickPairToRemove({}).empty());
    // Two free pairs: one of them.
    const std::vector<BoardTile> two{tileAt(0, 0, 0, 3), tileAt(4, 0, 0, 3), tileAt(8, 0, 0, 6),
                                     tileAt(12, 0, 0, 6)};
    // No generator is passed in, so the test cannot know which pair comes up. It repeats the call
    // and accepts both pairs, but not a mix such as tiles 0 and 2.
    for (int i = 0; i < 20; ++i) {
        const std::vector<int> pick = pickPairToRemove(two);
        ASSERT_EQ(pick.size(), 2u);
        EXPECT_TRUE(pick == (std::vector<int>{0, 1}) || pick == (std::vector<int>{2, 3}));
    }
}

// newBoardFaceList gives the faces pair by pair before any shuffling, and newBoardFaces gives them
// shuffled. The level decides which faces may appear.
TEST(BoardRules, NewBoardFacesByLevel) {
    std::mt19937 rng(3);
    // Levels 1..15: faces 1..33 then 0, in order of pairs.
    const std::vector<int> level12 = newBoardFaceList(12, 144, rng);
    ASSERT_EQ(level12.size(), 144u);
    for (std::size_t i = 0; i < level12.size(); ++i) {
        // Entries 0 and 1 get face 1, entries 64 and 65 face 33, entries 66 and 67 face 0, and
        // entry 68 starts again at 1. The 72 pairs go twice through the 34 faces, and faces 1 to 4
        // get a third pair.
        EXPECT_EQ(level12[i], static_cast<int>((i / 2 + 1) % 34)) << "entry " << i;
    }
    // Level 16: no face of the second family.
    const std::vector<int> level16 = newBoardFaceList(16, 4000, rng);
    EXPECT_LT(*std::max_element(level16.begin(), level16.end()), 38);
    EXPECT_GE(*std::max_element(level16.begin(), level16.end()), 34);
    // Above: every face, pushed twice.
    const std::vector<int> level40 = newBoardFaceList(40, 4000, rng);
    EXPECT_EQ(*std::max_element(level40.begin(), level40.end()), 41);
    EXPECT_GE(*std::min_element(level40.begin(), level40.end()), 0);
    // The faces must be paired before the shuffle, or a board could hold a face with no partner.
    for (std::size_t i = 0; i + 1 < level40.size(); i += 2) {
        ASSERT_EQ(level40[i], level40[i + 1]);
    }
    // An odd count gets one single face more.
    EXPECT_EQ(newBoardFaceList(3, 5, rng), (std::vector<int>{1, 1, 2, 2, 3}));
    EXPECT_TRUE(newBoardFaceList(3, 0, rng).empty());
    // The shuffled list holds the same faces.
    std::vector<int> shuffled = newBoardFaces(12, 144);
    std::sort(shuffled.begin(), shuffled.end());
    std::vector<int> sorted = level12;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(shuffled, sorted);
}

// The share is the part of the removal order that keeps its solvable pairs; 1.0 keeps the whole
// order. The levels listed sit on both sides of each step, such as 10 and 11 or 100 and 101.
TEST(BoardRules, DealShareByLevel) {
    const std::pair<int, float> cases[] = {{1, 1.0f},   {10, 1.0f},  {11, 0.95f}, {30, 0.95f},
                                           {31, 0.9f},  {60, 0.9f},  {61, 0.85f}, {100, 0.85f},
                                           {101, 0.5f}, {1760, 0.5f}};
    for (const auto& [level, share] : cases) {
        EXPECT_FLOAT_EQ(dealSolvableShare(level), share) << "level " << level;
    }
}

TEST(BoardRules, DealPairsOnlyTilesFreeTogether) {
    // A sits on B; C and D stand apart. The first pass finds A, C and D free: pairing across
    // passes could give A and B one face, and B is locked while A stands.
    const std::vector<BoardTile> board{tileAt(0, 0, 0, 1), tileAt(0, 0, 1, 1), tileAt(4, 0, 0, 2),
                                       tileAt(8, 0, 0, 2)};
    // Removing C and D first would leave A on top of B with no way on, so a clearing order has to
    // pair A with C or D. Many seeds are tried because a single lucky draw would not show that the
    // deal avoids the dead end.
    for (std::uint32_t seed = 0; seed < 300; ++seed) {
        std::mt19937 rng(seed);
        // dealSolvable rewrites the faces in place, so each seed starts from a fresh copy.
        std::vector<BoardTile> tiles = board;
        const std::vector<int> order = dealSolvable(tiles, 1.0f, rng);
        ASSERT_EQ(order.size(), 4u);
        ASSERT_TRUE(clearsInOrder(tiles, order)) << "seed " << seed;
        EXPECT_EQ(faceCounts(tiles), faceCounts(board));
    }
}

TEST(BoardRules, DealKeepsPickupsAndEndsOnBoardsThatCannotClear) {
    std::vector<BoardTile> tiles{tileAt(0, 0, 0, 5), tileAt(0, 0, 1, 5),
                                 tileAt(4, 0, 0, 0, kMahjongRocket), tileAt(8, 0, 0, 9),
                                 tileAt(12, 0, 0, 9)};
    std::mt19937 rng(1);
    // Tile 1 lies on tile 0, so no order can pair them; the deal still gives every face.
    const std::vector<int> order = dealSolvable(tiles, 1.0f, rng);
    // The four face tiles are all in the order even though this board cannot be cleared, and the
    // rocket is not among them. The deal therefore has to end without finding a free pair for the
    // stacked tiles.
    EXPECT_EQ(order.size(), 4u);
    EXPECT_EQ(tiles[2].kind, kMahjongRocket);
    EXPECT_EQ(tiles[2].face, 0);
    EXPECT_EQ(std::count(order.begin(), order.end(), 2), 0);
    // Two different faces are still there: the deal moves 5 and 9 around but brings in no third
    // face.
    EXPECT_EQ(faceCounts(tiles).size(), 2u);
    std::vector<BoardTile> none;
    EXPECT_TRUE(dealSolvable(none, 1.0f, rng).empty());
}

TEST(BoardRules, DealSwapsOnlyTheRandomShare) {
    // A single row: every pass frees the two ends, so the pairs are known to be free together.
    std::vector<BoardTile> tiles;
    for (int i = 0; i < 40; ++i) {
        // Halving the index gives faces 0 to 19, two tiles each.
        tiles.push_back(tileAt(static_cast<float>(i), 0, 0, i / 2));
    }
    // Seeds std::rand as well as the generator handed to the deal, so that a draw from either
    // source repeats from run to run.
    std::srand(11);
    std::mt19937 rng(5);
    const std::vector<int> order = dealSolvable(tiles, 0.5f, rng);
    // All 40 tiles must be in the order, because the loop and the prefix below index into it.
    ASSERT_EQ(order.size(), 40u);
    // Entries 0..20 (j / m <= 0.5) stay in pairs.
    for (std::size_t k = 0; k + 1 <= 20; k += 2) {
        EXPECT_EQ(tiles[static_cast<std::size_t>(order[k])].face,
                  tiles[static_cast<std::size_t>(order[k + 1])].face)
            << "entry " << k;
    }
    // Entry 20 also lies within the share, since 20 / 40 is exactly 0.5, but its partner, entry
    // 21, does not. The check therefore stops at the ten whole pairs in entries 0 to 19. The other
    // tiles stay on the board while these are taken, so the lock rule is tested too.
    std::vector<int> prefix(order.begin(), order.begin() + 20);
    EXPECT_TRUE(clearsInOrder(tiles, prefix));
}

TEST(BoardRules, SpecialLevelFacesGoToTheFirstFreePair) {
    // Tile 0 is a locked 7 under tile 1, so it cannot pair with tile 2 although their faces match.
    // The first free pair is made of tiles 1 and 3, the two 2s.
    const std::vector<BoardTile> board{tileAt(0, 0, 0, 7), tileAt(0, 0, 1, 2), tileAt(4, 0, 0, 7),
                                       tileAt(8, 0, 0, 2)};
    struct Case {
        int level;
        bool applied;
        int a, b;
    };
    // Level 16 turns the pair into 34 and 35, level 17 into 38 and 39: different faces of one
    // family, so the two tiles still match. Levels 15 and 18 sit just outside and must leave the
    // 2s alone.
    const Case cases[] = {
        {16, true, 34, 35}, {17, true, 38, 39}, {15, false, 2, 2}, {18, false, 2, 2}};
    for (const Case& c : cases) {
        std::vector<BoardTile> tiles = board;
        EXPECT_EQ(applySpecialLevelFaces(c.level, tiles), c.applied) << c.level;
        EXPECT_EQ(tiles[1].face, c.a);
        EXPECT_EQ(tiles[3].face, c.b);
    }
}

TEST(BoardRules, EventTicketsGoOnFaceTilesOneKindEach) {
    std::vector<BoardTile> board;
    // Tiles stand two apart on one layer, so all of them are free. Every fourth one is a hint,
    // which leaves 30 face tiles that can carry tickets.
    for (int i = 0; i < 40; ++i) {
        board.push_back(
            tileAt(static_cast<float>(i * 2), 0, 0, 1, i % 4 == 3 ? kMahjongHint : kMahjongFace));
    }
    for (std::uint32_t seed = 0; seed < 50; ++seed) {
        std::mt19937 rng(seed);
        std::vector<BoardTile> tiles = board;
        placeEventTickets(tiles, {true, true, true, true}, rng);
        // Counts the tiles that carry each event's tickets, not the tickets themselves.
        std::array<int, kTicketEventCount> carriers{};
        for (const BoardTile& t : tiles) {
            int kinds = 0;
            for (int e = 0; e < kTicketEventCount; ++e) {
                const int count = t.tickets[static_cast<std::size_t>(e)];
                if (count != 0) {
                    ++kinds;
                    ++carriers[static_cast<std::size_t>(e)];
                    EXPECT_EQ(t.kind, kMahjongFace);
                    // A merge carrier holds 1 to 4 tickets; a carrier of another event holds at
                    // most 6.
                    EXPECT_TRUE(e == kTicketMerge ? count >= 1 && count <= 4 : count <= 6);
                }
            }
            EXPECT_LE(kinds, 1);
        }
        // Only the merge event is required to land on at least one tile for each seed; the others
        // may end up with none. The upper limit of five carriers holds for all of them.
        EXPECT_GE(carriers[kTicketMerge], 1);
        for (int c : carriers) {
            EXPECT_LE(c, 5);
        }
    }
    std::vector<BoardTile> tiles = board;
    // With no event running the tiles must come back equal in every compared field.
    placeEventTickets(tiles, {false, false, false, false});
    EXPECT_EQ(tiles, board);
    std::vector<BoardTile> pickupsOnly{tileAt(0, 0, 0, 0, kMahjongHint)};
    placeEventTickets(pickupsOnly, {true, true, true, true});
    EXPECT_TRUE(canTakeTicket(pickupsOnly[0]));
    std::vector<BoardTile> none;
    // An empty board offers no tile to draw, and the call simply has to return.
    placeEventTickets(none, {true, true, true, true});
}

TEST(BoardRules, GeometryAndZ) {
    const std::vector<BoardTile> tiles{tileAt(0, 0, 0), tileAt(1, 0, 0), tileAt(0.5f, 1, 1)};
    const BoardGeometry g = boardGeometry(tiles, layerCountOf(tiles), 720, 1280);
    EXPECT_EQ(layerCountOf(tiles), 2);
    EXPECT_FLOAT_EQ(g.cx, 0.5f);
    EXPECT_FLOAT_EQ(g.cy, 0.5f);
    // Columns and rows count half tiles: the places run from x 0 to 1, two half steps, and the
    // tile's own width adds two more. The 15 tiles in a row below give 28 + 2 = 30 in the same
    // way.
    EXPECT_EQ(g.columns, 4);
    EXPECT_EQ(g.rows, 4);
    EXPECT_FLOAT_EQ(g.scale, kMaxTileScale);
    const engine::Vec2 p = tilePosition(g, tiles[2], 720, 1280);
    // The tile's x equals the centre 0.5, so the only shift is the 8 units to the left for layer
    // 1. On y it stands half a row from the centre, which takes off half of 228, and its layer
    // adds 20; all of these are scaled.
    EXPECT_NEAR(p.x, 360.0f - 8.0f * kMaxTileScale, 1e-3);
    EXPECT_NEAR(p.y, 640.0f - 228.0f * kMaxTileScale * 0.5f + 20.0f * kMaxTileScale, 1e-3);
    // The 16 equals 4 columns by 4 rows for one layer, so tiles of a higher layer draw over the
    // lower ones. The 1 and 2 match the tile's half steps along x and y. topZ is 32, two such
    // layers, and lies above the tile's 19.
    EXPECT_EQ(tileZ(g, tiles[2]), 16 + 1 + 2);
    EXPECT_EQ(topZ(g), 32);

    // A wide board: the columns limit the scale.
    std::vector<BoardTile> wide;
    for (int i = 0; i < 15; ++i) {
        wide.push_back(tileAt(static_cast<float>(i), 0, 0));
    }
    const BoardGeometry w = boardGeometry(wide, 1, 720, 1280);
    EXPECT_EQ(w.columns, 30);
    EXPECT_FLOAT_EQ(w.scale, (720.0f - 50.0f - 4.0f) / 30.0f / 88.0f);

    // No tiles: the default, never the ±10000 bounds.
    const BoardGeometry empty = boardGeometry({}, 0, 720, 1280);
    EXPECT_EQ(empty, BoardGeometry{});
    EXPECT_EQ(layerCountOf({}), 0);
}

// Against a current board of 20 by 16, a change of 2 columns or 4 rows is tolerated, while 3
// columns or 5 rows ask for a zoom. Growing counts as well as shrinking: 23 columns and 21 rows
// both trigger it.
TEST(BoardRules, AutoZoomThresholds) {
    struct Case {
        int columns, rows;
        bool zoom;
    };
    const Case cases[] = {{20, 16, false}, {18, 16, false}, {17, 16, true}, {23, 16, true},
                          {20, 12, false}, {20, 11, true},  {20, 21, true}};
    BoardGeometry current;
    current.columns = 20;
    current.rows = 16;
    for (const Case& c : cases) {
        BoardGeometry next = current;
        next.columns = c.columns;
        next.rows = c.rows;
        EXPECT_EQ(needsAutoZoom(current, next), c.zoom) << c.columns << "x" << c.rows;
    }
}

TEST(BoardRules, SavedBoardRoundTrip) {
    const std::vector<BoardTile> tiles{tileAt(0, 0, 0, 41), tileAt(1.5f, -2, 3, 7),
                                       tileAt(-3.5f, 4.5f, 1, 9, kMahjongRocket),
                                       tileAt(2, 0, 0, 0, kMahjongBucket)};
    const std::string text = saveBoardText(5, 30, 4, tiles);
    // The head is level, tile count, coins and quest count; then come four pieces per tile: layer,
    // doubled x, doubled y and a code. The code is the face for a face tile and the kind times 100
    // for a pickup, so the rocket is 300 and the bucket 400.
    EXPECT_EQ(text, "5*4*30*4*0*0*0*41*3*3*-4*7*1*-7*9*300*0*4*0*400");
    const LoadedBoard loaded = parseSavedBoard(text, 5);
    ASSERT_TRUE(loaded.valid);
    EXPECT_EQ(loaded.coins, 30);
    EXPECT_EQ(loaded.questCount, 4);
    ASSERT_EQ(loaded.tiles.size(), tiles.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(loaded.tiles[i].data, mahjongDataOf(tiles[i]));
        EXPECT_EQ(loaded.tiles[i].kind, tiles[i].kind);
        // A pickup's face is not saved: the rocket went in with face 9 and comes back with 0.
        EXPECT_EQ(loaded.tiles[i].face, tiles[i].kind == kMahjongFace ? tiles[i].face : 0);
    }
    // A cleared board ends with "*" and is never resumed, but its counts are read.
    EXPECT_EQ(saveBoardText(7, 12, 3, {}), "7*0*12*3*");
    const LoadedBoard cleared = parseSavedBoard("7*0*12*3*", 7);
    EXPECT_FALSE(cleared.valid);
    EXPECT_TRUE(cleared.hasCounts);
    EXPECT_EQ(cleared.coins, 12);
    EXPECT_EQ(cleared.questCount, 3);
}

// Each bad row changes one thing in the first, valid text, or cuts it short. Two tiles need 4 + 4
// * 2 = 12 pieces, and a board that breaks a rule is refused as a whole.
TEST(BoardRules, InvalidSavedBoards) {
    struct Case {
        const char* text;
        bool valid;
        // Counts are read apart from the tiles, so coins survive a refused board. The four-piece
        // text has none, while the cleared board "7*0*12*3*" above, with its trailing piece, does.
        bool hasCounts;
        int coins;
    };
    const Case cases[] = {
        {"5*2*30*4*0*0*0*1*0*4*0*1", true, true, 30},
        {"", false, false, 0},
        {"5*2*30*4", false, false, 0},
        {"6*2*30*4*0*0*0*1*0*4*0*1", false, true, 30},     // another level
        {"5*1*30*4*0*0*0*1", false, true, 30},             // a single tile
        {"5*2*30*4*0*0*0*1*0*4*0", false, true, 30},       // a piece short
        {"5*2*30*4*0*0*0*1*0*4*0*1*", false, true, 30},    // a piece over
        {"5*2*30*4*0*0*0*42*0*4*0*1", false, true, 30},    // face 42
        {"5*2*30*4*0*0*0*99*0*4*0*1", false, true, 30},    // face 99
        {"5*2*30*4*0*0*0*105*0*4*0*1", false, true, 30},   // kind 1
        {"5*2*30*4*0*0*0*500*0*4*0*1", false, true, 30},   // kind 5
        {"5*2*30*4*0*0*0*-1*0*4*0*1", false, true, 30},    // a negative code
        {"5*2*30*4*-1*0*0*1*0*4*0*1", false, true, 30},    // layer -1
        {"5*2*30*4*64*0*0*1*0*4*0*1", false, true, 30},    // layer 64
        {"5*2*30*4*0*1.5*0*1*0*4*0*1", false, true, 30},   // not a half step
        {"5*2*30*4*0*0*x*1*0*4*0*1", false, true, 30},     // not a number
        {"5*2*30*4*0*0**1*0*4*0*1", false, true, 30},      // an empty piece
        {"5*2*30*4*0*2001*0*1*0*4*0*1", false, true, 30},  // beyond the layout limit
        {"5*4611686018427387904*30*4*0", false, true, 30}, // a count whose 4n + 4 overflows
        {"5*x*30*4*0*0*0*1*0*4*0*1", false, true, 30},     // a count that is no number
        {"5*2*-30*4*0*0*0*1*0*4*0*1", true, true, 0},      // negative coins count as 0
        {"5*2*abc*4*0*0*0*1*0*4*0*1", true, true, 0},      // so do coins that are no number
        {"5*2*30*4*0*4*0*1*0*4*0*1", false, true, 30},     // two tiles on one place
        {"5*2*30*4*0*4*0*1*0*4*0*300", false, true, 30},   // a pickup on a face tile's place
        {"5*2*30*4*0*4*0*1*1*4*0*1", true, true, 30},      // one over the other
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const LoadedBoard board = parseSavedBoard(c.text, 5);
        EXPECT_EQ(board.valid, c.valid);
        EXPECT_EQ(board.hasCounts, c.hasCounts);
        EXPECT_EQ(board.coins, c.coins);
        // A refused board hands over no tiles at all, not the ones read before the bad piece.
        EXPECT_EQ(board.tiles.size(), c.valid ? 2u : 0u);
    }
}

// Every level read as the board reads it: with f = 1 each deal clears in removal order; with the
// level's own share the pairs before the random share still do.
class DealEveryLevel : public ::testing::TestWithParam<int> {};

// Splits the levels into separate test cases, so that a failing assertion stops only its own block
// of 80 levels and the blocks can be run apart.
constexpr int kLevelsPerCase = 80;
constexpr std::uint32_t kSeedsPerLevel = 8;

TEST_P(DealEveryLevel, ClearsInRemovalOrder) {
    GameHarness harness;
    // Parameter 0 starts at kFirstLevel, parameter 1 at 80 levels further, so the blocks neither
    // overlap nor leave gaps.
    const int first = GetParam() * kLevelsPerCase + LevelDataManager::kFirstLevel;
    for (int level = first; level < first + kLevelsPerCase; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        // Levels up to kLastJsonLevel are read as JSON and the later ones as text; getLayout
        // returns the places after either reader.
        if (level <= LevelDataManager::kLastJsonLevel) {
            LevelDataManager::readLayoutJson(level);
        } else {
            LevelDataManager::readLayoutText(level);
        }
        std::vector<BoardTile> tiles = boardTilesOf(LevelDataManager::getLayout());
        ASSERT_FALSE(tiles.empty());
        const std::vector<int> faces = newBoardFaces(level, static_cast<int>(tiles.size()));
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            tiles[i].face = faces[i];
        }
        // Taken once before the deals. Each deal starts from the faces the last one left, so this
        // also shows that repeated deals do not drift away from the first set.
        const std::map<int, int> dealt = faceCounts(tiles);
        for (std::uint32_t seed = 0; seed < kSeedsPerLevel; ++seed) {
            // Seeds stay below 100 per level, so no two combinations of level and seed share a
            // generator state.
            std::mt19937 rng(static_cast<std::uint32_t>(level) * 100 + seed);
            const std::vector<int> order = dealSolvable(tiles, 1.0f, rng);
            // Must hold before the clearing check, which would also accept an order that covers
            // only part of the board.
            ASSERT_EQ(order.size(), tiles.size());
            ASSERT_TRUE(clearsInOrder(tiles, order)) << "seed " << seed;
            ASSERT_EQ(faceCounts(tiles), dealt);
        }
        const float share = dealSolvableShare(level);
        std::mt19937 rng(static_cast<std::uint32_t>(level));
        const std::vector<int> order = dealSolvable(tiles, share, rng);
        const std::size_t m = order.size();
        std::size_t kept = 0;
        // Counts the entries whose position divided by the order's size is within the share. With
        // 100 tiles and a share of 0.95f, which is slightly below 0.95, entry 94 is the last to
        // pass and kept becomes 95.
        while (kept < m && static_cast<double>(kept) / static_cast<double>(m) <= share) {
            ++kept;
        }
        // Drops an entry whose partner lies beyond the share, so 95 becomes 94 and only whole
        // pairs are checked.
        kept -= kept % 2;
        EXPECT_TRUE(clearsInOrder(tiles, {order.begin(), order.begin() + static_cast<long>(kept)}));
    }
}

// Range leaves out its end and the division rounds down, so a new kLevelsPerCase has to divide
// kLastLevel evenly for the last levels to be covered.
INSTANTIATE_TEST_SUITE_P(Levels, DealEveryLevel,
                         ::testing::Range(0, LevelDataManager::kLastLevel / kLevelsPerCase));

} // namespace
