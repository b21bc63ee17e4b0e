#include "merge/ItemButtonStorage.h"

#include "merge/LayerMergeStorage.h"

#include <cmath>

namespace {
constexpr float kNearDistance = 70.0f;
} // namespace

std::shared_ptr<ItemButtonStorage> ItemButtonStorage::create() {
    return std::make_shared<ItemButtonStorage>();
}

void ItemButtonStorage::bindNode(engine::Node* node, engine::Node* parent) {
    buttonNode_ = node;
    if (parent && !getParent()) {
        parent->addChild(self(), 0, kNodeName);
    }
}

bool ItemButtonStorage::isNear(engine::Vec2 worldPoint) const {
    const engine::Node* button = buttonNode_ ? buttonNode_ : this;
    const engine::Vec2 p = button->convertToNodeSpace(worldPoint);
    return std::fabs(p.x) < kNearDistance && std::fabs(p.y) < kNearDistance;
}

void ItemButtonStorage::onDragOver(engine::Vec2 worldPoint) {
    highlighted_ = isNear(worldPoint) && LayerMergeStorage::hasFreeSlot();
}

bool ItemButtonStorage::onDrop(engine::Vec2 worldPoint, int type, int level) {
    highlighted_ = false;
    return isNear(worldPoint) && LayerMergeStorage::hasFreeSlot() &&
           LayerMergeStorage::storeItem(type, level);
}
