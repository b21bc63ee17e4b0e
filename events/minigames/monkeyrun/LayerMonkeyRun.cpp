#include "events/minigames/monkeyrun/LayerMonkeyRun.h"
#include "events/minigames/magicpair/LayerMagicPair.h"

#include "foundation/ActivityManager.h"
#include "foundation/GameStatics.h"
#include "foundation/PlatformServices.h"
#include <algorithm>
#include <climits>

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

void LayerMonkeyRun::addTickets(int n) {
    const long long tickets = static_cast<long long>(getStoredInt("monkey_run_ticket", 30)) + n;
    setStoredInt("monkey_run_ticket", static_cast<int>(std::clamp<long long>(tickets, 0, INT_MAX)));
}

bool LayerMonkeyRun::isRestart = false;

namespace {
[[maybe_unused]] const bool kStaticsRegistered = registerStaticsReset([] {
    LayerMonkeyRun::endTime = -1;
    LayerMonkeyRun::isRestart = false;
});
} // namespace

void LayerMonkeyRun::onEnter() {
    PopupStandIn::onEnter();
    setStoredInt("monkey_run_showtime", nowSeconds());
    isRestart = false;
}

int LayerMonkeyRun::getTickets() {
    return getStoredInt("monkey_run_ticket", 30);
}

bool LayerMonkeyRun::shouldAutoShow() {
    const int now = nowSeconds();
    const int left = getLeftTime();
    const bool firstSeconds = left >= kRunLength - 14 && left <= kRunLength;
    const bool playable =
        left > 0 &&
        std::max(getTickets(), 0) >= LayerMagicPair::stageCost(getStoredInt("monkey_level", 1));
    if (!firstSeconds && !playable) {
        return false;
    }
    const int shown = getStoredInt("monkey_run_showtime", 0);
    return shown == 0 || static_cast<long long>(now) - shown > 480;
}
