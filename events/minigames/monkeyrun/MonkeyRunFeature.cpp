#include "events/minigames/monkeyrun/MonkeyRunFeature.h"

#include "events/minigames/monkeyrun/LayerMonkeyRun.h"
#include "foundation/ActivityManager.h"

void registerMonkeyRunFeature() {
    ActivityManager::registerHooks(kActivityMonkeyRun, {.endTime = &LayerMonkeyRun::endTime,
                                                        .getLeftTime = &LayerMonkeyRun::getLeftTime,
                                                        .reset = &LayerMonkeyRun::resetData});
}
