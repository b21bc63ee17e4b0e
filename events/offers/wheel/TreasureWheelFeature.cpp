/*
 * Gives the activity manager the address of the treasure wheel's end time and its time-left and
 * reset functions, so both work on one shared state.
 */
#include "events/offers/wheel/TreasureWheelFeature.h"

#include "events/offers/wheel/LayerTreasureWheel.h"
#include "foundation/ActivityManager.h"

void registerTreasureWheelFeature() {
    ActivityManager::registerHooks(kActivityTreasureWheel,
                                   {.endTime = &LayerTreasureWheel::endTime,
                                    .getLeftTime = &LayerTreasureWheel::getLeftTime,
                                    .reset = &LayerTreasureWheel::reset});
}
