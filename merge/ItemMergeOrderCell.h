#pragma once

// One row of the orders popup: the two items asked for with how many the player owns (red while
// none, blue once one is owned), the reward, and the button that hands them in. The row holds
// the order's index in the list, never the order itself, since the list is built anew often.

#include "merge/MergeOrderData.h"

#include "engine/Node.h"
#include "engine/Widgets.h"

#include <memory>

namespace engine {
class Sprite;
class Text;
} // namespace engine

class ItemMergeOrderCell : public engine::Node {
public:
    static constexpr int kNodeNameEntry = 3283;

    static std::shared_ptr<ItemMergeOrderCell> create();
    /// Binds the row node and adds the cell to it; order is an index into the list (-1: none).
    void bindNode(engine::Node* row, int order);
    void refreshView();
    /// Flies the order's reward from the row to the merge layer's coin counter; call it inside
    /// the batch that takes the items.
    void flyReward(const MergeOrderData& order);

    int orderIndex = -1;
    engine::Node* rowNode = nullptr;
    engine::Widget* button = nullptr;
    engine::Sprite* picture1 = nullptr;
    engine::Sprite* picture2 = nullptr;
    engine::Text* count1 = nullptr;
    engine::Text* count2 = nullptr;
    engine::Node* rewardNode = nullptr;
};
