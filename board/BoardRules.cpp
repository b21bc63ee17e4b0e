/*
 * Computes the rules of a tile board as functions over a flat span of tiles: which tiles are
 * locked, which pair up, how faces are dealt, where tiles are drawn, and how a board is saved and
 * read back. Positions are held as whole numbers of half tiles, so relations between tiles are
 * exact integer comparisons. Lock states come from relationOf, run for one tile or through the
 * sweep in buildRelations, and the free tiles, the pairs, the after-change action and the solvable
 * deal are built on them. Tiles are returned as indices into the caller's span, so they lose their
 * meaning once the caller adds, removes or reorders tiles. Nothing is kept between calls except
 * the state of the random sources.
 */
#include "board/BoardRules.h"

#include "foundation/PlatformServices.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <string_view>
#include <tuple>

// [SECTION] records
// [SECTION] matching
// [SECTION] lock relations
// [SECTION] free tiles and the after-change step
// [SECTION] faces and the solvable deal
// [SECTION] event tickets
// [SECTION] geometry
// [SECTION] saved board
// [SECTION] boosters and special tiles

namespace {

// A deal that keeps meeting a lone free face tile takes its last order after this many.
constexpr int kMaxOrderTries = 32;

// Faces 34 to 37 match one another, and so do those from 38 up to kFaceCount - 1. Both values are
// also the face that stands for the family in matchFamily.
constexpr int kFamilyA = 34;
constexpr int kFamilyB = 38;
constexpr int kEasyLevels = 15;
constexpr int kEasyFaceCount = 34;
constexpr int kNoFamilyBLevel = 16;
constexpr int kNoFamilyBFaceCount = 38;

// Draws are capped as well as hits, so a board with few or no face tiles still ends the search.
constexpr int kTicketDraws = 30;
constexpr int kTicketTiles = 5;

constexpr float kFieldMarginY = 220.0f;
constexpr float kFieldMarginX = 50.0f;
constexpr float kRowStep = 111.0f;
constexpr float kColumnStep = 88.0f;
constexpr float kLayerShiftX = 8.0f;
constexpr float kLayerShiftY = 20.0f;
// Start value of the min and max search in boardGeometry; tile coordinates must stay within plus
// or minus this for the bounds to come out right.
constexpr float kBoundsStart = 10000.0f;

// The saved text has four header pieces and four pieces per tile, so a board of n tiles has
// exactly 4 + 4n pieces.
constexpr std::size_t kSaveHeaderPieces = 4;
constexpr std::size_t kSavePiecesPerTile = 4;
// Kind and face share one saved number, kind * 100 + face, which can be split again only while
// faces stay below 100.
constexpr int kKindFactor = 100;

} // namespace

// [SECTION] records ------------------------------------------------------------------------------

BoardTile boardTileOf(const MahjongData& data, int kind, int face) {
    BoardTile tile;
    tile.layer = static_cast<int>(data.layer);
    // Doubling turns half-tile places into whole numbers, 3.5 into 7. lround takes the nearest
    // one, so a small float error does not move a tile by half a place.
    tile.x2 = static_cast<int>(std::lround(data.x * 2.0f));
    tile.y2 = static_cast<int>(std::lround(data.y * 2.0f));
    tile.kind = kind;
    tile.face = face;
    return tile;
}

MahjongData mahjongDataOf(const BoardTile& tile) {
    // Halving in float is needed here: integer division would turn 7 into 3 instead of 3.5.
    return {static_cast<float>(tile.x2) / 2.0f, static_cast<float>(tile.y2) / 2.0f,
            static_cast<float>(tile.layer)};
}

// Flattens the layout layer by layer, so a tile's index follows the layout's own order.
std::vector<BoardTile> boardTilesOf(const MahjongLayout& layout) {
    std::vector<BoardTile> tiles;
    for (const std::vector<MahjongData>& layer : layout) {
        for (const MahjongData& data : layer) {
            tiles.push_back(boardTileOf(data));
        }
    }
    return tiles;
}

// [SECTION] matching -----------------------------------------------------------------------------

int matchFamily(int face) {
    if (face >= kFamilyA && face < kFamilyB) {
        return kFamilyA;
    }
    if (face >= kFamilyB && face < kFaceCount) {
        return kFamilyB;
    }
    // A face outside both families stands for itself and so matches its equals alone, while 35 and
    // 37 both become 34 and match.
    return face;
}

bool facesMatch(int a, int b) {
    return matchFamily(a) == matchFamily(b);
}

bool tilesMatch(const BoardTile& a, const BoardTile& b) {
    // Both tiles must be face tiles: the face number of another kind plays no part in matching.
    return a.kind == kMahjongFace && b.kind == kMahjongFace && facesMatch(a.face, b.face);
}

// [SECTION] lock relations -----------------------------------------------------------------------

