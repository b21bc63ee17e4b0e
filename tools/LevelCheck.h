#pragma once
// The level generator's own checker: the free-tile rule and the removal passes that a
// solvable deal builds its order from. Coordinates are kept in half units so that every
// comparison is exact.

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

constexpr int kMinLevelTiles = 24;
constexpr int kMaxLevelTiles = 144;
constexpr int kMaxLayers = 64;
/// The deals a level must survive: seeds 0 .. kCheckSeeds - 1.
constexpr int kCheckSeeds = 64;

/// One tile place: its layer and its centre in half units (x2 = 2x, y2 = 2y).
struct TilePlace {
    int layer = 0;
    int x2 = 0;
    int y2 = 0;
    bool operator==(const TilePlace&) const = default;
};

/// A half-unit value as a decimal text of the "C" locale: 3 gives "1.5", 4 gives "2".
std::string halfUnitText(int v2);

/// The lock rule of tile t against the tiles marked in `present`: locked when a present tile
/// of a higher layer lies within half a tile in x and y, or when its own layer holds present
/// tiles exactly one tile to the left and to the right (each within half a tile in y).
bool isTileLocked(const std::vector<TilePlace>& tiles, std::size_t t,
                  const std::vector<bool>& present);

/// The lock relations of a layout of at most kMaxLevelTiles tiles, precomputed for the passes.
class LockGraph {
public:
    using Mask = std::bitset<kMaxLevelTiles>;

    /// Builds the relations; `tiles` must hold at most kMaxLevelTiles places.
    explicit LockGraph(const std::vector<TilePlace>& tiles);

    std::size_t size() const { return above_.size(); }
    /// True when tile t is free while the tiles of `alive` remain.
    bool isFree(std::size_t t, const Mask& alive) const;

private:
    std::vector<Mask> above_;
    std::vector<Mask> left_;
    std::vector<Mask> right_;
};

/// Runs the removal passes with the seed: each pass takes every free tile of those remaining;
/// an odd count (more than one) holds one back for the next pass, drawn as entry
/// mt19937(seed)() % count of the free tiles in board order. True when the board empties
/// without a pass that finds a single free tile while other tiles remain.
bool passesClear(const LockGraph& graph, std::uint32_t seed);

/// True when the removal passes clear the layout for every seed 0 .. kCheckSeeds - 1.
bool isClearable(const std::vector<TilePlace>& tiles);

/// Empty when the places make a physical layout: layers 0 .. kMaxLayers - 1, no two tiles of
/// one layer overlapping, every tile above layer 0 resting on a tile of the layer below;
/// otherwise the first fault found.
std::string layoutFault(const std::vector<TilePlace>& tiles);

} // namespace tools
