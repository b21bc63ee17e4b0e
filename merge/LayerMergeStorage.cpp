/*
 * Keeps the stored slots as one list of type and level pairs and runs the popup that shows them.
 * Reads go through a single cached parse; calls that change a slot first load the shared types and
 * levels, edit them and write the whole list back. The owned count lives under its own key, and a
 * change to it is announced by a notice that makes an open popup lay out its cells again. Taking
 * an item out and buying a slot each put their writes into one batch.
 */
#include "merge/LayerMergeStorage.h"

#include "merge/ItemMergeBuildIcon.h"
#include "merge/ItemMergeStorageSlot.h"
#include "merge/LayerMergeBoard.h"
#include "merge/MergeConfigCache.h"
#include "merge/MergeRules.h"

#include "engine/Diagnostics.h"
#include "engine/KeyValueStore.h"
#include "engine/NotificationCenter.h"
#include "engine/Widgets.h"
#include "foundation/ItemCoins.h"
#include "foundation/Localization.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

#include <algorithm>
#include <string>

std::vector<int> LayerMergeStorage::types;
std::vector<int> LayerMergeStorage::levels;

namespace {

constexpr const char* kStorageKey = "merge_storage";
constexpr const char* kCountKey = "merge_storage_count";

constexpr int kLayoutEntry = 3129;
constexpr int kCloseEntry = 213;
constexpr int kNoteEntry = 233;
constexpr int kSlotListEntry = 184;
constexpr int kTitleRow = 420;
constexpr int kNoteRow = 421;
constexpr int kNoteLines = 2;
constexpr int kCloseTag = 0;
constexpr float kCellScale = 0.95f;

// Built on first use and shared by every read and write of the slots here. Length 0 asks for no
// padding, so readers must expect fewer pairs than owned slots.
MergeConfigCache& storedSlots() {
    static MergeConfigCache cache(kStorageKey, 0);
    return cache;
}

// The stored integers; a newly stored text naming items that do not exist is reported once.
const std::vector<int>& storedValues() {
    static std::size_t checkedParse = 0;
    // values() has to run before parseCount() is compared, because it is the call that parses a
    // changed text and raises the count.
    const std::vector<int>& values = storedSlots().values();
    if (storedSlots().parseCount() == checkedParse) {
        return values;
    }
    checkedParse = storedSlots().parseCount();
    int rejected = 0;
    // Walks whole pairs only: with 5 integers k stops after 1, and the odd last one is ignored.
    // Empty pairs are not counted as rejected.
    for (std::size_t k = 0; 2 * k + 1 < values.size(); ++k) {
        const bool empty = values[2 * k] == kMergeEmpty;
        rejected += !empty && !isMergeItem(values[2 * k], values[2 * k + 1]) ? 1 : 0;
    }
    if (rejected > 0) {
        engine::Diagnostics::report("store", kStorageKey,
                                    std::to_string(rejected) + " slot(s) name no item; read empty");
    }
    return values;
}

// Slot k of the stored integers, empty when the pair is missing or names no item.
MergeItem storedSlot(const std::vector<int>& values, std::size_t k) {
    // The size test comes first, so a slot past the end of the text is never indexed. With 4
    // integers, k = 2 needs index 5 and reads as empty.
    if (2 * k + 1 >= values.size() || !isMergeItem(values[2 * k], values[2 * k + 1])) {
        return {};
    }
    return {values[2 * k], values[2 * k + 1]};
}

std::size_t storedSlotCount(const std::vector<int>& values) {
    return values.size() / 2;
}

} // namespace

// [SECTION] stored slots ------------------------------------------------------------------------

int LayerMergeStorage::slotCount() {
    // A missing count reads as kMinSlots, and a stored one outside the range is pulled to the
    // nearer end, so 250 reads as 100.
    return std::clamp(getStoredInt(kCountKey, kMinSlots), kMinSlots, kMaxSlots);
}