namespace {

enum class Relation : std::uint8_t { kNone, kCovers, kLeftOf, kRightOf };

// How u stands to t: over it (a higher layer within half a tile), or its neighbour exactly one
// tile to the left or right on the same layer within half a tile in y.
Relation relationOf(const BoardTile& u, const BoardTile& t) {
    // Differences are in half tiles, so 2 is one whole tile. With u at x2 = 5 and t at x2 = 3 on
    // one layer and dy = 1, dx is 2 and u is the right neighbour.
    const int dx = u.x2 - t.x2;
    const int dy = u.y2 - t.y2;
    if (dy < -1 || dy > 1) {
        return Relation::kNone;
    }
    // A cover may lie any number of layers higher, not just on the next one. A tile on a lower
    // layer has no relation to t.
    if (u.layer > t.layer) {
        return dx >= -1 && dx <= 1 ? Relation::kCovers : Relation::kNone;
    }
    if (u.layer != t.layer) {
        return Relation::kNone;
    }
    if (dx == 2) {
        return Relation::kRightOf;
    }
    return dx == -2 ? Relation::kLeftOf : Relation::kNone;
}

// Per tile the count of tiles over it and beside it, and per tile u the tiles it bears on (flat,
// by u), so removal passes update the counts instead of testing every pair again.
struct LockRelations {
    // One effect of a tile on another; the source is not stored because the edge's place in the
    // flat list gives it.
    struct Edge {
        int target = 0;
        Relation relation = Relation::kNone;
    };
    // Counts, not flags: two tiles can stand on the same side, at y2 - 1 and y2 + 1, and taking
    // one away must leave the other counted.
    std::vector<int> over, left, right;
    // Holds n + 1 entries; the edges of tile u run from edgeStart[u] up to, but not including,
    // edgeStart[u + 1]. It stays empty when the relations are built without edges, and remove must
    // not be called then.
    std::vector<int> edgeStart;
    std::vector<Edge> edges;

    // A neighbour on one side alone leaves the tile free, as it can still slide out the other way.
    bool locked(std::size_t t) const { return over[t] > 0 || (left[t] > 0 && right[t] > 0); }

    void count(int t, Relation relation, int delta) {
        const auto i = static_cast<std::size_t>(t);
        if (relation == Relation::kCovers) {
            over[i] += delta;
        } else if (relation == Relation::kLeftOf) {
            left[i] += delta;
        } else if (relation == Relation::kRightOf) {
            right[i] += delta;
        }
    }

    // Tile u leaves the board: whatever it bore on counts it no more.
    void remove(std::size_t u) {
        // Call this once per tile, since a second call would subtract the same edges again. The
        // counts of u itself are not touched, so the caller has to keep track of which tiles are
        // gone.
        const auto end = static_cast<std::size_t>(edgeStart[u + 1]);
        for (auto e = static_cast<std::size_t>(edgeStart[u]); e < end; ++e) {
            count(edges[e].target, edges[e].relation, -1);
        }
    }
};

struct RawEdge {
    int source = 0;
    int target = 0;
    Relation relation = Relation::kNone;
};

// Only tiles at most one tile apart in x bear on each other: a sweep over x finds them all.
LockRelations buildRelations(std::span<const BoardTile> tiles, bool withEdges) {
    // Counts suffice for a single look at the lock states; edges are for callers that go on to
    // take tiles away through remove.
    const std::size_t n = tiles.size();
    LockRelations r;
    r.over.assign(n, 0);
    r.left.assign(n, 0);
    r.right.assign(n, 0);
    std::vector<int> byX(n);
    std::iota(byX.begin(), byX.end(), 0);
    std::sort(byX.begin(), byX.end(), [&](int a, int b) {
        return tiles[static_cast<std::size_t>(a)].x2 < tiles[static_cast<std::size_t>(b)].x2;
    });
    std::vector<RawEdge> raw;
    auto note = [&](int u, int t) {
        const Relation relation =
            relationOf(tiles[static_cast<std::size_t>(u)], tiles[static_cast<std::size_t>(t)]);
        if (relation == Relation::kNone) {
            return;
        }
        r.count(t, relation, 1);
        if (withEdges) {
            raw.push_back({u, t, relation});
        }
    };
    for (std::size_t i = 0; i < n; ++i) {
        const int a = byX[i];
        for (std::size_t j = i + 1; j < n; ++j) {
            const int b = byX[j];
            // The list is sorted by x2, so once one tile is too far away the later ones are too.
            // From a tile at x2 = 4 the sweep looks as far as x2 = 6 and stops at 7.
            if (tiles[static_cast<std::size_t>(b)].x2 - tiles[static_cast<std::size_t>(a)].x2 > 2) {
                break;
            }
            // Both directions are tested because the relation is not symmetric: a cover bears on
            // the lower tile but not the reverse, and a left neighbour sees a right one.
            note(a, b);
            note(b, a);
        }
    }
    if (!withEdges) {
        return r;
    }
    // Edges are grouped by source with a counting sort. For three tiles and edges from sources 0,
    // 0 and 2, the counts stand as 0, 2, 0, 1 and the running sum makes them 0, 2, 2, 3: tile 0
    // owns places 0 and 1, tile 1 none, tile 2 place 2.
    r.edgeStart.assign(n + 1, 0);
    for (const RawEdge& e : raw) {
        ++r.edgeStart[static_cast<std::size_t>(e.source) + 1];
    }
    for (std::size_t u = 0; u < n; ++u) {
        r.edgeStart[u + 1] += r.edgeStart[u];
    }
    r.edges.resize(raw.size());
    // A separate write position per source, so that edgeStart keeps the starts while the edges are
    // filled in.
    std::vector<int> fill(r.edgeStart.begin(), r.edgeStart.end() - 1);
    for (const RawEdge& e : raw) {
        r.edges[static_cast<std::size_t>(fill[static_cast<std::size_t>(e.source)]++)] = {
            e.target, e.relation};
    }
    return r;
}

} // namespace

