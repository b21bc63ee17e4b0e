// The merge board's work on a live board in a running scene with a store on disk: a chest's spawn
// of 7 items into exactly 7 free cells, a merge drop with its save on a full board (the store
// write, the notice, the hint pairs, the ready items), one second of ticks of all 63 cells, and the
// storage button's question on every drag move with 100 owned slots, all but the last full, and a
// board save with the orders icon's reload and recount of seven orders over 159 owned items.
#include "merge/ItemOrderIcon.h"
#include "merge/LayerMergeBoard.h"
#include "merge/LayerMergeOrder.h"
#include "merge/LayerMergeSet.h"
#include "merge/LayerMergeStorage.h"
#include "merge/MergeRules.h"
#include "merge/NodeMergeCell.h"

#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/KeyValueStore.h"
#include "engine/Node.h"
#include "foundation/PlatformServices.h"

#include "BenchEngine.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Stores the items (and bubbles) and opens a board on them in the running scene.
LayerMergeBoard* openBoard(const MergeBoardItems& items, const std::string& bubbles = {}) {
    engine::KeyValueStore::instance().setString("merge_plate", formatMergeBoard(items));
    engine::KeyValueStore::instance().setString("merge_bubbles", bubbles);
    auto board = LayerMergeBoard::create();
    engine::Director::getInstance().getRunningScene()->addChild(board);
    return board.get();
}

// Every usable cell holds an item of chains 1..8 at a mix of levels, but the first `free` ones.
MergeBoardItems fullBoard(int free) {
    MergeBoardItems items{};
    for (int i = 0; i < kMergeCellCount; ++i) {
        if (!isAbsentMergeCell(i) && free-- <= 0) {
            const int type = 1 + i % 8;
            items[i] = {type, 1 + (i * 5) % mergeMaxLevel(type)};
        }
    }
    return items;
}

void spawnItemsSevenFreeCells(benchmark::State& state) {
    BenchEngine bench("bench_merge");
    if (!bench.ok()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    LayerMergeBoard* board = openBoard(fullBoard(7));
    for (auto _ : state) {
        board->spawnItems(7, 9);
        state.PauseTiming();
        for (int column = 0; column < kMergeColumns; ++column) {
            board->cellAt(column, 0)->setItem(kMergeEmpty, 0);
        }
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(board->hasEmptyCells(1));
}
BENCHMARK(spawnItemsSevenFreeCells)->Unit(benchmark::kMicrosecond);

void mergeDropWithSaveFullBoard(benchmark::State& state) {
    BenchEngine bench("bench_merge");
    if (!bench.ok()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    MergeBoardItems items = fullBoard(0);
    items[mergeCellIndex(0, 0)] = {3, 2};
    items[mergeCellIndex(1, 0)] = {3, 2};
    LayerMergeBoard* board = openBoard(items);
    const engine::Vec2 target = LayerMergeBoard::cellPosition(1, 0);
    for (auto _ : state) {
        board->onItemDropped({0, 0}, target);
        state.PauseTiming();
        for (int column : {0, 1}) {
            board->cellAt(column, 0)->stopAllActions();
            board->cellAt(column, 0)->setItem(3, 2);
        }
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(board->hintPairs.size());
}
BENCHMARK(mergeDropWithSaveFullBoard)->Unit(benchmark::kMicrosecond);

// A full board with a live bubble on five cells: each cell's once-a-second tick.
void cellTicksOneSecond(benchmark::State& state) {
    BenchEngine bench("bench_merge");
    if (!bench.ok()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::string bubbles;
    for (int column = 0; column < 5; ++column) {
        bubbles += std::to_string(column) + "*2*" + std::to_string(nowSeconds() + 60) + "*";
    }
    LayerMergeBoard* board = openBoard(fullBoard(0), bubbles);
    for (auto _ : state) {
        for (int i = 0; i < kMergeCellCount; ++i) {
            board->cellAt(i % kMergeColumns, i / kMergeColumns)->onTick(1.0f);
        }
    }
    benchmark::DoNotOptimize(board->cellAt(0, 2)->hasBubble);
}
BENCHMARK(cellTicksOneSecond)->Unit(benchmark::kMicrosecond);

// The storage button asks on every drag move (up to 60 a second): 100 owned slots, only the last
// one free, so the whole list is scanned.
void storageHasFreeSlotHundredSlots(benchmark::State& state) {
    BenchEngine engine("bench_merge");
    if (!engine.ok()) {
        state.SkipWithError("no store folder");
        return;
    }
    std::string slots;
    for (int k = 0; k < 99; ++k) {
        slots += "14*16*";
    }
    slots += "0*0";
    engine::KeyValueStore::instance().setString("merge_storage", slots);
    engine::KeyValueStore::instance().setInt("merge_storage_count", 100);
    for (auto _ : state) {
        benchmark::DoNotOptimize(LayerMergeStorage::hasFreeSlot());
    }
}
BENCHMARK(storageHasFreeSlotHundredSlots)->Unit(benchmark::kMicrosecond);

// One board save on a full board with 100 stored items and seven orders: the owned list is built
// again, and the orders icon reloads the stored list and counts every order's two items.
void boardSaveWithOrdersRecount(benchmark::State& state) {
    BenchEngine bench("bench_merge");
    if (!bench.ok()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    decipherStringTable();
    std::string slots;
    for (int k = 0; k < 100; ++k) {
        slots += std::to_string(1 + k % 14) + "*" + std::to_string(1 + k % 7) + "*";
    }
    engine::KeyValueStore::instance().setString("merge_storage", slots);
    engine::KeyValueStore::instance().setInt("merge_storage_count", 100);
    LayerMergeSet::setUnlocked(7, 14);
    LayerMergeBoard* board = openBoard(fullBoard(0));
    auto iconNode = engine::Node::create();
    engine::Director::getInstance().getRunningScene()->addChild(iconNode);
    ItemOrderIcon::create()->bindNode(iconNode.get(), iconNode.get());
    if (LayerMergeOrder::datas.size() != 7) {
        state.SkipWithError("seven orders were not drawn");
        return;
    }
    for (auto _ : state) {
        board->saveBoard();
    }
    benchmark::DoNotOptimize(LayerMergeOrder::datas.front().ownedCount1);
}
BENCHMARK(boardSaveWithOrdersRecount)->Unit(benchmark::kMicrosecond);

} // namespace
