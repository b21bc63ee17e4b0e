#pragma once

// The storage button beside the merge board: items dragged onto it go into storage.

#include "engine/Geometry.h"
#include "engine/Node.h"

#include <memory>

class ItemButtonStorage : public engine::Node {
public:
    static constexpr const char* kNodeName = "ItemButtonStorage";

    static std::shared_ptr<ItemButtonStorage> create();
    /// The button node whose space the drop area is measured in (this node when unbound).
    void bindNode(engine::Node* node, engine::Node* parent);
    /// The world point lies within 70 points of the button's centre.
    bool isNear(engine::Vec2 worldPoint) const;
    /// Highlights the button while an item hovers near it and a slot is free.
    void onDragOver(engine::Vec2 worldPoint);
    bool isHighlighted() const { return highlighted_; }
    /// Near and a slot free: stores the item and answers true.
    bool onDrop(engine::Vec2 worldPoint, int type, int level);

private:
    engine::Node* buttonNode_ = nullptr;
    bool highlighted_ = false;
};
