/*
 * Decides whether a stack of tiles is physically possible and whether it can be emptied by taking
 * free tiles in passes. isClearable builds one LockGraph, whose relations depend on the places
 * alone, and replays passesClear on it for each seed until one fails. A tile is known by its index
 * in the vector, so reordering the places can change which tile a seed holds back. layoutFault
 * works on the places directly and needs no graph.
 */
#include "tools/LevelCheck.h"

#include <cstdlib>
#include <random>

namespace tools {
namespace {

// Within half a tile: at most 1 half unit apart.
bool withinHalf(int a2, int b2) {
    return std::abs(a2 - b2) <= 1;
}

bool covers(const TilePlace& upper, const TilePlace& t) {
    return upper.layer > t.layer && withinHalf(upper.x2, t.x2) && withinHalf(upper.y2, t.y2);
}

// -1: u is t's left neighbour, +1: its right neighbour, 0: neither.
int sideOf(const TilePlace& u, const TilePlace& t) {
    if (u.layer != t.layer || !withinHalf(u.y2, t.y2)) {
        return 0;
    }
    // Two half units are exactly one tile width, so only a touching neighbour counts; at a
    // distance of 3 there is a gap and no lock.
    if (u.x2 - t.x2 == 2) {
        return 1;
    }
    if (u.x2 - t.x2 == -2) {
        return -1;
    }
    return 0;
}

std::string describe(const TilePlace& t) {
    return "tile at layer " + std::to_string(t.layer) + " x " + halfUnitText(t.x2) + " y " +
           halfUnitText(t.y2);
}

} // namespace

std::string halfUnitText(int v2) {
    // The sign is written separately because integer division drops it: -1 halves to 0 but must
    // read "-0.5".
    std::string text = v2 < 0 ? "-" : "";
    int magnitude = std::abs(v2);
    text += std::to_string(magnitude / 2);
    if (magnitude % 2 == 1) {
        text += ".5";
    }
    return text;
}

bool isTileLocked(const std::vector<TilePlace>& tiles, std::size_t t,
                  const std::vector<bool>& present) {
    bool left = false;
    bool right = false;
    for (std::size_t u = 0; u < tiles.size(); ++u) {
        if (u == t || !present[u]) {
            continue;
        }
        if (covers(tiles[u], tiles[t])) {
            return true;
        }
        int side = sideOf(tiles[u], tiles[t]);
        left = left || side < 0;
        right = right || side > 0;
    }
    return left && right;
}

// Bit u of row t says that tile u covers t or stands beside it. The bitsets have kMaxLevelTiles
// bits and are indexed without a range check, hence the limit on the layout's size.
LockGraph::LockGraph(const std::vector<TilePlace>& tiles)
    : above_(tiles.size()), left_(tiles.size()), right_(tiles.size()) {
    for (std::size_t t = 0; t < tiles.size(); ++t) {
        for (std::size_t u = 0; u < tiles.size(); ++u) {
            if (u == t) {
                continue;
            }
            above_[t][u] = covers(tiles[u], tiles[t]);
            int side = sideOf(tiles[u], tiles[t]);
            left_[t][u] = side < 0;
            right_[t][u] = side > 0;
        }
    }
}

bool LockGraph::isFree(std::size_t t, const Mask& alive) const {
    // Masking with alive lets a removal clear one bit there while the relations stay as built.
    if ((above_[t] & alive).any()) {
        return false;
    }
    return (left_[t] & alive).none() || (right_[t] & alive).none();
}

bool passesClear(const LockGraph& graph, std::uint32_t seed) {
    std::mt19937 rng(seed);
    LockGraph::Mask alive;
    for (std::size_t t = 0; t < graph.size(); ++t) {
        alive.set(t);
    }
    std::vector<std::size_t> free;
    while (alive.any()) {
        free.clear();
        for (std::size_t t = 0; t < graph.size(); ++t) {
            if (alive[t] && graph.isFree(t, alive)) {
                free.push_back(t);
            }
        }
        // A lone free tile has no partner to leave with, so it fails the layout unless it is also
        // the last tile on the board.
        if (free.empty() || (free.size() == 1 && alive.count() > 1)) {
            return false;
        }
        // The size is no valid index, so nothing is held back unless the odd case replaces it: 5
        // free tiles lose 4, 4 lose all.
        std::size_t held = graph.size();
        if (free.size() % 2 == 1 && free.size() > 1) {
            held = free[rng() % free.size()];
        }
        // The free list was completed before any removal, so tiles uncovered here wait for the
        // next pass.
        for (std::size_t t : free) {
            if (t != held) {
                alive.reset(t);
            }
        }
    }
    return true;
}

bool isClearable(const std::vector<TilePlace>& tiles) {
    if (tiles.size() > static_cast<std::size_t>(kMaxLevelTiles)) {
        return false;
    }
    LockGraph graph(tiles);
    for (std::uint32_t seed = 0; seed < kCheckSeeds; ++seed) {
        if (!passesClear(graph, seed)) {
            return false;
        }
    }
    return true;
}

std::string layoutFault(const std::vector<TilePlace>& tiles) {
    for (std::size_t t = 0; t < tiles.size(); ++t) {
        const TilePlace& a = tiles[t];
        if (a.layer < 0 || a.layer >= kMaxLayers) {
            return describe(a) + ": layer out of range";
        }
        bool resting = a.layer == 0;
        for (std::size_t u = 0; u < tiles.size(); ++u) {
            const TilePlace& b = tiles[u];
            // Centres 2 apart only touch; tiles overlap when both distances are 0 or 1.
            if (u != t && b.layer == a.layer && std::abs(b.x2 - a.x2) < 2 &&
                std::abs(b.y2 - a.y2) < 2) {
                return describe(a) + ": overlaps " + describe(b);
            }
            resting = resting ||
                      (b.layer == a.layer - 1 && withinHalf(b.x2, a.x2) && withinHalf(b.y2, a.y2));
        }
        if (!resting) {
            return describe(a) + ": rests on nothing";
        }
    }
    return {};
}

} // namespace tools
