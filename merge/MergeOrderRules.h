#pragma once

// The merge orders' rules apart from their screens: the slots the collection opens, the four-hour
// period, the reward tables, the draws (with the C library's rand(), so a seeded run draws the
// same orders) and the stored list "rewardKind*rewardAmount*type1*level1*type2*level2*...".

#include "merge/MergeOrderData.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

inline constexpr int kMergeOrderPeriodSeconds = 14400;
inline constexpr int kMergeOrderMaxSlots = 7;
inline constexpr int kMergeOrderStoneSlot = 1;

/// The slots the discovered items open: 7, 5, 4, 3 or 0 (no orders below 3).
int mergeOrderSlotCount(const std::function<bool(int, int)>& isUnlocked);

struct MergeOrderPeriod {
    /// Seconds left; negative when the period has just run out.
    int left = 0;
    /// The end to store, or 0 to keep the stored one.
    int storeEnd = 0;
};
/// The period at now for a stored end (0: none): a first end starts one; an end run out, or lying
/// more than a period ahead, starts the next and reports the run-out.
MergeOrderPeriod mergeOrderPeriod(int storedEnd, int now);

/// The reward row of an order level: 7..12 and 14 (13 and others fall back to 7).
struct MergeOrderRewards {
    std::span<const int> kinds;
    std::span<const int> amounts;
};
MergeOrderRewards mergeOrderRewards(int level);

/// A stone order (slot 1) for a list of slots.
MergeOrderData drawStoneOrder(int slots);
/// The level of a normal order for a list of slots; a 13 is returned as 7.
int drawNormalOrderLevel(int slots);

/// A reward kind, amount, chains and levels an order can hold.
bool isValidMergeOrder(const MergeOrderData& order);
/// The stored text of a list.
std::string formatMergeOrders(std::span<const MergeOrderData> orders);
/// The list of a stored text: none when it is 10 characters or shorter or holds 17 numbers or
/// fewer (the list stays as it is); complete groups of six otherwise, and an empty list when one
/// of them holds no valid order.
std::optional<std::vector<MergeOrderData>> parseMergeOrders(const std::string& text);
