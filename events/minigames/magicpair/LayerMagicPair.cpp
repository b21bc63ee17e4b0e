#include "events/minigames/magicpair/LayerMagicPair.h"

#include "foundation/ActivityManager.h"
#include "foundation/GameStatics.h"
#include "foundation/PlatformServices.h"
#include <algorithm>
#include <climits>

int LayerMagicPair::endTime = -1;

namespace {
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerMagicPair::endTime = -1; });
} // namespace

int LayerMagicPair::getLeftTime() {
    return eventLeftTime(endTime, "magicpair_run_endtime", kRunLength);
}

void LayerMagicPair::resetData() {
    setStoredInt("magicpair_level", 1);
    setStoredInt("magicpair_level_finish", 0);
}

void LayerMagicPair::addTickets(int n) {
    const long long tickets = static_cast<long long>(getStoredInt("magicpair_run_ticket", 30)) + n;
    setStoredInt("magicpair_run_ticket",
                 static_cast<int>(std::clamp<long long>(tickets, 0, INT_MAX)));
}

int LayerMagicPair::stageCost(int stage) {
    const int index = std::clamp(stage, 1, static_cast<int>(stageCosts.size())) - 1;
    return stageCosts[static_cast<std::size_t>(index)];
}

int LayerMagicPair::getTickets() {
    return getStoredInt("magicpair_run_ticket", 30);
}

bool LayerMagicPair::shouldAutoShow() {
    const int now = nowSeconds();
    const int left = getLeftTime();
    const bool firstSeconds = left >= kRunLength - 14 && left <= kRunLength;
    const bool playable =
        left > 0 && std::max(getTickets(), 0) >= stageCost(getStoredInt("magicpair_level", 1));
    if (!firstSeconds && !playable) {
        return false;
    }
    const int shown = getStoredInt("magicpair_run_showtime", 0);
    return shown == 0 || static_cast<long long>(now) - shown > 900;
}

void LayerMagicPair::markShown() {
    setStoredInt("magicpair_run_showtime", nowSeconds());
}
