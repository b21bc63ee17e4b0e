// level_generator SHAPES_DIR OUT_DIR KEY
// Turns the hand-drawn shapes into the layout files of every level: a shape trimmed to the
// level's tile count by taking free tiles off it, sometimes mirrored, kept only when the
// removal passes clear it for every check seed. The output is deterministic.

#include "tools/AssetCipher.h"
#include "tools/LevelCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using tools::TilePlace;

namespace {

constexpr int kLevelCount = 1760;
// Levels up to this one are JSON files, the others "*"-joined text.
constexpr int kLastJsonLevel = 80;
constexpr std::size_t kLevelKeyLength = 30;
// The tile count grows by one pair every kLevelsPerPair levels until it reaches the maximum.
constexpr int kLevelsPerPair = 4;
constexpr int kTrimAttempts = 64;

struct Shape {
    std::string name;
    std::vector<TilePlace> tiles;
};

struct Failure {
    std::string message;
};

// Layers start at a line "layer"; in a layer's grid the character 'o' at column c of row r
// is a tile centred at x = c / 2, y = r / 2 ('.' and ' ' are empty, "#" starts a comment line).
Shape parseShape(const fs::path& path) {
    std::ifstream in(path);
    if (!in) {
        throw Failure{path.string() + ": cannot be read"};
    }
    Shape shape{path.stem().string(), {}};
    std::string line;
    int layer = -1;
    int row = 0;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        std::string where = path.string() + ":" + std::to_string(lineNumber);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty() && line[0] == '#') {
            continue;
        }
        if (line == "layer") {
            ++layer;
            row = 0;
            continue;
        }
        if (layer < 0) {
            if (line.find_first_not_of(' ') == std::string::npos) {
                continue;
            }
            throw Failure{where + ": a grid before the first \"layer\" line"};
        }
        for (std::size_t c = 0; c < line.size(); ++c) {
            if (line[c] == 'o') {
                shape.tiles.push_back({layer, static_cast<int>(c), row});
            } else if (line[c] != '.' && line[c] != ' ') {
                throw Failure{where + ": unexpected character '" + std::string(1, line[c]) + "'"};
            }
        }
        ++row;
    }
    return shape;
}

std::uint32_t mix(std::uint32_t v) {
    v ^= v >> 16;
    v *= 0x7feb352dU;
    v ^= v >> 15;
    v *= 0x846ca68bU;
    v ^= v >> 16;
    return v;
}

// The level's tile count: from 24 upward, with some levels a little below the current maximum.
int tileCount(int level) {
    int cap =
        std::min(tools::kMaxLevelTiles, tools::kMinLevelTiles + 2 * ((level - 1) / kLevelsPerPair));
    int pairsBelow = (cap - tools::kMinLevelTiles) / 6;
    return cap - 2 * static_cast<int>(mix(static_cast<std::uint32_t>(level)) %
                                      static_cast<std::uint32_t>(pairsBelow + 1));
}

// Board order: layer by layer, each in rows from the top and left to right.
void normalise(std::vector<TilePlace>& tiles) {
    int minX = tiles.front().x2;
    int minY = tiles.front().y2;
    for (const TilePlace& t : tiles) {
        minX = std::min(minX, t.x2);
        minY = std::min(minY, t.y2);
    }
    for (TilePlace& t : tiles) {
        t.x2 -= minX;
        t.y2 -= minY;
    }
    std::sort(tiles.begin(), tiles.end(), [](const TilePlace& a, const TilePlace& b) {
        if (a.layer != b.layer) {
            return a.layer < b.layer;
        }
        return a.y2 != b.y2 ? a.y2 < b.y2 : a.x2 < b.x2;
    });
}

// Takes `count` free tiles off the shape, one at a time; a free tile carries nothing, so what
// stays still rests on the layer below.
std::vector<TilePlace> trim(const std::vector<TilePlace>& tiles, std::size_t count,
                            std::mt19937& rng) {
    tools::LockGraph graph(tiles);
    tools::LockGraph::Mask alive;
    for (std::size_t t = 0; t < tiles.size(); ++t) {
        alive.set(t);
    }
    std::vector<std::size_t> free;
    for (std::size_t removed = 0; removed < count; ++removed) {
        free.clear();
        for (std::size_t t = 0; t < tiles.size(); ++t) {
            if (alive[t] && graph.isFree(t, alive)) {
                free.push_back(t);
            }
        }
        alive.reset(free[rng() % free.size()]);
    }
    std::vector<TilePlace> kept;
    for (std::size_t t = 0; t < tiles.size(); ++t) {
        if (alive[t]) {
            kept.push_back(tiles[t]);
        }
    }
    return kept;
}

std::vector<TilePlace> mirrored(std::vector<TilePlace> tiles) {
    for (TilePlace& t : tiles) {
        t.x2 = -t.x2;
    }
    return tiles;
}

