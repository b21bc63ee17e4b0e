#include "events/offers/wheel/MagicalSaleFeature.h"

#include "events/offers/wheel/LayerMagicalSale.h"
#include "foundation/ActivityManager.h"

void registerMagicalSaleFeature() {
    ActivityManager::registerHooks(kActivityMagicalSale,
                                   {.endTime = &LayerMagicalSale::endTime,
                                    .getLeftTime = &LayerMagicalSale::getLeftTime,
                                    .reset = &LayerMagicalSale::reset});
}