// Answers for one tile in a single pass, by the same rule as LockRelations::locked. The tile
// itself may be among the tiles: with dx = 0 on its own layer it has no relation to itself.
bool isTileLocked(const BoardTile& tile, std::span<const BoardTile> tiles) {
    bool left = false;
    bool right = false;
    for (const BoardTile& u : tiles) {
        const Relation relation = relationOf(u, tile);
        if (relation == Relation::kCovers) {
            return true;
        }
        left = left || relation == Relation::kLeftOf;
        right = right || relation == Relation::kRightOf;
    }
    return left && right;
}

std::vector<bool> lockStates(std::span<const BoardTile> tiles) {
    const LockRelations r = buildRelations(tiles, false);
    std::vector<bool> locked(tiles.size());
    for (std::size_t t = 0; t < tiles.size(); ++t) {
        locked[t] = r.locked(t);
    }
    return locked;
}

// [SECTION] free tiles and the after-change step -------------------------------------------------

namespace {

// Indices come out in ascending order, which also fixes which tiles pairsOf puts together first.
std::vector<int> freeOf(const std::vector<bool>& locked) {
    std::vector<int> free;
    for (std::size_t t = 0; t < locked.size(); ++t) {
        if (!locked[t]) {
            free.push_back(static_cast<int>(t));
        }
    }
    return free;
}

// Returns a flat list in which places 2p and 2p + 1 form pair p. Each tile is used at most once,
// so four free tiles of one face give two pairs and three give one. Taking the first partner found
// loses no pair, because matching splits the tiles into groups whose members all match one
// another.
std::vector<int> pairsOf(std::span<const BoardTile> tiles, const std::vector<int>& free) {
    std::vector<int> pairs;
    std::vector<bool> used(tiles.size(), false);
    for (std::size_t i = 0; i < free.size(); ++i) {
        const auto a = static_cast<std::size_t>(free[i]);
        if (used[a] || tiles[a].kind != kMahjongFace) {
            continue;
        }
        for (std::size_t j = i + 1; j < free.size(); ++j) {
            const auto b = static_cast<std::size_t>(free[j]);
            if (!used[b] && tilesMatch(tiles[a], tiles[b])) {
                used[a] = used[b] = true;
                pairs.push_back(free[i]);
                pairs.push_back(free[j]);
                break;
            }
        }
    }
    return pairs;
}

} // namespace

std::vector<int> freeTiles(std::span<const BoardTile> tiles) {
    return freeOf(lockStates(tiles));
}

std::vector<int> freePairs(std::span<const BoardTile> tiles) {
    return pairsOf(tiles, freeTiles(tiles));
}

bool hasFreePair(std::span<const BoardTile> tiles) {
    return !freePairs(tiles).empty();
}

int countFreeTiles(std::span<const BoardTile> tiles) {
    return static_cast<int>(freeTiles(tiles).size());
}

// The order of the tests decides the action, as a board can meet several of them at once: a single
// remaining face tile is both the last face tile and the only free one.
BoardCheck checkBoard(std::span<const BoardTile> tiles) {
    BoardCheck check;
    check.locked = lockStates(tiles);
    check.free = freeOf(check.locked);
    check.pairs = pairsOf(tiles, check.free);
    const std::size_t n = tiles.size();
    // Counts as a move even when no two free faces match.
    const bool freePickup = std::any_of(check.free.begin(), check.free.end(), [&](int t) {
        return tiles[static_cast<std::size_t>(t)].kind != kMahjongFace;
    });
    const auto faceTiles = std::count_if(tiles.begin(), tiles.end(),
                                         [](const BoardTile& t) { return t.kind == kMahjongFace; });
    if (n == 0) {
        check.action = AfterChangeAction::kFinish;
    } else if (!check.pairs.empty() || freePickup) {
        // A free pickup is a move: shuffling under it would never let the player tap it.
        check.action = AfterChangeAction::kPlay;
    } else if (faceTiles == 1) {
        // Every free tile is a face tile, so the only one is free; no deal can pair it.
        check.action = AfterChangeAction::kRemoveLast;
    } else if (check.free.size() == 1) {
        // The one free tile is a face tile with no free partner, such as the upper of two stacked
        // tiles. A shuffle would not help, since it would still be the only free tile.
        check.action = AfterChangeAction::kAutoRemove;
    } else {
        check.action = AfterChangeAction::kShuffle;
    }
    return check;
}

// Returns the indices of two matching tiles, or an empty list. With two or more free pairs it
// takes one of them at random; otherwise it starts from a random free tile.
std::vector<int> pickPairToRemove(std::span<const BoardTile> tiles) {
    const std::vector<int> free = freeTiles(tiles);
    const std::vector<int> pairs = pairsOf(tiles, free);
    const std::size_t pairCount = pairs.size() / 2;
    if (pairCount >= 2) {
        const std::size_t p = static_cast<std::size_t>(randomInt()) % pairCount;
        return {pairs[2 * p], pairs[2 * p + 1]};
    }
    if (free.empty()) {
        return {};
    }
    const int t = free[static_cast<std::size_t>(std::rand()) % free.size()];
    // Searches the whole board, so the partner may be a locked tile. The partner comes first in
    // the result and the free tile second. A free pickup matches nothing and ends in an empty
    // list.
    for (std::size_t u = 0; u < tiles.size(); ++u) {
        if (static_cast<int>(u) != t && tilesMatch(tiles[u], tiles[static_cast<std::size_t>(t)])) {
            return {static_cast<int>(u), t};
        }
    }
    return {};
}

