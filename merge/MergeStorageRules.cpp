/*
 * Works out slot prices, the popup grid and the offer clock by arithmetic alone: nothing here
 * keeps state, so the same arguments give the same result.
 */
#include "merge/MergeStorageRules.h"

#include <algorithm>
#include <climits>

int mergeStorageSlotPrice(int slot) {
    if (slot < 0) {
        return 0;
    }
    if (slot < static_cast<int>(mergeStorageCosts.size())) {
        return mergeStorageCosts[static_cast<std::size_t>(slot)];
    }
    // Slots from 18 on reuse the prices at indexes 11 to 17, with a factor that grows by 10 per
    // round of seven: slot 18 costs 100,000 * 10 = 1,000,000 and slot 25 costs 100,000 * 20 =
    // 2,000,000.
    const int m = slot - static_cast<int>(mergeStorageCosts.size());
    const long long price =
        static_cast<long long>(mergeStorageCosts[static_cast<std::size_t>(11 + m % 7)]) *
        (10LL * (m / 7) + 10);
    return static_cast<int>(std::min<long long>(price, INT_MAX));
}

int mergeStorageCountAfter(int count, int n) {
    const long long next = static_cast<long long>(count) + n;
    if (next < kMergeStorageMinSlots + 1) {
        return kMergeStorageMinSlots;
    }
    return static_cast<int>(std::min<long long>(next, kMergeStorageMaxSlots));
}

bool mergeStorageHasBuyCell(int count) {
    return count < kMergeStorageMaxSlots;
}

float mergeStorageInnerHeight(int count) {
    constexpr float kShortHeight = 609.0f;
    constexpr int kTallFrom = 18;
    return count >= kTallFrom ? static_cast<float>((count / 4) * 123 + 131) : kShortHeight;
}

engine::Vec2 mergeStorageCellPosition(int i, float innerHeight) {
    return {static_cast<float>((i % 4) * 130 + 65),
            innerHeight - 65.0f - static_cast<float>((i / 4) * 123)};
}

MergeOfferClock mergeOfferClock(int storedEnd, int now) {
    const long long sinceEnd = static_cast<long long>(now) - storedEnd;
    // With an end of 1,000, a now of 400 leaves 600 seconds and a now of 1,500 falls in the off
    // day; an end more than a day ahead drops through to a restart.
    if (storedEnd != 0 && sinceEnd < kMergeOfferSeconds) {
        if (sinceEnd >= 0) {
            return {0, false};
        }
        const long long left = -sinceEnd;
        if (left <= kMergeOfferSeconds) {
            return {static_cast<int>(left), false};
        }
    }
    return {kMergeOfferSeconds, true};
}
