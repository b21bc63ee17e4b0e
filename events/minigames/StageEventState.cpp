/*
 * Keeps one stage mini-game's progress in stored integers and works out from them the stage cost
 * and whether the screen opens by itself. No value is cached, so each call reads the store again
 * and sees what other callers wrote.
 */
#include "events/minigames/StageEventState.h"

#include "events/minigames/magicpair/LayerMagicPair.h"
#include "foundation/PlatformServices.h"

#include <algorithm>
#include <climits>

namespace {
// The first seconds of a run open the screen without tickets.
constexpr int kFreshRunSeconds = 14;
} // namespace

int storedTickets(const char* key, int startTickets) {
    return std::max(getStoredInt(key, startTickets), 0);
}

void addStoredTickets(const char* key, int startTickets, int n) {
    // Added in 64 bits, so a count near INT_MAX plus n is clamped instead of overflowing.
    const long long tickets = static_cast<long long>(storedTickets(key, startTickets)) + n;
    setStoredInt(key, static_cast<int>(std::clamp<long long>(tickets, 0, INT_MAX)));
}

int StageEventState::level() const {
    return getStoredInt(keys_.level, 1);
}

int StageEventState::levelCost() const {
    return LayerMagicPair::stageCost(level());
}

bool StageEventState::shouldAutoShow(int left) const {
    const bool freshRun = left >= keys_.runLength - kFreshRunSeconds && left <= keys_.runLength;
    if (!freshRun && !(left > 0 && hasEnoughTickets())) {
        return false;
    }
    const int shown = getStoredInt(keys_.showTime, 0);
    return shown == 0 || static_cast<long long>(nowSeconds()) - shown > keys_.autoShowGap;
}
