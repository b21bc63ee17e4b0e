#pragma once

// The merge screen's orders button.

#include "engine/Node.h"

#include <memory>

class ItemOrderIcon : public engine::Node {
public:
    static std::shared_ptr<ItemOrderIcon> create();
    /// Binds the button's layout node; the icon lives under holder.
    void bindNode(engine::Node* node, engine::Node* holder);

    engine::Node* iconNode = nullptr;
};
