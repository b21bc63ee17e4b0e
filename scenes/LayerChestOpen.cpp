#include "scenes/LayerChestOpen.h"

std::shared_ptr<LayerChestOpen> LayerChestOpen::create() {
    auto popup = std::make_shared<LayerChestOpen>();
    popup->init();
    return popup;
}

bool LayerChestOpen::init() {
    return true;
}

void LayerChestOpen::setChestType(int type) {
    chestType_ = type == kBlueChest ? kBlueChest : kPurpleChest;
}
