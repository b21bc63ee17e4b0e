#include "events/progression/farmpass/LayerFarmPass.h"
#include "foundation/LevelDataManager.h"

#include "foundation/PlatformServices.h"

#include <string>

namespace {

std::string vipKey() {
    return "flower_vip" + std::to_string(getStoredInt("flower_show_index", 0));
}

} // namespace

void LayerFarmPass::setVip() {
    setStoredInt(vipKey(), 1);
}

bool LayerFarmPass::isVip() {
    return getStoredInt(vipKey(), 0) == 1;
}

void LayerFarmPass::close() {
    if (!isClosing() && getStoredInt("flower_reset", 0) == 1) {
        setStoredInt("flower_reset", 0);
        setStoredInt("flower_show_index", getStoredInt("flower_show_index", 0) + 1);
        setStoredInt("flower_collect_index", 0);
        setStoredInt("flower_vcollect_index", 0);
    }
    PopupStandIn::close();
}

void LayerFarmPass::refreshView() {
    ++refreshCount;
}

bool LayerFarmPass::isPassComplete() {
    const long long last = 200LL * getStoredInt("flower_show_index", 0) + 200;
    return LevelDataManager::getLevel() > last;
}
