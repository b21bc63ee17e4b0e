#pragma once

// The popup that warns, before a level is left, which of the items collected in it quitting
// forfeits; quitting opens the lose popup, which takes a life.

#include "engine/Geometry.h"
#include "foundation/PopupBase.h"

#include <memory>
#include <vector>

class LayerConfirmQuitLevel : public PopupBase {
public:
    static constexpr const char* kNodeName = "LayerConfireQuitLevel";
    static constexpr float kTallScreenOffset = 160.0f;
    static constexpr int kOpenEnd = 135;
    static constexpr int kCloseStart = 215;
    static constexpr int kCloseEnd = 235;

    /// One listed kind: the string-table entry of its item layout and its count.
    struct ListedItem {
        int layoutEntry;
        int count;
    };
    /// The collected kinds above 0, in the order they are listed.
    static std::vector<ListedItem> collectedItems();

    static std::shared_ptr<LayerConfirmQuitLevel> create();
    bool init();
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type) override;
    /// The effect on a listed item, a moment after it appeared.
    void showItemEffect(engine::Vec2 position);

    engine::Node* getItemContainer() const { return container_; }

private:
    void listItems();

    engine::Node* container_ = nullptr;
};
