#pragma once

// The merge storage: owned slots beside the board that keep items off it, stored as "merge_storage"
// (type*level per slot) with the owned count "merge_storage_count".

#include "engine/Node.h"

#include <vector>

class LayerMergeStorage : public engine::Layer {
public:
    static constexpr int kMinSlots = 3;
    static constexpr int kMaxSlots = 100;

    /// The item of each slot; type 0 is an empty slot.
    static std::vector<int> types;
    static std::vector<int> levels;

    /// Reloads the slots, padded to the owned count; a slot that names no item reads as empty.
    static void loadStorage();
    static void saveStorage();
    /// "merge_storage_count", read within 3..100.
    static int slotCount();
    /// An owned slot is empty.
    static bool hasFreeSlot();
    /// Puts the item into the first empty owned slot; false when none is empty.
    static bool storeItem(int type, int level);
    /// Appends (type, level, 1) per slot, empty slots included, to the board's owned items.
    static void appendStoredItems();
    /// Offers every slot's item to the build icon's ready list.
    static void collectBuildReadyItems();
};
