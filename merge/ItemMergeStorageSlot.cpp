/*
 * Draws one storage cell and turns a tap on it into taking the item out, buying the slot or
 * showing the item's chain. The cell keeps no copy of the item: refreshView rereads the shared
 * arrays of LayerMergeStorage and compares slotIndex with the slot count to tell an owned slot
 * from the one for sale. LayerMergeStorage makes the actual change and returns a result, and this
 * class answers that result with a sound, a tip, the store or a redraw.
 */
#include "merge/ItemMergeStorageSlot.h"

#include "merge/ItemMergeTips.h"
#include "merge/LayerMergeBoard.h"
#include "merge/LayerMergeInfomation.h"
#include "merge/LayerMergeStorage.h"
#include "merge/LayerMergeStore.h"
#include "merge/NodeMergeCell.h"

#include "engine/Actions.h"
#include "engine/LayoutLoader.h"
#include "engine/Timeline.h"
#include "foundation/Localization.h"
#include "foundation/NodeHelpers.h"
#include "foundation/PlatformServices.h"
#include "foundation/WidgetBinding.h"

namespace {

constexpr int kLayoutEntry = 3139;
constexpr int kTakeEntry = 74;
constexpr int kBuyEntry = 331;
constexpr int kInfoEntry = 2523;
constexpr int kPictureEntry = 55;
constexpr int kBuyLabelEntry = 2132;
constexpr int kBuyLabelRow = 422;
constexpr int kBoardFullRow = 423;
constexpr float kShrinkSeconds = 0.3f;
constexpr float kPictureScale = 0.7f;

} // namespace

// The index has to be set before refreshView, which picks the slot by it. A failed init drops the
// half-built cell.
std::shared_ptr<ItemMergeStorageSlot> ItemMergeStorageSlot::create(int index) {
    auto slot = std::make_shared<ItemMergeStorageSlot>();
    slot->slotIndex = index;
    if (!slot->init()) {
        return nullptr;
    }
    slot->refreshView();
    return slot;
}

bool ItemMergeStorageSlot::init() {
    std::shared_ptr<engine::Node> root = engine::loadLayout(getEncString(kLayoutEntry));
    if (!root) {
        return false;
    }
    addChild(root);
    slotRoot = root.get();
    timeline_ = runLayoutTimeline(slotRoot, kLayoutEntry, 0);
    // The buy button, the info button and the picture are looked up below the take button, not
    // below the root, so they depend on that lookup having succeeded.
    takeButton = dynamic_cast<engine::Widget*>(childByEntry(slotRoot, kTakeEntry));
    buyButton = dynamic_cast<engine::Widget*>(childByEntry(takeButton, kBuyEntry));
    infoButton = dynamic_cast<engine::Widget*>(childByEntry(takeButton, kInfoEntry));
    itemPicture = childByEntry(takeButton, kPictureEntry);
    priceText = textChild(buyButton);
    const std::shared_ptr<engine::Node> owner = self();
    // The two arrays run in step: tags[i] marks buttons[i]. Changing the order of one alone would
    // send taps to the wrong action, since onSlotTouch goes by the tag.
    const int tags[] = {kTakeTag, kBuyTag, kInfoTag};
    engine::Widget* buttons[] = {takeButton, buyButton, infoButton};
    for (int i = 0; i < 3; ++i) {
        bindWidgetTouch(tagged(buttons[i], tags[i]), owner,
                        [this](engine::Widget* button, engine::TouchEventType type) {
                            onSlotTouch(button, type);
                        });
    }
    setTextById(dynamic_cast<engine::Text*>(childByEntry(buyButton, kBuyLabelEntry)), kBuyLabelRow);
    return true;
}

// Slots count from 0, so with four owned slots the indexes 0 to 3 are owned and index 4 is the
// cell for sale.
bool ItemMergeStorageSlot::isBuyCell() const {
    return slotIndex == LayerMergeStorage::slotCount();
}

