#include "events/offers/wheel/LayerMagicalSale.h"
#include <algorithm>

#include "foundation/ActivityManager.h"
#include "foundation/GameStatics.h"
#include "foundation/PlatformServices.h"

int LayerMagicalSale::endTime = -1;

namespace {
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerMagicalSale::endTime = -1; });
} // namespace

int LayerMagicalSale::getLeftTime() {
    return eventLeftTime(endTime, "magical_sale_endtime", kRunLength);
}

void LayerMagicalSale::reset() {
    ::saveConfigs("magical_sale_config", std::vector<int>(kConfigCount, 0));
}

void LayerMagicalSale::refreshView() {
    ++refreshCount;
}

namespace {
constexpr std::size_t kTierEntry = 0;
constexpr std::size_t kTrackEntry = 1;
constexpr std::size_t kPendingEntry = 2;
constexpr std::size_t kShownEntry = 3;
constexpr int kTopTier = 4;
} // namespace

bool LayerMagicalSale::shouldAutoShow() {
    const std::vector<int> configs = ::loadConfigs("magical_sale_config", kConfigCount, 2);
    const long long stars =
        static_cast<long long>(std::clamp(configs[kTrackEntry], 0, 3)) + configs[kPendingEntry];
    return stars >= 3 && configs[kShownEntry] == std::clamp(configs[kTierEntry], 0, kTopTier);
}

void LayerMagicalSale::countShown() {
    std::vector<int> configs = ::loadConfigs("magical_sale_config", kConfigCount, 2);
    ++configs[kShownEntry];
    ::saveConfigs("magical_sale_config", configs);
}
