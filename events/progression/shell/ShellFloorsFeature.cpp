#include "events/progression/shell/ShellFloorsFeature.h"

#include "events/progression/shell/LayerShellEvent.h"
#include "foundation/ActivityManager.h"

void registerShellFloorsFeature() {
    ActivityManager::registerHooks(kActivityShellFloors,
                                   {.endTime = &LayerShellEvent::endTime,
                                    .getLeftTime = &LayerShellEvent::getLeftTime,
                                    .reset = &LayerShellEvent::resetData});
}