std::vector<TilePlace> makeLevel(const std::vector<Shape>& shapes, int level) {
    std::size_t count = static_cast<std::size_t>(tileCount(level));
    std::vector<const Shape*> candidates;
    for (const Shape& s : shapes) {
        if (s.tiles.size() >= count) {
            candidates.push_back(&s);
        }
    }
    if (candidates.empty()) {
        throw Failure{"no shape holds the " + std::to_string(count) + " tiles of level " +
                      std::to_string(level)};
    }
    std::uint32_t h = mix(static_cast<std::uint32_t>(level) * 2654435761U);
    for (std::size_t c = 0; c < candidates.size(); ++c) {
        const Shape& shape = *candidates[(h + c) % candidates.size()];
        std::mt19937 rng(h ^ static_cast<std::uint32_t>(c));
        for (int attempt = 0; attempt < kTrimAttempts; ++attempt) {
            std::vector<TilePlace> tiles = trim(shape.tiles, shape.tiles.size() - count, rng);
            if ((h >> 7) & 1U) {
                tiles = mirrored(std::move(tiles));
            }
            normalise(tiles);
            if (tools::isClearable(tiles)) {
                return tiles;
            }
        }
    }
    throw Failure{"no clearable layout of " + std::to_string(count) + " tiles for level " +
                  std::to_string(level)};
}

int layerCount(const std::vector<TilePlace>& tiles) {
    int top = 0;
    for (const TilePlace& t : tiles) {
        top = std::max(top, t.layer);
    }
    return top + 1;
}

// {"layers":[{"index":L,"stones":[{"x":"..","y":".."},..]},..]} with x and y as texts.
std::string jsonLayout(const std::vector<TilePlace>& tiles) {
    std::string out = "{\"layers\":[";
    int layers = layerCount(tiles);
    for (int layer = 0; layer < layers; ++layer) {
        out += layer == 0 ? "\n" : ",\n";
        out += "{\"index\":" + std::to_string(layer) + ",\"stones\":[";
        bool first = true;
        for (const TilePlace& t : tiles) {
            if (t.layer != layer) {
                continue;
            }
            out += first ? "" : ",";
            out += "{\"x\":\"" + tools::halfUnitText(t.x2) + "\",\"y\":\"" +
                   tools::halfUnitText(t.y2) + "\"}";
            first = false;
        }
        out += "]}";
    }
    out += "\n]}\n";
    return out;
}

// Header: level, tile count, layer count, 0; then layer, x, y, 0 per tile. No "*" at the end:
// the reader counts exactly 4 pieces per tile plus 4.
std::string textLayout(const std::vector<TilePlace>& tiles, int level) {
    std::string out = std::to_string(level) + "*" + std::to_string(tiles.size()) + "*" +
                      std::to_string(layerCount(tiles)) + "*0";
    for (const TilePlace& t : tiles) {
        out += "*" + std::to_string(t.layer) + "*" + tools::halfUnitText(t.x2) + "*" +
               tools::halfUnitText(t.y2) + "*0";
    }
    return out;
}

void writeEnciphered(const fs::path& path, std::string text, const std::string& key) {
    std::span<unsigned char> bytes(reinterpret_cast<unsigned char*>(text.data()), text.size());
    tools::xorWithRepeatingKey(bytes, key);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) {
        throw Failure{path.string() + ": cannot be written"};
    }
}

std::vector<Shape> loadShapes(const fs::path& dir) {
    std::vector<fs::path> paths;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        if (e.is_regular_file() && e.path().extension() == ".txt") {
            paths.push_back(e.path());
        }
    }
    std::sort(paths.begin(), paths.end());
    std::vector<Shape> shapes;
    for (const fs::path& p : paths) {
        Shape s = parseShape(p);
        std::size_t n = s.tiles.size();
        if (n < static_cast<std::size_t>(tools::kMinLevelTiles) ||
            n > static_cast<std::size_t>(tools::kMaxLevelTiles) || n % 2 != 0) {
            throw Failure{p.string() + ": " + std::to_string(n) +
                          " tiles; a shape holds an even count from 24 to 144"};
        }
        std::string fault = tools::layoutFault(s.tiles);
        if (!fault.empty()) {
            throw Failure{p.string() + ": " + fault};
        }
        normalise(s.tiles);
        if (!tools::isClearable(s.tiles)) {
            throw Failure{p.string() + ": a removal pass meets a single free tile"};
        }
        shapes.push_back(std::move(s));
    }
    if (shapes.empty()) {
        throw Failure{dir.string() + ": no shapes (*.txt)"};
    }
    return shapes;
}

void generate(const fs::path& shapesDir, const fs::path& outDir, const std::string& key) {
    if (key.size() != kLevelKeyLength) {
        throw Failure{"the level key must have 30 characters"};
    }
    std::vector<Shape> shapes = loadShapes(shapesDir);
    fs::create_directories(outDir / "necessary");
    fs::create_directories(outDir / "unary");
    for (int level = 1; level <= kLevelCount; ++level) {
        std::vector<TilePlace> tiles = makeLevel(shapes, level);
        if (level <= kLastJsonLevel) {
            writeEnciphered(outDir / "necessary" / ("reef_" + std::to_string(level) + ".json"),
                            jsonLayout(tiles), key);
        } else {
            writeEnciphered(outDir / "unary" / ("splitter_" + std::to_string(level) + ".txt"),
                            textLayout(tiles, level), key);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: level_generator SHAPES_DIR OUT_DIR KEY\n");
        return 2;
    }
    try {
        generate(argv[1], argv[2], argv[3]);
    } catch (const Failure& f) {
        std::fprintf(stderr, "level_generator: %s\n", f.message.c_str());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "level_generator: %s\n", e.what());
        return 1;
    }
    return 0;
}