// [SECTION] faces and the solvable deal ----------------------------------------------------------

std::vector<int> newBoardFaceList(int level, int tileCount, std::mt19937& generator) {
    std::vector<int> faces;
    if (tileCount <= 0) {
        return faces;
    }
    faces.reserve(static_cast<std::size_t>(tileCount));
    // Rounded up, so an odd count still fills the list: 5 tiles take 3 faces, and the last of them
    // is used once.
    const int pairs = (tileCount + 1) / 2;
    for (int i = 0; i < pairs; ++i) {
        // Drawn on every level, even where the value is replaced below. Skipping the draw would
        // shift what the same generator gives to the shuffle that follows in newBoardFaces.
        int face = randomInt(generator) % kFaceCount;
        if (level >= 1 && level <= kEasyLevels) {
            // Runs through the faces in turn without chance: pair 0 gets face 1, pair 32 face 33,
            // pair 33 face 0 and pair 34 face 1 again.
            face = (i + 1) % kEasyFaceCount;
        } else if (level == kNoFamilyBLevel) {
            // Faces stay below 38, so the second family does not appear on this level.
            face = randomInt(generator) % kNoFamilyBFaceCount;
        }
        faces.push_back(face);
        if (static_cast<int>(faces.size()) < tileCount) {
            faces.push_back(face);
        }
    }
    return faces;
}

std::vector<int> newBoardFaces(int level, int tileCount) {
    std::mt19937 generator = seededGenerator();
    std::vector<int> faces = newBoardFaceList(level, tileCount, generator);
    // The list holds equal faces side by side; without the shuffle they would land on neighbouring
    // indices.
    std::shuffle(faces.begin(), faces.end(), generator);
    return faces;
}

float dealSolvableShare(int level) {
    struct Step {
        int lastLevel;
        float share;
    };
    static constexpr std::array<Step, 4> kSteps{
        {{10, 1.0f}, {30, 0.95f}, {60, 0.9f}, {100, 0.85f}}};
    // The first step whose last level is not passed wins, so the steps must stay in ascending
    // order. Level 10 gives 1.0, level 11 gives 0.95, and level 101 falls through to 0.5.
    for (const Step& step : kSteps) {
        if (level <= step.lastLevel) {
            return step.share;
        }
    }
    return 0.5f;
}

namespace {

// One removal order: pass by pass the free tiles of those remaining, shuffled. An odd number of
// free face tiles holds one back, so every pair's tiles are free at the same time. False when a
// pass found a lone free face tile while other face tiles remained (its partner is locked).
bool buildRemovalOrder(std::span<const BoardTile> tiles, const LockRelations& base,
                       std::mt19937& generator, std::vector<int>& order) {
    // A copy, because the removals below use up the counts while dealSolvable passes the same base
    // to its next try.
    LockRelations r = base;
    std::vector<int> remaining(tiles.size());
    std::iota(remaining.begin(), remaining.end(), 0);
    int facesLeft = 0;
    for (const BoardTile& tile : tiles) {
        facesLeft += tile.kind == kMahjongFace ? 1 : 0;
    }
    order.clear();
    bool paired = true;
    std::vector<int> free, kept;
    std::vector<char> taken(tiles.size(), 0);
    while (!remaining.empty()) {
        free.clear();
        for (int t : remaining) {
            if (!r.locked(static_cast<std::size_t>(t))) {
                free.push_back(t);
            }
        }
        if (free.empty()) {
            // No physical layout gets here; the rest goes in as it stands.
            order.insert(order.end(), remaining.begin(), remaining.end());
            return false;
        }
        // Gives each try another order within a pass, and makes the tile that is held back a
        // random one.
        std::shuffle(free.begin(), free.end(), generator);
        int freeFaces = 0;
        int lastFace = -1;
        for (std::size_t i = 0; i < free.size(); ++i) {
            if (tiles[static_cast<std::size_t>(free[i])].kind == kMahjongFace) {
                ++freeFaces;
                lastFace = static_cast<int>(i);
            }
        }
        int held = -1;
        // With three free face tiles two go now and the third waits, still free, for the next
        // pass. At least one tile goes in each pass, so the loop ends.
        if (freeFaces % 2 == 1) {
            if (freeFaces > 1) {
                held = free[static_cast<std::size_t>(lastFace)];
            } else if (facesLeft > 1) {
                // The try has failed as a paired order but runs on to the end, so that order still
                // lists all tiles if this was the last try.
                paired = false;
            }
        }
        // The pass was collected before any removal, so a tile freed by these removals waits for
        // the next pass. That keeps all tiles of one pass free at the same time.
        for (int t : free) {
            if (t == held) {
                continue;
            }
            order.push_back(t);
            taken[static_cast<std::size_t>(t)] = 1;
            r.remove(static_cast<std::size_t>(t));
            facesLeft -= tiles[static_cast<std::size_t>(t)].kind == kMahjongFace ? 1 : 0;
        }
        kept.clear();
        for (int t : remaining) {
            if (!taken[static_cast<std::size_t>(t)]) {
                kept.push_back(t);
            }
        }
        remaining.swap(kept);
    }
    return paired;
}

// The faces of the face tiles, equal faces grouped in order of first appearance; one per pair
// taken from the even places, shuffled and doubled.
std::vector<int> pairedFaces(std::span<const BoardTile> tiles, std::mt19937& generator) {
    std::vector<std::pair<int, int>> groups; // face, count
    for (const BoardTile& tile : tiles) {
        if (tile.kind != kMahjongFace) {
            continue;
        }
        auto found = std::find_if(groups.begin(), groups.end(),
                                  [&](const auto& g) { return g.first == tile.face; });
        if (found == groups.end()) {
            groups.emplace_back(tile.face, 1);
        } else {
            ++found->second;
        }
    }
    // Two tiles share one entry. Faces 5, 7, 5, 7, 7 are grouped as 5, 5, 7, 7, 7; the even places
    // 0, 2 and 4 give 5, 7, 7, which doubled makes six entries for five tiles.
    std::vector<int> perPair;
    int index = 0;
    for (const auto& [face, count] : groups) {
        for (int k = 0; k < count; ++k, ++index) {
            if (index % 2 == 0) {
                perPair.push_back(face);
            }
        }
    }
    // Shuffled before doubling, so that the two entries of a pair stay next to each other.
    std::shuffle(perPair.begin(), perPair.end(), generator);
    std::vector<int> entries;
    entries.reserve(perPair.size() * 2);
    for (int face : perPair) {
        entries.push_back(face);
        entries.push_back(face);
    }
    return entries;
}

} // namespace

