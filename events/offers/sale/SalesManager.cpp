/*
 * Keeps the rotating sale entirely in stored values: end time, kind, shown flag and a show count
 * per kind. startIfDue() tests the clock and starts a run; the other methods derive their answers
 * from what it stored.
 */
#include "events/offers/sale/SalesManager.h"

#include "foundation/ActivityManager.h"
#include "foundation/LevelDataManager.h"
#include "foundation/PlatformServices.h"
#include "scenes/SceneHome.h"

#include <algorithm>
#include <string>

// [SECTION] rules

bool isSaleDue(int level, int end, int now) {
    if (level < kSaleMinLevel) {
        return false;
    }
    const long long ahead = static_cast<long long>(end) - now;
    // Due when no run was ever stored, when the rest after the last one is over, or when the end
    // lies further ahead than a full run, as after the clock is set back. A run just started is
    // exactly kSaleRunSeconds ahead, so it isn't due again.
    return end == 0 || -ahead > kSaleRestSeconds - 1 || ahead > kSaleRunSeconds;
}

int chooseSaleKind(const std::array<int, kSalesTypeCount>& showCounts) {
    // Picks the least shown kind, ties going to the lower number. The cap favours kind 0: once the
    // others have all reached kSaleKindZeroCap, it wins however often it has run.
    int best = std::min(showCounts[0], kSaleKindZeroCap);
    int kind = 0;
    for (int k = 1; k < kSalesTypeCount; ++k) {
        if (showCounts[static_cast<std::size_t>(k)] < best) {
            best = showCounts[static_cast<std::size_t>(k)];
            kind = k;
        }
    }
    return kind;
}

// [SECTION] state

void SalesManager::startNewSale() {
    std::array<int, kSalesTypeCount> counts{};
    for (int k = 0; k < kSalesTypeCount; ++k) {
        counts[static_cast<std::size_t>(k)] = getShowCount(static_cast<ESalesType>(k));
    }
    const int kind = chooseSaleKind(counts);
    setStoredInt(kShownKey, 0);
    setStoredInt(kTypeKey, kind);
    countShow(static_cast<ESalesType>(kind));
    // Stored last: until the end time changes, the sale still counts as due.
    storeEndTime(kEndKey, nowSeconds() + kSaleRunSeconds);
}

bool SalesManager::startIfDue() {
    if (!isSaleDue(LevelDataManager::getLevel(), readStoredEndTime(kEndKey), nowSeconds())) {
        return false;
    }
    startNewSale();
    return true;
}

int SalesManager::getLeftTime() {
    const long long left = static_cast<long long>(readStoredEndTime(kEndKey)) - nowSeconds();
    return left >= 1 && left <= kSaleRunSeconds ? static_cast<int>(left) : -1;
}

bool SalesManager::shouldAutoShow() {
    return getLeftTime() > 0 && getStoredInt(kShownKey, 0) == 0;
}

void SalesManager::show() {
    // Only this path sets the flag; a tap on the icon calls openSaleLayer() directly and leaves
    // the automatic show pending.
    setStoredInt(kShownKey, 1);
    openSaleLayer();
}

void SalesManager::openSaleLayer() {
    const int kind = getSaleType();
    if (kind < 0 || kind >= kSalesTypeCount) {
        return;
    }
    // Relies on the five layer ids being consecutive and in ESalesType order.
    SceneHome::requestLayer(kLayerSaleOffer17 + kind);
}

int SalesManager::getSaleType() {
    return getStoredInt(kTypeKey, 0);
}

int SalesManager::getShowCount(ESalesType kind) {
    return getStoredInt(kShowTimesKey + std::to_string(static_cast<int>(kind)), 0);
}

void SalesManager::countShow(ESalesType kind) {
    setStoredInt(kShowTimesKey + std::to_string(static_cast<int>(kind)), getShowCount(kind) + 1);
}
