#pragma once

// The tile board's rules as plain functions over tile records, apart from the nodes: the lock
// rule, matching, free tiles and pairs, the new-board faces, the solvable deal, geometry and z,
// event tickets, the after-change decision and the saved-board text. LayerMahjongBoard builds a
// record per tile node (board order = its `tiles` list), calls these and copies faces, tickets
// and positions back to the nodes. Its members of the same names call them as ::name.

#include "foundation/LevelDataManager.h"

#include "engine/Geometry.h"

#include <array>
#include <cstdint>
#include <random>
#include <span>
#include <string>
#include <vector>

/// The kinds of tile node; 1 is not a tile kind.
enum MahjongTypes : int {
    kMahjongFace = 0,
    kMahjongHint = 2,
    kMahjongRocket = 3,
    kMahjongBucket = 4,
};

constexpr int kFaceCount = 42;

/// The events whose tickets tiles carry, in the order they are placed.
enum TicketEvent : int {
    kTicketMerge = 0,
    kTicketMagicPair = 1,
    kTicketWishWheel = 2,
    kTicketExpress = 3,
};
constexpr int kTicketEventCount = 4;

/// One tile of the board. Positions are kept in half units (x2 = 2x, y2 = 2y) so that every
/// comparison of the lock rule is exact.
struct BoardTile {
    int layer = 0;
    int x2 = 0;
    int y2 = 0;
    int kind = kMahjongFace;
    /// 0..41; 0 for pickup tiles.
    int face = 0;
    /// Indexed by TicketEvent.
    std::array<int, kTicketEventCount> tickets{};
    bool operator==(const BoardTile&) const = default;
};

/// The record of a tile place (half units rounded to the nearest half).
BoardTile boardTileOf(const MahjongData& data, int kind = kMahjongFace, int face = 0);
MahjongData mahjongDataOf(const BoardTile& tile);
/// The layout's tiles in board order: layer by layer, file order within a layer; all face tiles
/// of face 0.
std::vector<BoardTile> boardTilesOf(const MahjongLayout& layout);

// --- matching ---------------------------------------------------------------------------------

/// The family a face matches within: 34 for 34..37, 38 for 38..41, else the face itself.
int matchFamily(int face);
/// Two faces match: equal, or of one family.
bool facesMatch(int a, int b);
/// Both are face tiles and their faces match (pickups never match).
bool tilesMatch(const BoardTile& a, const BoardTile& b);

// --- lock rule and free tiles -----------------------------------------------------------------

/// Locked when a tile of a higher layer lies within half a tile in x and y, or when its own layer
/// holds a tile exactly one tile to the left and one exactly one to the right (each within half a
/// tile in y). `tile` itself may be in `tiles`.
bool isTileLocked(const BoardTile& tile, std::span<const BoardTile> tiles);
/// The lock state of every tile against all of them, in board order (O(n log n)).
std::vector<bool> lockStates(std::span<const BoardTile> tiles);
/// Indices of the free tiles (all kinds) in board order.
std::vector<int> freeTiles(std::span<const BoardTile> tiles);
/// Free pairs as index pairs, flat [a0, b0, a1, b1, ...]: for each free tile a in board order not
/// yet in the result, its first later free tile b that matches it.
std::vector<int> freePairs(std::span<const BoardTile> tiles);
bool hasFreePair(std::span<const BoardTile> tiles);
int countFreeTiles(std::span<const BoardTile> tiles);

// --- the step after every change of the board ---------------------------------------------------

enum class AfterChangeAction {
    /// A free pair or a free pickup exists: the player has a move.
    kPlay,
    /// Exactly one free tile and at least two tiles: remove a pair automatically.
    kAutoRemove,
    /// More than one tile, no free pair and no free pickup: shuffle (unless the touch guard is
    /// held).
    kShuffle,
    /// The board's only face tile, which nothing can match, is free with no free pickup: it
    /// leaves alone (the level ends when it was the last tile).
    kRemoveLast,
    /// No tile left: the level ends (once).
    kFinish,
};

