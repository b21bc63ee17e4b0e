/*
 * Connects the magical sale to the activity manager, which gets its end time, time left and reset,
 * and to the level-win screen, which gets a callback that banks the stars won.
 */
#include "events/offers/wheel/MagicalSaleFeature.h"

#include "board/LayerLevelWin.h"
#include "events/offers/wheel/LayerMagicalSale.h"
#include "foundation/ActivityManager.h"

#include <algorithm>
#include <climits>

namespace {

// No panel of its own: a won level's stars wait as pending stars while the sale runs.
std::shared_ptr<engine::Node> addPendingStars(int stars, int /*place*/) {
    if (LayerMagicalSale::getLeftTime() >= 1 && stars > 0) {
        // Added in long long so a nearly full count stops at the limit instead of overflowing:
        // INT_MAX - 1 plus 3 stars is stored as INT_MAX.
        const long long sum = static_cast<long long>(LayerMagicalSale::getPendingStars()) + stars;
        LayerMagicalSale::setPendingStars(static_cast<int>(std::min<long long>(sum, INT_MAX)));
    }
    return nullptr;
}

} // namespace

void registerMagicalSaleFeature() {
    ActivityManager::registerHooks(kActivityMagicalSale,
                                   {.endTime = &LayerMagicalSale::endTime,
                                    .getLeftTime = &LayerMagicalSale::getLeftTime,
                                    .reset = &LayerMagicalSale::reset});
    LayerLevelWin::registerEventPanel(
        {kActivityMagicalSale, &addPendingStars, "LayerMagicalSaleStars"});
}
