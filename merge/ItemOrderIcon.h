#pragma once

// The merge screen's orders button: locked until the collection opens three slots, with a badge
// while an order can be completed. Every board save makes it bring the list up to date and count
// what the player owns of each order.

#include "engine/Node.h"
#include "engine/Widgets.h"

#include <memory>

namespace engine {
class Timeline;
}

class ItemOrderIcon : public engine::Node {
public:
    static constexpr const char* kNodeName = "ItemOrderIcon";

    /// Counts each order's two items among the owned ones (board and storage); true when some
    /// order has both. Nothing is counted while either list is empty.
    static bool countOwnedRequirements();

    static std::shared_ptr<ItemOrderIcon> create();
    ~ItemOrderIcon() override;
    /// Binds the button's layout node; the icon and the popup it opens live under parent.
    void bindNode(engine::Node* node, engine::Node* parent);
    void refreshView();
    void onPlateChange() { refreshView(); }
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type);

    engine::Node* iconNode = nullptr;
    engine::Node* parentNode = nullptr;
    engine::Widget* button = nullptr;
    engine::Node* badge = nullptr;
    engine::Node* lock = nullptr;
    std::shared_ptr<engine::Timeline> timeline;
};
