#pragma once

// The merge screen's collection book button.

#include "engine/Node.h"

#include <memory>

class ItemSetIcon : public engine::Node {
public:
    static std::shared_ptr<ItemSetIcon> create();
    /// Binds the button's layout node; the icon lives under holder.
    void bindNode(engine::Node* node, engine::Node* holder);

    engine::Node* iconNode = nullptr;
};
