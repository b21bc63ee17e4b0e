#include "events/offers/wonderdeals/LayerWonderDeals.h"
#include "foundation/GameStatics.h"
#include "foundation/LevelDataManager.h"

#include "foundation/ActivityManager.h"
#include "foundation/PlatformServices.h"

#include <algorithm>

int LayerWonderDeals::endTime = -1;

namespace {
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerWonderDeals::endTime = -1; });
} // namespace

int LayerWonderDeals::getLeftTime() {
    return eventLeftTime(endTime, "wonder_deals_endtime", kRunLength);
}

void LayerWonderDeals::reset() {
    std::vector<int> configs = ::loadConfigs("wonderdeals_config", kConfigCount);
    std::fill(configs.begin(), configs.begin() + 3, 0);
    ::saveConfigs("wonderdeals_config", configs);
}

void LayerWonderDeals::refreshView() {
    ++refreshCount;
}

namespace {
constexpr std::size_t kShownEntry = 1;
constexpr int kMinLevel = 31;
} // namespace

bool LayerWonderDeals::shouldAutoShow() {
    const std::vector<int> configs = ::loadConfigs("wonderdeals_config", kConfigCount);
    const long long since = static_cast<long long>(nowSeconds()) - configs[kShownEntry];
    return since > 1200 && LevelDataManager::getLevel() > kMinLevel && getLeftTime() > 0;
}

void LayerWonderDeals::markShown() {
    std::vector<int> configs = ::loadConfigs("wonderdeals_config", kConfigCount);
    configs[kShownEntry] = nowSeconds();
    ::saveConfigs("wonderdeals_config", configs);
}
