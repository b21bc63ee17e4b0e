// The generator's checker (free-tile rule, removal passes, physical layout) on small fixtures,
// and the generator's refusal of shapes that fail it.

#include "tools/LevelCheck.h"
#include "AssetTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace fs = std::filesystem;
using tools::TilePlace;

namespace {

// Places in half units: {layer, 2x, 2y}.
struct LockCase {
    const char* name;
    // The tile under test comes first, and the others are what may lock it.
    std::vector<TilePlace> tiles;
    bool locked; // of tiles[0]
};

TEST(LockRule, Cases) {
    // A tile is two half units wide, so neighbours that touch differ by 2 in x. A side neighbour
    // counts up to 1 away in y, and a higher tile covers up to 1 away in both directions, even
    // from two layers above.
    const LockCase cases[] = {
        {"neighbours at dx +1 and -1", {{0, 2, 0}, {0, 4, 0}, {0, 0, 0}}, true},
        {"a neighbour at +1 only", {{0, 2, 0}, {0, 4, 0}}, false},
        {"a neighbour at -1 only", {{0, 2, 0}, {0, 0, 0}}, false},
        {"neighbours half a row off", {{0, 2, 2}, {0, 4, 1}, {0, 0, 3}}, true},
        {"a neighbour a whole row off", {{0, 2, 2}, {0, 4, 0}, {0, 0, 2}}, false},
        {"neighbours on another layer", {{0, 2, 0}, {1, 4, 0}, {1, 0, 0}}, false},
        {"half under a higher tile", {{0, 2, 2}, {1, 3, 3}}, true},
        {"straight under a higher tile", {{0, 2, 2}, {2, 2, 2}}, true},
        {"beside a higher tile", {{0, 2, 2}, {1, 4, 2}}, false},
        {"over a lower tile", {{1, 2, 2}, {0, 2, 2}}, false},
    };
    for (const LockCase& c : cases) {
        std::vector<bool> present(c.tiles.size(), true);
        EXPECT_EQ(tools::isTileLocked(c.tiles, 0, present), c.locked) << c.name;
        // The graph must give the same answer as the direct check. Its mask uses the tile
        // positions in c.tiles, so bit 0 is the tile under test.
        tools::LockGraph graph(c.tiles);
        tools::LockGraph::Mask alive;
        for (std::size_t t = 0; t < c.tiles.size(); ++t) {
            alive.set(t);
        }
        EXPECT_EQ(!graph.isFree(0, alive), c.locked) << c.name << " (graph)";
        // Tiles taken away no longer lock.
        std::vector<bool> alone(c.tiles.size(), false);
        // With only the tested tile present, neither a cover nor a neighbour can hold it, whatever
        // the case expected above.
        alone[0] = true;
        EXPECT_FALSE(tools::isTileLocked(c.tiles, 0, alone)) << c.name;
    }
}

// Tiles are placed 2 half units apart, so neighbours touch. The y offset comes before the x offset
// here, unlike in TilePlace: row(1, 2, 0, 1) gives {1, 1, 0} and {1, 3, 0}.
std::vector<TilePlace> row(int layer, int count, int y2 = 0, int x2 = 0) {
    std::vector<TilePlace> tiles;
    for (int i = 0; i < count; ++i) {
        tiles.push_back({layer, x2 + 2 * i, y2});
    }
    return tiles;
}

std::vector<TilePlace> join(std::vector<TilePlace> a, const std::vector<TilePlace>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(RemovalPasses, Cases) {
    struct Case {
        const char* name;
        std::vector<TilePlace> tiles;
        bool clearable;
    };
    // In the ridge, the top tile at x 2 half covers both tiles of the middle layer, and these
    // cover all three below, so the first pass finds one free tile. In the two rows of five, the
    // passes take 4, 4 and 2 tiles.
    const Case cases[] = {
        {"a row of four", row(0, 4), true},
        {"two rows of five", join(row(0, 5), row(0, 5, 2)), true},
        {"a stack of two: one free tile", {{0, 0, 0}, {1, 0, 0}}, false},
        {"a cap over a 2x2 block hides all four", join(join(row(0, 2), row(0, 2, 2)), {{1, 1, 1}}),
         false},
        {"a ridge of three, two and one", join(join(row(0, 3), row(1, 2, 0, 1)), {{2, 2, 0}}),
         false},
        {"two stacks of two side by side", join(row(0, 2), row(1, 2)), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tools::isClearable(c.tiles), c.clearable) << c.name;
    }
}

TEST(RemovalPasses, TheHeldBackTileDependsOnTheSeed) {
    // A row of three with a cap on its middle: the first pass finds three free tiles; keeping
    // back an end clears the board, keeping back the cap leaves it the only free tile.
    std::vector<TilePlace> tiles = join(row(0, 3), {{1, 2, 0}});
    tools::LockGraph graph(tiles);
    int cleared = 0;
    for (std::uint32_t seed = 0; seed < tools::kCheckSeeds; ++seed) {
        cleared += tools::passesClear(graph, seed) ? 1 : 0;
    }
    // Both outcomes must occur among the seeds. If an end is kept back, that end and the middle
    // tile remain and both are free.
    EXPECT_GT(cleared, 0);
    EXPECT_LT(cleared, tools::kCheckSeeds);
    // A single failing seed is enough for the board to count as not clearable.
    EXPECT_FALSE(tools::isClearable(tiles));
}

TEST(LayoutFault, Cases) {
    struct Case {
        const char* name;
        std::vector<TilePlace> tiles;
        bool fault;
    };
    // Two tiles on one layer overlap when they are less than 2 apart in both directions. An upper
    // tile needs support in the layer directly below: {1, 1, 1} rests on two tiles, while {1, 4,
    // 0} is too far from the one at 0.
    const Case cases[] = {
        {"side by side", row(0, 3), false},
        {"resting half on a tile", {{0, 0, 0}, {0, 2, 0}, {1, 1, 1}}, false},
        {"overlapping by half", {{0, 0, 0}, {0, 1, 1}}, true},
        {"resting on nothing", {{0, 0, 0}, {1, 4, 0}}, true},
        {"resting two layers up", {{0, 0, 0}, {2, 0, 0}}, true},
        {"negative layer", {{-1, 0, 0}}, true},
        {"layer 64", {{64, 0, 0}}, true},
    };
    for (const Case& c : cases) {
        // The function returns a text, and an empty one means that the layout has no fault.
        EXPECT_EQ(!tools::layoutFault(c.tiles).empty(), c.fault) << c.name;
    }
}

TEST(HalfUnitText, Cases) {
    const std::pair<int, const char*> cases[] = {
        {0, "0"}, {3, "1.5"}, {4, "2"}, {-3, "-1.5"}, {41, "20.5"}};
    for (const auto& [v2, text] : cases) {
        EXPECT_EQ(tools::halfUnitText(v2), text);
    }
}

// --- The generator refuses a bad shape --------------------------------------------------------

std::string drawn(int spacedTiles, const std::string& extra) {
    std::string line;
    for (int i = 0; i < spacedTiles; ++i) {
        line += "o...";
    }
    return "layer\n" + line + "\n" + extra;
}

TEST(LevelGenerator, RefusesShapesThatFailTheChecks) {
    struct Case {
        const char* name;
        // Outside the three count cases the total is 24, so the count rules cannot be the reason
        // for refusal: the stack has 21 tiles plus three above the first one. The unsupported tile
        // at column 2 fits exactly between those at 0 and 4.
        std::string shape;
    };
    // Isolated single tiles are always free; each case adds what breaks the shape.
    const Case cases[] = {
        {"an odd tile count", drawn(25, "")},
        {"fewer than 24 tiles", drawn(22, "")},
        {"more than 144 tiles", drawn(146, "")},
        // Whichever tile the first pass keeps back, the stack is left with one free tile.
        {"a stack of four", drawn(21, "layer\no\nlayer\no\nlayer\no\n")},
        {"overlapping tiles", drawn(22, "o.o.\n")},
        {"a tile resting on nothing", drawn(23, "layer\n..o\n")},
        {"an unknown character", drawn(24, "x\n")},
    };
    fs::path dir = fs::temp_directory_path() / ("level_generator_test_" + std::to_string(getpid()));
    for (const Case& c : cases) {
        // Each case starts from an empty folder, so neither the shape nor any output of the
        // previous case can affect it.
        fs::remove_all(dir);
        fs::create_directories(dir / "shapes");
        std::ofstream(dir / "shapes" / "bad.txt") << c.shape;
        std::string command = std::string("\"") + MAHJONG_LEVEL_GENERATOR + "\" \"" +
                              (dir / "shapes").string() + "\" \"" + (dir / "out").string() + "\" " +
                              MAHJONG_LEVEL_KEY + " 2>/dev/null";
        EXPECT_NE(std::system(command.c_str()), 0) << c.name;
        // A refusal must come before even the first level is written.
        EXPECT_FALSE(fs::exists(dir / "out" / "necessary" / "reef_1.json")) << c.name;
    }
    fs::remove_all(dir);
}

} // namespace
