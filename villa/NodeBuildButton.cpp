#include "villa/NodeBuildButton.h"

std::shared_ptr<NodeBuildButton> NodeBuildButton::create() {
    return std::make_shared<NodeBuildButton>();
}

void NodeBuildButton::bindNode(engine::Node* layoutRoot, engine::Node* scene) {
    root_ = layoutRoot;
    if (scene) {
        scene->removeChildByName(kNodeName);
        scene->addChild(shared_from_this(), 0, kNodeName);
    }
    refreshView();
}

void NodeBuildButton::refreshView() {
    if (root_) {
        root_->setVisible(true);
    }
}
