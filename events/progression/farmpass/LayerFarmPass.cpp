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

void LayerFarmPass::refreshView() {
    ++refreshCount;
}

bool LayerFarmPass::isPassComplete() {
    const long long last = 200LL * getStoredInt("flower_show_index", 0) + 200;
    return LevelDataManager::getLevel() > last;
}
