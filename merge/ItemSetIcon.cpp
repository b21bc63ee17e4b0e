#include "merge/ItemSetIcon.h"

std::shared_ptr<ItemSetIcon> ItemSetIcon::create() {
    return std::make_shared<ItemSetIcon>();
}

void ItemSetIcon::bindNode(engine::Node* node, engine::Node* holder) {
    iconNode = node;
    if (holder) {
        holder->addChild(self());
    }
}
