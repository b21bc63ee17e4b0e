// Every generated level file, read back as the game reads it and cleared by the test's own
// solver: the removal passes of the solvable deal, for each of the 64 check seeds.

#include "AssetTestSupport.h"
#include "tools/AssetCipher.h"

#include <cjson/cJSON.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <unordered_set>

namespace fs = std::filesystem;
using namespace assettest;

namespace {

// Levels are numbered from 1. The first 80 are JSON and the rest are text, and the total must stay
// a multiple of kLevelsPerCase, or the last levels would not be tested.
constexpr int kLevels = 1760;
constexpr int kLastJsonLevel = 80;
constexpr int kLevelsPerCase = 80;
constexpr int kSeeds = 64;

struct Tile {
    float x = 0;
    float y = 0;
    int layer = 0;
};

// The layout in board order (layer by layer, file order within a layer); empty when invalid.
using Layout = std::vector<std::vector<Tile>>;

std::string decipheredLevel(const fs::path& path) {
    std::string bytes = readBytes(path);
    tools::xorWithRepeatingKey({reinterpret_cast<unsigned char*>(bytes.data()), bytes.size()},
                               MAHJONG_LEVEL_KEY);
    return bytes;
}

// Coordinates are stored as JSON strings. The whole string must be a number: "1.5" is accepted,
// "1.5x" leaves a rest behind, and an empty string leaves `end` at the start.
bool readDecimalText(const cJSON* item, float& out) {
    if (!cJSON_IsString(item)) {
        return false;
    }
    char* end = nullptr;
    out = std::strtof(item->valuestring, &end);
    return *end == '\0' && end != item->valuestring;
}

Layout readJson(const std::string& text) {
    Layout layout;
    // A text that does not parse gives a null root. The cJSON lookups and type checks accept null,
    // so this case ends as an empty layout without a test of its own.
    cJSON* root = cJSON_Parse(text.c_str());
    const cJSON* layers = cJSON_GetObjectItemCaseSensitive(root, "layers");
    bool ok = cJSON_IsArray(layers);
    for (int i = 0; ok && i < cJSON_GetArraySize(layers); ++i) {
        const cJSON* layer = cJSON_GetArrayItem(layers, i);
        const cJSON* index = cJSON_GetObjectItemCaseSensitive(layer, "index");
        const cJSON* stones = cJSON_GetObjectItemCaseSensitive(layer, "stones");
        // Each layer must carry its own position as its index, so layers come in order without
        // gaps. The type is checked before valuedouble is read.
        ok = cJSON_IsNumber(index) && index->valuedouble == i && cJSON_IsArray(stones);
        layout.emplace_back();
        for (int s = 0; ok && s < cJSON_GetArraySize(stones); ++s) {
            const cJSON* stone = cJSON_GetArrayItem(stones, s);
            Tile t{0, 0, i};
            ok = readDecimalText(cJSON_GetObjectItemCaseSensitive(stone, "x"), t.x) &&
                 readDecimalText(cJSON_GetObjectItemCaseSensitive(stone, "y"), t.y);
            layout.back().push_back(t);
        }
    }
    // One exit frees the tree for valid and invalid files alike. The tiles hold plain numbers, so
    // nothing in the layout points into it.
    cJSON_Delete(root);
    return ok ? layout : Layout{};
}

bool readNumber(const std::string& piece, float& out) {
    char* end = nullptr;
    out = std::strtof(piece.c_str(), &end);
    // The empty piece needs its own test, because strtof would stop at its terminator and look as
    // if it had read everything.
    return !piece.empty() && *end == '\0';
}

Layout readText(const std::string& text) {
    std::vector<std::string> pieces = split(text, '*');
    float n = 0;
    // The order matters: the number of pieces is checked before piece 1 is read, and n is known
    // not to be negative before it is converted. Four header pieces and four per tile make 12
    // pieces for two tiles.
    if (pieces.size() < 4 || !readNumber(pieces[1], n) || n < 2 ||
        pieces.size() != static_cast<std::size_t>(n) * 4 + 4) {
        return {};
    }
    Layout layout;
    for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k) {
        float layer = 0;
        Tile t;
        // Tile k starts at piece 4 + 4k with its layer, then x and y, so the second tile is read
        // from pieces 8, 9 and 10. The upper bound on the layer also bounds the resize below.
        if (!readNumber(pieces[4 + 4 * k], layer) || layer < 0 || layer > 63 ||
            layer != std::floor(layer) || !readNumber(pieces[5 + 4 * k], t.x) ||
            !readNumber(pieces[6 + 4 * k], t.y)) {
            return {};
        }
        t.layer = static_cast<int>(layer);
        // Layers may appear in any order. A number that is skipped leaves an empty layer behind,
        // which the test reports later.
        if (layout.size() <= static_cast<std::size_t>(t.layer)) {
            layout.resize(static_cast<std::size_t>(t.layer) + 1);
        }
        layout[static_cast<std::size_t>(t.layer)].push_back(t);
    }
    return layout;
}

