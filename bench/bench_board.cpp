// The board's rule work: a solvable deal of a 144-tile level, and the after-change step on a
// full board after one match (the board save it makes first, then the checks: locks, free
// tiles, free pairs, the action); the pickup placement of a pre-level booster on a full board.
#include "IterationTimes.h"
#include "board/BoardRules.h"
#include "engine/KeyValueStore.h"
#include "engine/RandomDevice.h"
#include "foundation/LevelDataManager.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kFullBoard = 144;
// The deal draws from the engine's seeds and the C library's rand(): fixed, so every run
// measures the same board.
constexpr std::uint32_t kSeed = 7;
// The store key the board saves itself under.
constexpr const char* kSaveKey = "mahjong_level_data";

// The first text level of 144 tiles in the built tree, in board order.
std::vector<MahjongData> fullLevel(int& level) {
    for (level = LevelDataManager::kLastJsonLevel + 1; level <= LevelDataManager::kLastLevel;
         ++level) {
        std::ifstream in(std::string(MAHJONG_BUILT_ASSETS) + "/" +
                             LevelDataManager::textLevelPath(level),
                         std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        LevelDataManager::decipherLevelFile(
            {reinterpret_cast<unsigned char*>(bytes.data()), bytes.size()});
        MahjongLayout layout;
        std::string fault;
        if (!LevelDataManager::parseLayoutText(bytes, layout, fault)) {
            continue;
        }
        std::vector<MahjongData> places;
        for (const std::vector<MahjongData>& layer : layout) {
            places.insert(places.end(), layer.begin(), layer.end());
        }
        if (places.size() == kFullBoard) {
            return places;
        }
    }
    return {};
}

std::vector<BoardTile> dealtBoard(const std::vector<MahjongData>& places, int level) {
    engine::RandomDevice::seed(kSeed);
    std::srand(kSeed);
    std::vector<BoardTile> tiles;
    for (const MahjongData& d : places) {
        tiles.push_back(boardTileOf(d));
    }
    const std::vector<int> faces = newBoardFaces(level, static_cast<int>(tiles.size()));
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        tiles[i].face = faces[i];
    }
    dealSolvable(tiles, 1.0f);
    return tiles;
}

void dealSolvable144(benchmark::State& state) {
    int level = 0;
    const std::vector<MahjongData> places = fullLevel(level);
    if (places.empty()) {
        state.SkipWithError("no 144-tile level in the built tree");
        return;
    }
    std::vector<BoardTile> tiles = dealtBoard(places, level);
    const float share = static_cast<float>(state.range(0)) / 100.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dealSolvable(tiles, share));
    }
}
BENCHMARK(dealSolvable144)->Arg(100)->Arg(50);

// The board saves itself to the store (a durable write of the saved-board text), rebuilds its
// records from its tile list after a match and checks them once.
void afterMatchStep144(benchmark::State& state) {
    int level = 0;
    const std::vector<MahjongData> places = fullLevel(level);
    if (places.empty()) {
        state.SkipWithError("no 144-tile level in the built tree");
        return;
    }
    std::string folder = (std::filesystem::temp_directory_path() / "bench_board_XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::vector<BoardTile> dealt = dealtBoard(places, level);
    const std::vector<int> pairs = freePairs(dealt);
    std::vector<std::pair<MahjongData, int>> nodes;
    for (std::size_t i = 0; i < dealt.size(); ++i) {
        if (static_cast<int>(i) != pairs[0] && static_cast<int>(i) != pairs[1]) {
            nodes.emplace_back(places[i], dealt[i].face);
        }
    }
    {
        engine::KeyValueStore store(folder + "/store.db");
        std::vector<BoardTile> records;
        int coins = 0;
        IterationTimes times;
        for (auto _ : state) {
            times.start();
            records.clear();
            for (const auto& [data, face] : nodes) {
                records.push_back(boardTileOf(data, kMahjongFace, face));
            }
            store.setString(kSaveKey, saveBoardText(level, ++coins, 0, records));
            benchmark::DoNotOptimize(checkBoard(records));
            times.stop();
        }
        times.report(state);
        state.counters["saved_bytes"] = static_cast<double>(store.getString(kSaveKey).size());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(afterMatchStep144)->Unit(benchmark::kMicrosecond);

// One pre-level pickup booster: locks computed once, one generator for the whole pick. Every
// pick starts from the same generator state, so each iteration does the same work.
void pickTilesForPickups144(benchmark::State& state) {
    int level = 0;
    const std::vector<MahjongData> places = fullLevel(level);
    if (places.empty()) {
        state.SkipWithError("no 144-tile level in the built tree");
        return;
    }
    const std::vector<BoardTile> dealt = dealtBoard(places, level);
    const std::mt19937 seeded(kSeed);
    for (auto _ : state) {
        std::mt19937 generator = seeded;
        benchmark::DoNotOptimize(pickTilesForPickups(dealt, 2, generator));
    }
}
BENCHMARK(pickTilesForPickups144);

} // namespace
