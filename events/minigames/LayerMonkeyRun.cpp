#include "events/minigames/LayerMonkeyRun.h"

#include "foundation/ActivityManager.h"
#include "foundation/PlatformServices.h"

int LayerMonkeyRun::endTime = -1;

int LayerMonkeyRun::getLeftTime() {
    return eventLeftTime(endTime, "monkey_run_endtime", kRunLength);
}

void LayerMonkeyRun::resetData() {
    setStoredInt("monkey_level", 1);
    setStoredInt("monkey_run_ticket", 30);
    storeEndTime("monkey_run_endtime", nowSeconds() + kRunLength);
    setStoredInt("monkey_restart_times", 0);
    setStoredInt("monkey_level_finish", 0);
}
