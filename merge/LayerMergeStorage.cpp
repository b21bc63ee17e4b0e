#include "merge/LayerMergeStorage.h"

#include "merge/ItemMergeBuildIcon.h"
#include "merge/LayerMergeBoard.h"
#include "merge/MergeRules.h"

#include "foundation/PlatformServices.h"

#include <algorithm>
#include <string>

std::vector<int> LayerMergeStorage::types;
std::vector<int> LayerMergeStorage::levels;

namespace {
constexpr const char* kStorageKey = "merge_storage";
} // namespace

int LayerMergeStorage::slotCount() {
    static const std::string kCountKey = "merge_storage_count";
    return std::clamp(getStoredInt(kCountKey, kMinSlots), kMinSlots, kMaxSlots);
}

void LayerMergeStorage::loadStorage() {
    types.clear();
    levels.clear();
    const std::vector<int> values = loadConfigs(kStorageKey, 0, 2);
    for (std::size_t k = 0; 2 * k + 1 < values.size(); ++k) {
        const bool item = isMergeItem(values[2 * k], values[2 * k + 1]);
        types.push_back(item ? values[2 * k] : 0);
        levels.push_back(item ? values[2 * k + 1] : 0);
    }
    const std::size_t owned = static_cast<std::size_t>(slotCount());
    if (types.size() < owned) {
        types.resize(owned, 0);
        levels.resize(owned, 0);
    }
}

void LayerMergeStorage::saveStorage() {
    std::vector<int> values;
    for (std::size_t k = 0; k < types.size(); ++k) {
        values.push_back(types[k]);
        values.push_back(levels[k]);
    }
    saveConfigs(kStorageKey, values);
}

bool LayerMergeStorage::hasFreeSlot() {
    loadStorage();
    const int owned = slotCount();
    for (int k = 0; k < owned; ++k) {
        if (types[k] == 0) {
            return true;
        }
    }
    return false;
}

bool LayerMergeStorage::storeItem(int type, int level) {
    loadStorage();
    const int owned = slotCount();
    bool stored = false;
    for (int k = 0; k < owned && !stored; ++k) {
        if (types[k] == 0) {
            types[k] = type;
            levels[k] = level;
            stored = true;
        }
    }
    saveStorage();
    return stored;
}

void LayerMergeStorage::appendStoredItems() {
    loadStorage();
    for (std::size_t k = 0; k < types.size(); ++k) {
        LayerMergeBoard::itemDatas.push_back({types[k], levels[k], 1});
    }
}

void LayerMergeStorage::collectBuildReadyItems() {
    loadStorage();
    for (std::size_t k = 0; k < types.size(); ++k) {
        ItemMergeBuildIcon::addReadyItem(types[k], levels[k]);
    }
}
