#include "events/progression/farmpass/NodeFarmPassIcon.h"

#include "engine/NotificationCenter.h"
#include "foundation/LevelDataManager.h"
#include "scenes/SceneHome.h"

std::shared_ptr<NodeFarmPassIcon> NodeFarmPassIcon::create() {
    return std::make_shared<NodeFarmPassIcon>();
}

NodeFarmPassIcon::NodeFarmPassIcon() : NodeEventIcon("NodeFarmPassIcon", {}) {
    engine::NotificationCenter::getInstance().addObserver(this, "update_farm_pass_icon",
                                                          [this] { refreshView(); });
}

NodeFarmPassIcon::~NodeFarmPassIcon() {
    engine::NotificationCenter::getInstance().removeAllObservers(this);
}

bool NodeFarmPassIcon::shouldShow() const {
    return LevelDataManager::getLevel() > kMinLevel;
}

void NodeFarmPassIcon::onTap() {
    SceneHome::requestLayer(kLayerFarmPass);
}
