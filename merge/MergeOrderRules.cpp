/*
 * Decides how many merge orders there are, how long they last, what they ask and pay, and how
 * their list is stored. The slot count found from the unlocked items feeds both draws:
 * drawStoneOrder fills a complete order, while drawNormalOrderLevel yields just a level, for which
 * mergeOrderRewards has the matching row. The formatter and the parser must agree on one sequence
 * of six numbers per order. No state is kept here except the position in rand()'s sequence, so
 * adding or moving a rand() call changes what a seeded run draws.
 */
#include "merge/MergeOrderRules.h"

#include "merge/MergeRules.h"

#include "foundation/PlatformServices.h"

#include <array>
#include <cstdlib>

namespace {

// Kinds and amounts pair up by index, so each two arrays must keep equal length: kind 14 at index
// 1 pays 4000 here.
constexpr std::array<int, 6> kKinds7{2, 14, 3, 6, 5, 4};
constexpr std::array<int, 6> kAmounts7{5, 4000, 2, 2, 2, 2};
constexpr std::array<int, 7> kKinds8{2, 14, 3, 6, 5, 4, 1};
constexpr std::array<int, 7> kAmounts8{8, 6000, 4, 3, 3, 4, 1};
constexpr std::array<int, 6> kKinds9{14, 3, 6, 5, 4, 1};
constexpr std::array<int, 6> kAmounts9{12000, 6, 5, 5, 6, 2};
// Shared by the four amount rows below; a kind added here needs an amount in each of them.
constexpr std::array<int, 7> kKindsHigh{14, 3, 6, 5, 4, 0, 1};
constexpr std::array<int, 7> kAmounts10{15000, 8, 7, 7, 9, 2, 3};
constexpr std::array<int, 7> kAmounts11{26000, 12, 10, 10, 12, 3, 4};
constexpr std::array<int, 7> kAmounts12{40000, 24, 20, 20, 24, 5, 8};
constexpr std::array<int, 7> kAmounts14{60000, 30, 25, 25, 25, 7, 10};

// The rows run from most slots to fewest because the first match wins: with both (7, 14) and (1,
// 7) unlocked the answer is 7, not 3.
struct SlotRule {
    int type;
    int level;
    int slots;
};
// First match wins.
constexpr std::array<SlotRule, 4> kSlotRules{{{7, 14, 7}, {8, 13, 5}, {7, 9, 4}, {1, 7, 3}}};

constexpr int kStoneKind = 29;
constexpr int kStoneLevelBase = 9;
constexpr std::size_t kStoredFields = 6;
// Three complete orders of six numbers, matching the smallest slot count that has orders.
constexpr std::size_t kMinStoredNumbers = 18;
constexpr std::size_t kMinStoredLength = 11;

bool isRewardKind(int kind) {
    return (kind >= 0 && kind <= 6) || kind == 14 || (kind >= 29 && kind <= 31);
}

// Narrower than isMergeItem: the chain bound of 14 keeps the stone, type 15, out of orders.
bool isOrderItem(int type, int level) {
    return type >= 1 && type <= kMergeChainCount && level >= 1 && level <= mergeMaxLevel(type);
}

} // namespace

int mergeOrderSlotCount(const std::function<bool(int, int)>& isUnlocked) {
    for (const SlotRule& rule : kSlotRules) {
        if (isUnlocked(rule.type, rule.level)) {
            return rule.slots;
        }
    }
    return 0;
}

MergeOrderPeriod mergeOrderPeriod(int storedEnd, int now) {
    if (storedEnd == 0) {
        return {kMergeOrderPeriodSeconds, now + kMergeOrderPeriodSeconds};
    }
    // Widened first, since a stored end far from now could overflow an int difference.
    const long long left = static_cast<long long>(storedEnd) - now;
    if (left > 0 && left <= kMergeOrderPeriodSeconds) {
        return {static_cast<int>(left), 0};
    }
    // Also taken for an end too far ahead: at now 20000 a stored 40000 leaves 20000 seconds, over
    // 14400, so the new end is 34400.
    return {-1, now + kMergeOrderPeriodSeconds};
}

