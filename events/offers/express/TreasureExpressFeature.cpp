#include "events/offers/express/TreasureExpressFeature.h"

#include "events/offers/express/LayerTreasureExpress.h"
#include "foundation/ActivityManager.h"

void registerTreasureExpressFeature() {
    ActivityManager::registerHooks(kActivityTreasureExpress,
                                   {.endTime = &LayerTreasureExpress::endTime,
                                    .getLeftTime = &LayerTreasureExpress::getLeftTime,
                                    .reset = &LayerTreasureExpress::reset});
}