// The position in this flat list is the tile number used by relationsOf() and clears().
std::vector<Tile> boardOrder(const Layout& layout) {
    std::vector<Tile> tiles;
    for (const std::vector<Tile>& layer : layout) {
        tiles.insert(tiles.end(), layer.begin(), layer.end());
    }
    return tiles;
}

bool near(float a, float b) {
    return std::fabs(a - b) < 1e-4f;
}

// For each tile u, the tiles it covers and those it flanks on their left or right side.
struct Relations {
    std::vector<std::vector<std::size_t>> covers, leftOf, rightOf;
};

// The lists run from a locking tile to the tiles it locks, so taking a tile away only means
// lowering the counters of those in its lists.
Relations relationsOf(const std::vector<Tile>& tiles) {
    Relations r;
    r.covers.resize(tiles.size());
    r.leftOf.resize(tiles.size());
    r.rightOf.resize(tiles.size());
    for (std::size_t u = 0; u < tiles.size(); ++u) {
        for (std::size_t t = 0; t < tiles.size(); ++t) {
            // The difference is u minus t, so +1 means that u stands to the right of t. A tile
            // never relates to itself, as the same layer requires a distance of one tile.
            float dx = tiles[u].x - tiles[t].x;
            float dy = tiles[u].y - tiles[t].y;
            bool within = std::fabs(dy) <= 0.5f + 1e-4f;
            if (tiles[u].layer > tiles[t].layer && std::fabs(dx) <= 0.5f + 1e-4f && within) {
                r.covers[u].push_back(t);
            } else if (tiles[u].layer == tiles[t].layer && within && near(dx, 1)) {
                r.rightOf[u].push_back(t);
            } else if (tiles[u].layer == tiles[t].layer && within && near(dx, -1)) {
                r.leftOf[u].push_back(t);
            }
        }
    }
    return r;
}

// Removes the free tiles pass by pass, two at a time; an odd pass keeps back the free tile
// the seed draws. False when a pass finds a single free tile while others remain.
bool clears(const Relations& r, unsigned seed) {
    // The standard fixes the sequence of mt19937, and the plain remainder below avoids
    // library-specific distributions, so a seed draws the same tiles on every platform.
    std::mt19937 rng(seed);
    std::size_t n = r.covers.size();
    // Per tile: how many remaining tiles lie over it, on its left and on its right.
    std::vector<int> over(n), left(n), right(n);
    for (std::size_t u = 0; u < n; ++u) {
        for (std::size_t t : r.covers[u]) {
            ++over[t];
        }
        for (std::size_t t : r.leftOf[u]) {
            ++left[t];
        }
        for (std::size_t t : r.rightOf[u]) {
            ++right[t];
        }
    }
    std::vector<std::size_t> remaining(n);
    for (std::size_t t = 0; t < n; ++t) {
        remaining[t] = t;
    }
    std::vector<char> taken(n, 0);
    std::vector<std::size_t> free, kept;
    while (!remaining.empty()) {
        free.clear();
        for (std::size_t t : remaining) {
            // A tile is free when nothing lies over it and at least one of its sides is open.
            if (over[t] == 0 && (left[t] == 0 || right[t] == 0)) {
                free.push_back(t);
            }
        }
        if (free.size() < 2) {
            return false;
        }
        // For an even count, `held` is one past the last index, so no tile is skipped and no
        // random number is used. With five free tiles, one is drawn and four are taken.
        std::size_t held = free.size() % 2 == 1 ? rng() % free.size() : free.size();
        // Taken away in pairs, all at once after the pass.
        for (std::size_t i = 0; i < free.size(); ++i) {
            if (i == held) {
                continue;
            }
            // The free list is already complete here, so a tile uncovered by this removal has to
            // wait for the next pass.
            std::size_t u = free[i];
            taken[u] = 1;
            for (std::size_t t : r.covers[u]) {
                --over[t];
            }
            for (std::size_t t : r.leftOf[u]) {
                --left[t];
            }
            for (std::size_t t : r.rightOf[u]) {
                --right[t];
            }
        }
        // The remaining tiles keep their order, on which the seeded draw depends. At least two
        // leave per pass, so the loop ends.
        kept.clear();
        for (std::size_t t : remaining) {
            if (!taken[t]) {
                kept.push_back(t);
            }
        }
        remaining.swap(kept);
    }
    return true;
}

// The drawn shapes as sets of places (layer, 2x, 2y), each packed into one number.
using Place = long;

// The offset of 500 keeps slightly negative coordinates positive, and each must stay within -500
// to 499 to be unpacked again. place(1, 3, 2) gives 1503502, which splits back into layer 1, 503 -
// 500 and 502 - 500.
Place place(int layer, int x2, int y2) {
    return (layer * 1000L + x2 + 500) * 1000L + y2 + 500;
}

