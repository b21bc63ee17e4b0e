// One durable store write, as the game makes on every change of the player's state.
#include "engine/KeyValueStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

void storeSetInt(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "bench_store_XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        engine::KeyValueStore store(folder + "/store.db");
        int value = 0;
        for (auto _ : state) {
            store.setInt("coins", ++value);
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(storeSetInt);

} // namespace