void LayerMergeStorage::loadStorage() {
    const std::vector<int>& values = storedValues();
    const std::size_t stored = storedSlotCount(values);
    // Takes the larger of the two sizes: every owned slot can be indexed, and pairs stored beyond
    // the owned count survive the next save. With 2 pairs and 3 owned slots the size is 3, the
    // last one empty.
    const std::size_t size = std::max(stored, static_cast<std::size_t>(slotCount()));
    types.assign(size, kMergeEmpty);
    levels.assign(size, 0);
    for (std::size_t k = 0; k < stored; ++k) {
        const MergeItem item = storedSlot(values, k);
        types[k] = item.type;
        levels[k] = item.type == kMergeEmpty ? 0 : item.level;
    }
}

// Writes what types and levels hold now, so loadStorage has to run before an edit; otherwise stale
// slots would replace the stored ones. Both vectors must have the same length.
void LayerMergeStorage::saveStorage() {
    std::vector<int> values;
    values.reserve(types.size() * 2);
    for (std::size_t k = 0; k < types.size(); ++k) {
        values.push_back(types[k]);
        values.push_back(levels[k]);
    }
    storedSlots().store(values);
}

bool LayerMergeStorage::hasFreeSlot() {
    // Reads the cached parse without copying the slots: this runs on every drag move.
    const std::vector<int>& values = storedValues();
    const std::size_t owned = static_cast<std::size_t>(slotCount());
    for (std::size_t k = 0; k < owned; ++k) {
        // A missing pair or one that names no item counts as free, just as loadStorage would read
        // it, so the answer agrees with what storeItem finds.
        if (storedSlot(values, k).type == kMergeEmpty) {
            return true;
        }
    }
    return false;
}

bool LayerMergeStorage::storeItem(int type, int level) {
    if (!isMergeItem(type, level)) {
        return false;
    }
    loadStorage();
    const std::size_t owned = static_cast<std::size_t>(slotCount());
    bool stored = false;
    // Only owned slots are tried, even when types is longer; the flag ends the loop after the
    // first hit so the item is placed once.
    for (std::size_t k = 0; k < owned && !stored; ++k) {
        if (types[k] == kMergeEmpty) {
            types[k] = type;
            levels[k] = level;
            stored = true;
        }
    }
    // Runs even when no slot was free; the list is then written back as loaded, with unreadable
    // pairs now stored as empty.
    saveStorage();
    return stored;
}

bool LayerMergeStorage::removeItem(int type, int level) {
    loadStorage();
    const std::size_t owned = static_cast<std::size_t>(slotCount());
    // An empty type never enters the loop, so asking to remove "nothing" gives false instead of
    // matching an empty slot. Without a match nothing is saved.
    for (std::size_t k = 0; k < owned && type != kMergeEmpty; ++k) {
        if (types[k] == type && levels[k] == level) {
            types[k] = kMergeEmpty;
            levels[k] = 0;
            saveStorage();
            return true;
        }
    }
    return false;
}

void LayerMergeStorage::addSlots(int n) {
    setStoredInt(kCountKey, mergeStorageCountAfter(slotCount(), n));
    engine::NotificationCenter::getInstance().post(kCountChangedNotice);
}

// Adds to itemDatas without clearing it, so calling this twice on the same list counts the stored
// items twice.
void LayerMergeStorage::appendStoredItems() {
    loadStorage();
    for (std::size_t k = 0; k < types.size(); ++k) {
        LayerMergeBoard::itemDatas.push_back({types[k], levels[k], 1});
    }
}

void LayerMergeStorage::collectBuildReadyItems() {
    loadStorage();
    // Goes over all loaded slots, also those past the owned count; empty ones are passed on as
    // kMergeEmpty with level 0.
    for (std::size_t k = 0; k < types.size(); ++k) {
        ItemMergeBuildIcon::addReadyItem(types[k], levels[k]);
    }
}

void LayerMergeStorage::reset() {
    engine::KeyValueStore::instance().setString(kStorageKey, "");
    // Reloads at once so that types and levels do not keep the old items after the stored text was
    // replaced.
    loadStorage();
}

