// One 1/60-s frame of the jackpot scene while a reward shows: the confetti rain of 140 sprites
// (70 pairs) in flight, the board's physics world with its turning obstacles and moving cup, and
// the scene's own per-frame update. The rain is started again before its sprites land, so every
// timed frame carries about 140 of them.
#include "BenchEngine.h"

#include "engine/Director.h"
#include "engine/Node.h"
#include "events/minigames/jackpot/SceneJackpot.h"

#include <benchmark/benchmark.h>

#include <cstddef>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The rain's sprites fly for 5 s and more after a 0.05 s wait.
constexpr long kRainFrames = 240;

std::size_t confettiCount(const engine::Node& scene, const engine::Node* mirror) {
    std::size_t n = 0;
    for (const engine::Node* parent : {&scene, mirror}) {
        for (const auto& child : parent->getChildren()) {
            n += dynamic_cast<const engine::Sprite*>(child.get()) != nullptr ? 1 : 0;
        }
    }
    return n;
}

void clearConfetti(engine::Node& scene, engine::Node& mirror) {
    for (engine::Node* parent : {&scene, &mirror}) {
        const auto children = parent->getChildren();
        for (const auto& child : children) {
            if (dynamic_cast<engine::Sprite*>(child.get()) != nullptr) {
                child->removeFromParent();
            }
        }
    }
}

void jackpotRewardFrame(benchmark::State& state) {
    BenchEngine engine("bench_jackpot");
    if (!engine.ok()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    auto& director = engine::Director::getInstance();
    director.replaceScene(SceneJackpot::createScene(), 0.0f);
    director.step(kFrame);
    engine::Scene* scene = director.getRunningScene();
    SceneJackpot* jackpot = SceneJackpot::inScene(scene);
    if (!jackpot) {
        state.SkipWithError("no jackpot scene");
        return;
    }
    jackpot->grantPocketReward(2);
    long frame = kRainFrames;
    std::size_t sprites = 0;
    for (auto _ : state) {
        if (++frame >= kRainFrames) {
            state.PauseTiming();
            clearConfetti(*scene, *jackpot->getConfettiMirror());
            jackpot->playConfettiRain();
            director.step(kFrame * 4);
            sprites = confettiCount(*scene, jackpot->getConfettiMirror());
            frame = 0;
            state.ResumeTiming();
        }
        director.step(kFrame);
    }
    state.counters["confetti"] = static_cast<double>(sprites);
}

} // namespace

BENCHMARK(jackpotRewardFrame)->Unit(benchmark::kMicrosecond);