// Gives new faces to the face tiles so that consecutive tiles of a removal order match, then
// loosens the later part by the share f. Returns the face tiles in that removal order; pickups
// keep their places and are left out.
std::vector<int> dealSolvable(std::span<BoardTile> tiles, float f, std::mt19937& generator) {
    const LockRelations relations = buildRelations(tiles, true);
    std::vector<int> order;
    // Each try starts order afresh. If none is fully paired, the order of the last try is used.
    for (int attempt = 0; attempt < kMaxOrderTries; ++attempt) {
        if (buildRemovalOrder(tiles, relations, generator, order)) {
            break;
        }
    }
    std::vector<int> faceOrder;
    faceOrder.reserve(order.size());
    // Pickups are dropped here, which does not part the pairs: a paired pass holds an even number
    // of face tiles, so places 2k and 2k + 1 come from the same pass.
    for (int t : order) {
        if (tiles[static_cast<std::size_t>(t)].kind == kMahjongFace) {
            faceOrder.push_back(t);
        }
    }
    std::vector<int> entries = pairedFaces(tiles, generator);
    const std::size_t m = entries.size();
    for (std::size_t j = 0; j < m; ++j) {
        // With 144 entries and f = 0.5, places 0 to 72 stay as they are and those from 73 on are
        // swapped. At f = 1 nothing is swapped, as j / m stays below 1.
        if (static_cast<double>(j) / static_cast<double>(m) > f) {
            // Swaps reach from j to the end, never back, so the start of the order keeps its
            // pairs. Swapping also keeps the set of faces unchanged.
            std::swap(entries[j], entries[j + static_cast<std::size_t>(std::rand()) % (m - j)]);
        }
    }
    // An odd number of face tiles leaves one entry more than there are tiles; the bound on both
    // lists drops it.
    for (std::size_t k = 0; k < faceOrder.size() && k < m; ++k) {
        tiles[static_cast<std::size_t>(faceOrder[k])].face = entries[k];
    }
    return faceOrder;
}

std::vector<int> dealSolvable(std::span<BoardTile> tiles, float f) {
    std::mt19937 generator = seededGenerator();
    return dealSolvable(tiles, f, generator);
}

// Repaints the first free pair of level 16 with faces 34 and 35, and of level 17 with 38 and 39:
// two different faces that match through their family. False means that the level is not special
// or that no pair is free, so it must run after the faces are dealt.
bool applySpecialLevelFaces(int level, std::span<BoardTile> tiles) {
    struct Special {
        int level;
        int faceA;
        int faceB;
    };
    static constexpr std::array<Special, 2> kSpecials{{{16, 34, 35}, {17, 38, 39}}};
    for (const Special& special : kSpecials) {
        if (special.level != level) {
            continue;
        }
        const std::vector<int> pairs = freePairs(tiles);
        if (pairs.empty()) {
            return false;
        }
        tiles[static_cast<std::size_t>(pairs[0])].face = special.faceA;
        tiles[static_cast<std::size_t>(pairs[1])].face = special.faceB;
        return true;
    }
    return false;
}

// [SECTION] event tickets ------------------------------------------------------------------------

bool canTakeTicket(const BoardTile& tile) {
    // A tile carries the ticket of at most one event, so a single non-zero entry closes it to the
    // others.
    return std::all_of(tile.tickets.begin(), tile.tickets.end(), [](int c) { return c == 0; });
}

void placeEventTickets(std::span<BoardTile> tiles,
                       const std::array<bool, kTicketEventCount>& running,
                       std::mt19937& generator) {
    if (tiles.empty()) {
        return;
    }
    for (int event = 0; event < kTicketEventCount; ++event) {
        if (!running[static_cast<std::size_t>(event)]) {
            continue;
        }
        // Counts the face tiles drawn, including those that already hold a ticket, so an event can
        // end with fewer than five. Draws that hit a pickup use up only a draw.
        int visited = 0;
        for (int draw = 0; draw < kTicketDraws && visited < kTicketTiles; ++draw) {
            BoardTile& tile = tiles[static_cast<std::size_t>(randomInt(generator)) % tiles.size()];
            if (tile.kind != kMahjongFace) {
                continue;
            }
            ++visited;
            if (!canTakeTicket(tile)) {
                continue;
            }
            tile.tickets[static_cast<std::size_t>(event)] =
                event == kTicketMerge ? randomInt(generator) % 4 + 1 : randomInt(generator) % 7;
        }
    }
}

