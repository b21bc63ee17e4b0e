// The journey board in a running scene with a store on disk: creating it (its layout, the 376
// cells with their types and timelines, the first redraw) and one engine step with it open.
#include "events/dice/journey/LayerAsiaJourney.h"

#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Node.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// A booted engine with the built assets, an empty running scene and a store in a temporary folder.
class BenchEngine {
public:
    BenchEngine() {
        folder_ = (std::filesystem::temp_directory_path() / "bench_journey_XXXXXX").string();
        ok_ = mkdtemp(folder_.data()) != nullptr;
        if (ok_) {
            engine::boot({MAHJONG_BUILT_ASSETS, folder_ + "/store.db"});
            engine::Director::getInstance().runWithScene(engine::Scene::create());
        }
    }
    ~BenchEngine() {
        if (ok_) {
            engine::shutdown();
            std::filesystem::remove_all(folder_);
        }
    }
    BenchEngine(const BenchEngine&) = delete;
    BenchEngine& operator=(const BenchEngine&) = delete;
    bool ok() const { return ok_; }

    static std::shared_ptr<LayerAsiaJourney> openBoard() {
        auto board = std::make_shared<LayerAsiaJourney>();
        engine::Director::getInstance().getRunningScene()->addChild(board, 0, "LayerAsiaJourney");
        return board;
    }

private:
    std::string folder_;
    bool ok_ = false;
};

void createJourneyBoard(benchmark::State& state) {
    BenchEngine engine;
    if (!engine.ok()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    for (auto _ : state) {
        auto board = BenchEngine::openBoard();
        state.PauseTiming();
        board->removeFromParent();
        state.ResumeTiming();
    }
}
BENCHMARK(createJourneyBoard)->Unit(benchmark::kMillisecond);

void stepWithJourneyBoardOpen(benchmark::State& state) {
    BenchEngine engine;
    if (!engine.ok()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    auto board = BenchEngine::openBoard();
    engine::Director::getInstance().step(1.0f);
    for (auto _ : state) {
        engine::Director::getInstance().step(1.0f / 60.0f);
    }
}
BENCHMARK(stepWithJourneyBoardOpen)->Unit(benchmark::kMicrosecond);

} // namespace
