#include "events/offers/express/LayerTreasureExpress.h"

#include "foundation/ActivityManager.h"
#include "foundation/GameStatics.h"
#include "foundation/PlatformServices.h"

int LayerTreasureExpress::endTime = -1;

namespace {
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerTreasureExpress::endTime = -1; });
} // namespace

int LayerTreasureExpress::getLeftTime() {
    return eventLeftTime(endTime, "treasure_express_endtime", kRunLength);
}

void LayerTreasureExpress::reset() {
    const std::vector<int> old = ::loadConfigs("treasure_express_config", kConfigCount);
    std::vector<int> configs(kConfigCount, 0);
    configs[0] = 10;
    configs[1] = 1;
    configs[2] = 8;
    configs[8] = old[8] + 1;
    ::saveConfigs("treasure_express_config", configs);
}

void LayerTreasureExpress::refreshView() {
    ++refreshCount;
}
