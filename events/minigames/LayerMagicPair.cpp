/*
 * Keeps the magic pair's state in stored integers: the time left goes through the shared endTime,
 * a reset rewinds the level keys, and ticket changes are read, clamped and written back.
 */
#include "events/minigames/LayerMagicPair.h"

#include "foundation/ActivityManager.h"
#include "foundation/PlatformServices.h"
#include <algorithm>
#include <climits>

int LayerMagicPair::endTime = -1;

int LayerMagicPair::getLeftTime() {
    return eventLeftTime(endTime, "magicpair_run_endtime", kRunLength);
}

void LayerMagicPair::resetData() {
    setStoredInt("magicpair_level", 1);
    setStoredInt("magicpair_level_finish", 0);
}

void LayerMagicPair::addTickets(int n) {
    // Summed as long long so a count near INT_MAX cannot overflow; 30 stored with n = -50 gives
    // -20, kept as 0.
    const long long tickets = static_cast<long long>(getStoredInt("magicpair_run_ticket", 30)) + n;
    setStoredInt("magicpair_run_ticket",
                 static_cast<int>(std::clamp<long long>(tickets, 0, INT_MAX)));
}
