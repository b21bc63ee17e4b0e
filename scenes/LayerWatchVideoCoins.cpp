#include "scenes/LayerWatchVideoCoins.h"

#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"

#include <climits>

bool LayerWatchVideoCoins::shouldOffer() {
    if (LevelDataManager::getLevel() < kMinLevel) {
        return false;
    }
    const int asked = getStoredInt(kAskedKey, 0);
    setStoredInt(kAskedKey, asked < INT_MAX ? asked + 1 : 0);
    // A broken negative count still offers on every 13th call.
    return ((asked % kOfferEvery) + kOfferEvery) % kOfferEvery == kOfferEvery - 1;
}
