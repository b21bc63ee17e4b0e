/*
 * Registers the end time, time left and reset of the wonder deals under their activity id, so the
 * activity manager reaches them through pointers.
 */
#include "events/offers/wonderdeals/WonderDealsFeature.h"

#include "events/offers/wonderdeals/LayerWonderDeals.h"
#include "foundation/ActivityManager.h"

void registerWonderDealsFeature() {
    ActivityManager::registerHooks(kActivityWonderDeals,
                                   {.endTime = &LayerWonderDeals::endTime,
                                    .getLeftTime = &LayerWonderDeals::getLeftTime,
                                    .reset = &LayerWonderDeals::reset});
}
