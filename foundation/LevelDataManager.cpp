#include "foundation/LevelDataManager.h"

#include "engine/Diagnostics.h"
#include "engine/FileUtils.h"
#include "engine/KeyValueStore.h"
#include "foundation/PlatformServices.h"
#include "tools/AssetCipher.h"

#include <algorithm>
#include <charconv>
#include <cjson/cJSON.h>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

#ifndef MAHJONG_LEVEL_KEY
#error "MAHJONG_LEVEL_KEY comes from the asset_keys target"
#endif

namespace {

constexpr const char* kLevelKey = "game_stage";
constexpr std::string_view kLevelFileKey = MAHJONG_LEVEL_KEY;

// "+5" prices: three per band of levels, the third repeating from the third purchase on.
struct PriceBand {
    int lastLevel;
    std::array<int, 3> prices;
};
constexpr std::array<PriceBand, 8> kAddFiveBands{{
    {13, {1000, 1500, 2000}},
    {65, {2000, 3000, 4000}},
    {104, {3000, 4500, 6000}},
    {148, {4000, 6000, 8000}},
    {199, {5000, 7500, 10000}},
    {403, {6000, 9000, 12000}},
    {624, {7000, 10500, 14000}},
    {LevelDataManager::kLastLevel, {8000, 12000, 16000}},
}};

// The cancel prices have no table of their own yet; every cancel costs the default.
constexpr int kDefaultCancelCost = 3000;
constexpr std::array<int, 0> kCancelCosts{};

// The text format: four header pieces (the second is the tile count), then four per tile.
constexpr std::size_t kTextHeaderPieces = 4;
constexpr std::size_t kTextPiecesPerTile = 4;

// The fallback board as blocks of tiles in half units: a walled yard of 84 tiles, a raised
// floor of 40 inside it and four corner towers of five.
struct TileBlock {
    int layer;
    int x2;
    int y2;
    int columns;
    int rows;
    int stepX2;
    int stepY2;
};
constexpr std::array<TileBlock, 5> kFallbackBlocks{{
    {0, 0, 0, 12, 7, 2, 2},
    {1, 2, 3, 10, 4, 2, 2},
    {2, 2, 3, 2, 4, 2, 2},
    {2, 18, 3, 2, 4, 2, 2},
    {3, 3, 4, 2, 2, 16, 4},
}};

MahjongLayout buildFallbackLayout() {
    MahjongLayout layout;
    for (const TileBlock& b : kFallbackBlocks) {
        layout.resize(std::max(layout.size(), static_cast<std::size_t>(b.layer) + 1));
        for (int row = 0; row < b.rows; ++row) {
            for (int column = 0; column < b.columns; ++column) {
                layout[static_cast<std::size_t>(b.layer)].push_back(
                    {static_cast<float>(b.x2 + column * b.stepX2) / 2.0f,
                     static_cast<float>(b.y2 + row * b.stepY2) / 2.0f,
                     static_cast<float>(b.layer)});
            }
        }
    }
    return layout;
}

MahjongLayout& currentLayout() {
    static MahjongLayout layout;
    return layout;
}

// Entry n of a price list whose last entry repeats; n below 0 takes the first.
int priceAt(std::span<const int> prices, int n) {
    const std::size_t last = prices.size() - 1;
    const std::size_t index = n < 0 ? 0 : std::min(static_cast<std::size_t>(n), last);
    return prices[index];
}

// A whole decimal integer, nothing else (from_chars ignores the locale).
bool parseInt(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc{} && ptr == end;
}

// A finite decimal number within the coordinate limit, nothing else.
bool parseCoordinate(std::string_view text, double& value) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc{} && ptr == end && std::isfinite(value) &&
           std::fabs(value) <= LevelDataManager::kCoordinateLimit;
}

bool validLayer(int layer) {
    return layer >= 0 && layer <= LevelDataManager::kMaxLayer;
}

// The board deals faces in pairs: an odd tile count can never be cleared.
bool evenTileCount(const MahjongLayout& layout) {
    std::size_t count = 0;
    for (const auto& layer : layout) {
        count += layer.size();
    }
    return count % 2 == 0;
}

