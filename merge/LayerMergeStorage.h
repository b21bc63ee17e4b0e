#pragma once

// The merge storage: owned slots beside the board that keep items off it, stored as "merge_storage"
// (type*level per slot) with the owned count "merge_storage_count", and the popup that shows them
// in a scroll view of ItemMergeStorageSlot cells. Every call reads through one cached parse of
// the stored text: the storage button asks hasFreeSlot on every drag move.

#include "merge/MergePopup.h"
#include "merge/MergeStorageRules.h"

#include <memory>
#include <vector>

namespace engine {
class ScrollView;
}

class LayerMergeBoard;

class LayerMergeStorage : public MergePopup {
public:
    static constexpr int kMinSlots = kMergeStorageMinSlots;
    static constexpr int kMaxSlots = kMergeStorageMaxSlots;
    static constexpr const char* kNodeName = "LayerMergeStorage";
    static constexpr const char* kCountChangedNotice = "merge_storage_count_changed";
    static constexpr auto costs = mergeStorageCosts;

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
    /// Puts the item into the first empty owned slot; false when none is empty (or no item).
    static bool storeItem(int type, int level);
    /// Empties the first owned slot holding exactly the item; false when none does.
    static bool removeItem(int type, int level);
    /// Adds n owned slots (kept within 3..100) and posts "merge_storage_count_changed".
    static void addSlots(int n);
    static int slotPrice(int slot) { return mergeStorageSlotPrice(slot); }
    /// Appends (type, level, 1) per slot, empty slots included, to the board's owned items.
    static void appendStoredItems();
    /// Offers every slot's item to the build icon's ready list.
    static void collectBuildReadyItems();
    /// A new season: every slot empty, the bought count kept.
    static void reset();

    enum class TakeOut { kNothing, kPlaced, kBoardFull };
    /// Moves the item of an owned slot onto the board; the emptied slot and the board are stored
    /// in one batch, so the item is never in both places or in neither.
    static TakeOut takeOut(int slot, LayerMergeBoard* board);

    enum class Purchase { kBought, kShortOfCoins, kNotOffered };
    /// Buys the slot of the buy cell (the one after the owned slots) for its price; the coins and
    /// the new count are stored together. Nothing is offered once 100 slots are owned.
    static Purchase buySlot(int slot);

    /// Null when its layout is missing.
    static std::shared_ptr<LayerMergeStorage> create();
    /// A new popup added to parent at z-order 0 under "LayerMergeStorage"; null when none opened.
    static LayerMergeStorage* open(engine::Node* parent);
    ~LayerMergeStorage() override;

    /// Lays out the owned cells and the buy cell; cells that exist are placed again, not redrawn.
    void refreshView();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;

    engine::ScrollView* slotList = nullptr;

private:
    bool init();
};
