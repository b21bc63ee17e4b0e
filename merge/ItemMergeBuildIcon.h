#pragma once

// The merge screen's build button and its list of ready items: the items on the board or in
// storage that the current build still needs.

#include "engine/Node.h"

#include <memory>
#include <utility>
#include <vector>

class ItemMergeBuildIcon : public engine::Node {
public:
    static constexpr const char* kReadyNotice = "merge_build_item_finish";

    /// The ready items (type, level), distinct, in the order found.
    static std::vector<std::pair<float, float>> finishedItems;

    /// Appends an item the current build needs that is not yet listed.
    static void addReadyItem(int type, int level);
    /// Rebuilds the list from the stored board and storage; posts "merge_build_item_finish" when
    /// its length changed.
    static void refreshReadyItems();

    static std::shared_ptr<ItemMergeBuildIcon> create();
    /// Binds the build button's layout node; the icon lives under parent.
    void bindNode(engine::Node* node, engine::Node* parent);

    engine::Node* iconNode = nullptr;
};