void placeEventTickets(std::span<BoardTile> tiles,
                       const std::array<bool, kTicketEventCount>& running) {
    std::mt19937 generator = seededGenerator();
    placeEventTickets(tiles, running, generator);
}

// [SECTION] geometry -----------------------------------------------------------------------------

int layerCountOf(std::span<const BoardTile> tiles) {
    // One more than the highest layer in use, so empty layers below it are counted too; an empty
    // board gives 0.
    int count = 0;
    for (const BoardTile& tile : tiles) {
        count = std::max(count, tile.layer + 1);
    }
    return count;
}

BoardGeometry boardGeometry(std::span<const BoardTile> tiles, int layerCount, float width,
                            float height) {
    BoardGeometry g;
    g.layerCount = layerCount;
    // Without tiles there are no bounds to measure, so everything but layerCount keeps its
    // default.
    if (tiles.empty()) {
        return g;
    }
    float minX = kBoundsStart, maxX = -kBoundsStart, minY = kBoundsStart, maxY = -kBoundsStart;
    for (const BoardTile& tile : tiles) {
        const MahjongData d = mahjongDataOf(tile);
        minX = std::min(minX, d.x);
        maxX = std::max(maxX, d.x);
        minY = std::min(minY, d.y);
        maxY = std::max(maxY, d.y);
    }
    g.cx = (minX + maxX) / 2.0f;
    g.cy = (minY + maxY) / 2.0f;
    // Counted in half tiles, with 2 added for the width of the last tile: x from 0 to 11 gives 24.
    // The result is at least 2, so the divisions below never meet zero.
    g.columns = static_cast<int>((maxX - minX) * 2.0f + 2.0f);
    g.rows = static_cast<int>((maxY - minY) * 2.0f + 2.0f);
    // The scale at which the rows fill the height left by the margin: with a height of 1330 and 10
    // rows, 1110 / 10 / 111 gives 1.0.
    const float byRows = (height - kFieldMarginY) / static_cast<float>(g.rows) / kRowStep;
    const float byColumns = (width - kFieldMarginX - 4.0f * static_cast<float>(layerCount)) /
                            static_cast<float>(g.columns) / kColumnStep;
    // The tighter direction decides, and the cap keeps a small board from growing beyond
    // kMaxTileScale.
    g.scale = std::min({byRows, byColumns, kMaxTileScale});
    return g;
}

engine::Vec2 tilePosition(const BoardGeometry& g, const BoardTile& tile, float width,
                          float height) {
    const MahjongData d = mahjongDataOf(tile);
    const float s = g.scale;
    // The middle of the bounds lands on the middle of the field. Each layer moves its tiles
    // towards smaller x and larger y, scaled with the board, and a growing board y gives a smaller
    // result y.
    return {width / 2.0f + kTileWidth * s * (d.x - g.cx) - kLayerShiftX * s * d.layer,
            height / 2.0f - kTileHeight * s * (d.y - g.cy) + kLayerShiftY * s * d.layer};
}

int tileZ(const BoardGeometry& g, const BoardTile& tile) {
    // Each layer gets a band of columns * rows values, and x2 + y2 sorts the tiles inside it: with
    // 24 columns and 16 rows, a tile on layer 1 at x2 = 3, y2 = 4 gets 384 + 7 = 391. The bands
    // stay apart only while x2 + y2 is from 0 to below columns * rows.
    return tile.layer * g.columns * g.rows + tile.x2 + tile.y2;
}

int topZ(const BoardGeometry& g) {
    // The start of the band above the highest layer: 3 layers of 24 by 16 give 1152, while layer 2
    // starts at 768.
    return g.layerCount * g.columns * g.rows;
}

bool needsAutoZoom(const BoardGeometry& current, const BoardGeometry& next) {
    // Both limits are in half tiles. Going from 24 to 22 columns changes nothing but 21 does;
    // going from 16 to 12 rows changes nothing but 11 does.
    return std::abs(next.columns - current.columns) > 2 || std::abs(next.rows - current.rows) >= 5;
}

// [SECTION] saved board --------------------------------------------------------------------------

