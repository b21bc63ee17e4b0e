#pragma once

// The storage button beside the merge board: a tap opens the storage, and items dragged onto it
// go into storage. While an item hovers near it the button glows (a free slot) or shakes (full).

#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/Widgets.h"

#include <memory>

namespace engine {
class Timeline;
}

class ItemButtonStorage : public engine::Node {
public:
    static constexpr const char* kNodeName = "ItemButtonStorage";

    static std::shared_ptr<ItemButtonStorage> create();
    /// The node whose space the drop area is measured in (this node when unbound), with its
    /// timeline; its button opens the storage on parent.
    void bindNode(engine::Node* node, engine::Node* parent);
    /// The bound node (this node when unbound), the target of the storage guide.
    engine::Node* getButtonNode() { return buttonNode_ ? buttonNode_ : this; }
    /// The world point lies within 70 points of the node's centre.
    bool isNear(engine::Vec2 worldPoint) const;
    /// Glows while an item hovers near and a slot is free, shakes once near a full storage.
    void onDragOver(engine::Vec2 worldPoint);
    bool isHighlighted() const { return highlighted_; }
    /// Near and a slot free: stores the item and answers true; near and full: a tip, false.
    bool onDrop(engine::Vec2 worldPoint, int type, int level);
    void onButtonTouch(engine::Widget* button, engine::TouchEventType type);

    std::shared_ptr<engine::Timeline> timeline;
    engine::Node* parentNode = nullptr;

private:
    void showFrames(int start, int end, bool loop);
    void stopFrames();

    engine::Node* buttonNode_ = nullptr;
    bool highlighted_ = false;
};
