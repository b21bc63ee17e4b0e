/*
 * Hands the flower sale's end time, remaining-time query and reset to the activity manager under
 * the sale's own activity key.
 */
#include "events/offers/flowersale/FlowerSaleFeature.h"

#include "events/offers/flowersale/LayerFlowerSale.h"
#include "foundation/ActivityManager.h"

void registerFlowerSaleFeature() {
    ActivityManager::registerHooks(kActivityFlowerSale,
                                   {.endTime = &LayerFlowerSale::endTime,
                                    .getLeftTime = &LayerFlowerSale::getLeftTime,
                                    .reset = &LayerFlowerSale::reset});
}