std::vector<std::unordered_set<Place>> readShapes() {
    std::vector<std::unordered_set<Place>> shapes;
    for (const fs::directory_entry& e : fs::directory_iterator(sourceTree() / "levels")) {
        std::unordered_set<Place> shape;
        int layer = -1;
        int row = 0;
        for (const std::string& line : split(readBytes(e.path()), '\n')) {
            if (line == "layer") {
                ++layer;
                row = 0;
            } else if (layer >= 0 && (line.empty() || line[0] != '#')) {
                // Column and row numbers are already half units. Lines before the first "layer"
                // and lines starting with "#" are skipped without advancing the row, whereas an
                // empty line counts as a row without tiles.
                for (std::size_t c = 0; c < line.size(); ++c) {
                    if (line[c] == 'o') {
                        shape.insert(place(layer, static_cast<int>(c), row));
                    }
                }
                ++row;
            }
        }
        shapes.push_back(shape);
    }
    return shapes;
}

// True when the level is part of a drawn shape, moved and perhaps mirrored.
bool comesFromAShape(const std::vector<Tile>& tiles,
                     const std::vector<std::unordered_set<Place>>& shapes) {
    auto halves = [](float v) { return static_cast<int>(std::lround(v * 2)); };
    for (const std::unordered_set<Place>& shape : shapes) {
        for (int mirror : {1, -1}) {
            // Try every move that puts the first tile on a place of the shape.
            for (Place anchor : shape) {
                // Levels are moved sideways only, never between layers, so a place on another
                // layer cannot match the first tile.
                int layer = static_cast<int>(anchor / 1000000);
                if (layer != tiles.front().layer) {
                    continue;
                }
                // With an anchor at 6 and a first tile at x 1.5, or 3 half units, the shift is 3
                // unmirrored and 9 mirrored, since -3 + 9 is 6 again.
                int dx = static_cast<int>(anchor / 1000 % 1000) - 500 - mirror * halves(tiles[0].x);
                int dy = static_cast<int>(anchor % 1000) - 500 - halves(tiles[0].y);
                bool all = true;
                // Tile 0 lies on the anchor by construction, so checking starts at tile 1. The
                // shape may have places left over, because the level needs to be only a part of
                // it.
                for (std::size_t t = 1; all && t < tiles.size(); ++t) {
                    all = shape.count(place(tiles[t].layer, mirror * halves(tiles[t].x) + dx,
                                            halves(tiles[t].y) + dy)) == 1;
                }
                if (all) {
                    return true;
                }
            }
        }
    }
    return false;
}

fs::path levelPath(int level) {
    if (level <= kLastJsonLevel) {
        return builtTree() / "necessary" / ("reef_" + std::to_string(level) + ".json");
    }
    return builtTree() / "unary" / ("splitter_" + std::to_string(level) + ".txt");
}

class LevelFiles : public ::testing::TestWithParam<int> {};

TEST_P(LevelFiles, ParseHoldAnEvenCountOnHalfStepsAndClear) {
    // The shapes are read once and shared by all cases run in this process.
    static const std::vector<std::unordered_set<Place>> shapes = readShapes();
    // Case 0 covers levels 1 to 80 and case 21 covers 1681 to 1760.
    int first = GetParam() * kLevelsPerCase + 1;
    for (int level = first; level < first + kLevelsPerCase; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        fs::path path = levelPath(level);
        ASSERT_TRUE(fs::is_regular_file(path)) << path;
        std::string text = decipheredLevel(path);
        Layout layout = level <= kLastJsonLevel ? readJson(text) : readText(text);
        ASSERT_FALSE(layout.empty()) << "invalid file " << path;

        for (const std::vector<Tile>& layer : layout) {
            EXPECT_FALSE(layer.empty()) << "a layer without tiles";
        }
        std::vector<Tile> tiles = boardOrder(layout);
        EXPECT_EQ(tiles.size() % 2, 0u);
        EXPECT_GE(tiles.size(), 24u);
        EXPECT_LE(tiles.size(), 144u);
        for (const Tile& t : tiles) {
            // This has to precede the shape comparison, which rounds to half units: an x of 1.3
            // would become 3 half units and could match a place it does not stand on.
            ASSERT_TRUE(near(t.x * 2, std::round(t.x * 2)) && near(t.y * 2, std::round(t.y * 2)))
                << t.x << ", " << t.y;
        }
        EXPECT_TRUE(comesFromAShape(tiles, shapes));

        // The relations depend on the tiles alone and are built once per level. clears() derives
        // fresh counters from them for each seed.
        Relations relations = relationsOf(tiles);
        for (unsigned seed = 0; seed < kSeeds; ++seed) {
            ASSERT_TRUE(clears(relations, seed)) << "stuck with seed " << seed;
        }
    }
}

// The end of the range is excluded, so 1760 / 80 gives the cases 0 to 21.
INSTANTIATE_TEST_SUITE_P(Levels, LevelFiles, ::testing::Range(0, kLevels / kLevelsPerCase));

} // namespace
