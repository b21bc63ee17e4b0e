// Layout loading as the screens meet it: a popup layout that was loaded before, and the inbox
// popup opening over a long mail list (a row layout and its timeline per mail) and closing.
#include "IterationTimes.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "foundation/Localization.h"
#include "scenes/LayerInbox.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A fresh engine on the built assets, an in-memory store and an empty running scene.
std::shared_ptr<engine::Scene> bootEngine() {
    engine::boot({MAHJONG_BUILT_ASSETS, ":memory:"});
    loadLocalization();
    auto scene = engine::Scene::create();
    engine::Director::getInstance().runWithScene(scene);
    return scene;
}

// The goal for loading a popup layout that was loaded before.
constexpr double kLoadAgainGoalMicros = 50.0;

void loadLayoutAgain(benchmark::State& state, const char* path) {
    bootEngine();
    if (!engine::loadLayout(path)) {
        state.SkipWithError("the layout does not load");
        return;
    }
    IterationTimes times;
    for (auto _ : state) {
        times.start();
        benchmark::DoNotOptimize(engine::loadLayout(path));
        times.stop();
    }
    times.report(state);
    state.counters["goal_us"] = kLoadAgainGoalMicros;
    engine::shutdown();
}
BENCHMARK_CAPTURE(loadLayoutAgain, inbox, "lead/settings/inbox.csb")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(loadLayoutAgain, dailyReward, "lead/popups/daily_reward.csb")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(loadLayoutAgain, inboxRow, "lead/settings/inbox_row.csb")
    ->Unit(benchmark::kMicrosecond);

// The inbox over state.range(0) stored mails in a fresh engine.
std::shared_ptr<engine::Scene> bootWithMails(benchmark::State& state) {
    auto scene = bootEngine();
    std::vector<MailRecord> mails;
    for (int i = 0; i < state.range(0); ++i) {
        mails.push_back({i % 50 + 1, 100 + i, i % 3 == 0 ? 1 : 0, 1799000000});
    }
    engine::KeyValueStore::instance().setString(LayerInbox::kMailsKey,
                                                LayerInbox::formatMails(mails));
    LayerInbox::loadMails();
    state.counters["mails"] = static_cast<double>(state.range(0));
    return scene;
}

// The goal for opening the inbox over a list this long (0: none).
double openGoalMillis(std::int64_t mails) {
    switch (mails) {
    case 1000:
        return 5.0;
    case 10000:
        return 50.0;
    default:
        return 0.0;
    }
}

// Creating the inbox and adding it to the scene; closing it is left out of the figure.
void openInbox(benchmark::State& state) {
    auto scene = bootWithMails(state);
    IterationTimes times;
    for (auto _ : state) {
        times.start();
        auto popup = LayerInbox::create();
        scene->addChild(popup, 0, LayerInbox::kNodeName);
        benchmark::DoNotOptimize(popup->getRows().size());
        times.stop();
        state.PauseTiming();
        popup->removeFromParent();
        popup.reset();
        state.ResumeTiming();
    }
    times.report(state);
    if (const double goal = openGoalMillis(state.range(0)); goal > 0.0) {
        state.counters["goal_ms"] = goal;
    }
    scene.reset();
    engine::shutdown();
}
BENCHMARK(openInbox)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Removing the open inbox for good: every row's nodes are cleaned up and released, which drops
// their actions, listeners and observers.
void closeInbox(benchmark::State& state) {
    auto scene = bootWithMails(state);
    for (auto _ : state) {
        state.PauseTiming();
        auto popup = LayerInbox::create();
        scene->addChild(popup, 0, LayerInbox::kNodeName);
        state.ResumeTiming();
        popup->removeFromParent();
        popup.reset();
    }
    scene.reset();
    engine::shutdown();
}
BENCHMARK(closeInbox)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