bool fail(MahjongLayout& out, std::string& fault, std::string reason) {
    out.clear();
    fault = std::move(reason);
    return false;
}

struct JsonDeleter {
    void operator()(cJSON* json) const { cJSON_Delete(json); }
};
using JsonPtr = std::unique_ptr<cJSON, JsonDeleter>;

// x or y of a stone: a string holding a decimal number, or a plain JSON number.
bool jsonCoordinate(const cJSON* stone, const char* name, double& value) {
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(stone, name);
    if (cJSON_IsString(item) && item->valuestring) {
        return parseCoordinate(item->valuestring, value);
    }
    if (cJSON_IsNumber(item)) {
        value = item->valuedouble;
        return std::isfinite(value) && std::fabs(value) <= LevelDataManager::kCoordinateLimit;
    }
    return false;
}

// A layer's "index" must be the next layer number: layers come from 0 upward.
bool jsonLayerIndex(const cJSON* entry, std::size_t expected, int& index) {
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(entry, "index");
    if (!cJSON_IsNumber(item)) {
        return false;
    }
    const double value = item->valuedouble;
    if (!(value >= 0.0 && value <= LevelDataManager::kMaxLayer) || value != std::floor(value)) {
        return false;
    }
    index = static_cast<int>(value);
    return static_cast<std::size_t>(index) == expected;
}

bool jsonStones(const cJSON* entry, int index, std::vector<MahjongData>& tiles) {
    const cJSON* stones = cJSON_GetObjectItemCaseSensitive(entry, "stones");
    if (!cJSON_IsArray(stones)) {
        return false;
    }
    const cJSON* stone = nullptr;
    cJSON_ArrayForEach(stone, stones) {
        double x = 0.0;
        double y = 0.0;
        if (!cJSON_IsObject(stone) || !jsonCoordinate(stone, "x", x) ||
            !jsonCoordinate(stone, "y", y)) {
            return false;
        }
        tiles.push_back({static_cast<float>(x), static_cast<float>(y), static_cast<float>(index)});
    }
    return true;
}

using Parser = bool (*)(std::string_view, MahjongLayout&, std::string&);

// The file's layout; false (with a diagnostic) when the file cannot be used.
bool parseLayoutFile(const std::string& path, Parser parse, MahjongLayout& layout) {
    std::vector<unsigned char> bytes = engine::FileUtils::getData(path);
    if (bytes.empty()) {
        // A missing file is already recorded as missing.
        if (engine::FileUtils::isFileExist(path)) {
            engine::Diagnostics::report("malformed", path, "empty level file");
        }
        return false;
    }
    LevelDataManager::decipherLevelFile(bytes);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string fault;
    if (!parse(text, layout, fault)) {
        engine::Diagnostics::report("malformed", path, fault);
        return false;
    }
    return true;
}

void readLayoutFile(const std::string& path, Parser parse) {
    MahjongLayout parsed;
    if (!parseLayoutFile(path, parse, parsed)) {
        // An empty board would end the level at once and pay its win.
        parsed = LevelDataManager::fallbackLayout();
        engine::Diagnostics::report("level", path, "played on the built-in fallback layout");
    }
    currentLayout() = std::move(parsed);
}

} // namespace

int LevelDataManager::getLevel() {
    return std::clamp(getStoredInt(kLevelKey, kFirstLevel), kFirstLevel, kLastLevel);
}

void LevelDataManager::setLevel(int n) {
    setStoredInt(kLevelKey, n);
    // A level's end: a copy of the main file alone never falls more than a level behind.
    engine::KeyValueStore::instance().checkpoint();
}

void LevelDataManager::readLayoutJson(int level) {
    readLayoutFile(jsonLevelPath(level), &LevelDataManager::parseLayoutJson);
}

void LevelDataManager::readLayoutText(int level) {
    readLayoutFile(textLevelPath(level), &LevelDataManager::parseLayoutText);
}

const MahjongLayout& LevelDataManager::getLayout() {
    return currentLayout();
}

const MahjongLayout& LevelDataManager::fallbackLayout() {
    static const MahjongLayout layout = buildFallbackLayout();
    return layout;
}

