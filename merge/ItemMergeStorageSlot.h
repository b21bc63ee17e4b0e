#pragma once

// One cell of the storage popup: an owned slot (with its item or empty) or, right after the owned
// slots, the cell that buys the next slot.

#include "engine/Node.h"
#include "engine/Widgets.h"

#include <memory>

namespace engine {
class Timeline;
}

class ItemMergeStorageSlot : public engine::Node {
public:
    static constexpr int kTakeTag = 0;
    static constexpr int kBuyTag = 1;
    static constexpr int kInfoTag = 2;

    /// A cell showing slot `index`, drawn from the stored slots; null when its layout is missing.
    static std::shared_ptr<ItemMergeStorageSlot> create(int index);

    void refreshView();
    /// Acts on release only, by the button's tag.
    void onSlotTouch(engine::Widget* button, engine::TouchEventType type);

    int slotIndex = 0;
    engine::Node* slotRoot = nullptr;
    engine::Widget* takeButton = nullptr;
    engine::Widget* buyButton = nullptr;
    engine::Widget* infoButton = nullptr;
    engine::Node* itemPicture = nullptr;
    engine::Text* priceText = nullptr;

private:
    bool init();
    bool isBuyCell() const;
    void takeOut();
    void buy();
    void showInfo();

    std::shared_ptr<engine::Timeline> timeline_;
};
