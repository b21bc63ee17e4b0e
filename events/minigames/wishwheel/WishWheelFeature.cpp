/*
 * Connects the wish wheel to two registries under the key kActivityWishWheel: the activity manager
 * gets its end time, time left and reset, and the level-win layer gets the factory for its widget
 * and the widget's name.
 */
#include "events/minigames/wishwheel/WishWheelFeature.h"

#include "board/LayerLevelWin.h"
#include "events/minigames/wishwheel/LayerWishWheel.h"
#include "events/minigames/wishwheel/LayerWishWheelLevelWin.h"
#include "foundation/ActivityManager.h"

void registerWishWheelFeature() {
    ActivityManager::registerHooks(kActivityWishWheel, {.endTime = &LayerWishWheel::endTime,
                                                        .getLeftTime = &LayerWishWheel::getLeftTime,
                                                        .reset = &LayerWishWheel::reset});
    LayerLevelWin::registerEventPanel(
        {kActivityWishWheel, &LayerWishWheelLevelWin::createForColumn, "LayerWishWheelLevelWin"});
}
