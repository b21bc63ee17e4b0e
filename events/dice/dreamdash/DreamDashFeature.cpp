#include "events/dice/dreamdash/DreamDashFeature.h"

#include "events/dice/LayerDreamDash.h"
#include "foundation/ActivityManager.h"

void registerDreamDashFeature() {
    ActivityManager::registerHooks(kActivityDreamDash, {.endTime = &LayerDreamDash::endTime,
                                                        .getLeftTime = &LayerDreamDash::getLeftTime,
                                                        .reset = &LayerDreamDash::resetData});
}