LayerMergeStorage::TakeOut LayerMergeStorage::takeOut(int slot, LayerMergeBoard* board) {
    loadStorage();
    // The range test protects the index: loadStorage made types at least slotCount() long, so any
    // slot that passes it can be read.
    if (slot < 0 || slot >= slotCount() || types[static_cast<std::size_t>(slot)] == kMergeEmpty) {
        return TakeOut::kNothing;
    }
    const auto k = static_cast<std::size_t>(slot);
    // Starts as the failure result, so the early return in the batch, for a null board or a
    // refused item, reports kBoardFull and leaves the slot as it was.
    TakeOut result = TakeOut::kBoardFull;
    engine::KeyValueStore::instance().batch([&] {
        if (!board || !board->addItem(types[k], levels[k])) {
            return;
        }
        // The slot is emptied before the board is stored, so the owned list counts the item once.
        types[k] = kMergeEmpty;
        levels[k] = 0;
        saveStorage();
        board->saveBoard();
        result = TakeOut::kPlaced;
    });
    return result;
}

LayerMergeStorage::Purchase LayerMergeStorage::buySlot(int slot) {
    const int count = slotCount();
    // Slots count from 0, so the owned count is also the index of the buy cell: with 3 owned slots
    // only slot 3 can be bought. A repeated request for a slot already bought ends here without a
    // charge.
    if (!mergeStorageHasBuyCell(count) || slot != count) {
        return Purchase::kNotOffered;
    }
    const int price = slotPrice(slot);
    if (ItemCoins::getCoins() < price) {
        return Purchase::kShortOfCoins;
    }
    // The price is taken and the count raised in one batch, so neither is stored alone. addSlots
    // also posts its notice from inside it.
    engine::KeyValueStore::instance().batch([&] {
        ItemCoins::addCoins(-price);
        addSlots(1);
    });
    return Purchase::kBought;
}

// [SECTION] popup -------------------------------------------------------------------------------

std::shared_ptr<LayerMergeStorage> LayerMergeStorage::create() {
    auto popup = std::make_shared<LayerMergeStorage>();
    return popup->init() ? popup : nullptr;
}

LayerMergeStorage* LayerMergeStorage::open(engine::Node* parent) {
    return addTo<LayerMergeStorage>(parent, 0, kNodeName);
}

bool LayerMergeStorage::init() {
    engine::Node* root = openMergeLayout(kLayoutEntry, kTapSound, 20);
    if (!root) {
        return false;
    }
    engine::Node* content = contentOf(root);
    bindButton(tagged(childByEntry(content, kCloseEntry), kCloseTag));
    setTitle(content, kTitleRow);
    setTextByIdLines(dynamic_cast<engine::Text*>(childByEntry(content, kNoteEntry)), kNoteRow,
                     kNoteLines);

    slotList = dynamic_cast<engine::ScrollView*>(childByEntry(content, kSlotListEntry));
    if (slotList) {
        slotList->setScrollBarWidth(0.0f);
        // refreshView finds cells by their number as name, so children that came with the layout
        // are cleared before it runs.
        slotList->removeAllChildren();
    }
    refreshView();
    // The callback holds a plain this; the destructor removes the observer so that no notice
    // reaches a destroyed popup.
    engine::NotificationCenter::getInstance().addObserver(this, kCountChangedNotice,
                                                          [this] { refreshView(); });
    return true;
}

LayerMergeStorage::~LayerMergeStorage() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

void LayerMergeStorage::refreshView() {
    const int count = slotCount();
    loadStorage();
    if (!slotList) {
        return;
    }
    const float height = mergeStorageInnerHeight(count);
    slotList->setInnerContainerSize({kMergeStorageInnerWidth, height});
    // One more cell than owned slots while a slot is on offer: 3 owned give cells 0 to 3, and at
    // the maximum no buy cell is added.
    const int cells = mergeStorageHasBuyCell(count) ? count + 1 : count;
    for (int i = 0; i < cells; ++i) {
        const std::string name = std::to_string(i);
        engine::Node* cell = slotList->getChildByName(name);
        if (!cell) {
            std::shared_ptr<ItemMergeStorageSlot> created = ItemMergeStorageSlot::create(i);
            if (!created) {
                // A cell that fails to build is skipped and tried again at the next refresh, since
                // it is still missing by name.
                continue;
            }
            created->setScale(kCellScale);
            slotList->addChild(created, 0, name);
            cell = created.get();
        }
        // Done for existing cells too, because positions depend on the inner height, which changes
        // with the number of slots.
        cell->setPosition(mergeStorageCellPosition(i, height));
    }
}

void LayerMergeStorage::onButtonTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button || button->getTag() != kCloseTag) {
        return;
    }
    closeWithTapSound();
}
