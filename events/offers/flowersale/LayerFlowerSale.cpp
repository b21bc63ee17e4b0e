#include "events/offers/flowersale/LayerFlowerSale.h"

#include "foundation/ActivityManager.h"
#include "foundation/GameStatics.h"
#include "foundation/PlatformServices.h"

#include <algorithm>
#include <vector>

int LayerFlowerSale::endTime = -1;

namespace {
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerFlowerSale::endTime = -1; });
} // namespace

int LayerFlowerSale::getLeftTime() {
    return eventLeftTime(endTime, "flower_sale_endtime", kRunLength);
}

void LayerFlowerSale::reset() {
    std::vector<int> configs(kConfigCount, 0);
    std::fill(configs.begin(), configs.begin() + 9, -1);
    ::saveConfigs("flower_sale_config", configs);
}

void LayerFlowerSale::refreshView() {
    ++refreshCount;
}

Item LayerFlowerSale::getSlotReward(int, int slot) {
    // The bundles' contents come with the sale's screens; until then a slot pays nothing.
    return {slot == 0 ? GameItem::Coins : GameItem::Shuffle, 0};
}

void LayerFlowerSale::addBoughtCount(int bundle) {
    if (bundle < 0 || bundle > 2) {
        return;
    }
    std::vector<int> configs = ::loadConfigs(kConfigKey, kConfigCount);
    configs[kBoughtEntry + bundle] += 1;
    ::saveConfigs(kConfigKey, configs);
}

int LayerFlowerSale::getBoughtCount(int bundle) {
    if (bundle < 0 || bundle > 2) {
        return 0;
    }
    return std::clamp(::loadConfigs(kConfigKey, kConfigCount)[kBoughtEntry + bundle], 0, 2);
}

bool LayerFlowerSale::shouldAutoShow() {
    const int left = getLeftTime();
    const int hours = left > 0 ? left / 3600 : 0;
    const std::vector<int> configs = ::loadConfigs(kConfigKey, kConfigCount, 2);
    return 23 - static_cast<long long>(configs[kShownEntry]) == hours;
}

void LayerFlowerSale::countShown() {
    std::vector<int> configs = ::loadConfigs(kConfigKey, kConfigCount, 2);
    ++configs[kShownEntry];
    ::saveConfigs(kConfigKey, configs);
}
