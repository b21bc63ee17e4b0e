#include "events/dice/monopoly/LayerMonopoly.h"

#include "events/dice/monopoly/MonopolyRules.h"
#include "foundation/ActivityManager.h"
#include "foundation/GameStatics.h"
#include "foundation/PlatformServices.h"

#include <algorithm>
#include <climits>

int LayerMonopoly::endTime = -1;
std::uint8_t LayerMonopoly::isMonopoly = 0;

namespace {
constexpr const char* kUserPosKey = "monopoly_user_pos";
constexpr const char* kDiceKey = "monopoly_dice_count";
constexpr const char* kCashKey = "monopoly_cash_count";
constexpr const char* kFinishKey = "monopoly_finish_count";
constexpr const char* kExtraCoinKey = "monopoly_extra_coin";
constexpr const char* kTicketKey = "monopoly_ticket";
constexpr const char* kShowTimeKey = "monopoly_showtime";
constexpr int kDefaultDice = 3;
constexpr int kEarlyLeft = 259186;
constexpr int kAutoShowGap = 720;

[[maybe_unused]] const bool kStaticsRegistered = registerStaticsReset([] {
    LayerMonopoly::endTime = -1;
    LayerMonopoly::isMonopoly = 0;
});

// An edited or corrupt store may hold a negative count; it reads as none.
int storedCount(const char* key, int def = 0) {
    return std::max(getStoredInt(key, def), 0);
}

void addClamped(const char* key, int current, int n) {
    const long long sum = static_cast<long long>(current) + n;
    setStoredInt(key, static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX)));
}
} // namespace

int LayerMonopoly::getLeftTime() {
    return eventLeftTime(endTime, "monopoly_endTime", kRunLength);
}

void LayerMonopoly::reset() {
    for (const char* key : {kUserPosKey, kFinishKey, kExtraCoinKey, kCashKey}) {
        setStoredInt(key, 0);
    }
    if (getDiceCount() <= 2) {
        setStoredInt(kDiceKey, kDefaultDice);
    }
}

int LayerMonopoly::getDiceCount() {
    return storedCount(kDiceKey, kDefaultDice);
}

void LayerMonopoly::addDice(int n) {
    addClamped(kDiceKey, getDiceCount(), n);
}

int LayerMonopoly::getTickets() {
    return storedCount(kTicketKey);
}

void LayerMonopoly::addTickets(int n) {
    // Unbounded by design, but never wrapped past the int range.
    const long long sum = static_cast<long long>(getTickets()) + n;
    setStoredInt(kTicketKey, static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX)));
}

int LayerMonopoly::getUserPos() {
    const int pos = getStoredInt(kUserPosKey, 0);
    return pos >= 0 && pos < kMonopolyCells ? pos : 0;
}

int LayerMonopoly::getCash() {
    return storedCount(kCashKey);
}

int LayerMonopoly::getBuiltCount() {
    return std::clamp(getStoredInt(kFinishKey, 0), 0, kMonopolyBuildings);
}

int LayerMonopoly::getExtraCoins() {
    return storedCount(kExtraCoinKey);
}

void LayerMonopoly::convertStoredTickets() {
    const int tickets = getTickets();
    if (tickets < kTicketsPerRound) {
        return;
    }
    const MonopolyDiceTickets after = convertTickets(getDiceCount(), tickets);
    setStoredInt(kDiceKey, after.dice);
    setStoredInt(kTicketKey, after.tickets);
}

bool LayerMonopoly::shouldAutoShow() {
    const int shown = getStoredInt(kShowTimeKey, 0);
    const int now = nowSeconds();
    const int left = getLeftTime();
    const bool early = left >= kEarlyLeft && left <= kRunLength;
    const bool tickets = left > 0 && getTickets() == kTicketsPerRound;
    if (!early && !tickets) {
        return false;
    }
    return shown == 0 || static_cast<long long>(now) - shown > kAutoShowGap;
}

void LayerMonopoly::markShown() {
    setStoredInt(kShowTimeKey, nowSeconds());
}

LayerMonopoly::LayerMonopoly() {
    convertStoredTickets();
}

void LayerMonopoly::addCash(int n) {
    addClamped(kCashKey, getCash(), n);
}

void LayerMonopoly::addExtraCoins(int n) {
    addClamped(kExtraCoinKey, getExtraCoins(), n);
}