/// What the after-change step computes once per change: locks, free tiles, free pairs and the
/// action they lead to.
struct BoardCheck {
    std::vector<bool> locked;
    std::vector<int> free;
    std::vector<int> pairs;
    AfterChangeAction action = AfterChangeAction::kFinish;
};
BoardCheck checkBoard(std::span<const BoardTile> tiles);

/// The pair the automatic removal, the rocket and the lightning take, as two indices or empty:
/// with at least two free pairs a random one (randomInt); otherwise a random free tile t (rand())
/// and the first other tile in board order that matches it, as [that tile, t]. Empty when no tile
/// is free or none matches.
std::vector<int> pickPairToRemove(std::span<const BoardTile> tiles);

// --- faces ------------------------------------------------------------------------------------

/// The new board's faces before the shuffle: per pair i a face pushed twice, randomInt % 42; at
/// levels 1..15 (i + 1) % 34; at level 16 a second draw % 38. An odd count gets one more single
/// face by the same rule.
std::vector<int> newBoardFaceList(int level, int tileCount, std::mt19937& generator);
/// newBoardFaceList shuffled uniformly, from one generator seeded from the random device.
std::vector<int> newBoardFaces(int level, int tileCount);

/// The share of the removal order dealt in pairs: 1 up to level 10, 0.95 to 30, 0.9 to 60, 0.85 to
/// 100, 0.5 above.
float dealSolvableShare(int level);

/// Redistributes the faces of the face tiles so that with f = 1 the board clears in removal order:
/// removal passes take the free tiles of those remaining, an odd number of free face tiles holds
/// one back for the next pass, and a pass left with a single free face tile while other face
/// tiles remain builds the order again (a bounded number of tries, then the last order stands).
/// The faces, grouped and shuffled as pairs, go to the face tiles in removal order; each entry j
/// with j / m > f is then swapped with a random later one (rand()). Returns the indices of the face
/// tiles in removal order. Pickups join the passes but keep their face.
std::vector<int> dealSolvable(std::span<BoardTile> tiles, float f, std::mt19937& generator);
/// As above, with one generator seeded from the random device for the whole deal.
std::vector<int> dealSolvable(std::span<BoardTile> tiles, float f);

/// Level 16 gives the first free pair faces 34 and 35, level 17 faces 38 and 39; false when the
/// level has no such rule or the board no free pair.
bool applySpecialLevelFaces(int level, std::span<BoardTile> tiles);

// --- event tickets ------------------------------------------------------------------------------

/// For each running event in TicketEvent order: up to 30 draws of a random tile (randomInt), at
/// most 5 face tiles drawn; a drawn face tile that carries no ticket gets the event's count (merge
/// 1..4, the others 0..6). No tiles: nothing.
void placeEventTickets(std::span<BoardTile> tiles,
                       const std::array<bool, kTicketEventCount>& running, std::mt19937& generator);
void placeEventTickets(std::span<BoardTile> tiles,
                       const std::array<bool, kTicketEventCount>& running);
/// All four ticket counts are 0.
bool canTakeTicket(const BoardTile& tile);

// --- geometry and z ---------------------------------------------------------------------------

constexpr float kTileWidth = 176.0f;
constexpr float kTileHeight = 228.0f;
constexpr float kMaxTileScale = 0.5681818f;

/// Where the tiles stand in a field of width x height points.
struct BoardGeometry {
    float cx = 0.0f;
    float cy = 0.0f;
    int columns = 0;
    int rows = 0;
    int layerCount = 0;
    float scale = kMaxTileScale;
    bool operator==(const BoardGeometry&) const = default;
};

/// Highest layer + 1 (0 without tiles), for new and resumed boards alike.
int layerCountOf(std::span<const BoardTile> tiles);
/// Centre, columns, rows and scale of the tiles. Without tiles: the default geometry (no bounds
/// arithmetic).
BoardGeometry boardGeometry(std::span<const BoardTile> tiles, int layerCount, float width,
                            float height);
