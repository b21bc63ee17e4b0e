// One frame step of a busy screen: 3000 nodes in the running scene, each running its own
// endless sway (a sequence of two moves), as a board full of animated tiles does.
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Node.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kNodeCount = 3000;
constexpr float kFrame = 1.0f / 60.0f;

void directorStep3000Actions(benchmark::State& state) {
    auto& director = engine::Director::getInstance();
    director.reset();
    auto scene = engine::Scene::create();
    director.runWithScene(scene);
    for (int i = 0; i < kNodeCount; ++i) {
        auto node = engine::Node::create();
        scene->addChild(node);
        // Staggered durations so the loops do not all turn on the same frame.
        const float half = 0.5f + 0.001f * static_cast<float>(i % 100);
        node->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::MoveBy::create(half, engine::Vec2{0.0f, 2.0f}),
                                     engine::MoveBy::create(half, engine::Vec2{0.0f, -2.0f}))));
    }
    for (auto _ : state) {
        director.step(kFrame);
    }
    benchmark::DoNotOptimize(scene->getChildren().front()->getPositionY());
    state.counters["nodes"] = kNodeCount;
    scene.reset();
    director.reset();
}
BENCHMARK(directorStep3000Actions)->Unit(benchmark::kMicrosecond);

} // namespace