int LevelDataManager::getAddFiveCost(int n) {
    const int level = getLevel();
    const auto band = std::find_if(kAddFiveBands.begin(), kAddFiveBands.end(),
                                   [level](const PriceBand& b) { return level <= b.lastLevel; });
    // getLevel never passes the last band.
    return priceAt(band->prices, n);
}

int LevelDataManager::getCancelCost(int n) {
    if (kCancelCosts.empty()) {
        return kDefaultCancelCost;
    }
    return priceAt(kCancelCosts, n);
}

std::string LevelDataManager::jsonLevelPath(int level) {
    return "necessary/reef_" + std::to_string(level) + ".json";
}

std::string LevelDataManager::textLevelPath(int level) {
    return "unary/splitter_" + std::to_string(level) + ".txt";
}

void LevelDataManager::decipherLevelFile(std::span<unsigned char> bytes) {
    tools::xorWithRepeatingKey(bytes, kLevelFileKey);
}

bool LevelDataManager::parseLayoutJson(std::string_view text, MahjongLayout& out,
                                       std::string& fault) {
    out.clear();
    const JsonPtr root(cJSON_ParseWithLength(text.data(), text.size()));
    if (!root) {
        return fail(out, fault, "not JSON");
    }
    const cJSON* layers = cJSON_GetObjectItemCaseSensitive(root.get(), "layers");
    if (!cJSON_IsArray(layers)) {
        return fail(out, fault, "no \"layers\" array");
    }
    const cJSON* entry = nullptr;
    cJSON_ArrayForEach(entry, layers) {
        int index = 0;
        if (!cJSON_IsObject(entry) || !jsonLayerIndex(entry, out.size(), index)) {
            return fail(out, fault, "layer " + std::to_string(out.size()) + ": bad \"index\"");
        }
        std::vector<MahjongData> tiles;
        if (!jsonStones(entry, index, tiles)) {
            return fail(out, fault, "layer " + std::to_string(index) + ": bad \"stones\"");
        }
        out.push_back(std::move(tiles));
    }
    if (!evenTileCount(out)) {
        return fail(out, fault, "odd tile count");
    }
    if (std::all_of(out.begin(), out.end(), [](const auto& layer) { return layer.empty(); })) {
        return fail(out, fault, "no tile");
    }
    return true;
}

bool LevelDataManager::parseLayoutText(std::string_view text, MahjongLayout& out,
                                       std::string& fault) {
    out.clear();
    const std::vector<std::string> pieces = splitString(std::string(text), "*");
    int count = 0;
    if (pieces.size() < kTextHeaderPieces || !parseInt(pieces[1], count) || count <= 1) {
        return fail(out, fault, "bad tile count");
    }
    // Compared wide: a huge count must not wrap around to the piece count.
    const std::uint64_t expected = kTextHeaderPieces + kTextPiecesPerTile * std::uint64_t(count);
    if (pieces.size() != expected) {
        return fail(out, fault, "piece count does not match the tile count");
    }
    if (count % 2 != 0) {
        return fail(out, fault, "odd tile count");
    }
    std::vector<MahjongData> tiles;
    tiles.reserve(static_cast<std::size_t>(count));
    int topLayer = 0;
    for (std::size_t k = 0; k < static_cast<std::size_t>(count); ++k) {
        const std::size_t at = kTextHeaderPieces + kTextPiecesPerTile * k;
        int layer = 0;
        double x = 0.0;
        double y = 0.0;
        if (!parseInt(pieces[at], layer) || !validLayer(layer) ||
            !parseCoordinate(pieces[at + 1], x) || !parseCoordinate(pieces[at + 2], y)) {
            return fail(out, fault, "tile " + std::to_string(k) + ": bad layer or place");
        }
        topLayer = std::max(topLayer, layer);
        tiles.push_back({static_cast<float>(x), static_cast<float>(y), static_cast<float>(layer)});
    }
    out.resize(static_cast<std::size_t>(topLayer) + 1);
    for (const MahjongData& tile : tiles) {
        out[static_cast<std::size_t>(tile.layer)].push_back(tile);
    }
    return true;
}
