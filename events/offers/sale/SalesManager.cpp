#include "events/offers/sale/SalesManager.h"

#include "foundation/ActivityManager.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"
#include "scenes/SceneHome.h"

#include <algorithm>

int SalesManager::getLeftTime() {
    const long long left = static_cast<long long>(readStoredEndTime(kEndKey)) - nowSeconds();
    return left >= 1 && left <= kRunLength ? static_cast<int>(left) : -1;
}

ESalesType SalesManager::getType() {
    return static_cast<ESalesType>(std::clamp(getStoredInt(kTypeKey, 0), 0, kSalesTypeCount - 1));
}

void SalesManager::startIfDue() {
    if (LevelDataManager::getLevel() <= kMinLevel) {
        return;
    }
    const long long end = readStoredEndTime(kEndKey);
    const long long now = nowSeconds();
    const bool due = end == 0 || now - end > kRestSeconds || end - now > kRunLength;
    if (!due) {
        return;
    }
    // The first sale is type 0; each later one takes the next type in turn.
    const int type = end == 0 ? 0 : (getType() + 1) % kSalesTypeCount;
    setStoredInt(kTypeKey, type);
    setStoredInt(kShownKey, 0);
    storeEndTime(kEndKey, static_cast<int>(now + kRunLength));
}

bool SalesManager::shouldAutoShow() {
    return getLeftTime() > 0 && getStoredInt(kShownKey, 0) == 0;
}

void SalesManager::show() {
    setStoredInt(kShownKey, 1);
    openSale();
}

void SalesManager::openSale() {
    SceneHome::requestLayer(kLayerSaleOffer17 + static_cast<int>(getType()));
}
