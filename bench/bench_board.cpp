// The board's rule work: a solvable deal of a 144-tile level, and the after-change step's checks
// (locks, free tiles, free pairs, the action) on a full board after one match; the pickup
// placement of a pre-level booster on a full board.
#include "board/BoardRules.h"
#include "foundation/LevelDataManager.h"

#include <benchmark/benchmark.h>

#include <random>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kFullBoard = 144;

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

// The board rebuilds its records from its tile list after a match and checks them once.
void afterMatchStep144(benchmark::State& state) {
    int level = 0;
    const std::vector<MahjongData> places = fullLevel(level);
    if (places.empty()) {
        state.SkipWithError("no 144-tile level in the built tree");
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
    std::vector<BoardTile> records;
    for (auto _ : state) {
        records.clear();
        for (const auto& [data, face] : nodes) {
            records.push_back(boardTileOf(data, kMahjongFace, face));
        }
        benchmark::DoNotOptimize(checkBoard(records));
    }
}
BENCHMARK(afterMatchStep144);

// One pre-level pickup booster: locks computed once, one generator for the whole pick.
void pickTilesForPickups144(benchmark::State& state) {
    int level = 0;
    const std::vector<MahjongData> places = fullLevel(level);
    if (places.empty()) {
        state.SkipWithError("no 144-tile level in the built tree");
        return;
    }
    const std::vector<BoardTile> dealt = dealtBoard(places, level);
    std::mt19937 generator(1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(pickTilesForPickups(dealt, 2, generator));
    }
}
BENCHMARK(pickTilesForPickups144);

} // namespace
