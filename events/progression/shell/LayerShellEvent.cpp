#include "events/progression/shell/LayerShellEvent.h"

#include "foundation/ActivityManager.h"
#include "foundation/GameStatics.h"
#include "foundation/PlatformServices.h"

int LayerShellEvent::endTime = -1;

namespace {
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerShellEvent::endTime = -1; });
} // namespace

int LayerShellEvent::getLeftTime() {
    return eventLeftTime(endTime, "shell_endTime", kRunLength);
}

void LayerShellEvent::resetData() {
    for (const char* key : {"shell_ticket", "shell_floor", "ghost_floor", "treat_idx"}) {
        setStoredInt(key, 0);
    }
}

bool LayerShellEvent::shouldAutoShow() {
    const int left = getLeftTime();
    const bool firstSeconds = left > kRunLength - 14;
    const bool playable = left > 0 && getStoredInt("shell_ticket", 10) >= 10;
    if (!firstSeconds && !playable) {
        return false;
    }
    const int shown = getStoredInt("last_shell_showtime", 0);
    return shown == 0 || static_cast<long long>(nowSeconds()) - shown > 900;
}

void LayerShellEvent::markShown() {
    setStoredInt("last_shell_showtime", nowSeconds());
}
