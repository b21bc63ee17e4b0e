#include "events/dice/dreamdash/DreamDashFeature.h"

#include "events/dice/dreamdash/LayerDreamDash.h"
#include "foundation/ActivityManager.h"

void registerDreamDashFeature() {
    ActivityManager::registerHooks(kActivityDreamDash, {.endTime = &LayerDreamDash::endTime,
                                                        .getLeftTime = &LayerDreamDash::getLeftTime,
                                                        .reset = &LayerDreamDash::resetData});
}
