#include "merge/LayerMergeSet.h"

#include "merge/MergeConfigCache.h"

#include "engine/KeyValueStore.h"
#include "engine/NotificationCenter.h"

namespace {

MergeConfigCache& unlocks() {
    static MergeConfigCache cache("merge_item_unlock", LayerMergeSet::kFlagCount);
    return cache;
}

int flagIndex(int type, int level) {
    const int index = type * 17 + level;
    return type >= 0 && level >= 0 && level < 17 && index < LayerMergeSet::kFlagCount ? index : -1;
}

} // namespace

bool LayerMergeSet::isItemUnlocked(int type, int level) {
    const int index = flagIndex(type, level);
    return index >= 0 && unlocks().values()[index] == 1;
}

void LayerMergeSet::setUnlocked(int type, int level, bool flag) {
    const int index = flagIndex(type, level);
    if (index < 0) {
        return;
    }
    std::vector<int> flags = unlocks().values();
    if ((flags[index] == 1) == flag) {
        return;
    }
    flags[index] = flag ? 1 : 0;
    flags.resize(kFlagCount);
    unlocks().store(flags);
    engine::NotificationCenter::getInstance().post("merge_chest_count_change");
}

void LayerMergeSet::reset() {
    engine::KeyValueStore& store = engine::KeyValueStore::instance();
    store.batch([&] {
        store.setString("merge_item_unlock", "");
        store.setString("merge_item_claim", "");
    });
}
