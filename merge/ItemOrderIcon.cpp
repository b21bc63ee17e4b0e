#include "merge/ItemOrderIcon.h"

std::shared_ptr<ItemOrderIcon> ItemOrderIcon::create() {
    return std::make_shared<ItemOrderIcon>();
}

void ItemOrderIcon::bindNode(engine::Node* node, engine::Node* holder) {
    iconNode = node;
    if (holder) {
        holder->addChild(self());
    }
}