void ItemMergeStorageSlot::refreshView() {
    LayerMergeStorage::loadStorage();
    const bool owned = slotIndex < LayerMergeStorage::slotCount();
    const auto k = static_cast<std::size_t>(slotIndex);
    // The item arrays may be shorter than the number of owned slots; an owned slot past their end
    // counts as empty instead of being read.
    const bool holds =
        owned && k < LayerMergeStorage::types.size() && LayerMergeStorage::types[k] != kMergeEmpty;
    if (buyButton) {
        buyButton->setVisible(!owned);
    }
    if (infoButton) {
        infoButton->setVisible(holds);
    }
    if (itemPicture) {
        itemPicture->setVisible(holds);
        auto* sprite = dynamic_cast<engine::Sprite*>(itemPicture);
        if (holds && sprite) {
            sprite->setSpriteFrame(NodeMergeCell::itemSpritePath(LayerMergeStorage::types[k],
                                                                 LayerMergeStorage::levels[k]));
        }
    }
    // An owned slot can be tapped only while it holds an item. A cell for sale is left as it is,
    // because a tap on its take button means buying.
    if (takeButton && owned) {
        takeButton->setEnabled(holds);
    }
    if (!owned && priceText) {
        setTextFitted(priceText,
                      CsvTextTable::formatThousands(LayerMergeStorage::slotPrice(slotIndex)));
    }
}

void ItemMergeStorageSlot::onSlotTouch(engine::Widget* button, engine::TouchEventType type) {
    if (type != engine::TouchEventType::Ended || !button) {
        return;
    }
    switch (button->getTag()) {
    case kInfoTag:
        showInfo();
        return;
    case kBuyTag:
        buy();
        return;
    // On the cell for sale the whole cell acts as the buy button, not just the small button inside
    // it.
    case kTakeTag:
        if (isBuyCell()) {
            buy();
        } else {
            takeOut();
        }
        return;
    default:
        return;
    }
}

// The move itself happens in LayerMergeStorage::takeOut. Nothing to take ends silently, a full
// board shows a tip and leaves the cell's look alone, and kPlaced goes on to the sound and the
// shrink.
void ItemMergeStorageSlot::takeOut() {
    const std::shared_ptr<LayerMergeBoard> board = LayerMergeBoard::instance.lock();
    switch (LayerMergeStorage::takeOut(slotIndex, board.get())) {
    case LayerMergeStorage::TakeOut::kNothing:
        return;
    case LayerMergeStorage::TakeOut::kBoardFull:
        ItemMergeTips::showTip(getStringById(kBoardFullRow));
        return;
    case LayerMergeStorage::TakeOut::kPlaced:
        break;
    }
    playSound("qx_int_hit");
    // The item has already left the storage here, so the picture still shows the old item while it
    // shrinks and the redraw waits for the end. Without a picture there is nothing to wait for.
    if (itemPicture) {
        itemPicture->runAction(engine::Sequence::create(
            engine::ScaleTo::create(kShrinkSeconds, 0.0f), engine::CallFunc::create([this] {
                // The shrink ended at scale 0. Unless the scale is put back, the next item shown
                // in this slot would be invisible.
                itemPicture->setScale(kPictureScale);
                refreshView();
            })));
    } else {
        refreshView();
    }
}

// A purchase redraws the cell, which then counts as owned. Too few coins open the store instead,
// and the slot has to be tapped again afterwards.
void ItemMergeStorageSlot::buy() {
    switch (LayerMergeStorage::buySlot(slotIndex)) {
    case LayerMergeStorage::Purchase::kNotOffered:
        return;
    case LayerMergeStorage::Purchase::kShortOfCoins:
        LayerMergeStore::open(mergeRootOf(this));
        return;
    case LayerMergeStorage::Purchase::kBought:
        playSound("qx_pol_moment");
        refreshView();
        return;
    }
}

void ItemMergeStorageSlot::showInfo() {
    LayerMergeStorage::loadStorage();
    // A negative index turns into a huge unsigned value here, so the one size test below covers
    // both ends of the range.
    const auto k = static_cast<std::size_t>(slotIndex);
    if (k >= LayerMergeStorage::types.size() || LayerMergeStorage::types[k] == kMergeEmpty) {
        return;
    }
    LayerMergeInfomation::open(mergeRootOf(this), LayerMergeStorage::types[k],
                               LayerMergeStorage::levels[k]);
}