namespace {

template <typename Int> bool parseWhole(std::string_view text, Int& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text has to be the number: "12x", an empty text and a number too large for the
    // type all fail. After a failure value may still have been changed, so use it only on true.
    return ec == std::errc{} && ptr == end && !text.empty();
}

// A count the board shows and pays: a bad or negative piece counts as 0.
int countOf(std::string_view text) {
    int value = 0;
    return parseWhole(text, value) && value > 0 ? value : 0;
}

bool isTileKind(int kind) {
    return kind == kMahjongFace || kind == kMahjongHint || kind == kMahjongRocket ||
           kind == kMahjongBucket;
}

// Reads four pieces from at on, so the caller must have checked the piece count first. On false,
// out may be partly filled and must not be used.
bool parseRecord(const std::vector<std::string>& pieces, std::size_t at, SavedTile& out) {
    int layer = 0, x2 = 0, y2 = 0, code = 0;
    const int limit2 = static_cast<int>(LevelDataManager::kCoordinateLimit * 2.0);
    if (!parseWhole(pieces[at], layer) || !parseWhole(pieces[at + 1], x2) ||
        !parseWhole(pieces[at + 2], y2) || !parseWhole(pieces[at + 3], code)) {
        return false;
    }
    if (layer < 0 || layer > LevelDataManager::kMaxLayer || std::abs(x2) > limit2 ||
        std::abs(y2) > limit2 || code < 0) {
        return false;
    }
    // A code of 217 splits into kind 2 and face 17. Negative codes are turned away above, so the
    // remainder cannot be negative.
    out.kind = code / kKindFactor;
    out.face = code % kKindFactor;
    if (!isTileKind(out.kind) || out.face >= kFaceCount) {
        return false;
    }
    out.data = {static_cast<float>(x2) / 2.0f, static_cast<float>(y2) / 2.0f,
                static_cast<float>(layer)};
    return true;
}

// Two tiles on one place can never both be freed: such a board cannot be won.
bool hasSharedPlace(const std::vector<SavedTile>& tiles) {
    std::vector<BoardTile> places;
    places.reserve(tiles.size());
    for (const SavedTile& tile : tiles) {
        places.push_back(boardTileOf(tile.data));
    }
    const auto key = [](const BoardTile& t) { return std::tie(t.layer, t.x2, t.y2); };
    // Sorting brings equal places together, so comparing neighbours is enough and no test of every
    // pair is needed. The kind is not compared: a pickup and a face tile on one place count as
    // shared too.
    std::sort(places.begin(), places.end(),
              [&](const BoardTile& a, const BoardTile& b) { return key(a) < key(b); });
    return std::adjacent_find(places.begin(), places.end(),
                              [&](const BoardTile& a, const BoardTile& b) {
                                  return key(a) == key(b);
                              }) != places.end();
}

} // namespace

std::string saveBoardText(int level, int coins, int questCount, std::span<const BoardTile> tiles) {
    std::string text = std::to_string(level) + "*" + std::to_string(tiles.size()) + "*" +
                       std::to_string(coins) + "*" + std::to_string(questCount) + "*";
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const BoardTile& t = tiles[i];
        // A pickup is saved with face 0, so its own face number does not come back on loading.
        const int face = t.kind == kMahjongFace ? t.face : 0;
        text += std::to_string(t.layer) + "*" + std::to_string(t.x2) + "*" + std::to_string(t.y2) +
                "*" + std::to_string(t.kind * kKindFactor + face);
        // No separator follows the last tile, because parseSavedBoard wants the exact number of
        // pieces.
        if (i + 1 < tiles.size()) {
            text += "*";
        }
    }
    return text;
}

LoadedBoard parseSavedBoard(const std::string& text, int currentLevel) {
    LoadedBoard board;
    const std::vector<std::string> pieces = splitString(text, "*");
    if (pieces.size() < kSaveHeaderPieces + 1) {
        return board;
    }
    // From here on the counts are handed back even if the board turns out unusable, so the caller
    // must look at hasCounts and valid separately.
    board.hasCounts = true;
    board.coins = countOf(pieces[2]);
    board.questCount = countOf(pieces[3]);
    int level = 0;
    long long n = 0;
    // n is compared with the number of pieces before it is multiplied, so a huge saved value
    // cannot overflow the product. A board of 144 tiles needs 144 * 4 + 4 = 580 pieces.
    if (!parseWhole(pieces[0], level) || !parseWhole(pieces[1], n) || n < 2 ||
        n > static_cast<long long>(pieces.size()) || level != currentLevel ||
        static_cast<long long>(pieces.size()) != n * static_cast<long long>(kSavePiecesPerTile) +
                                                     static_cast<long long>(kSaveHeaderPieces)) {
        return board;
    }
    std::vector<SavedTile> tiles(static_cast<std::size_t>(n));
    for (std::size_t k = 0; k < tiles.size(); ++k) {
        if (!parseRecord(pieces, kSaveHeaderPieces + kSavePiecesPerTile * k, tiles[k])) {
            // One bad record rejects the whole board; tiles are moved into the result at the very
            // end, so an invalid board carries none.
            return board;
        }
    }
    if (hasSharedPlace(tiles)) {
        return board;
    }
    board.valid = true;
    board.tiles = std::move(tiles);
    return board;
}

// [SECTION] boosters and special tiles -----------------------------------------------------------

BoosterPayment boosterPayment(bool unlimited, int stock, int coins, int price) {
    // The order is the order of spending: an unlimited booster touches neither stock nor coins,
    // and stock goes before coins even when the coins would do. Coins equal to the price are
    // enough.
    if (unlimited) {
        return BoosterPayment::kFree;
    }
    if (stock >= 1) {
        return BoosterPayment::kStock;
    }
    if (coins >= price) {
        return BoosterPayment::kCoins;
    }
    return BoosterPayment::kCoinStore;
}

BoosterButtonLook boosterButtonLook(int kind, bool unlocked, bool enabled, bool unlimited,
                                    int stock) {
    constexpr int kFlashlight = 42;
    if (!unlocked || !enabled) {
        return BoosterButtonLook::kDisabled;
    }
    // Kind 42 passes over the unlimited look and shows its count or price instead.
    if (unlimited && kind != kFlashlight) {
        return BoosterButtonLook::kUnlimited;
    }
    return stock < 1 ? BoosterButtonLook::kPrice : BoosterButtonLook::kCount;
}

