#include "events/dice/monopoly/LayerMonopoly.h"

#include "foundation/ActivityManager.h"
#include "foundation/GameStatics.h"
#include "foundation/PlatformServices.h"

#include <algorithm>
#include <climits>

int LayerMonopoly::endTime = -1;

namespace {
[[maybe_unused]] const bool kStaticsRegistered =
    registerStaticsReset([] { LayerMonopoly::endTime = -1; });
} // namespace

int LayerMonopoly::getLeftTime() {
    return eventLeftTime(endTime, "monopoly_endTime", kRunLength);
}

void LayerMonopoly::reset() {
    for (const char* key : {"monopoly_user_pos", "monopoly_finish_count", "monopoly_extra_coin",
                            "monopoly_cash_count"}) {
        setStoredInt(key, 0);
    }
    if (getStoredInt("monopoly_dice_count", 3) <= 2) {
        setStoredInt("monopoly_dice_count", 3);
    }
}

int LayerMonopoly::getDiceCount() {
    return getStoredInt("monopoly_dice_count", 3);
}

void LayerMonopoly::addDice(int n) {
    const long long dice = static_cast<long long>(getDiceCount()) + n;
    setStoredInt("monopoly_dice_count", static_cast<int>(std::clamp<long long>(dice, 0, INT_MAX)));
}

bool LayerMonopoly::shouldAutoShow() {
    const int left = getLeftTime();
    const bool early = left >= 259186 && left <= kRunLength;
    const bool tickets = left > 0 && getStoredInt("monopoly_ticket", 0) == 12;
    if (!early && !tickets) {
        return false;
    }
    const int shown = getStoredInt("monopoly_showtime", 0);
    return shown == 0 || static_cast<long long>(nowSeconds()) - shown > 720;
}

void LayerMonopoly::markShown() {
    setStoredInt("monopoly_showtime", nowSeconds());
}
