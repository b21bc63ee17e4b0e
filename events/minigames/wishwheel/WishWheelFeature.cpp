#include "events/minigames/wishwheel/WishWheelFeature.h"

#include "events/minigames/wishwheel/LayerWishWheel.h"
#include "foundation/ActivityManager.h"

void registerWishWheelFeature() {
    ActivityManager::registerHooks(kActivityWishWheel, {.endTime = &LayerWishWheel::endTime,
                                                        .getLeftTime = &LayerWishWheel::getLeftTime,
                                                        .reset = &LayerWishWheel::reset});
}