// Picks up to n face tiles of one exact face: a free one as anchor and n - 1 partners. The result
// can be shorter than n, and it is empty when no anchor was found, since partners are chosen by
// the anchor's face.
std::vector<int> pickTilesForPickups(std::span<const BoardTile> tiles, int n,
                                     std::mt19937& generator) {
    constexpr int kLastPass = 199;
    constexpr int kFreePartnersFromPass = 31;
    const int count = static_cast<int>(tiles.size());
    if (count == 0 || n < 1) {
        return {};
    }
    const std::vector<bool> locked = lockStates(tiles);
    // Reduced first: r + j must not overflow.
    const int start = randomInt(generator) % count;
    const auto wanted = static_cast<std::size_t>(n - 1);
    std::vector<int> partners;
    int anchor = -1;
    const auto isPartner = [&](int t) {
        return std::find(partners.begin(), partners.end(), t) != partners.end();
    };
    // Goes on until both the anchor and the partners are found, at most 200 passes, so a board
    // without enough equal faces still ends.
    for (int k = 0; k <= kLastPass && (partners.size() < wanted || anchor < 0); ++k) {
        for (int j = 0; j < count; ++j) {
            const int t = (start + j) % count;
            const BoardTile& tile = tiles[static_cast<std::size_t>(t)];
            if (tile.kind != kMahjongFace) {
                continue;
            }
            const bool sameFace =
                anchor >= 0 && tile.face == tiles[static_cast<std::size_t>(anchor)].face;
            if (locked[static_cast<std::size_t>(t)]) {
                // A locked tile of the anchor's face is taken with a chance of 20 in 100. The draw
                // stands first and so happens for each locked face tile; moving it behind the
                // other tests would change the sequence the generator gives.
                if (randomInt(generator) % 100 <= 19 && sameFace && partners.size() < wanted &&
                    !isPartner(t)) {
                    partners.push_back(t);
                }
                continue;
            }
            // Each free face tile becomes the anchor with a chance of 30 in 100, so the choice is
            // not tied to the first one met.
            if (anchor < 0 && randomInt(generator) % 100 <= 29) {
                anchor = t;
            }
            // In passes 0 to 30 the partners come from locked tiles alone; from pass 31 on free
            // ones are taken as well, without a draw.
            if (k >= kFreePartnersFromPass && anchor >= 0 && partners.size() < wanted &&
                t != anchor && tile.face == tiles[static_cast<std::size_t>(anchor)].face &&
                !isPartner(t)) {
                partners.push_back(t);
            }
        }
    }
    if (anchor >= 0) {
        // The anchor goes last, so the free tile is at the back of the list.
        partners.push_back(anchor);
    }
    return partners;
}

BucketPlan planBucket(std::span<const BoardTile> tiles) {
    BucketPlan plan;
    const std::vector<bool> locked = lockStates(tiles);
    // Counts exact faces, not families: a free 34 and a free 35 are counted apart. Without a free
    // face tile all counts are 0 and the plan's face is 0.
    std::array<int, kFaceCount> freeCount{};
    for (std::size_t t = 0; t < tiles.size(); ++t) {
        const BoardTile& tile = tiles[t];
        if (tile.kind == kMahjongFace && !locked[t] && tile.face >= 0 && tile.face < kFaceCount) {
            ++freeCount[static_cast<std::size_t>(tile.face)];
        }
    }
    // max_element keeps the first of equals: ties go to the lower face.
    plan.face =
        static_cast<int>(std::max_element(freeCount.begin(), freeCount.end()) - freeCount.begin());
    // Walks from the last tile to the first. The first tile of another face fixes the face of the
    // second, so the plan can end with one tile or none. Locked tiles are taken too.
    for (std::size_t t = tiles.size(); t-- > 0 && plan.tiles.size() < 2;) {
        const BoardTile& tile = tiles[t];
        if (tile.kind != kMahjongFace || tile.face == plan.face) {
            continue;
        }
        if (plan.tiles.empty() ||
            tile.face == tiles[static_cast<std::size_t>(plan.tiles[0])].face) {
            plan.tiles.push_back(static_cast<int>(t));
        }
    }
    return plan;
}

std::vector<float> shuffleLiftDelays(int n) {
    std::vector<float> delays;
    // The first tile waits longest: n = 3 gives 0.036, 0.023 and 0.011. The step shrinks by 0.0005
    // per tile and stays at its tiny floor from about the 25th on, so delays never turn negative.
    float a = 0.012f;
    for (int i = 0; i < n; ++i) {
        delays.push_back(a * static_cast<float>(n - i));
        a = std::max(a - 0.0005f, 0.000001f);
    }
    return delays;
}

std::vector<float> shuffleDropDelays(int n) {
    std::vector<float> delays;
    // The first tile has no delay: n = 3 gives 0, 0.0298 and 0.0592. As the step shrinks while i
    // grows, the delays peak at about 1.125 near i = 75 and become shorter again after it.
    float b = 0.03f;
    for (int i = 0; i < n; ++i) {
        delays.push_back(b * static_cast<float>(i));
        b = std::max(b - 0.0002f, 0.000001f);
    }
    return delays;
}
