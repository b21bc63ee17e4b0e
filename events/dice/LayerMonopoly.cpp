/*
 * Keeps the monopoly event's stored state: its left time, the counters a new run clears and the
 * dice count.
 */
#include "events/dice/LayerMonopoly.h"

#include "foundation/ActivityManager.h"
#include "foundation/PlatformServices.h"

#include <algorithm>
#include <climits>

int LayerMonopoly::endTime = -1;

int LayerMonopoly::getLeftTime() {
    return eventLeftTime(endTime, "monopoly_endTime", kRunLength);
}

void LayerMonopoly::reset() {
    for (const char* key : {"monopoly_user_pos", "monopoly_finish_count", "monopoly_extra_coin",
                            "monopoly_cash_count"}) {
        setStoredInt(key, 0);
    }
    // A new run tops the dice up to 3 but keeps a larger stock: 1 becomes 3, 7 stays 7.
    if (getStoredInt("monopoly_dice_count", 3) <= 2) {
        setStoredInt("monopoly_dice_count", 3);
    }
}

int LayerMonopoly::getDiceCount() {
    return getStoredInt("monopoly_dice_count", 3);
}

void LayerMonopoly::addDice(int n) {
    // Summing in 64 bits lets the clamp see an overflow; 2 dice and n = -5 give 0.
    const long long dice = static_cast<long long>(getDiceCount()) + n;
    setStoredInt("monopoly_dice_count", static_cast<int>(std::clamp<long long>(dice, 0, INT_MAX)));
}
