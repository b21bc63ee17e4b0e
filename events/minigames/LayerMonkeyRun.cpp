/*
 * Keeps the monkey run's stored state: the time left read through the shared endTime, a reset that
 * writes a new run's starting values, and a ticket balance held within 0 to INT_MAX.
 */
#include "events/minigames/LayerMonkeyRun.h"

#include "foundation/ActivityManager.h"
#include "foundation/PlatformServices.h"
#include <algorithm>
#include <climits>

int LayerMonkeyRun::endTime = -1;

int LayerMonkeyRun::getLeftTime() {
    return eventLeftTime(endTime, "monkey_run_endtime", kRunLength);
}

void LayerMonkeyRun::resetData() {
    setStoredInt("monkey_level", 1);
    // The balance is overwritten, not topped up: 5 or 500 tickets left both become 30.
    setStoredInt("monkey_run_ticket", 30);
    storeEndTime("monkey_run_endtime", nowSeconds() + kRunLength);
    setStoredInt("monkey_restart_times", 0);
    setStoredInt("monkey_level_finish", 0);
}

void LayerMonkeyRun::addTickets(int n) {
    // Widened before the addition, so a large sum is clamped instead of overflowing int.
    const long long tickets = static_cast<long long>(getStoredInt("monkey_run_ticket", 30)) + n;
    setStoredInt("monkey_run_ticket", static_cast<int>(std::clamp<long long>(tickets, 0, INT_MAX)));
}