/// A tile's board position: (W/2 + 176 s (x - cx) - 8 s layer, H/2 - 228 s (y - cy) + 20 s layer).
engine::Vec2 tilePosition(const BoardGeometry& geometry, const BoardTile& tile, float width,
                          float height);
/// layer * columns * rows + 2x + 2y.
int tileZ(const BoardGeometry& geometry, const BoardTile& tile);
/// The z above every tile: layerCount * columns * rows.
int topZ(const BoardGeometry& geometry);
/// The automatic zoom moves the board when the columns differ by more than 2 or the rows by 5 or
/// more.
bool needsAutoZoom(const BoardGeometry& current, const BoardGeometry& next);

// --- boosters and special tiles ---------------------------------------------------------------

/// How a booster button's tap is paid.
enum class BoosterPayment {
    /// The booster's unlimited timer runs: nothing is spent.
    kFree,
    /// One of the stock.
    kStock,
    /// The price in coins.
    kCoins,
    /// Neither stock nor coins: nothing is spent and the coin store opens.
    kCoinStore,
};
BoosterPayment boosterPayment(bool unlimited, int stock, int coins, int price);

/// What a booster button shows.
enum class BoosterButtonLook {
    /// Locked, or the flashlight already used: greyed and disabled.
    kDisabled,
    /// The sideways "8" and the looping effect.
    kUnlimited,
    kPrice,
    kCount,
};
/// The flashlight (kind 42) never shows the unlimited look.
BoosterButtonLook boosterButtonLook(int kind, bool unlocked, bool enabled, bool unlimited,
                                    int stock);

/// The tiles that pre-level pickups replace: up to n tiles of one face, the partners first and a
/// free anchor last. Walks of the board start at one random index; over up to 200 passes a free
/// face tile becomes the anchor with 30 % chance, a locked one of its face joins the partners with
/// 20 % chance, and from pass 31 on free ones of its face join as well. Faces compare by number.
/// The locks are computed once: they cannot change during the pick.
std::vector<int> pickTilesForPickups(std::span<const BoardTile> tiles, int n,
                                     std::mt19937& generator);

/// The bucket's recolouring: `face` is the face with the most free face tiles (ties to the lower
/// face, none: 0); `tiles` are, walking from the end of the board, the first face tile of another
/// face and the next one of the same face as it (at most two).
struct BucketPlan {
    int face = 0;
    std::vector<int> tiles;
};
BucketPlan planBucket(std::span<const BoardTile> tiles);

/// The shuffle's lift: tile i leaves after a(i) * (n - i) s, a(0) = 0.012, a(i+1) = max(a(i) -
/// 0.0005, 0.000001).
std::vector<float> shuffleLiftDelays(int n);
/// The drop: tile i falls after b(i) * i s, b(0) = 0.03, b(i+1) = max(b(i) - 0.0002, 0.000001).
std::vector<float> shuffleDropDelays(int n);

// --- the saved board ("mahjong_level_data")
// -------------------------------------------------------

/// One record of a saved board, as LayerMahjongBoard::saveData keeps it.
struct SavedTile {
    MahjongData data;
    int kind = kMahjongFace;
    int face = 0;
    bool operator==(const SavedTile&) const = default;
};

/// "level*n*coins*quest" then per tile "layer*2x*2y*(kind*100+face)" (face 0 for pickups); with
/// n = 0 the text ends with "*" after the quest count.
std::string saveBoardText(int level, int coins, int questCount, std::span<const BoardTile> tiles);

struct LoadedBoard {
    /// The text had at least 5 pieces: coins and quest were read (bad or negative values are 0).
    bool hasCounts = false;
    int coins = 0;
    int questCount = 0;
    /// A board of the current level with at least 2 tiles and every record in range.
    bool valid = false;
    std::vector<SavedTile> tiles;
};
/// Reads a saved board's text; records of a face outside 0..41, a kind that is no tile kind, a
/// layer outside 0..63, a coordinate beyond the layout limit or a piece that is not a whole
/// number, or two records on one place (layer and position), make it invalid (tiles then empty).
LoadedBoard parseSavedBoard(const std::string& text, int currentLevel);
