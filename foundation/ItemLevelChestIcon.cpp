#include "foundation/ItemLevelChestIcon.h"

#include "foundation/PlatformServices.h"

#include <algorithm>

int ItemLevelChestIcon::threshold = ItemLevelChestIcon::kDefaultThreshold;

void ItemLevelChestIcon::addLevels(int n) {
    const long long total = static_cast<long long>(getStoredInt(kLevelsKey, 0)) + n;
    setStoredInt(kLevelsKey,
                 static_cast<int>(std::clamp<long long>(total, 0, std::max(1, threshold))));
}
