// The tournament board's opening from stored values: loading the names and the shown stars,
// the player's rank and the 31 positions (30 rows and the pinned row) with their names.
#include "events/progression/tournament/LayerTournament.h"

#include "engine/Engine.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Boots the engine on a store in a fresh temporary folder and takes both down again, so the
// benchmark neither reads nor leaves values in a lasting store.
class BenchStore {
public:
    BenchStore() {
        folder_ = (std::filesystem::temp_directory_path() / "bench_tournament_XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so folder_ holds the real path
        // afterwards. On failure ok_ stays false, and the destructor then shuts nothing down and
        // deletes nothing.
        ok_ = mkdtemp(folder_.data()) != nullptr;
        if (ok_) {
            engine::boot({MAHJONG_BUILT_ASSETS, folder_ + "/store.db"});
        }
    }
    ~BenchStore() {
        if (ok_) {
            // The engine goes down first, because its store file lies in the folder that is
            // deleted next.
            engine::shutdown();
            std::filesystem::remove_all(folder_);
        }
    }
    // A copy would shut the engine down a second time and delete a folder still in use.
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;
    bool ok() const { return ok_; }

private:
    std::string folder_;
    bool ok_ = false;
};

void BM_TournamentBoardOpening(benchmark::State& state) {
    BenchStore store;
    if (!store.ok()) {
        state.SkipWithError("no store");
        return;
    }
    LevelDataManager::setLevel(31);
    LayerTournament::reset();
    setStoredInt("tournament_user_star", 40);
    for (auto _ : state) {
        // Cleared inside the timed loop, so loadNames starts from an empty list on each pass.
        LayerTournament::names.clear();
        LayerTournament::loadNames();
        LayerTournament::loadStars(false);
        int rank = LayerTournament::getPlayerRank();
        for (int pos = 0; pos < LayerTournament::kRows; ++pos) {
            benchmark::DoNotOptimize(LayerTournament::getOpponentStars(pos));
            benchmark::DoNotOptimize(LayerTournament::getEntryName(pos));
        }
        benchmark::DoNotOptimize(LayerTournament::getOpponentStars(rank));
        benchmark::DoNotOptimize(rank);
    }
}
BENCHMARK(BM_TournamentBoardOpening);

} // namespace
