// Durable store writes, as the game makes on every change of the player's state: a counter, and
// the saved board's text after every match with a checkpoint at each level's end. The board
// figure reports its tail: the median and p99.9 of single writes over 100,000 writes.
#include "engine/KeyValueStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kBoardWrites = 100000;
// A level of 144 tiles saves its board after each of its 72 matches.
constexpr int kWritesPerLevel = 72;
constexpr std::size_t kBoardTextBytes = 1400;

// A temporary folder that goes with its store.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bench_store_XXXXXX").string();
        path_ = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    bool ok() const { return !path_.empty(); }
    std::string store() const { return path_ + "/store.db"; }

private:
    std::string path_;
};

// A text of the saved board's shape and size: numbers per tile of a full board, 1.4 kB; the
// salt changes it from one write to the next.
std::string boardText(int salt) {
    std::string text;
    char tile[32];
    for (int t = 0; t < 144; ++t) {
        std::snprintf(tile, sizeof tile, "%d*%d.5*%d*%d*", t % 15, t % 9, t % 4, (t + salt) % 42);
        text += tile;
    }
    text.resize(kBoardTextBytes, '0');
    return text;
}

double percentile(std::vector<double>& sorted, double p) {
    const auto index = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1));
    return sorted[index];
}

void storeSetInt(benchmark::State& state) {
    BenchFolder folder;
    if (!folder.ok()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    engine::KeyValueStore store(folder.store());
    int value = 0;
    for (auto _ : state) {
        store.setInt("coins", ++value);
    }
}
BENCHMARK(storeSetInt);

void storeSaveBoard(benchmark::State& state) {
    BenchFolder folder;
    if (!folder.ok()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::vector<std::string> texts;
    for (int salt = 0; salt < 42; ++salt) {
        texts.push_back(boardText(salt));
    }
    engine::KeyValueStore store(folder.store());
    std::vector<double> micros;
    micros.reserve(kBoardWrites);
    int n = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        store.setString("mahjong_level_data", texts[static_cast<std::size_t>(n) % texts.size()]);
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        if (++n % kWritesPerLevel == 0) {
            store.checkpoint();
        }
    }
    std::error_code ec;
    const auto log = std::filesystem::file_size(folder.store() + "-wal", ec);
    state.counters["log_kB"] = ec ? 0.0 : static_cast<double>(log) / 1024.0;
    std::sort(micros.begin(), micros.end());
    state.counters["bytes"] = static_cast<double>(texts.front().size());
    state.counters["p50_us"] = percentile(micros, 0.5);
    state.counters["p99_us"] = percentile(micros, 0.99);
    state.counters["p999_us"] = percentile(micros, 0.999);
    state.counters["max_us"] = micros.back();
}
BENCHMARK(storeSaveBoard)->Iterations(kBoardWrites);

} // namespace
