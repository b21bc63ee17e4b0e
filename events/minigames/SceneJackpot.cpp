/*
 * Answers the jackpot's time left from its stored end time and keeps the stored count of free
 * drops from 0 to INT_MAX.
 */
#include "events/minigames/SceneJackpot.h"

#include "foundation/ActivityManager.h"
#include "foundation/PlatformServices.h"

#include <algorithm>
#include <climits>

int SceneJackpot::endTime = -1;

int SceneJackpot::getLeftTime() {
    return eventLeftTime(endTime, "jackpot_endTime", kRunLength);
}

void SceneJackpot::addFreeDrops(int n) {
    // Added as long long, so a large sum stops at INT_MAX and a negative one at 0.
    const long long drops = static_cast<long long>(getStoredInt("dropFreeCount", 0)) + n;
    setStoredInt("dropFreeCount", static_cast<int>(std::clamp<long long>(drops, 0, INT_MAX)));
}
