// The journey board in a running scene with a store on disk: creating it (its layout, the 376
// cells with their types and timelines, the first redraw) and one engine step with it open.
#include "events/dice/journey/LayerAsiaJourney.h"

#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/Node.h"

#include "BenchEngine.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

std::shared_ptr<LayerAsiaJourney> openBoard() {
    auto board = std::make_shared<LayerAsiaJourney>();
    engine::Director::getInstance().getRunningScene()->addChild(board, 0, "LayerAsiaJourney");
    return board;
}

void createJourneyBoard(benchmark::State& state) {
    BenchEngine engine("bench_journey");
    if (!engine.ok()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    for (auto _ : state) {
        auto board = openBoard();
        state.PauseTiming();
        board->removeFromParent();
        state.ResumeTiming();
    }
}
BENCHMARK(createJourneyBoard)->Unit(benchmark::kMillisecond);

void stepWithJourneyBoardOpen(benchmark::State& state) {
    BenchEngine engine("bench_journey");
    if (!engine.ok()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    auto board = openBoard();
    engine::Director::getInstance().step(1.0f);
    for (auto _ : state) {
        engine::Director::getInstance().step(1.0f / 60.0f);
    }
}
BENCHMARK(stepWithJourneyBoardOpen)->Unit(benchmark::kMicrosecond);

} // namespace