MergeOrderRewards mergeOrderRewards(int level) {
    switch (level) {
    case 8:
        return {kKinds8, kAmounts8};
    case 9:
        return {kKinds9, kAmounts9};
    case 10:
        return {kKindsHigh, kAmounts10};
    case 11:
        return {kKindsHigh, kAmounts11};
    case 12:
        return {kKindsHigh, kAmounts12};
    case 14:
        return {kKindsHigh, kAmounts14};
    default:
        return {kKinds7, kAmounts7};
    }
}

MergeOrderData drawStoneOrder(int slots) {
    MergeOrderData order;
    order.rewardKind = kStoneKind;
    // Three slots leave kind 29 without a draw, four allow 29 or 30, five or more 29 to 31.
    if (slots == 4) {
        order.rewardKind += std::rand() % 2;
    } else if (slots >= 5) {
        order.rewardKind += std::rand() % 3;
    }
    // One time in five the order pays two stones and asks for the next level.
    order.rewardAmount = std::rand() % 100 >= 80 ? 2 : 1;
    order.type1 = 7 + std::rand() % 2;
    // Kind 30 paying 2 asks for 9 + 2 + 1 = level 12. The highest result, 14 for kind 31 paying 2,
    // is just the top of chains 7 and 8.
    order.level1 = kStoneLevelBase + 2 * (order.rewardKind - kStoneKind) + order.rewardAmount - 1;
    order.type2 = 1 + std::rand() % 8;
    order.level2 = 1 + std::rand() % 5;
    return order;
}

int drawNormalOrderLevel(int slots) {
    switch (slots) {
    case 3:
        return 7;
    case 4:
        return 7 + std::rand() % 3;
    case 5:
        return 7 + std::rand() % 6;
    default:
        break;
    }
    int level = 0;
    // Draws 7 to 14 without 12; since 13 turns into 7, level 7 comes up twice as often as the
    // others.
    do {
        level = 7 + std::rand() % 8;
    } while (level == 12);
    return level == 13 ? 7 : level;
}

bool isValidMergeOrder(const MergeOrderData& order) {
    return isRewardKind(order.rewardKind) && order.rewardAmount >= 1 &&
           isOrderItem(order.type1, order.level1) && isOrderItem(order.type2, order.level2);
}

std::string formatMergeOrders(std::span<const MergeOrderData> orders) {
    std::vector<int> values;
    values.reserve(orders.size() * kStoredFields);
    for (const MergeOrderData& o : orders) {
        // Each level follows its type here, unlike the field order in MergeOrderData;
        // parseMergeOrders reads the same sequence.
        values.insert(values.end(),
                      {o.rewardKind, o.rewardAmount, o.type1, o.level1, o.type2, o.level2});
    }
    return joinConfigString(values);
}

std::optional<std::vector<MergeOrderData>> parseMergeOrders(const std::string& text) {
    if (text.size() < kMinStoredLength) {
        return std::nullopt;
    }
    const std::vector<int> values = parseConfigString(text, 0);
    if (values.size() < kMinStoredNumbers) {
        return std::nullopt;
    }
    std::vector<MergeOrderData> orders;
    // A trailing incomplete group is dropped: 20 numbers give three orders.
    for (std::size_t k = 0; k + kStoredFields <= values.size(); k += kStoredFields) {
        MergeOrderData o;
        o.rewardKind = values[k];
        o.rewardAmount = values[k + 1];
        o.type1 = values[k + 2];
        o.level1 = values[k + 3];
        o.type2 = values[k + 4];
        o.level2 = values[k + 5];
        if (!isValidMergeOrder(o)) {
            // One invalid group discards the orders already read too; the empty list differs from
            // nullopt, which means there was no usable text.
            return std::vector<MergeOrderData>{};
        }
        orders.push_back(o);
    }
    return orders;
}
