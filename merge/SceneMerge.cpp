#include "merge/SceneMerge.h"
#include "merge/ItemBlueChest.h"

#include "foundation/ActivityManager.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"

namespace {
constexpr int kUnlockLevel = 23;
constexpr int kSeasonSeconds = 60 * 86400;
} // namespace

std::shared_ptr<SceneMerge> SceneMerge::create() {
    auto layer = std::make_shared<SceneMerge>();
    return layer->init() ? layer : nullptr;
}

bool SceneMerge::init() {
    // Opening is what the arrival queue's wait counts from.
    setStoredInt("merge_showtime", nowSeconds());
    return true;
}

int SceneMerge::getLeftTime() {
    if (LevelDataManager::getLevel() < kUnlockLevel) {
        return -1;
    }
    const long long left =
        static_cast<long long>(readStoredEndTime("merge_endtime")) - nowSeconds();
    return left >= 1 && left <= kSeasonSeconds ? static_cast<int>(left) : -1;
}

bool SceneMerge::shouldAutoShow() {
    const int shown = getStoredInt("merge_showtime", 0);
    const int now = nowSeconds();
    if (getLeftTime() <= 0) {
        return false;
    }
    const long long chests =
        static_cast<long long>(ItemBlueChest::chestCount(0)) + ItemBlueChest::getTickets() / 15;
    if (chests <= 4) {
        return false;
    }
    return shown == 0 || static_cast<long long>(now) - shown > 540;
}
