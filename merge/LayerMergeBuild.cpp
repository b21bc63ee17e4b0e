#include "merge/LayerMergeBuild.h"

#include "merge/MergeConfigCache.h"
#include "merge/MergeRules.h"

#include "engine/KeyValueStore.h"
#include "foundation/PlatformServices.h"

#include <algorithm>
#include <string>

// clang-format off
const std::array<std::array<std::array<int, 2>, LayerMergeBuild::kMaxItems>,
                 LayerMergeBuild::kBuildCount> LayerMergeBuild::buildItems{{
    {{{1,5},{1,7},{3,6},{3,7},{3,8},{3,9},{4,6},{4,7},{4,8},{5,5},{5,6},{5,8},{5,9}}},
    {{{6,5},{5,11},{6,8},{6,10},{2,5},{2,7},{2,8},{3,7},{3,9},{3,10},{5,9},{4,6},{4,10},{1,6},
      {1,7}}},
    {{{6,9},{10,8},{6,5},{3,7},{6,7},{6,11},{2,6},{2,8},{3,5},{10,6},{10,9},{10,13},{5,5},{5,7},
      {4,5},{4,8},{1,6},{9,7},{9,10},{9,9}}},
    {{{6,7},{4,5},{6,9},{12,10},{5,6},{6,12},{2,8},{10,10},{3,5},{2,6},{3,8},{10,5},{10,6},
      {10,7},{5,9},{12,8},{12,14},{4,9},{1,7},{9,8},{9,11},{11,7},{11,9}}},
    {{{13,9},{13,12},{14,8},{14,12},{14,13},{6,7},{3,5},{14,14},{14,16},{6,6},{2,7},{3,8},{10,8},
      {5,10},{5,11},{12,7},{12,9},{12,11},{13,8},{4,5},{4,9},{4,10},{1,6},{9,11},{9,9},{11,6},
      {13,10},{13,13},{13,15}}},
}};
// clang-format on

namespace {
constexpr std::array<int, LayerMergeBuild::kBuildCount> kChainsInPlay{8, 10, 12, 14, 14};
constexpr int kFirstNeededLevel = 5;
} // namespace

int LayerMergeBuild::buildIndex() {
    static const std::string kIndexKey = "merge_build_index";
    return std::clamp(getStoredInt(kIndexKey, 0), 0, kBuildCount - 1);
}

int LayerMergeBuild::spawnTypeCount() {
    return kChainsInPlay[buildIndex()];
}

namespace {

MergeConfigCache& finishedFlags(int n) {
    static std::array<MergeConfigCache, LayerMergeBuild::kBuildCount> caches{
        MergeConfigCache{"merge_build_finished0", LayerMergeBuild::kMaxItems},
        MergeConfigCache{"merge_build_finished1", LayerMergeBuild::kMaxItems},
        MergeConfigCache{"merge_build_finished2", LayerMergeBuild::kMaxItems},
        MergeConfigCache{"merge_build_finished3", LayerMergeBuild::kMaxItems},
        MergeConfigCache{"merge_build_finished4", LayerMergeBuild::kMaxItems}};
    return caches[static_cast<std::size_t>(std::clamp(n, 0, LayerMergeBuild::kBuildCount - 1))];
}

} // namespace

std::vector<bool> LayerMergeBuild::loadFinished(int n) {
    const std::vector<int>& tokens = finishedFlags(n).values();
    std::vector<bool> finished(kMaxItems, false);
    for (int i = 0; i < kMaxItems; ++i) {
        finished[i] = tokens[i] == 1;
    }
    return finished;
}

namespace {

// The items some build asks for: most items on a board are in none and need no store read, and
// every cell asks once a second.
bool wantedByAnyBuild(int type, int level) {
    static const auto wanted = [] {
        std::array<bool, kMergeTypeCount * kMergeLevelCount> flags{};
        for (const auto& row : LayerMergeBuild::buildItems) {
            for (const auto& item : row) {
                if (isMergeItem(item[0], item[1])) {
                    flags[static_cast<std::size_t>(item[0] * kMergeLevelCount + item[1])] = true;
                }
            }
        }
        return flags;
    }();
    return isMergeItem(type, level) &&
           wanted[static_cast<std::size_t>(type * kMergeLevelCount + level)];
}

} // namespace

bool LayerMergeBuild::isNeededByBuild(int type, int level) {
    if (level < kFirstNeededLevel || !wantedByAnyBuild(type, level)) {
        return false;
    }
    const int index = buildIndex();
    const auto& items = buildItems[index];
    for (int i = 0; i < counts[index]; ++i) {
        if (items[i][0] == type && items[i][1] == level) {
            return finishedFlags(index).values()[static_cast<std::size_t>(i)] != 1;
        }
    }
    return false;
}

void LayerMergeBuild::reset() {
    engine::KeyValueStore& store = engine::KeyValueStore::instance();
    store.batch([&] {
        setStoredInt("merge_build_all", 0);
        setStoredInt("merge_build_index", 0);
        for (int n = 0; n < kBuildCount; ++n) {
            store.setString("merge_build_finished" + std::to_string(n), "");
        }
    });
}
