/*
 * Works out the event's time left from its end time and run length, and zeroes its stored progress
 * on reset.
 */
#include "events/progression/LayerShellEvent.h"

#include "foundation/ActivityManager.h"
#include "foundation/PlatformServices.h"

int LayerShellEvent::endTime = -1;

int LayerShellEvent::getLeftTime() {
    return eventLeftTime(endTime, "shell_endTime", kRunLength);
}

void LayerShellEvent::resetData() {
    for (const char* key : {"shell_ticket", "shell_floor", "ghost_floor", "treat_idx"}) {
        setStoredInt(key, 0);
    }
}
