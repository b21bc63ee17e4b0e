// One frame step of a busy screen: 3000 nodes in the running scene, each running its own
// endless sway (a sequence of two moves), as a board full of animated tiles does; beside it the
// same sway as a plain loop over 3000 structs, the floor the step is measured against.
#include "IterationTimes.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Node.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kNodeCount = 3000;
constexpr float kFrame = 1.0f / 60.0f;

// Staggered durations so the loops do not all turn on the same frame.
float halfSwayOf(int i) {
    return 0.5f + 0.001f * static_cast<float>(i % 100);
}

// The same sway without an engine: up for half, down for half, position from progress.
struct Sway {
    float y = 0.0f;
    float startY = 0.0f;
    float half = 0.5f;
    double elapsed = 0.0;
    bool down = false;
};

std::vector<Sway> makeSways() {
    std::vector<Sway> sways(kNodeCount);
    for (int i = 0; i < kNodeCount; ++i) {
        sways[static_cast<std::size_t>(i)].half = halfSwayOf(i);
    }
    return sways;
}

void stepSways(std::vector<Sway>& sways) {
    for (Sway& s : sways) {
        s.elapsed += kFrame;
        if (s.elapsed >= s.half) {
            s.elapsed -= s.half;
            s.startY += s.down ? -2.0f : 2.0f;
            s.down = !s.down;
        }
        const float t = static_cast<float>(s.elapsed / s.half);
        s.y = s.startY + (s.down ? -2.0f : 2.0f) * t;
    }
    benchmark::DoNotOptimize(sways.data());
    benchmark::ClobberMemory();
}

// The plain loop's median step in µs over as many steps, run right after the engine's so that
// both meet the same load.
double plainMedian(benchmark::IterationCount steps) {
    std::vector<Sway> sways = makeSways();
    IterationTimes times;
    for (benchmark::IterationCount i = 0; i < steps; ++i) {
        times.start();
        stepSways(sways);
        times.stop();
    }
    return times.median();
}

// The goal: a step at most this many times the plain loop's.
constexpr double kGoalTimesPlain = 3.0;

void directorStep3000Actions(benchmark::State& state) {
    auto& director = engine::Director::getInstance();
    director.reset();
    auto scene = engine::Scene::create();
    director.runWithScene(scene);
    for (int i = 0; i < kNodeCount; ++i) {
        auto node = engine::Node::create();
        scene->addChild(node);
        const float half = halfSwayOf(i);
        node->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::MoveBy::create(half, engine::Vec2{0.0f, 2.0f}),
                                     engine::MoveBy::create(half, engine::Vec2{0.0f, -2.0f}))));
    }
    IterationTimes times;
    for (auto _ : state) {
        times.start();
        director.step(kFrame);
        times.stop();
    }
    times.report(state);
    benchmark::DoNotOptimize(scene->getChildren().front()->getPositionY());
    state.counters["nodes"] = kNodeCount;
    const double plain = plainMedian(state.iterations());
    state.counters["x_plain"] = plain > 0.0 ? times.median() / plain : 0.0;
    state.counters["goal_x_plain"] = kGoalTimesPlain;
    scene.reset();
    director.reset();
}
BENCHMARK(directorStep3000Actions)->Unit(benchmark::kMicrosecond);

void plainLoop3000Structs(benchmark::State& state) {
    std::vector<Sway> sways = makeSways();
    for (auto _ : state) {
        stepSways(sways);
    }
    state.counters["nodes"] = kNodeCount;
}
BENCHMARK(plainLoop3000Structs)->Unit(benchmark::kMicrosecond);

} // namespace
